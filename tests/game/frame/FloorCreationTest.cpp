/*
 * Builds floors from many seeds and level settings, then checks them in three ways: by rules every
 * floor must keep, by comparing dumps of two builds, and against stored text. A test fills a
 * Levels value, Apply copies it into the floor and trap records, and Build or BuildFloor creates
 * the floor. The Check functions take no map; they read the global map, dungeon and heroine, so
 * they judge whichever floor was built last. Levels, allowed themes and the spawn weight must
 * therefore be in place before a build.
 */
#include "frame/Map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "enemy/EnemySec.h"
#include "frame/Dungeon.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "support/FloorTestWorld.h"

namespace {

// Every member starts at 0, so a test names just the levels it raises. Apply writes the zeros too,
// which clears what an earlier case had set.
struct Levels {
    int bigRoom = 0;
    int water = 0;
    int wallsToWater = 0;
    int shop = 0;
    int singleKindShop = 0;
    int monsterHouse = 0;
    int themedHouse = 0;
    int enemies = 0;
    int items = 0;
    int traps = 0;
};

class FloorCreationTest : public ::testing::Test {
protected:
    // Apply does not touch this weight, so it is put back here. TearDown runs before the fixture's
    // members are destroyed, so the world still exists at this point.
    void TearDown() override { g_pEnemySec->spawnTotalWeight = 0; }

    // Overwrites nine floor levels and the trap count level. Other fields, such as the enemy kinds
    // of the golden cases, stay as they were, so their order relative to Apply does not matter.
    void Apply(const Levels& levels)
    {
        FloorSettings& floor = world.Floor();
        floor.bigRoomLevel = levels.bigRoom;
        floor.waterLevel = levels.water;
        floor.allWaterLevel = levels.wallsToWater;
        floor.shopLevel = levels.shop;
        floor.singleKindShopLevel = static_cast<BYTE>(levels.singleKindShop);
        floor.monsterHouseLevel = levels.monsterHouse;
        floor.themedHouseLevel = levels.themedHouse;
        floor.enemyCountLevel = levels.enemies;
        floor.itemCountLevel = levels.items;
        world.Traps().countLevel = levels.traps;
    }

    // The floor's dump and the next draw of the game generator, which shows every draw made.
    std::string Build(DWORD seed0, DWORD seed1)
    {
        world.BuildFloor(seed0, seed1);
        // The extra draw comes after the dump and moves the generator on, so comparing two builds
        // relies on BuildFloor starting again from the seeds it is given.
        return FloorTestWorld::DumpFloor() + "next draw " + std::to_string(g_pRandom->Next16()) + "\n";
    }

