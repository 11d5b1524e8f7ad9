// The trap layer: kinds chosen by weight with their draws, placement on generated floors, revealing,
// the break roll and removal, traps put down from items, names and item records, and the queue of
// traps enemies stepped on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/DungeonRecords.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"
#include "support/TempFolder.h"

namespace {

// Columns are x and rows are y, both from 0, so she starts at (4, 2). The r cells fill x 1 to 8
// and y 1 to 3. The row of dots at y 4 is walkable but lies outside the room, which the corridor
// case of the reveal test relies on.
const std::vector<std::string> kRoom = {
    "##########",
    "#rrrrrrrr#",
    "#rrr@rrrr#",
    "#rrrrrrrr#",
    "#........#",
    "##########",
};

class TrapLayerTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The map has to be laid before the room is entered by hand below. The room is {1, 1, 9,
        // 4} with its far edges left out, so it ends before the corridor row at y 4.
        world.StartOnMap(kRoom);
        // The room counts as one the floor was built with, so walked cells of it can be marked.
        g_pMap->initialRooms[0] = {1, 1, 9, 4};
        g_pMap->initialRoomCount = 1;
        trap = g_pTrap;
        trap->Clear();
    }

    // Gives levels to the listed kinds and zero to all others, so nothing carries over from an
    // earlier call. The weights are worked out from the levels, so BuildWeights has to come last.
    // A change of levels without it would leave the old weights in use.
    void SetLevels(std::initializer_list<std::pair<int, int>> kindLevels)
    {
        TrapSet& set = world.Floor().Traps();
        for (int& level : set.levels) {
            level = 0;
        }
        for (const auto& [kind, level] : kindLevels) {
            set.levels[kind] = level;
        }
        trap->BuildWeights();
    }

    // The traps of the grid as (x, y, cell).
    struct Placed {
        int x, y;
        TrapCell cell;
    };
    // Reads the whole grid column by column through GetCell and keeps the cells whose kind is not
    // 0, since kind 0 stands for no trap.
    std::vector<Placed> AllTraps() const
    {
        std::vector<Placed> traps;
        for (int x = 0; x < kMapWidth; ++x) {
            for (int y = 0; y < kMapHeight; ++y) {
                const TrapCell cell = trap->GetCell(x, y);
                if (cell.kind != 0) {
                    traps.push_back({x, y, cell});
                }
            }
        }
        return traps;
    }

    HeroineTestWorld world;
    CTrap* trap = nullptr;
};

TEST_F(TrapLayerTest, KindsAreChosenByCumulativeWeightOneDrawEach)
{
    // Levels 1, 2 and 5 weigh 1, 3 and 20: kind 3 for r 0, kind 7 for r 1..3, kind 20 for r 4..23.
    SetLevels({{7, 2}, {3, 1}, {20, 5}});
    ASSERT_EQ(trap->GetWeightTotal(), 24);
    g_pRandom->Seed(11, 22);
    // The copy starts in the same state as the game's generator. Making the same calls on it
    // foretells each draw, and comparing the next number of both at the end shows whether the code
    // drew more or less often than expected.
    CRandom twin = *g_pRandom;
    int seen[kTrapKindCount] = {};
    for (int i = 0; i < 300; ++i) {
        // The same cell is used throughout, so each placement has to replace the trap of the one
        // before.
        trap->PlaceRandom(2, 1, false);
        const int r = twin.Range(0, 24);
        // The kinds take their shares in order of kind number, not in the order given to
        // SetLevels. A draw of 0 falls below 1 and gives kind 3, a draw of 3 falls below 4 and
        // gives kind 7, and a draw of 4 goes to kind 20.
        const int expected = r < 1 ? 3 : r < 4 ? 7 : 20;
        ASSERT_EQ(trap->GetKind(2, 1), expected) << "placement " << i;
        ++seen[expected];
    }
    // With shares of 1, 3 and 20 in 24, 300 placements give about 12, 37 and 250 traps, so the
    // order of the counts is clear.
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[7], seen[3]);
    EXPECT_GT(seen[20], seen[7]);
    EXPECT_EQ(g_pRandom->Next16(), twin.Next16()) << "one draw a placement";
}

