// The floor's spawn lists, the kinds of a themed monster house and the floor's special enemy.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/MonsterHouseTables.h"
#include "frame/Globals.h"
#include "frame/PercentChance.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"

namespace {

// Modes 0 to 3 are used directly as the offset from a family's first kind, so their values matter
// and not just their names.
enum SpecialEnemyMode : int {
    SpecialEnemyFamilyLevel4 = 3,      // modes 0..3: any family at that level
    SpecialEnemyListedOneUp = 4,
    SpecialEnemyListedTwoUp = 5,
    SpecialEnemyUnlisted = 6,
};

// Falls back to an empty record when no floor is set, so callers need no null test. It is static
// because a reference to it is returned.
const FloorSettings& CurrentFloor()
{
    static const FloorSettings kNoFloor{};
    return g_curFloorSettings != nullptr ? *g_curFloorSettings : kNoFloor;
}

// Stores the running total, not the weight itself: weights 5 and 3 are kept as 5 and 8. There is
// no bounds test, so the arrays need room for one entry per call.
void Append(int kind, int weight, int kinds[], int weights[], int& count, int& total)
{
    total += weight;
    kinds[count] = kind;
    weights[count] = total;
    ++count;
}

// The kind of the first entry whose cumulative weight lies above a draw below the total; false
// without a draw when the list is empty.
bool DrawWeighted(const int kinds[], const int weights[], int count, int total, int* kind)
{
    if (total <= 0) {
        return false;
    }
    // The upper bound is excluded. With cumulative weights 5 and 8 the draw is 0 to 7: 0 to 4
    // takes the first entry, 5 to 7 the second, which keeps the odds at 5 to 3.
    const int r = g_pRandom->Range(0, total);
    for (int i = 0; i < count; ++i) {
        if (weights[i] > r) {
            *kind = kinds[i];
            return true;
        }
    }
    return false;
}

int RaiseLevels(int kind, int steps)
{
    // Stops early at a kind whose table entry is 0, so the result may be raised by fewer steps
    // than asked and does not run past that kind.
    for (int i = 0; i < steps && LevelUpTable[kind] != 0; ++i) {
        ++kind;
    }
    return kind;
}

}  // namespace

void CEnemySec::BuildSpawnTable()
{
    // Both lists start over, so the table can be rebuilt for another floor.
    spawnCount = spawnTotalWeight = 0;
    disguiseCount = disguiseTotalWeight = 0;
    const FloorSettings& floor = CurrentFloor();
    for (int i = 0; i < kFloorEnemySlots; ++i) {
        const int weight = SpawnWeightTable[floor.enemyWeightLevels[i]];
        // Slots of weight 0 are left out here; PickUnlistedKind draws from these same slots.
        if (weight == 0) {
            continue;
        }
        const int kind = floor.enemyKinds[i];
        Append(kind, weight, spawnKinds, spawnWeights, spawnCount, spawnTotalWeight);
        // The second list keeps its own running total, so leaving out a kind does not leave a gap
        // in the weights.
        if (!g_pEnemy->IsDisguiserKind(kind)) {
            Append(kind, weight, disguiseKinds, disguiseWeights, disguiseCount, disguiseTotalWeight);
        }
    }
}

bool CEnemySec::PickSpawnKind(int* kind)
{
    *kind = 0;
    return DrawWeighted(spawnKinds, spawnWeights, spawnCount, spawnTotalWeight, kind);
}

void CEnemySec::PickDisguiseListKind(int* kind)
{
    // The result is not passed on: with an empty list the caller's kind keeps the value it had.
    DrawWeighted(disguiseKinds, disguiseWeights, disguiseCount, disguiseTotalWeight, kind);
}