    // gtest makes a new fixture object for each test. Within one test the same world serves all
    // builds, so a setting lasts until something overwrites it.
    FloorTestWorld world;
};

const CMap& Map()
{
    return *g_pMap;
}

// Finds the room from the rectangles alone, without RoomIdAt, so that CheckRooms can hold the two
// answers against each other. Returns -1 outside all rooms.
int RoomAt(int x, int y)
{
    for (int i = 0; i < Map().roomCount; ++i) {
        if (Map().rooms[i].Contains(x, y)) {
            return i;
        }
    }
    return -1;
}

// A failed ASSERT leaves just this function, not the calling test, so the caller has to ask gtest
// for failures afterwards. The same holds for the other Check functions.
void CheckRooms()
{
    const CMap& map = Map();
    // Must hold before the loops below use roomCount as a bound for the room arrays.
    ASSERT_LE(map.roomCount, CMap::kMaxRooms);
    ASSERT_EQ(map.initialRoomCount, map.roomCount);
    for (int i = 0; i < map.roomCount; ++i) {
        const CellRect& room = map.rooms[i];
        // Upper ends are exclusive: the big room {1, 1, 57, 37} goes with loops over columns 1 to
        // 56 and rows 1 to 36 elsewhere in these tests.
        ASSERT_TRUE(room.x0 >= 1 && room.y0 >= 1 && room.x1 <= 57 && room.y1 <= 37) << "room " << i;
        EXPECT_EQ(map.initialRooms[i].x0, room.x0);
        EXPECT_EQ(map.initialRooms[i].y1, room.y1);
    }
    for (int i = map.roomCount; i < CMap::kMaxRooms; ++i) {
        const auto& stale = map.initialRooms[i];
        // The OR of the four numbers is 0 only when all are 0; a leftover x1 of 5 alone would give
        // 5.
        EXPECT_EQ(stale.x0 | stale.y0 | stale.x1 | stale.y1, 0) << "no earlier floor's room in slot " << i;
    }
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            const int room = RoomAt(x, y);
            // RoomAt reports a cell outside the rooms as -1 while the map uses kNoRoom, so the
            // value is translated before comparing.
            ASSERT_EQ(map.RoomIdAt(x, y), room < 0 ? CMap::kNoRoom : room) << "cell " << x << "," << y;
            if (room >= 0) {
                const BYTE kind = map.TileAt(x, y);
                // Wall or water inside a room rectangle fails here, even on floors where water
                // replaced the walls.
                ASSERT_TRUE(kind == TileFloor || kind == TileObstacle || kind == TileStairs)
                    << "room cell " << x << "," << y << " kind " << int{kind};
            }
        }
    }
}

void CheckStartAndStairs()
{
    const CMap& map = Map();
    const int startX = g_pCharacter->startCellX;
    const int startY = g_pCharacter->startCellY;
    // Nothing has moved the heroine since the build, so her current cell must still be the start
    // cell.
    EXPECT_EQ(startX, g_pCharacter->cellX);
    EXPECT_EQ(startY, g_pCharacter->cellY);
    const int startRoom = RoomAt(startX, startY);
    ASSERT_GE(startRoom, 0) << "start " << startX << "," << startY;
    // shopRoom is compared only when hasShop is set, so a floor without a shop passes whatever
    // that index holds.
    EXPECT_FALSE(map.hasShop && startRoom == map.shopRoom) << "the start cell is never in the shop";
    EXPECT_TRUE(FloorTestWorld::IsStandable(map.TileAt(startX, startY)));
    EXPECT_EQ(map.TileAt(map.stairsX, map.stairsY), TileStairs);
    const int stairsRoom = RoomAt(map.stairsX, map.stairsY);
    ASSERT_GE(stairsRoom, 0);
    EXPECT_FALSE(map.hasShop && stairsRoom == map.shopRoom);
    EXPECT_TRUE(FloorTestWorld::IsReachable(startX, startY, map.stairsX, map.stairsY)) << "the stairs can be walked to";
}