// With every level at 0 the total weight is 0 and there is no kind to choose. The random sequence
// must stay untouched too, or whatever draws next would change.
TEST_F(TrapLayerTest, WithoutWeightsNothingIsPlacedAndNothingDrawn)
{
    SetLevels({});
    g_pRandom->Seed(5, 6);
    CRandom twin = *g_pRandom;
    trap->PlaceRandom(2, 1, true);
    EXPECT_EQ(trap->GetKind(2, 1), 0);
    EXPECT_EQ(g_pRandom->Next16(), twin.Next16());
}

TEST_F(TrapLayerTest, GeneratedFloorsGetTrapsOnlyOnPlainRoomFloorAwayFromTheHeroine)
{
    struct Case {
        const char* name;
        DWORD seed0, seed1;
        BYTE usableAsItems;
    };
    const Case cases[] = {
        {"hidden traps", 0x132F8230, 0x5627, 0},
        {"traps usable as items start revealed", 0x132F8258, 0x5627, 1},
        {"another floor", 0x132F8267, 0x1, 0},
    };
    for (const Case& c : cases) {
        // Only one kind has a weight, so each generated trap must be of kind 12 whatever the draws
        // are.
        SetLevels({{12, 1}});
        world.Floor().Traps().countLevel = 7;
        world.Floor().Basic().trapsUsableAsItems = c.usableAsItems;
        trap->Clear();  // the floor reset's part
        world.Floor().BuildFloor(c.seed0, c.seed1);
        const std::vector<Placed> traps = AllTraps();
        // Without this check a floor with no traps would pass, as the loop below would have
        // nothing to look at.
        EXPECT_FALSE(traps.empty()) << c.name;
        for (const Placed& p : traps) {
            EXPECT_EQ(p.cell.kind, 12) << c.name << " at " << p.x << "," << p.y;
            EXPECT_EQ(p.cell.revealed, c.usableAsItems) << c.name;
            EXPECT_EQ(p.cell.fromItem, 0) << c.name;
            EXPECT_EQ(g_pMap->TileAt(p.x, p.y), TileFloor) << c.name;
            EXPECT_TRUE(g_pMap->IsInRoom(p.x, p.y)) << c.name;
            EXPECT_FALSE(p.x == g_pCharacter->startCellX && p.y == g_pCharacter->startCellY) << c.name;
        }
    }
}

// Reveal returns true only when it turns a hidden trap into a visible one. Its last argument asks
// for a cell without a trap to be marked as walked, which works on room floor but not in the
// corridor.
TEST_F(TrapLayerTest, RevealingAnswersOnlyForAHiddenTrap)
{
    trap->SetCell(2, 1, 5, false, false);
    trap->SetCell(3, 1, 6, true, false);
    struct Case {
        const char* name;
        int x, y;
        bool markFloor;
        bool result;
        BYTE tileAfter;
    };
    // The order of the cases counts: the second finds the trap that the first has just revealed.
    const Case cases[] = {
        {"hidden trap", 2, 1, true, true, TileFloor},
        {"the same trap again", 2, 1, true, false, TileFloor},
        {"already revealed", 3, 1, true, false, TileFloor},
        {"no trap, marking", 5, 1, true, false, TileClearedRoomFloor},
        {"no trap, no marking", 6, 1, false, false, TileFloor},
        {"corridor, marking", 5, 4, true, false, TileFloor},
        {"outside the grid", -1, 3, true, false, TileWall},
        {"past the right edge", kMapWidth, 3, true, false, TileWall},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trap->Reveal(c.x, c.y, c.markFloor), c.result) << c.name;
        // The tile is looked up for cells of the grid only, so the tile given for the last two
        // cases is not compared.
        if (IsInGrid(c.x, c.y)) {
            EXPECT_EQ(g_pMap->TileAt(c.x, c.y), c.tileAfter) << c.name;
        }
    }
    EXPECT_EQ(trap->GetCell(2, 1).revealed, 1);

    // A fresh hidden trap gives RevealAll something to do, as the two set earlier are visible by
    // now.
    trap->SetCell(7, 3, 9, false, false);
    trap->RevealAll();
    for (const Placed& p : AllTraps()) {
        EXPECT_EQ(p.cell.revealed, 1) << p.x << "," << p.y;
    }
}