// A family's first kind raised by an offset within the floor's themed-house level window.
int CEnemySec::PickLevel(int firstKind) const
{
    const LevelWindow& window = ThemedLevelWindowTable[CurrentFloor().themedHouseEnemyLevel];
    // The 1 is added because Range excludes its upper bound: a window from 1 to 2 calls Range(1,
    // 3) and gives an offset of 1 or 2.
    return firstKind + g_pRandom->Range(window.lowest, window.highest + 1);
}

int CEnemySec::PickSpiritKind()
{
    const int family = SpiritFamilyFirstKinds[g_pRandom->Range(0, kSpiritFamilyCount)];
    return PickLevel(family);
}

void CEnemySec::BuildHouseKinds(int type)
{
    // An unknown type uses the first theme, which keeps the table index in range.
    if (type < 0 || type >= kThemedHouseCount) {
        type = 0;
    }
    ClearHouseKinds();
    const HouseFamilies& house = MonsterHouseKindTable[type];
    int candidates[kMaxHouseFamilies];
    int left = house.count;
    for (int i = 0; i < left; ++i) {
        candidates[i] = house.firstKinds[i];
    }
    // Asks for 4 to 6 families; a theme with fewer candidates gives all it has.
    const int wanted = g_pRandom->Range(4, 7);
    for (int n = 0; n < wanted && left > 0; ++n) {
        const int j = g_pRandom->Range(0, left);
        houseKinds[houseKindCount++] = candidates[j];
        // Closes the gap so that no candidate is drawn twice: with four left and j = 1, entries 2
        // and 3 move to 1 and 2, and the next draw is among three.
        for (int k = j + 1; k < left; ++k) {
            candidates[k - 1] = candidates[k];
        }
        --left;
    }
}

void CEnemySec::ClearHouseKinds()
{
    // The old entries stay in the array but are out of reach, since PickThemedHouseKind draws
    // below the count.
    houseKindCount = 0;
}

bool CEnemySec::PickThemedHouseKind(int* kind)
{
    *kind = 0;
    if (houseKindCount == 0) {
        return false;
    }
    *kind = PickLevel(houseKinds[g_pRandom->Range(0, houseKindCount)]);
    return true;
}

bool CEnemySec::PickSpecialEnemy(int* kind)
{
    const FloorSettings& floor = CurrentFloor();
    if (!PercentChance(SpecialEnemyRateTable[floor.specialEnemyLevel])) {
        return false;
    }
    const int mode = floor.specialEnemy;
    // The mode is the level offset: mode 2 with a first kind of 40 gives kind 42.
    if (mode >= 0 && mode <= SpecialEnemyFamilyLevel4) {
        *kind = FamilyFirstKindTable[g_pRandom->Range(0, kEnemyFamilyCount)] + mode;
        return true;
    }
    // Starts from a weighted draw of the floor's own list, so common kinds are also the likelier
    // ones to appear raised. An empty list means no special enemy.
    if (mode == SpecialEnemyListedOneUp || mode == SpecialEnemyListedTwoUp) {
        int listed = 0;
        if (!PickSpawnKind(&listed)) {
            return false;
        }
        *kind = RaiseLevels(listed, mode == SpecialEnemyListedOneUp ? 1 : 2);
        return true;
    }
    if (mode == SpecialEnemyUnlisted) {
        return PickUnlistedKind(kind);
    }
    return true;
}

bool CEnemySec::PickUnlistedKind(int* kind)
{
    const FloorSettings& floor = CurrentFloor();
    int unlisted[kFloorEnemySlots];
    int count = 0;
    for (int i = 0; i < kFloorEnemySlots; ++i) {
        // A weight of 0 alone is not enough, because unused slots have it too; they are told apart
        // by their kind. Each remaining slot has the same chance.
        if (SpawnWeightTable[floor.enemyWeightLevels[i]] == 0 && floor.enemyKinds[i] != kEmptyEnemySlotKind) {
            unlisted[count++] = floor.enemyKinds[i];
        }
    }
    if (count == 0) {
        return false;
    }
    *kind = unlisted[g_pRandom->Range(0, count)];
    return true;
}