// Works back from the finished map to the layout area whose room became the shop, then judges the
// choice by that area's door count.
void CheckShop()
{
    const CMap& map = Map();
    if (!map.hasShop) {
        // Guard posts left over from an earlier floor's shop would show here.
        EXPECT_EQ(map.guardPostCount, 0);
        return;
    }
    ASSERT_FALSE(map.isBigRoom);
    EXPECT_EQ(map.rooms[map.shopRoom], map.shopRect);
    bool fewDoorsExist = false;
    // Stays -1 if no area's room matches the shop rectangle, and then either branch of the door
    // check below fails.
    int shopDoors = -1;
    for (int a = 0; a < g_pDungeon->areaCount; ++a) {
        const DungeonArea& area = g_pDungeon->areas[a];
        if (!area.hasRoom) {
            continue;
        }
        // Records whether some room, the shop's included, has one or two doors.
        fewDoorsExist |= area.doorCount >= 1 && area.doorCount <= 2;
        if (CellRect{area.roomX0, area.roomY0, area.roomX1, area.roomY1} == map.shopRect) {
            shopDoors = area.doorCount;
        }
    }
    // A room with three doors may be the shop only if no room has one or two. With door counts 3,
    // 4 and 2, a shop with 3 doors fails; with 3, 4 and 5 it passes.
    if (fewDoorsExist) {
        EXPECT_TRUE(shopDoors == 1 || shopDoors == 2) << shopDoors;
    } else {
        EXPECT_EQ(shopDoors, 3);
    }
    // One door may lack a post but no more: a shop with 2 doors passes with 1 or 2 posts, and one
    // with 3 doors needs at least 2.
    EXPECT_GE(map.guardPostCount, shopDoors - 1);
    EXPECT_LE(map.guardPostCount, shopDoors);
    for (int i = 0; i < map.guardPostCount; ++i) {
        const ShopGuardPost& post = map.guardPosts[i];
        EXPECT_TRUE(map.shopRect.Contains(post.entranceX, post.entranceY)) << "post " << i;
        EXPECT_TRUE(map.shopRect.Contains(post.keeperX, post.keeperY)) << "post " << i;
        // The keeper stands straight beside the entrance: (5, 7) and (6, 7) give 1, while the
        // diagonal (6, 8) gives 2 and fails.
        EXPECT_EQ(std::abs(post.keeperX - post.entranceX) + std::abs(post.keeperY - post.entranceY), 1);
    }
}

// The argument tells whether the spawn weight was above 0 for this build. A floor without a house
// passes unchecked, since a house is never required here.
void CheckMonsterHouse(bool spawnable)
{
    const CMap& map = Map();
    if (!map.hasMonsterHouse) {
        return;
    }
    EXPECT_TRUE(spawnable || map.isThemedMonsterHouse) << "an ordinary house needs monsters to spawn";
    EXPECT_FALSE(map.hasShop && map.houseRoom == map.shopRoom) << "never the shop";
    EXPECT_EQ(map.houseRect, map.rooms[map.houseRoom]);
    const bool heroineInside = map.houseRect.Contains(g_pCharacter->cellX, g_pCharacter->cellY);
    // Compared in both directions: the flag must be set when she stands in the house and clear
    // when she does not.
    EXPECT_EQ(g_pCharacter->startedInMonsterHouse != 0, heroineInside);
}

void CheckTerrain()
{
    const CMap& map = Map();
    int obstacles = 0;
    int interiorWalls = 0;
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            const BYTE kind = map.TileAt(x, y);
            // Ring cells are settled here and skipped, so interiorWalls counts walls inside the
            // ring only.
            if (!IsInInterior(x, y)) {
                ASSERT_EQ(kind, TileWall) << "outer ring " << x << "," << y;
                continue;
            }
            interiorWalls += kind == TileWall ? 1 : 0;
            if (kind == TileWater) {
                ASSERT_TRUE(map.hasWater);
                // The two grids are compared only for channel water. Where walls turned to water,
                // a water cell need not be marked in waterGrid.
                if (!map.wallsBecameWater) {
                    ASSERT_EQ(g_pDungeon->floorGrid[CellIndex(x, y)], 0) << "channels flood walls only";
                    ASSERT_EQ(g_pDungeon->waterGrid[CellIndex(x, y)], 1);
                }
            }
            if (kind == TileObstacle) {
                ++obstacles;
                const int room = RoomAt(x, y);
                ASSERT_GE(room, 0);
                // Widening by a negative amount shrinks the room, so an obstacle must keep clear
                // of the cells along the room's border.
                EXPECT_TRUE(map.rooms[room].Widened(-2).Contains(x, y)) << "obstacle " << x << "," << y;
                EXPECT_FALSE(x == g_pCharacter->cellX && y == g_pCharacter->cellY);
            }
        }
    }
    // The limit is for the whole floor, not for each room.
    EXPECT_LE(obstacles, 3);
    if (map.wallsBecameWater) {
        EXPECT_EQ(interiorWalls, 0);
    }
    if (map.isBigRoom) {
        EXPECT_EQ(obstacles, 0);
        EXPECT_FALSE(map.hasWater);
        EXPECT_FALSE(map.hasShop);
        ASSERT_EQ(map.roomCount, 1);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into further macro arguments.
        EXPECT_EQ(map.rooms[0], (CellRect{1, 1, 57, 37}));
        EXPECT_EQ(interiorWalls, 0);
    }
}