TEST_F(TrapLayerTest, TheBreakRollFollowsEachKindsPercentage)
{
    const int percent[kTrapKindCount] = {0,  5,  15, 30, 50, 5,  5,  15, 12,  10,  20,  8,
                                         15, 10, 20, 20, 20, 10, 15, 20, 30, 100, 100, 100};
    g_pRandom->Seed(77, 88);
    CRandom twin = *g_pRandom;
    for (int round = 0; round < 20; ++round) {
        for (int kind = 0; kind < kTrapKindCount; ++kind) {
            // The percentage becomes a limit for a 16-bit draw, rounded down: 5 percent gives
            // 3276, so draws 0 to 3275 break the trap. At 100 percent the limit is 65536, above
            // every draw, and at 0 no draw is low enough. Even these kinds use up a draw, which
            // keeps both generators in step.
            const bool expected = twin.Next16() < percent[kind] * 65536 / 100;
            ASSERT_EQ(trap->RollBreak(kind), expected) << "kind " << kind;
        }
    }
    // A kind below or past the table answers false.
    EXPECT_FALSE(trap->RollBreak(-1));
    EXPECT_FALSE(trap->RollBreak(kTrapKindCount));
}

TEST_F(TrapLayerTest, UnbreakableTrapsBreakOnlyWhenTheyAlwaysWould)
{
    world.Floor().Basic().trapsUnbreakable = 1;
    // Kind 0 is the empty cell, which holds nothing before and after, so it passes either way.
    for (int kind = 0; kind < kTrapKindCount; ++kind) {
        const bool always = kind == TrapPitfall || kind == TrapSummon || kind == TrapRampage;
        trap->SetCell(2, 1, kind, true, false);
        // Up to 20 tries are made, because one failed roll would prove little. A kind that breaks
        // half the time would last through all of them only about once in a million runs.
        for (int i = 0; i < 20 && trap->GetKind(2, 1) != 0; ++i) {
            trap->Remove(2, 1, false, true);
        }
        EXPECT_EQ(trap->GetKind(2, 1), always ? 0 : kind) << "kind " << kind;
    }
}

TEST_F(TrapLayerTest, RemovingClearsTheTrapAndMarksTheFloorWhenAsked)
{
    trap->SetCell(2, 1, TrapArrow, true, false);
    trap->SetCell(3, 1, TrapArrow, true, false);
    // The last argument decides whether the freed cell is marked as walked. The two cells differ
    // in nothing else.
    trap->RemoveAt(2, 1, true);
    trap->RemoveAt(3, 1, false);
    EXPECT_EQ(trap->GetKind(2, 1), 0);
    EXPECT_EQ(trap->GetCell(2, 1).revealed, 0);
    EXPECT_EQ(g_pMap->TileAt(2, 1), TileClearedRoomFloor);
    EXPECT_EQ(g_pMap->TileAt(3, 1), TileFloor);

    // Nothing to remove: the floor is left as it is.
    trap->RemoveAt(5, 1, true);
    EXPECT_EQ(g_pMap->TileAt(5, 1), TileFloor);

    trap->SetCell(6, 1, TrapSleep, true, false);
    // Erase takes the trap away without marking the floor.
    trap->Erase(6, 1);
    EXPECT_EQ(trap->GetKind(6, 1), 0);
    EXPECT_EQ(g_pMap->TileAt(6, 1), TileFloor);
}

