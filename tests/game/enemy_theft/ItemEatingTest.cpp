// The item eaters: the attack they gain by what they swallow, the merge into what they carry, the
// squash that shows it, and the thrown weapon that reaches one through the heroine's throw.
#include <gtest/gtest.h>

#include <vector>

#include "support/HeroineTestWorld.h"
#include "MonsterActionTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

namespace {

constexpr int kEater = 58;
// Chosen so that the three gains can be told apart: a quarter rounded up is (21 + 3) / 4 = 6, half
// rounded up is (21 + 1) / 2 = 11, and the whole is 21.
constexpr int kEaterAttack = 21;
constexpr int kSoundSwallow = 19;
constexpr int kSoundSquash = 67;

class ItemEatingTest : public SpecialActionTest {
protected:
    // Two attack values are set: the kind's 21, from which the gain is reckoned, and the eater's
    // own, which grows. Starting the latter at 10 makes a gain of 6 show as 16.
    EnemyData* Eater(int attack = 10)
    {
        g_pEnemy->kindParams[kEater].attack = kEaterAttack;
        EnemyData* eater = Place(kEater, 2, 0, 0, 0);
        eater->attack = attack;
        eater->facing = 2;
        return eater;
    }

    static ItemData Weapon(int plus)
    {
        ItemData weapon = Item(ItemWeapon, 0);
        weapon.plus = plus;
        return weapon;
    }

    // Runs the eating to its end; the frames it took and whether the squash showed.
    static int EatToTheEnd(EnemyData* eater, bool* squashed)
    {
        int frames = 0;
        *squashed = false;
        // The display mode is looked at before each update, so the state that StartEatItem left is
        // seen too, and the last update counts as a frame. The limit of 200 ends a meal that does
        // not finish.
        do {
            ++frames;
            *squashed = *squashed || eater->displayMode == EnemyDisplayEating;
        } while (!g_pEnemySec->UpdateEatItem() && frames < 200);
        return frames;
    }
};

TEST_F(ItemEatingTest, WhatIsSwallowedDecidesTheAttackGained)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the item tables have not been built";
    }
    struct Case {
        const char* name;
        bool withItem;
        int category;
        bool carriesWeapon;
        bool heroineShot;
        int bonus;
        bool merged;
    };
    // A shot or food gives a quarter, a weapon or shield to carry gives half, and a merge gives
    // the whole attack. An arrow of her own traps gives nothing.
    const Case cases[] = {
        {"an enemy's arrow or cannonball", false, 0, false, false, (kEaterAttack + 3) / 4, false},
        {"an arrow of her traps", false, 0, false, true, 0, false},
        {"a thrown rice ball", true, ItemRiceBall, false, false, (kEaterAttack + 3) / 4, false},
        {"a weapon it now carries", true, ItemWeapon, false, false, (kEaterAttack + 1) / 2, false},
        {"a weapon merged into the one it carries", true, ItemWeapon, true, false, kEaterAttack, true},
        {"a shield beside the weapon it carries", true, ItemShield, true, false, (kEaterAttack + 1) / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        EnemyData* eater = Eater();
        const ItemData carried = Weapon(1);
        if (c.carriesWeapon) {
            // Carried before the meal starts, because what the eater holds decides between merging
            // and taking the new item.
            g_pEnemySec->CarryItem(eater, &carried);
        }
        const ItemData item = Item(c.category, 0);
        g_pEnemySec->StartEatItem(eater, c.withItem ? &item : nullptr, 6, 0, c.heroineShot, false);
        EXPECT_EQ(eater->attack, 10 + c.bonus);
        EXPECT_EQ(g_pEnemySec->eatenItemMerged != 0, c.merged);
        if (c.withItem && c.category != ItemRiceBall) {
            ASSERT_EQ(eater->carriesItem, 1);
            // After a merge the eater still carries a weapon. A shield does not merge with a
            // weapon but takes its place as the carried item.
            EXPECT_EQ(eater->carriedItem.category, c.merged ? ItemWeapon : c.category);
        }
        // The meal is state of g_pEnemySec and not of the eater, so it is ended before the next
        // case starts one.
        g_pEnemySec->EndEat();
    }
}

TEST_F(ItemEatingTest, TheAttackStopsAt999)
{
    EnemyData* eater = Eater(995);
    // A quarter of the kind's attack is 6, and 995 + 6 = 1001 would pass the limit.
    g_pEnemySec->StartEatItem(eater, nullptr, 6, 1, false, false);
    EXPECT_EQ(eater->attack, 999);
}

