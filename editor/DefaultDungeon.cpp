/*
 * Builds a complete dungeon in memory from constants, without reading a file. The constructor
 * makes the settings and the three sets in its initialiser list, then fills the enemies in passes:
 * DefaultEnemy gives each kind the stats of its place in its family, ApplyExceptions changes
 * single kinds, and ApplyActions adds the special actions. DefaultEnemy has to run first, because
 * it replaces whole records. The floors come last, a plain default everywhere and then the played
 * floor over the slots in use.
 */
#include "DefaultDungeon.h"

#include <algorithm>
#include <iterator>

namespace {

// Gives both the stored floor count and the number of slots filled, so that the two agree.
constexpr int kDefaultFloorCount = 30;

struct FamilyStats {
    int hitPoints, attack, defence, experience;
};

// By the kind's place in its family, weakest first.
constexpr FamilyStats kStatsByPlace[] = {{5, 5, 0, 2}, {15, 10, 5, 15}, {50, 25, 10, 100}, {150, 75, 25, 1500}};

// The settings of one kind. The kind is an index into the enemy array, so it has to stay below
// kEnemyKindCount; the order of rows does not matter, but a second row for a kind would replace
// the first.
struct KindAction {
    int kind, action, param, range, uses, chanceInReach, chanceInSight, chanceOutOfSight;
};

// The kinds that carry a special action, with its settings.
constexpr KindAction kKindActions[] = {
    {3, 8, 0, 0, 0, 30, 0, 0},
    {14, 1, 0, 0, 0, 0, 40, 0},
    {15, 1, 0, 0, 0, 0, 40, 0},
    {16, 1, 0, 0, 0, 0, 40, 0},
    {17, 2, 0, 0, 0, 0, 45, 0},
    {18, 3, 1, 0, 0, 0, 40, 0},
    {19, 3, 3, 0, 0, 0, 40, 0},
    {20, 3, 5, 0, 0, 0, 40, 0},
    {21, 3, 7, 0, 0, 0, 40, 0},
    {22, 4, 0, 3, 0, 0, 35, 0},
    {23, 4, 0, 4, 0, 0, 35, 0},
    {24, 4, 0, 5, 0, 0, 35, 0},
    {25, 4, 0, 6, 0, 0, 35, 0},
    {26, 5, 0, 0, 0, 50, 50, 50},
    {27, 5, 1, 0, 0, 50, 50, 50},
    {28, 5, 2, 0, 0, 50, 50, 50},
    {29, 5, 3, 0, 0, 50, 50, 50},
    {34, 6, 2, 0, 0, 30, 50, 0},
    {35, 6, 4, 0, 0, 30, 50, 0},
    {36, 6, 6, 0, 0, 30, 50, 0},
    {37, 6, 9, 0, 0, 30, 50, 0},
    {38, 7, 0, 0, 0, 40, 0, 0},
    {39, 7, 1, 0, 0, 40, 0, 0},
    {40, 7, 2, 0, 0, 40, 0, 0},
    {41, 7, 3, 0, 0, 40, 0, 0},
    {46, 9, 0, 0, 0, 30, 0, 0},
    {47, 9, 0, 0, 0, 30, 0, 0},
    {48, 9, 1, 0, 0, 30, 0, 0},
    {49, 9, 2, 0, 0, 30, 0, 0},
    {50, 10, 0, 0, 0, 25, 0, 0},
    {51, 10, 1, 0, 0, 25, 0, 0},
    {52, 10, 2, 0, 0, 25, 0, 0},
    {53, 10, 3, 0, 0, 25, 0, 0},
    {54, 11, 0, 0, 0, 30, 0, 0},
    {55, 11, 1, 0, 0, 30, 0, 0},
    {56, 11, 2, 0, 0, 30, 0, 0},
    {57, 11, 3, 0, 0, 30, 0, 0},
    {66, 12, 4, 3, 0, 0, 30, 0},
    {67, 12, 6, 4, 0, 0, 30, 0},
    {68, 12, 14, 5, 0, 0, 30, 0},
    {69, 12, 28, 6, 0, 0, 30, 0},
    {70, 12, 0, 3, 0, 0, 30, 0},
    {71, 12, 2, 4, 0, 0, 30, 0},
    {72, 12, 8, 5, 0, 0, 30, 0},
    {73, 12, 27, 6, 0, 0, 30, 0},
    {74, 13, 2, 3, 0, 0, 30, 0},
    {75, 13, 4, 4, 0, 0, 30, 0},
    {76, 13, 6, 5, 0, 0, 30, 0},
    {77, 13, 8, 6, 0, 0, 30, 0},
    {78, 29, 0, 0, 0, 40, 0, 0},
    {79, 29, 1, 0, 0, 40, 0, 0},
    {80, 29, 2, 0, 0, 40, 0, 0},
    {81, 29, 3, 0, 0, 40, 0, 0},
    {90, 14, 4, 3, 0, 0, 30, 0},
    {91, 14, 12, 4, 0, 0, 30, 0},
    {92, 14, 7, 5, 0, 0, 30, 0},
    {93, 14, 29, 6, 0, 0, 30, 0},
    {98, 15, 1, 0, 0, 30, 0, 0},
    {99, 15, 3, 0, 0, 30, 0, 0},
    {100, 15, 5, 0, 0, 30, 0, 0},
    {101, 15, 7, 0, 0, 30, 0, 0},
    {106, 16, 2, 0, 0, 30, 0, 0},
    {107, 16, 4, 0, 0, 30, 0, 0},
    {108, 16, 6, 0, 0, 30, 0, 0},
    {109, 16, 8, 0, 0, 30, 0, 0},
    {110, 17, 0, 0, 0, 25, 0, 0},
    {111, 17, 0, 0, 0, 25, 0, 0},
    {112, 17, 1, 0, 0, 25, 0, 0},
    {113, 17, 1, 0, 0, 25, 0, 0},
    {114, 18, 0, 0, 0, 25, 0, 0},
    {115, 18, 0, 0, 0, 25, 0, 0},
    {116, 18, 0, 0, 0, 25, 0, 0},
    {117, 18, 0, 0, 0, 25, 0, 0},
    {118, 19, 0, 0, 0, 100, 0, 0},
    {119, 19, 0, 0, 0, 100, 0, 0},
    {120, 19, 1, 0, 0, 100, 0, 0},
    {121, 19, 2, 0, 0, 100, 0, 0},
    {122, 20, 14, 3, 0, 0, 30, 0},
    {123, 20, 5, 4, 0, 0, 30, 0},
    {124, 20, 13, 5, 0, 0, 30, 0},
    {125, 20, 26, 6, 0, 0, 30, 0},
    {126, 21, 0, 2, 3, 0, 25, 0},
    {127, 21, 1, 3, 3, 0, 25, 0},
    {128, 21, 4, 3, 3, 0, 25, 0},
    {129, 21, 5, 4, 3, 0, 25, 0},
    {142, 22, 0, 0, 0, 50, 0, 0},
    {143, 22, 0, 0, 0, 50, 0, 0},
    {144, 22, 2, 0, 0, 50, 0, 0},
    {145, 23, 3, 0, 0, 50, 0, 0},
    {146, 24, 0, 0, 0, 50, 0, 0},
    {147, 24, 1, 0, 0, 50, 0, 0},
    {148, 24, 2, 0, 0, 50, 0, 0},
    {149, 24, 3, 0, 0, 50, 0, 0},
    {150, 26, 0, 4, 1, 0, 20, 0},
    {151, 26, 1, 5, 1, 0, 20, 0},
    {152, 26, 2, 6, 1, 0, 20, 0},
    {153, 26, 3, 7, 1, 0, 20, 0},
    {158, 27, 0, 0, 0, 25, 0, 0},
    {159, 27, 0, 0, 0, 25, 0, 0},
    {160, 27, 0, 0, 0, 25, 0, 0},
    {161, 27, 1, 0, 0, 25, 0, 0},
    {174, 28, 0, 0, 0, 30, 0, 0},
    {175, 28, 1, 0, 0, 30, 0, 0},
    {176, 28, 2, 0, 0, 30, 0, 0},
    {177, 28, 3, 0, 0, 30, 0, 0},
};

// Families 0 to 2 hold kinds 0..3, 4..7 and 9..12 (kinds 8 and 13 stand apart); from kind 14 on
// every four kinds form a family.
int PlaceInFamily(int kind)
{
    // Kind 11 gives (11 - 9) % 4 = 2 and kind 17 gives (17 - 14) % 4 = 3. Kinds 8 and 13 both
    // yield 0, a valid index whose stats ApplyExceptions later replaces.
    if (kind < 14) {
        return kind < 9 ? kind % 4 : (kind - 9) % 4;
    }
    return (kind - 14) % 4;
}

EnemyParam DefaultEnemy(int kind)
{
    const FamilyStats& stats = kStatsByPlace[PlaceInFamily(kind)];
    EnemyParam enemy;
    enemy.hitPoints = stats.hitPoints;
    enemy.attack = stats.attack;
    enemy.defence = stats.defence;
    enemy.experience = stats.experience;
    enemy.specialHpHigh = 100;
    return enemy;
}

// Changes only what differs from the family stats. Kind 12, at place 3, arrives with attack 75 and
// experience 1500; it leaves with 45 and 2500 and keeps its 150 hit points.
void ApplyExceptions(EnemyParam* enemies)
{
    enemies[8] = EnemyParam{9999, 125, 100, 0};
    // The assignment above replaced the whole record, including the 100 that DefaultEnemy had set,
    // so it is set again.
    enemies[8].specialHpHigh = 100;
    enemies[13] = EnemyParam{120, 65, 30, 0};
    enemies[13].specialHpHigh = 100;
    enemies[12].attack = 45;
    enemies[12].experience = 2500;
    enemies[17].hitPoints = 100;
    enemies[45].attack = 100;
    for (int kind : {84, 168, 172}) {
        enemies[kind].attack = 15;
    }
    for (int kind : {85, 169, 173}) {
        enemies[kind].attack = 45;
    }
    // Kinds 130 to 133 are one family, and the value rises with the place: 25 for kind 130, 99 for
    // kind 133. ApplyActions has no row for them and does not touch this field.
    const int hpShares[] = {25, 50, 75, 99};
    for (int i = 0; i < 4; ++i) {
        enemies[130 + i].specialHpHigh = hpShares[i];
    }
}

void ApplyActions(EnemyParam* enemies)
{
    for (const KindAction& entry : kKindActions) {
        EnemyParam& enemy = enemies[entry.kind];
        enemy.specialAction = entry.action;
        enemy.specialParam = entry.param;
        enemy.specialRange = entry.range;
        enemy.specialUses = entry.uses;
        enemy.specialChanceInReach = entry.chanceInReach;
        enemy.specialChanceInSight = entry.chanceInSight;
        enemy.specialChanceOutOfSight = entry.chanceOutOfSight;
    }
}

BasicSettings DefaultBasic()
{
    BasicSettings basic;
    basic.floorCount = kDefaultFloorCount;
    basic.turnLimit = 1500;
    basic.levelCap = 99;
    basic.maxHpCap = 999;
    basic.autoSpawnTurns = 30;
    std::u16string_view name = u"星の迷宮";
    std::copy(name.begin(), name.end(), basic.name);
    return basic;
}

FloorSettings DefaultPlayedFloor()
{
    // Starts from the common default, so that whatever is not set here matches an unused floor.
    FloorSettings floor = DefaultFloorSettings();
    const int kinds[] = {0, 4, 62, 138};  // スライム, ぶひた, クロウ, アウル
    for (int slot = 0; slot < 4; ++slot) {
        floor.enemyKinds[slot] = kinds[slot];
        floor.enemyWeightLevels[slot] = 7;  // weight 10
    }
    floor.enemyCountLevel = 1;  // 4 to 8 enemies
    floor.itemCountLevel = 1;   // 1 to 3 items
    return floor;
}

// Each row is cleared first, then its leading entries up to the kind count get weight 10: weapons
// fill indices 0 to 34, and anything beyond stays 0. Every row must therefore hold at least as
// many entries as its count in kDefaultKindCounts.
ItemSet DefaultItemSet()
{
    ItemSet set;
    for (int category = 0; category < kItemCategoryCount; ++category) {
        std::fill(std::begin(set.weights[category]), std::end(set.weights[category]), 0);
        std::fill_n(set.weights[category], kDefaultKindCounts[category], 10);
    }
    // The last bracelet is left out: with 27 kinds that is index 26, so 26 bracelets keep their
    // weight.
    set.weights[kDefaultBraceletCategory][kDefaultKindCounts[kDefaultBraceletCategory] - 1] = 0;
    set.reserved1540 = 1;
    return set;
}

// The item set with its money row cleared, so that no amount range has any weight in a shop.
ItemSet DefaultShopSet()
{
    ItemSet set = DefaultItemSet();
    std::fill(std::begin(set.weights[kDefaultMoneyCategory]), std::end(set.weights[kDefaultMoneyCategory]), 0);
    return set;
}

TrapSet DefaultTrapSet()
{
    TrapSet set;
    set.levels[1] = 1;
    set.reserved96 = 1;
    set.countLevel = 1;  // 3 to 6 traps
    return set;
}

}  // namespace

DefaultDungeon::DefaultDungeon() : basic(DefaultBasic()), itemSet(DefaultItemSet()), shopSet(DefaultShopSet()),
                                   trapSet(DefaultTrapSet())
{
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        enemies[kind] = DefaultEnemy(kind);
    }
    ApplyExceptions(enemies);
    ApplyActions(enemies);
    std::fill(std::begin(floors), std::end(floors), DefaultFloorSettings());
    // The end is exclusive: floors + 1 up to floors + 31 covers floors 1 to 30. Slot 0 and any
    // slot above 30 keep the plain default.
    std::fill(floors + 1, floors + 1 + kDefaultFloorCount, DefaultPlayedFloor());
}