TEST_F(TrapLayerTest, ATrapPutDownFromAnItemNeedsFreeFloor)
{
    // The cell is marked as walked first, so that the check below can see placing the trap turn it
    // back into plain floor.
    g_pMap->MarkRoomFloor(2, 1);
    ASSERT_EQ(g_pMap->TileAt(2, 1), TileClearedRoomFloor);
    EXPECT_TRUE(trap->PlaceFromItem(2, 1, TrapWarp, false));
    const TrapCell cell = trap->GetCell(2, 1);
    EXPECT_EQ(cell.kind, TrapWarp);
    // A trap put down from an item is visible at once and remembers where it came from, unlike the
    // generated ones, whose fromItem stays 0.
    EXPECT_EQ(cell.revealed, 1);
    EXPECT_EQ(cell.fromItem, 1);
    EXPECT_EQ(g_pMap->TileAt(2, 1), TileFloor) << "the walked mark goes";

    EXPECT_FALSE(trap->PlaceFromItem(2, 1, TrapArrow, true)) << "a trap lies there";
    EXPECT_FALSE(trap->PlaceFromItem(0, 0, TrapArrow, true)) << "wall";
    EXPECT_FALSE(trap->PlaceFromItem(-3, 2, TrapArrow, true)) << "outside the grid";
    EXPECT_FALSE(trap->PlaceFromItem(5, 1, kTrapKindCount, true)) << "no such kind";
    // The refused attempt on this cell has not replaced the trap already lying there.
    EXPECT_EQ(trap->GetKind(2, 1), TrapWarp);
}

TEST_F(TrapLayerTest, SpritesShowAnOpenedPitfallAsNoTrap)
{
    // The two cells differ only in their third value. The cell still holds a pitfall in both
    // cases; just the kind used for drawing changes.
    EXPECT_EQ(trap->GetSpriteKind(TrapCell{TrapPitfall, 1, 1, 0}), 0);
    EXPECT_EQ(trap->GetSpriteKind(TrapCell{TrapPitfall, 1, 0, 0}), TrapPitfall);
    // Cells outside the grid read as having no trap, so callers get 0 there.
    EXPECT_EQ(trap->GetKind(kMapWidth, 0), 0);
    EXPECT_EQ(trap->GetKind(0, -1), 0);
}

TEST_F(TrapLayerTest, NamesAndItemRecordsOfTheKinds)
{
    struct Case {
        int kind;
        std::u16string name;
    };
    const Case cases[] = {
        {TrapArrow, u"矢の罠"}, {TrapEquipmentStrip, u"装備はがしの罠"}, {TrapAlarm, u"目覚ましの罠"},
        {TrapPitfall, u"落とし穴"}, {TrapRampage, u"暴走の罠"},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the call really writes the length.
        int length = -1;
        const WCHAR* name = trap->GetTrapName(c.kind, &length);
        ASSERT_NE(name, nullptr);
        // The text is built from the pointer and the length together, so the test does not depend
        // on a closing zero.
        EXPECT_EQ(std::u16string(name, static_cast<std::size_t>(length)), c.name);
        const ItemData* item = trap->GetTrapItem(c.kind);
        ASSERT_NE(item, nullptr);
        // Traps share this item category with money, so the category alone does not tell that a
        // record is a trap.
        EXPECT_EQ(item->category, ItemMoneyOrTrap);
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_EQ(item->kindKnown, 1);
        EXPECT_EQ(std::u16string(item->name, static_cast<std::size_t>(item->nameLength)), c.name);
    }
    int length = -1;
    // For a kind past the last one the name is null and the length is set to 0, not left at -1.
    EXPECT_EQ(trap->GetTrapName(kTrapKindCount, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(trap->GetTrapItem(-1), nullptr);
}

TEST_F(TrapLayerTest, TheEnemyTrapQueueDropsStepsPastItsSize)
{
    trap->ClearEnemyTrapQueue();
    // Each step takes a place of its own even when the cell repeats. The five steps past the size
    // are dropped, and the count stops at the limit.
    for (int i = 0; i < CTrap::kEnemyTrapQueueSize + 5; ++i) {
        trap->QueueEnemyTrap(2, 1);
    }
    EXPECT_EQ(trap->GetEnemyTrapQueueCount(), CTrap::kEnemyTrapQueueSize);
    trap->ClearEnemyTrapQueue();
    EXPECT_EQ(trap->GetEnemyTrapQueueCount(), 0);
}

}  // namespace