TEST_F(ItemEatingTest, AMergeSquashesTheEaterFor32FramesAfterTheSwallow)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the item tables have not been built";
    }
    struct Case {
        bool carriesWeapon;
        int frames;
    };
    // Without a merge the meal takes 36 frames; the squash adds its 32 and makes it 68.
    for (const Case& c : {Case{false, 36}, Case{true, 68}}) {
        SCOPED_TRACE(c.carriesWeapon ? "merged" : "carried");
        Reset();
        EnemyData* eater = Eater();
        // The carried plus of 3 is the smaller one beside the thrown 4, so it is the one halved,
        // and its half is rounded up to 2.
        const ItemData carried = Weapon(3);
        if (c.carriesWeapon) {
            g_pEnemySec->CarryItem(eater, &carried);
        }
        const ItemData thrown = Weapon(4);
        ASSERT_TRUE(g_pEnemySec->StartEatItem(eater, &thrown, 6, 0, false, false));
        EXPECT_EQ(eater->actionState, EnemyEating);
        EXPECT_EQ(eater->facing, 2);  // turned about to face the thrower
        EXPECT_TRUE(Played(kSoundSwallow));
        EXPECT_EQ(g_pEnemySec->EatPose(), 8);
        bool squashed = false;
        EXPECT_EQ(EatToTheEnd(eater, &squashed), c.frames);
        EXPECT_EQ(squashed, c.carriesWeapon);
        EXPECT_EQ(Played(kSoundSquash), c.carriesWeapon);
        // Both states must be back to normal, or the eater would remain stuck in its meal.
        EXPECT_EQ(eater->actionState, EnemyIdle);
        EXPECT_EQ(eater->displayMode, EnemyDisplayNormal);
        if (c.carriesWeapon) {
            // The larger plus stays and half the other joins it.
            EXPECT_EQ(eater->carriedItem.plus, 4 + 2);
        }
    }
}

TEST_F(ItemEatingTest, TheSquashWidensAndNarrowsTheSprite)
{
    struct Case {
        int frame;
        float left, top, right, bottom;
    };
    // At frame 8 the sides come in by 8 and top and bottom go out by 10, so the sprite is 48 wide
    // and 84 high. By frame 20 half of that is left, and frame 0 leaves the cell's 64 by 64 as it
    // is.
    const Case cases[] = {{0, 0, 0, 64, 64}, {8, 8, -10, 56, 74}, {20, 4, -5, 60, 69}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        g_pEnemySec->eatFrame = c.frame;
        // The corners of a plain cell go in by pointer and come back moved, so they are set afresh
        // for each case.
        float left = 0, top = 0, right = 64, bottom = 64;
        g_pEnemySec->EatOffsets(&left, &top, &right, &bottom);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
    }
}

TEST_F(ItemEatingTest, AShotOutOfSightIsEatenWithoutBeingShown)
{
    // Only her traps' arrows are shown wherever the eater stands, unless the trap asks otherwise.
    struct Case {
        bool heroineShot;
        bool forceVisibleTest;
        bool shown;
    };
    // The return value tells whether the meal is shown. The same trap arrow is shown in the first
    // case and, once the visibility test is forced, hidden in the second.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heroineShot << c.forceVisibleTest);
        Reset();
        EnemyData* eater = Eater();
        g_pEnemy->PlaceAt(eater, 40, 30);  // far out of her sight
        const bool shown = g_pEnemySec->StartEatItem(eater, nullptr, 6, 0, c.heroineShot, c.forceVisibleTest);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(eater->actionState == EnemyEating, c.shown);
        // The attack is gained at once and does not wait for the animation: the unseen enemy shot
        // still brings 10 + 6 = 16.
        EXPECT_EQ(eater->attack, c.heroineShot ? 10 : 10 + (kEaterAttack + 3) / 4);
        g_pEnemySec->EndEat();
    }
}

TEST_F(ItemEatingTest, AWeaponSheThrowsAtAnEaterCarryingOneIsMergedWithItsFullAttack)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the item tables have not been built";
    }
    EnemyData* eater = Eater();
    // The throw goes through the ordinary flight and hit, so the eater itself has to be marked as
    // one that swallows thrown items.
    eater->eatsThrownItems = 1;
    const ItemData carried = Weapon(0);
    g_pEnemySec->CarryItem(eater, &carried);
    ASSERT_TRUE(g_pEnemy->EatsThrownItems(eater));
    // Direction 6 points at the eater, two cells to her right, so the weapon meets it in flight.
    H().facing = 6;
    H().Throw(Give(Weapon(2)), false);
    world.RunUntilCommand(600);
    // The merge gives the kind's whole attack, 10 + 21 = 31, as it does when StartEatItem is
    // called directly.
    EXPECT_EQ(eater->attack, 10 + kEaterAttack);
    EXPECT_EQ(eater->carriedItem.category, ItemWeapon);
    // The thrown weapon has left her inventory and did not come back to it.
    EXPECT_EQ(H().itemCount, 0);
}

}  // namespace