TEST_F(FloorCreationTest, EveryFloorKeepsItsRoomsShopHouseStartAndStairsWhereTheyBelong)
{
    // Zero is repeated so that three seeds in five have no chance of a big room from this level
    // and mostly exercise rooms, shops and channels.
    const int bigRoomLevels[] = {0, 0, 0, 6, 12};
    const int waterLevels[] = {0, 4, 7};
    for (DWORD seed = 0; seed < 3000; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Levels levels;
        levels.bigRoom = bigRoomLevels[seed % 5];
        levels.water = waterLevels[seed % 3];
        // Dividing by 3 first holds this level for a full cycle of the water levels: seeds 0 to 2
        // give 0, seeds 3 to 5 give 1, so 12 seeds cover all 12 pairs.
        levels.wallsToWater = static_cast<int>(seed / 3 % 4);
        levels.shop = seed % 7 == 0 ? 0 : 7;
        levels.singleKindShop = static_cast<int>(seed % 6);
        levels.monsterHouse = static_cast<int>(seed / 5 % 8);
        levels.themedHouse = static_cast<int>(seed % 6);
        // At most one theme is allowed per seed: seed 7 allows theme 7, while seed 8, a multiple
        // of 4, allows none. The line at the loop's end clears it again.
        world.Basic().themedHouseAllowed[seed % 10] = seed % 4 != 0;
        const bool spawnable = seed % 2 == 0;
        g_pEnemySec->spawnTotalWeight = spawnable ? 100 : 0;
        Apply(levels);
        world.BuildFloor(seed, seed ^ 0x5A5A5A5Au);
        CheckRooms();
        CheckStartAndStairs();
        CheckShop();
        CheckMonsterHouse(spawnable);
        CheckTerrain();
        // Stops at the first bad seed and prints its floor; without this the loop would run on
        // after a failed helper.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            FAIL() << FloorTestWorld::DumpFloor();
        }
        world.Basic().themedHouseAllowed[seed % 10] = 0;
    }
}

TEST_F(FloorCreationTest, TheSameSeedsGiveTheSameFloor)
{
    Levels levels;
    levels.water = 4;
    levels.shop = 5;
    levels.monsterHouse = 5;
    levels.enemies = 5;
    levels.items = 5;
    levels.traps = 5;
    Apply(levels);
    g_pEnemySec->spawnTotalWeight = 10;
    for (DWORD seed = 0; seed < 40; ++seed) {
        const std::string first = Build(seed, 2);
        // A different floor is built in between, so the comparison also shows that nothing of the
        // previous floor leaks into the next.
        Build(seed + 100, 2);
        EXPECT_EQ(Build(seed, 2), first) << "seed " << seed;
    }
}

