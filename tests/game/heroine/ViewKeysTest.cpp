// The view keys of the command state and the opening of the command menu.
#include <gtest/gtest.h>

#include "support/HeroineTestWorld.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kCancel = 1 << 1;
constexpr int kMenu = 1 << 2;
constexpr int kTread = 1 << 6;
constexpr int kMapView = 1 << 8;
constexpr int kLookView = 1 << 9;

class ViewKeysTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(W::kSmallRoom);
        world.Hold(0, 0, 1);
    }

    HeroineTestWorld world;
    CCharacter& heroine = *g_pCharacter;
};

// The keys held with the map key choose the guide directions; the guide blinks over 80 frames only
// while it shows a direction. No turn passes.
TEST_F(ViewKeysTest, TheMapViewChoosesItsGuideByTheKeysHeldWithIt)
{
    struct Case {
        const char* name;
        int keys;
        DWORD mask;
        bool traps;
    };
    const Case cases[] = {
        {"all eight", W::kTurn, 0xFF, false},
        {"all eight with the traps", kTread, 0xFF, true},
        {"her facing", kCancel, 1u << 4, false},
        {"the diagonals", W::kDiagonal, 0xAA, false},
    };
    const int turns = heroine.floorTurns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Hold(kMapView | c.keys, 0, 1);
        EXPECT_TRUE(heroine.mapView);
        EXPECT_EQ(heroine.mapViewMask, c.mask);
        EXPECT_EQ(heroine.mapViewBlink, 40);
        EXPECT_EQ(heroine.mapViewTraps, c.traps);
        world.Hold(kMapView | c.keys, 0, 44);
        EXPECT_EQ(heroine.mapViewBlink, 4) << "wrapped after 79";
        world.Hold(kMapView, 0, 1);
        EXPECT_EQ(heroine.mapViewMask, 0u);
        EXPECT_EQ(heroine.mapViewBlink, 39);
        EXPECT_EQ(heroine.mapViewTraps, c.traps) << "kept until the view opens again";
        world.Hold(0, 0, 1);
        EXPECT_FALSE(heroine.mapView);
    }
    EXPECT_EQ(heroine.floorTurns, turns);
    EXPECT_EQ(heroine.actionState, StateCommand);
}

TEST_F(ViewKeysTest, TheMapViewEndsTheLookViewAndTurnMode)
{
    world.Hold(kLookView | W::kForce, 0, 1);
    EXPECT_TRUE(heroine.lookView);
    EXPECT_TRUE(heroine.hidesEnemies);
    heroine.turnMode = 1;
    world.Hold(kMapView | W::kForce, 0, 1);
    EXPECT_FALSE(heroine.lookView);
    EXPECT_FALSE(heroine.turnMode);
    EXPECT_TRUE(heroine.mapViewForce);
    EXPECT_FALSE(heroine.attackHeldAccepted);
    world.Hold(0, 0, 1);
    EXPECT_FALSE(heroine.mapView);
    EXPECT_FALSE(heroine.lookView);
}

// The menu opens without starting a new turn, so an arrow stack equipped in it still rides on the
// next command once the menu closes.
TEST_F(ViewKeysTest, TheMenuKeepsTheArrowNoteForTheNextCommand)
{
    ItemData arrows{};
    arrows.category = ItemArrows;
    arrows.count = 5;
    heroine.AddItem(&arrows);
    heroine.goldPanelState = GoldPanelState::Shown;
    world.Hold(kMenu, 0, 1);
    ASSERT_EQ(heroine.actionState, StateMenu);
    EXPECT_EQ(heroine.goldPanelState, GoldPanelState::Hidden);
    EXPECT_TRUE(heroine.cancelPressed);
    heroine.SetArrowsEquipped(0, true);
    const BYTE note = heroine.noteByte;
    EXPECT_NE(note, 0);
    heroine.actionState = StateCommand;  // the menu closed
    world.Hold(0, 0, 2);
    EXPECT_EQ(heroine.noteByte, note);
}

}  // namespace
