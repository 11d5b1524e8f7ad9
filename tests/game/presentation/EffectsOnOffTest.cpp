// The effects are cosmetic: the same scripted run played with effects on (and drawn every frame)
// and with effects off leaves the game in the same state with the game generator at the same place.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/FrameLoop.h"
#include "frame/Globals.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "presentation/Effect.h"
#include "presentation/MenuAction.h"
#include "support/TempFolder.h"

namespace {

// Frames allowed for one action; one that never returns to the command state fails the test
// instead of hanging it.
constexpr int kActionLimit = 3000;
constexpr int kScrollCategory = 9;
constexpr int kUncurseScroll = 17;
constexpr int kSleepScroll = 8;

// What one run leaves behind. The three lists must be equal between the runs, while the counters
// just prove that the run had effects to show. They count frames, so one flight of ten frames adds
// 10.
struct RunOutcome {
    std::vector<int> heroine;          // cell, hit points, turns, inventory
    std::vector<int> floorItems;       // per cell: category and kind
    std::vector<int> nextGameDraws;    // where the game generator stands
    int framesWithFlight = 0;
    int framesWithSplash = 0;
    int framesWithSparkles = 0;
    int framesWithPopups = 0;
};

class EffectsOnOffTest : public TempFolderTest {
protected:
    // Both runs start from the same seeds and follow the same script, so a difference in the
    // outcome comes from the effects. Throws, steps and scrolls are each played out before the
    // next begins.
    static RunOutcome PlayScript(bool effectsOn)
    {
        HeroineTestWorld world;
        world.StartOnGeneratedFloor(20261217, 99);
        CCharacter& heroine = *g_pCharacter;
        // Empties the inventory so that the script depends on the items listed here alone.
        heroine.itemCount = 0;
        ItemData cursedSword = HeroineTestWorld::MakeKnownItem(ItemWeapon, 2);
        cursedSword.cursed = 1;
        const ItemData items[] = {
            HeroineTestWorld::MakeKnownItem(ItemWeapon, 1),          HeroineTestWorld::MakeKnownItem(ItemBombs, 0, 2),
            HeroineTestWorld::MakeKnownItem(kScrollCategory, kUncurseScroll), cursedSword,
            HeroineTestWorld::MakeKnownItem(kScrollCategory, kSleepScroll),   HeroineTestWorld::MakeKnownItem(ItemShield, 1),
        };
        for (const ItemData& item : items) {
            heroine.AddItem(&item);
        }
        heroine.UpdateEquipment();
        RunOutcome outcome;
        // Runs frames until she can take a command again. The state is tested after the frame and
        // not before it, because a held key has no effect until a frame has read it.
        auto untilCommand = [&] {
            for (int frame = 0; frame < kActionLimit; ++frame) {
                if (!effectsOn) {
                    // Repeated before each frame, so the effects are off at its start whatever the
                    // frame before did to the switch.
                    g_pEffect->SetEnable(false);
                }
                if (!RunFrame()) {
                    // Records the failure and leaves the lambda; the script itself goes on.
                    ADD_FAILURE() << "a frame threw";
                    return;
                }
                outcome.framesWithFlight += g_pEffect->flyingActive;
                outcome.framesWithSplash += g_pEffect->splashActive;
                outcome.framesWithSparkles += g_pEffect->sparkleActive;
                // The popup count can exceed 1, so it is reduced to 0 or 1 to keep this a count of
                // frames.
                outcome.framesWithPopups += g_pEffect->popupCount != 0 ? 1 : 0;
                if (heroine.actionState == StateCommand) {
                    return;
                }
            }
            ADD_FAILURE() << "the action did not end";
        };
        // Slots are looked up anew for each use, because throwing and reading change the
        // inventory. The answer is -1 when no such item is carried.
        auto slotOf = [&](int category, int kind) {
            for (int i = 0; i < heroine.itemCount; ++i) {
                if (heroine.items[i].category == category && heroine.items[i].kind == kind) {
                    return i;
                }
            }
            return -1;
        };
        auto read = [&](int kind) {
            MenuAction action;
            action.action = MenuActionReadScroll;
            action.slot = slotOf(kScrollCategory, kind);
            // A scroll that is no longer carried is passed over, and then there is no action to
            // wait for.
            if (action.slot >= 0) {
                heroine.ReadScroll(action);
                untilCommand();
            }
        };
        for (int direction : {6, 2, 0, 4}) {
            heroine.facing = direction;
            // The plain sword is thrown while she has it; later rounds fall back to the bombs.
            heroine.Throw(slotOf(ItemWeapon, 1) >= 0 ? slotOf(ItemWeapon, 1) : slotOf(ItemBombs, 0), false);
            untilCommand();
            world.Hold(0, HeroineTestWorld::kRight, 1);
            untilCommand();
            world.Hold(0, HeroineTestWorld::kDown, 1);
            untilCommand();
        }
        read(kUncurseScroll);
        read(kSleepScroll);
        for (int i = 0; i < 6; ++i) {
            world.Hold(0, i % 2 == 0 ? HeroineTestWorld::kLeft : HeroineTestWorld::kUp, 1);
            untilCommand();
        }

        outcome.heroine = {heroine.cellX, heroine.cellY, heroine.hp, heroine.floorTurns, heroine.totalTurns,
                           heroine.itemCount};
        for (int i = 0; i < heroine.itemCount; ++i) {
            const ItemData& item = heroine.items[i];
            outcome.heroine.insert(outcome.heroine.end(), {item.category, item.kind, item.count, item.cursed});
        }
        for (const ItemData* item : g_pItem->grid) {
            // Packs category and kind into one number, so category 9 with kind 17 becomes 917; -1
            // marks an empty cell.
            outcome.floorItems.push_back(item != nullptr ? item->category * 100 + item->kind : -1);
        }
        // Draws from a copy, leaving the game's generator untouched. A run that had drawn even one
        // number more would have its 16 values shifted and fail the comparison.
        CRandom generator = *g_pRandom;
        for (int i = 0; i < 16; ++i) {
            outcome.nextGameDraws.push_back(generator.Next16());
        }
        return outcome;
    }
};

TEST_F(EffectsOnOffTest, TheSameRunWithEffectsOnAndOffEndsInTheSameState)
{
    const RunOutcome on = PlayScript(true);
    const RunOutcome off = PlayScript(false);
    // The run did show effects when they were on, and none when they were off.
    EXPECT_GT(on.framesWithFlight, 0);
    EXPECT_GT(on.framesWithSplash, 0);
    EXPECT_GT(on.framesWithSparkles, 0);
    EXPECT_GT(on.framesWithPopups, 0);
    EXPECT_EQ(off.framesWithFlight, 0);
    EXPECT_EQ(off.framesWithPopups, 0);

    // The list grows by four numbers per carried item, so a different inventory size also makes
    // the runs unequal.
    EXPECT_EQ(on.heroine, off.heroine);
    EXPECT_EQ(on.floorItems, off.floorItems);
    EXPECT_EQ(on.nextGameDraws, off.nextGameDraws);
}

}  // namespace