// A step that does not run draws nothing: changing the chances of a step that cannot happen on
// the floor changes nothing of it, not even the next draw.
TEST_F(FloorCreationTest, StepsThatDoNotRunDrawNothing)
{
    struct Case {
        const char* name;
        Levels base;
        std::function<void(Levels&)> vary;
    };
    Levels bigRoom;
    bigRoom.bigRoom = 12;
    // This base and the two after it raise another step's level, so the floor still has chances to
    // draw for and a stray draw would shift them.
    Levels noWater;
    noWater.shop = 7;
    Levels noShop;
    noShop.monsterHouse = 7;
    Levels noHouse;
    noHouse.shop = 7;
    const Case cases[] = {
        {"big room: no water, no shop", bigRoom,
         [](Levels& l) {
             l.water = 7;
             l.wallsToWater = 3;
             l.shop = 7;
             l.singleKindShop = 5;
         }},
        {"no water: no walls-to-water draw", noWater, [](Levels& l) { l.wallsToWater = 3; }},
        {"no shop: no single-kind draw", noShop, [](Levels& l) { l.singleKindShop = 5; }},
        {"no house: no themed draw", noHouse, [](Levels& l) { l.themedHouse = 5; }},
    };
    // With a theme allowed, the themed level is without effect for lack of a house, not for lack
    // of a theme.
    world.Basic().themedHouseAllowed[3] = 1;
    for (const Case& c : cases) {
        for (DWORD seed = 0; seed < 30; ++seed) {
            // Applied again for each seed because the previous round left the varied levels in
            // place.
            Apply(c.base);
            const std::string plain = Build(seed, 11);
            Levels varied = c.base;
            c.vary(varied);
            Apply(varied);
            EXPECT_EQ(Build(seed, 11), plain) << c.name << ", seed " << seed;
        }
    }
}

TEST_F(FloorCreationTest, ABigRoomFloorIsOneRoomWhoseMonsterHouseFillsItWithTheHeroineInside)
{
    Levels levels;
    levels.bigRoom = 12;
    levels.water = 7;
    levels.shop = 7;
    Apply(levels);
    // The monster house level stays 0, so the house expected below comes with the big room itself
    // and needs only a spawn weight above 0.
    g_pEnemySec->spawnTotalWeight = 5;
    world.BuildFloor(4, 4);
    const CMap& map = Map();
    EXPECT_TRUE(map.isBigRoom);
    EXPECT_FALSE(map.hasWater);
    EXPECT_FALSE(map.hasShop);
    EXPECT_EQ(map.entranceCount, 0);
    EXPECT_EQ(g_pDungeon->areaCount, 0) << "no layout records remain";
    ASSERT_TRUE(map.hasMonsterHouse);
    EXPECT_EQ(map.houseRect, (CellRect{1, 1, 57, 37}));
    EXPECT_EQ(g_pCharacter->startedInMonsterHouse, 1);
    for (int x = 1; x < 57; ++x) {
        for (int y = 1; y < 37; ++y) {
            ASSERT_TRUE(map.TileAt(x, y) == TileFloor || map.TileAt(x, y) == TileStairs) << x << "," << y;
        }
    }

    // Same seeds and levels as before; the weight alone changes, so it alone accounts for the
    // missing house.
    g_pEnemySec->spawnTotalWeight = 0;
    world.BuildFloor(4, 4);
    EXPECT_FALSE(Map().hasMonsterHouse) << "no monster can live in it and no theme is allowed";
}

TEST_F(FloorCreationTest, WaterInPlaceOfWallsLeavesNoWallAndNoLake)
{
    Levels levels;
    levels.water = 7;
    levels.wallsToWater = 3;
    Apply(levels);
    world.BuildFloor(10, 20);
    const CMap& map = Map();
    EXPECT_TRUE(map.hasWater);
    EXPECT_TRUE(map.wallsBecameWater);
    EXPECT_TRUE(map.HasWater());
    for (int x = 1; x < 57; ++x) {
        for (int y = 1; y < 37; ++y) {
            // Cells carved as floor stay floor and all others inside the ring turn to water.
            // Obstacles and stairs are let through because they replace the tile kind.
            const BYTE expected = g_pDungeon->floorGrid[CellIndex(x, y)] != 0 ? BYTE{TileFloor} : BYTE{TileWater};
            const BYTE kind = map.TileAt(x, y);
            ASSERT_TRUE(kind == expected || kind == TileObstacle || kind == TileStairs) << x << "," << y;
        }
    }
    // The outer ring stays wall, open toward the water beside it.
    EXPECT_EQ(map.TileAt(0, 5), TileWall);
    // Cell (0, 5) lies on the ring and its neighbour (1, 5) in the interior. Only this bit is
    // checked; the others may have any value.
    EXPECT_NE(map.edgeMasks[CellIndex(0, 5)] & 0x40, 0);
}

