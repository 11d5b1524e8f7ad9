// The stored form of an enemy record: 624 bytes at fixed offsets, written and read field by field.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "common/LittleEndian.h"
#include "enemy/EnemyData.h"

namespace {

using Record = std::array<BYTE, kEnemyDataSize>;

struct IntAt {
    int offset;
    std::uint32_t value;
};

// A small record as a save holds it: links zero, a carried item, and one value in each part of
// the layout.
const IntAt kFixtureInts[] = {
    {20 + 36, 9},             // carried item: category (scroll)
    {20 + 40, 4},             // carried item: kind
    {152, 0x44A00000},        // drawn x 1280.0f
    {156, 0x44000000},        // drawn y 512.0f
    {176, 7},                 // action frame
    {180, 0x00041400},        // conditions: 10, 12, 18
    {184, 255},               // alpha
    {188, 0x00001400},        // shown conditions
    {192, 0x0C400000},        // traits 22, 26, 27
    {196 + 4 * 10, 5},        // asleep: 5 turns
    {196 + 4 * 18, INT_MAX},  // fast for ever
    {272, 20},                // cell x
    {276, 8},                 // cell y
    {308, 164},               // kind
    {312, 6},                 // facing
    {316, 24},                // action state
    {336, 0},                 // speed class
    {384, 17},                // hit points
    {388, 40},                // maximum
    {416, 31},                // attack
    {484, 45},                // random-special chance
    {516, INT_MAX},           // special uses
    {536, 0},                 // disguise kind
    {572, 3},                 // facing to restore
};
const int kFixtureBytes[] = {579, 580, 581, 591, 614, 621};

Record Fixture()
{
    Record bytes{};
    for (const IntAt& field : kFixtureInts) {
        StoreLE32(bytes.data() + field.offset, field.value);
    }
    for (int offset : kFixtureBytes) {
        bytes[offset] = 1;
    }
    return bytes;
}

}  // namespace

TEST(EnemyRecordTest, TheFixtureReadsIntoItsFieldsAndWritesBackByteForByte)
{
    const Record stored = Fixture();
    EnemyData enemy{};
    ASSERT_TRUE(ReadEnemyData(stored.data(), enemy));
    EXPECT_EQ(enemy.carriedItem.category, 9);
    EXPECT_EQ(enemy.carriedItem.kind, 4);
    EXPECT_EQ(enemy.pixelX, 1280.0f);
    EXPECT_EQ(enemy.pixelY, 512.0f);
    EXPECT_EQ(enemy.actionFrame, 7);
    EXPECT_EQ(enemy.conditions, 0x00041400u);
    EXPECT_EQ(enemy.traits, 0x0C400000u);
    EXPECT_EQ(enemy.conditionTurns[10], 5);
    EXPECT_EQ(enemy.conditionTurns[18], INT_MAX);
    EXPECT_EQ(enemy.x, 20);
    EXPECT_EQ(enemy.y, 8);
    EXPECT_EQ(enemy.kind, 164);
    EXPECT_EQ(enemy.facing, 6);
    EXPECT_EQ(enemy.actionState, 24);
    EXPECT_EQ(enemy.hp, 17);
    EXPECT_EQ(enemy.maxHp, 40);
    EXPECT_EQ(enemy.attack, 31);
    EXPECT_EQ(enemy.randomSpecialChance, 45);
    EXPECT_EQ(enemy.specialUses, INT_MAX);
    EXPECT_EQ(enemy.trapSavedFacing, 3);
    EXPECT_EQ(enemy.crossesWater, 1);
    EXPECT_EQ(enemy.crossesWalls, 1);
    EXPECT_EQ(enemy.shown, 1);
    EXPECT_EQ(enemy.asleep, 1);
    EXPECT_EQ(enemy.carriesItem, 1);
    EXPECT_EQ(enemy.facingChangeWaiting, 1);
    EXPECT_EQ(enemy.next, nullptr);

    Record written{};
    WriteEnemyData(enemy, written.data());
    EXPECT_EQ(written, stored);
}

// Links point into the pool of one run; the stored form never carries them.
TEST(EnemyRecordTest, LinksAreWrittenAsZeroAndReadAsNull)
{
    EnemyData other{};
    EnemyData enemy{};
    ASSERT_TRUE(ReadEnemyData(Fixture().data(), enemy));
    enemy.next = enemy.previous = enemy.packLeader = enemy.firstFollower = enemy.secondFollower = &other;
    Record written{};
    WriteEnemyData(enemy, written.data());
    EXPECT_EQ(written, Fixture());

    Record linked = Fixture();
    std::memset(linked.data(), 0xAB, 20);
    EnemyData read{};
    ASSERT_TRUE(ReadEnemyData(linked.data(), read));
    EXPECT_EQ(read.next, nullptr);
    EXPECT_EQ(read.packLeader, nullptr);
    EXPECT_EQ(read.secondFollower, nullptr);
}

// A save whose record names a kind, cell, facing, speed class or guard post the game cannot index
// makes no record; the record it was read into stays as it was.
TEST(EnemyRecordTest, ValuesTheGameIndexesWithMustLieInTheirRanges)
{
    struct Case {
        const char* name;
        int offset;
        int value;
        bool valid;
    };
    const Case cases[] = {
        {"kind 177", 308, 177, true},        {"kind 178", 308, 178, false},
        {"kind -1", 308, -1, false},         {"disguise kind 178", 536, 178, false},
        {"cell x 0", 272, 0, false},         {"cell x 56", 272, 56, true},
        {"cell x 57", 272, 57, false},       {"cell y 37", 276, 37, false},
        {"facing 8", 312, 8, false},         {"speed class 3", 336, 3, false},
        {"guard post 3", 578, 3, true},      {"guard post 4", 578, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record stored = Fixture();
        if (c.offset == 578) {
            stored[c.offset] = static_cast<BYTE>(c.value);
        } else {
            StoreLE32(stored.data() + c.offset, static_cast<std::uint32_t>(c.value));
        }
        EnemyData enemy{};
        enemy.hp = 99;
        EXPECT_EQ(ReadEnemyData(stored.data(), enemy), c.valid);
        EXPECT_EQ(enemy.hp, c.valid ? 17 : 99);
    }
}
