// The enemy families: kinds 0..3, 4..8 and 9..13 form the first three (the shopkeeper 8 and the
// bodyguard 13 close families 1 and 2); from kind 14 on every four kinds are one family. Each
// family may own up to two special actions besides the condition blow every kind can use.
#pragma once

#include "common/MonsterActions.h"

#include <array>

constexpr int kEnemyFamilyCount = 44;
constexpr int kShopkeeperKind = 8;
constexpr int kBodyguardKind = 13;  // sent after the heroine when she steals from a shop

constexpr int FamilyOfKind(int kind)
{
    if (kind < 4) {
        return 0;
    }
    if (kind < 9) {
        return 1;
    }
    if (kind < 14) {
        return 2;
    }
    return (kind - 2) / 4;
}

// A family's own special actions; SpecialNone where it has none.
struct FamilyActions {
    SpecialAction a = SpecialNone;
    SpecialAction b = SpecialNone;
};

namespace enemy_family_tables {

constexpr std::array<FamilyActions, kEnemyFamilyCount> BuildFamilyActionTable()
{
    std::array<FamilyActions, kEnemyFamilyCount> table{};
    table[3] = {SpecialArrow, SpecialPiercingArrow};
    table[4] = {SpecialCannonball};
    table[5] = {SpecialApple};
    table[6] = {SpecialStaff};
    table[8] = {SpecialFireBreath};
    table[9] = {SpecialDrainBlow};
    table[11] = {SpecialStrengthBlow};
    table[12] = {SpecialHeavyBlow};
    table[13] = {SpecialStripBlow};
    table[16] = {SpecialDarkMagic};
    table[17] = {SpecialDarkMagic};
    table[18] = {SpecialFallingSword};
    table[19] = {SpecialDrainCharges};
    table[22] = {SpecialGlare};
    table[24] = {SpecialHungerBlow};
    table[26] = {SpecialBlowAway};
    table[27] = {SpecialWarpBlow};
    table[28] = {SpecialTripBlow};
    table[29] = {SpecialSelfDestruct};
    table[30] = {SpecialSong};
    table[31] = {SpecialSummon};
    table[35] = {SpecialStealItemAndFlee, SpecialStealItem};
    table[36] = {SpecialStealMoneyAndFlee, SpecialStealMoney};
    table[37] = {SpecialAlarm};
    table[39] = {SpecialCurse};
    table[43] = {SpecialWeakenBlow};
    return table;
}

}  // namespace enemy_family_tables

// The own special actions of each family.
inline constexpr std::array<FamilyActions, kEnemyFamilyCount> FamilyActionTable =
    enemy_family_tables::BuildFamilyActionTable();