// Levels outside their tables (a definition the loader would refuse) take the nearest end of the
// table instead of reading beyond it.
TEST_F(FloorCreationTest, LevelsOutsideTheirTablesActAsTheNearestEnd)
{
    struct Case {
        const char* name;
        std::function<void(FloorSettings&, TrapSet&)> bad;
        std::function<void(FloorSettings&, TrapSet&)> nearest;
    };
    // The single-kind byte is read as signed: 0xFF counts as -1 and acts as 0, whereas 0x7F is 127
    // and acts as the top level 5.
    const Case cases[] = {
        {"big room above", [](FloorSettings& f, TrapSet&) { f.bigRoomLevel = 4000; },
         [](FloorSettings& f, TrapSet&) { f.bigRoomLevel = 12; }},
        {"big room below", [](FloorSettings& f, TrapSet&) { f.bigRoomLevel = -9; },
         [](FloorSettings& f, TrapSet&) { f.bigRoomLevel = 0; }},
        {"water", [](FloorSettings& f, TrapSet&) { f.waterLevel = 8; f.allWaterLevel = -1; },
         [](FloorSettings& f, TrapSet&) { f.waterLevel = 7; f.allWaterLevel = 0; }},
        {"shop", [](FloorSettings& f, TrapSet&) { f.shopLevel = 99; f.singleKindShopLevel = 0xFF; },
         [](FloorSettings& f, TrapSet&) { f.shopLevel = 7; f.singleKindShopLevel = 0; }},
        {"single-kind shop", [](FloorSettings& f, TrapSet&) { f.shopLevel = 7; f.singleKindShopLevel = 0x7F; },
         [](FloorSettings& f, TrapSet&) { f.shopLevel = 7; f.singleKindShopLevel = 5; }},
        {"monster house", [](FloorSettings& f, TrapSet&) { f.monsterHouseLevel = 1 << 30; f.themedHouseLevel = 6; },
         [](FloorSettings& f, TrapSet&) { f.monsterHouseLevel = 7; f.themedHouseLevel = 5; }},
        {"counts", [](FloorSettings& f, TrapSet& t) { f.enemyCountLevel = 10; f.itemCountLevel = -3; t.countLevel = 8; },
         [](FloorSettings& f, TrapSet& t) { f.enemyCountLevel = 9; f.itemCountLevel = 0; t.countLevel = 7; }},
    };
    // A spawn weight and an allowed theme let the house levels influence the floor; otherwise a
    // wrong clamp of them could go unnoticed.
    g_pEnemySec->spawnTotalWeight = 1;
    world.Basic().themedHouseAllowed[0] = 1;
    for (const Case& c : cases) {
        for (DWORD seed = 0; seed < 10; ++seed) {
            // Both records are reset before each lambda, so the two builds differ only in the
            // levels the lambdas write.
            world.Floor() = FloorSettings{};
            world.Traps() = TrapSet{};
            c.nearest(world.Floor(), world.Traps());
            const std::string expected = Build(seed, 6);
            world.Floor() = FloorSettings{};
            world.Traps() = TrapSet{};
            c.bad(world.Floor(), world.Traps());
            EXPECT_EQ(Build(seed, 6), expected) << c.name << ", seed " << seed;
        }
    }
}

TEST_F(FloorCreationTest, AFloorWithoutPublishedRecordsBuildsAsLevelZero)
{
    world.Floor() = FloorSettings{};
    world.Traps() = TrapSet{};
    const std::string expected = Build(31, 41);
    // The pointers are kept and put back after the comparison, which uses EXPECT so that a
    // mismatch does not skip the restore.
    const FloorSettings* floor = g_curFloorSettings;
    const TrapSet* traps = g_curTrapSet;
    g_curFloorSettings = nullptr;
    g_curTrapSet = nullptr;
    EXPECT_EQ(Build(31, 41), expected);
    g_curFloorSettings = floor;
    g_curTrapSet = traps;
}

// Golden floors: any change to the order of draws, or to what they decide, shows here. Rewrite
// the fixtures on purpose only, with QUILL_REGENERATE_FIXTURES=1.
struct GoldenCase {
    // Serves both as part of the fixture's file name and, with hyphens replaced, as the test's
    // name, so it must be unique.
    const char* name;
    DWORD seed0;
    DWORD seed1;
    Levels levels;
    bool spawnList;
};

class GoldenFloorTest : public FloorCreationTest, public ::testing::WithParamInterface<GoldenCase> {};

std::string FixturePath(const char* name)
{
    return std::string(QUILL_SOURCE_DIR) + "/tests/game/frame/fixtures/floor-" + name + ".txt";
}

TEST_P(GoldenFloorTest, MatchesItsFixture)
{
    const GoldenCase& c = GetParam();
    world.Basic().themedHouseAllowed[2] = 1;
    world.Basic().themedHouseAllowed[7] = 1;
    Apply(c.levels);
    if (c.spawnList) {
        // A small list of kinds of different families, a disguiser among them, by different weights.
        const int kinds[] = {1, 9, 31, 51, 103};
        // Paired with kinds by index: kind 1 gets weight level 6 and kind 31 gets level 1.
        const int weightLevels[] = {6, 2, 1, 4, 3};
        for (int i = 0; i < 5; ++i) {
            world.Floor().enemyKinds[i] = kinds[i];
            world.Floor().enemyWeightLevels[i] = weightLevels[i];
        }
    }
    // Runs after the list is written and before the build, so that the floor is populated from
    // this case's kinds.
    g_pEnemySec->BuildSpawnTable();
    const std::string dump = Build(c.seed0, c.seed1);
    const std::string path = FixturePath(c.name);
    const char* regenerate = std::getenv("QUILL_REGENERATE_FIXTURES");
    // The null test comes first because a std::string cannot be made from a null pointer. Values
    // other than exactly 1 leave the fixtures alone.
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        // Binary mode here and in the read below keeps line ends byte for byte, also on Windows.
        std::ofstream(path, std::ios::binary) << dump;
        // Reported as skipped, since a run that rewrites the file has compared nothing.
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << "missing fixture " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(dump, expected.str());
}

// Lets a case be written as one expression inside the Values list, where statements cannot stand.
Levels MakeLevels(std::function<void(Levels&)> set)
{
    Levels levels;
    set(levels);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(
    Floors, GoldenFloorTest,
    ::testing::Values(
        GoldenCase{"plain", 1, 2, Levels{}, false},
        GoldenCase{"channels", 3, 4, MakeLevels([](Levels& l) { l.water = 7; }), false},
        GoldenCase{"walls-to-water", 5, 6, MakeLevels([](Levels& l) { l.water = 7; l.wallsToWater = 3; }), false},
        GoldenCase{"big-room-house", 7, 8, MakeLevels([](Levels& l) { l.bigRoom = 12; l.enemies = 9; }), true},
        GoldenCase{"shop-and-house", 9, 10,
                   MakeLevels([](Levels& l) {
                       l.shop = 7;
                       l.singleKindShop = 3;
                       l.monsterHouse = 7;
                       l.themedHouse = 5;
                   }),
                   true},
        GoldenCase{"populated", 11, 12,
                   MakeLevels([](Levels& l) {
                       l.water = 3;
                       l.shop = 4;
                       l.monsterHouse = 4;
                       l.enemies = 6;
                       l.items = 5;
                       l.traps = 7;
                   }),
                   true}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // gtest accepts only letters, digits and underscores in these names, so walls-to-water
            // runs as walls_to_water while its file keeps the hyphens.
            ch = ch == '-' ? '_' : ch;
        }
        return name;
    });

}  // namespace
