// The heroine's conditions with their turn counters, the arithmetic of her blows, throws and defence,
// the hit rolls, and her experience levels.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/BitWord.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "heroine/WeaponSeal.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

namespace {

// Keeps the heroine's conditions as bits in one word with a turn counter beside each, and turns
// her strength, level, equipment and seals into damage, defence and hit results. AddCondition and
// TickConditions both change the word through SetConditions, which applies the exclusions and
// refreshes what depends on them; expired conditions are then announced one by one in a recovery
// state. A blow runs from an equipment value through CalcPower to RollDamage, and the bonuses
// follow in a fixed order. The rolls share one random generator, so an added, dropped or reordered
// draw changes the results after it.
constexpr int kLevelPowerTable[CCharacter::kMaxLevel + 1] = {
    1,  2,  3,  5,  6,  8,  10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
    45, 46, 47, 48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 56,
    57, 57, 57, 58, 58, 58, 59, 59, 59, 60, 60, 60, 61, 61, 61, 62, 62, 62, 63, 63,
    63, 64, 64, 64, 65, 65, 65, 66, 66, 66, 67, 67, 67, 68, 68, 68, 69, 69, 69, 70,
};

// The experience needed to be at each level 0..100.
constexpr int kExpTable[CCharacter::kMaxLevel + 2] = {
    0,       0,       10,      30,      60,      105,     170,     270,     410,     590,     830,
    1130,    1510,    1980,    2550,    3220,    4000,    4900,    5920,    7070,    8400,    10000,
    12000,   15000,   19000,   24000,   30000,   37000,   45000,   54000,   64000,   79000,   99000,
    119000,  139000,  159000,  179000,  209000,  239000,  269000,  299000,  339000,  379000,  419000,
    459000,  499000,  549000,  599000,  649000,  699000,  749000,  809000,  869000,  929000,  989000,
    1059000, 1129000, 1199000, 1269000, 1349000, 1429000, 1509000, 1589000, 1679000, 1769000, 1869000,
    1969000, 2079000, 2189000, 2309000, 2429000, 2559000, 2689000, 2829000, 2969000, 3119000, 3269000,
    3429000, 3589000, 3759000, 3929000, 4109000, 4289000, 4479000, 4669000, 4869000, 5069000, 5279000,
    5489000, 5709000, 5929000, 6159000, 6389000, 6629000, 6869000, 7109000, 7349000, 7589000, 7829000,
    8069000, 8309000,
};

// Factors of an enemy's blow by the heroine's defence 0..127.
constexpr int kCurvedRows = 128;
// The curve flattens instead of reaching zero: defence 50 leaves about 37 percent of the power and
// defence 100 still 17, where the linear rule of RollDamage leaves 50 percent and nothing.
constexpr double kCurvedDefenseFactors[kCurvedRows] = {
    1,        0.977778, 0.956157, 0.935118, 0.914645, 0.894718, 0.875323, 0.856441, 0.838058, 0.820159,
    0.802728, 0.785753, 0.769218, 0.753112, 0.737421, 0.722133, 0.707236, 0.692718, 0.678569, 0.664777,
    0.651333, 0.638225, 0.625445, 0.612983, 0.60083,  0.588976, 0.577414, 0.566135, 0.555131, 0.544395,
    0.533918, 0.523694, 0.513715, 0.503975, 0.494466, 0.485184, 0.47612,  0.467271, 0.458628, 0.450188,
    0.441944, 0.43389,  0.426023, 0.418337, 0.410827, 0.403488, 0.396316, 0.389307, 0.382455, 0.375758,
    0.36921,  0.362808, 0.356549, 0.350428, 0.344442, 0.338587, 0.33286,  0.327258, 0.321778, 0.316416,
    0.31117,  0.306036, 0.301012, 0.296095, 0.291283, 0.286572, 0.28196,  0.277445, 0.273024, 0.268695,
    0.264456, 0.260305, 0.256239, 0.252256, 0.248355, 0.244533, 0.240789, 0.23712,  0.233525, 0.230002,
    0.22655,  0.223166, 0.219849, 0.216598, 0.213411, 0.210286, 0.207222, 0.204218, 0.201272, 0.198383,
    0.19555,  0.192771, 0.190045, 0.187371, 0.184748, 0.182174, 0.179649, 0.177171, 0.174739, 0.172353,
    0.170011, 0.167712, 0.165456, 0.163241, 0.161066, 0.158931, 0.156835, 0.154777, 0.152756, 0.150771,
    0.148822, 0.146908, 0.145027, 0.14318,  0.141365, 0.139583, 0.137831, 0.13611,  0.134419, 0.132758,
    0.131125, 0.12952,  0.127942, 0.126392, 0.124868, 0.12337,  0.121897, 0.120449,
};
constexpr int kLinearRows = 101;

// By seal level 0, 1, 2.
constexpr double kFullHpFactor[3] = {1.0, 1.1, 1.2};
// Percent chances, to which CalcBlowDamage adds 10 for the bracelet, so level 2 with the bracelet
// gives 25.
constexpr int kCriticalPercent[3] = {0, 10, 15};
// These are added to a multiplier that starts at 1, so 0.5 means half as much damage again.
constexpr float kSlayerBonus[3] = {0.0f, 0.5f, 1.0f};

constexpr int kWeakeningLevels = CCharacter::kMaxWeakening + 1;
// The factor falls slowly at first and reaches zero only at the last level.
constexpr float kAttackWeakening[kWeakeningLevels] = {1.0f, 0.975f, 0.95f, 0.925f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f,
                                                      0.65f, 0.6f,  0.55f, 0.5f,  0.4f, 0.3f,  0.2f, 0.0f};
// Defence falls faster than attack: level 8 leaves 0.40 here against 0.7 for attack, and from
// level 11 on nothing is left.
constexpr float kDefenseWeakening[kWeakeningLevels] = {1.0f, 0.93f, 0.85f, 0.78f, 0.70f, 0.63f, 0.55f, 0.48f, 0.40f,
                                                       0.30f, 0.15f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// The slayer seals follow the enemy families in order.
constexpr int kFamilyCount = 6;
// ApplySlayerBonus walks traits and seals with one shared index, so the first and last families
// must lie equally far apart in both enumerations.
static_assert(WeaponSealSlaysInorganic - WeaponSealSlaysDragons == TraitInorganic - TraitDragon);

// Covers conditions 0 to 16; those with higher numbers work but are left out of the shown set and
// its count.
constexpr DWORD kVisibleMask = 0x1FFFF;
constexpr int kRecoveryFirstFrames = 18;
constexpr int kRecoveryNextFrames = 12;

DWORD Bit(int n)
{
    return 1u << n;
}

// The doubled word is tested first, so a seal present in both words counts as level 2, not 3.
int SealLevel(DWORD seals, DWORD doubledSeals, int n)
{
    return HasBit(doubledSeals, n) ? 2 : HasBit(seals, n) ? 1 : 0;
}

// Clamps the level so that a value outside the range reads the nearest end of the weakening
// tables.
int WeakeningIndex(int level)
{
    return std::clamp(level, 0, kWeakeningLevels - 1);
}

// Scales the percentage to the 16-bit range of the draw: 75 becomes 49152, and the roll succeeds
// below that. One number is drawn even when the outcome is certain, so callers that want no draw
// must test first.
bool PercentChance(int percent)
{
    return g_pRandom->Next16() < percent * 65536 / 100;
}

// A table that is not loaded or a kind outside its category's count yields 0, which keeps the
// record address inside the table.
int KindInt(const BYTE* table, int recordSize, int category, int kind, int offset)
{
    if (table == nullptr || kind < 0 || kind >= g_itemKindCounts[category]) {
        return 0;
    }
    return ItemKindInt(table + kind * recordSize, offset);
}

// The kind's base strength plus the item's own bonus. No item gives 0, but an item of an unknown
// kind still contributes its plus.
int EquipmentValue(const ItemData* item)
{
    if (item == nullptr) {
        return 0;
    }
    const BYTE* table = item->category == ItemWeapon ? g_weaponKinds : g_shieldKinds;
    return KindInt(table, ItemKindLayout::Equipment::kSize, item->category, item->kind,
                   ItemKindLayout::Equipment::kStrength) +
           item->plus;
}

int ArrowPower(int kind)
{
    if (g_arrowKinds == nullptr || kind < 0 || kind >= g_itemKindCounts[ItemArrows]) {
        return 0;
    }
    return ItemKindInt(g_arrowKinds[kind], ItemKindLayout::Arrow::kPower);
}

}  // namespace

// Levels outside the table are clamped, so level 0 and negative levels both give 1.
int CCharacter::LevelPower(int level)
{
    return kLevelPowerTable[std::clamp(level, 0, kMaxLevel)];
}

// The table reaches one level past the maximum, so asking for the next level at kMaxLevel still
// reads a real entry.
int CCharacter::ExpForLevel(int level)
{
    return kExpTable[std::clamp(level, 0, kMaxLevel + 1)];
}

// ---------------------------------------------------------------------------------------------
// Conditions

void CCharacter::AddCondition(int condition, int turns, bool refresh, bool notify)
{
    if (condition < 0 || condition >= ConditionCount) {
        return;
    }
    // The seal takes one or two turns off sleep, but at least one turn remains.
    if (condition == ConditionAsleep) {
        turns -= SealLevel(shieldSeals, shieldSeals2, ShieldSealShortSleep);
        turns = std::max(turns, 1);
    }
    int& counter = conditionTurns[condition];
    // A repeated condition keeps the longer time: with 3 turns left, 5 more gives 5 and 2 more
    // leaves 3. When the bit is off, the old counter is a leftover and is overwritten.
    counter = HasCondition(condition) ? std::max(counter, turns) : turns;
    SetConditions(conditions | Bit(condition), Bit(condition), refresh, notify);
}

// Replaces the whole word; added names only the bits given just now and triggers the effects of
// gaining them. Callers removing a condition pass the reduced word and 0.
void CCharacter::SetConditions(DWORD word, DWORD added, bool refresh, bool notify)
{
    // Slow and fast cancel out, so giving one while the other is on leaves her at normal speed
    // with neither bit set.
    if (HasBit(word, ConditionSlowed) && HasBit(word, ConditionFast)) {
        word &= ~(Bit(ConditionSlowed) | Bit(ConditionFast));
    }
    // Sealing strips these conditions at the moment it is given. The test looks at added, not at
    // the word, so a later call is not filtered by a seal already in place.
    if (HasBit(added, ConditionSealed)) {
        word &= ~(Bit(ConditionAttackUp) | Bit(ConditionDefenceUp) | Bit(ConditionInvulnerable) |
                  Bit(ConditionInvisible) | Bit(ConditionFast));
    }
    const DWORD before = conditions;
    conditions = word;
    // The two updates read the conditions member, so they must come after the assignment; before
    // keeps the old word for the comparisons below.
    UpdateVisibleConditions();
    UpdateSpeedClass(added, notify);
    if (refresh) {
        g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, 0.0f, cellX, cellY, stepDirection, true, false);
        UpdateViewRect();
        UpdateLitRect();
    }
    g_pEffect->SetEnable(!HasCondition(ConditionBlind));
    // A fresh paralysis cancels a release still pending from an earlier one, otherwise
    // ClearPendingParalysis could lift the new one.
    if (HasBit(added, ConditionParalysed)) {
        pendingParalysisRelease = 0;
    }
    // Losing invisibility by any route makes the enemies check for her at once from the cell where
    // she stands.
    if (HasBit(before, ConditionInvisible) && !HasCondition(ConditionInvisible)) {
        g_pEnemy->NoticeHeroine(cellX, cellY, cellX, cellY, HasCondition(ConditionRampage), facing, nullptr);
    }
    // Records only at the onset of freezing whether she was asleep, so refreshing the freeze does
    // not overwrite it.
    if (!HasBit(before, ConditionFrozen) && HasCondition(ConditionFrozen)) {
        asleepWhenFrozen = HasCondition(ConditionAsleep);
    }
}

// The weakening levels are not condition bits and need their own reset. Turn counters may stay as
// they are, because AddCondition overwrites the counter of a condition that is off.
void CCharacter::ClearConditions(bool refresh, bool notify)
{
    attackWeakening = defenseWeakening = 0;
    SetConditions(0, 0, refresh, notify);
}

void CCharacter::ClearPendingParalysis()
{
    if (HasCondition(ConditionParalysed) && pendingParalysisRelease) {
        SetConditions(conditions & ~Bit(ConditionParalysed), 0, true, true);
    }
}

void CCharacter::UpdateVisibleConditions()
{
    const int before = shownConditionCount;
    shownConditions = conditions & kVisibleMask;
    shownConditionCount = std::popcount(shownConditions);
    // Restarts the phase only when the count becomes exactly one, from above or below, and no
    // enemy shows a condition, so it does not restart under a display already running.
    if (shownConditionCount == 1 && before != 1 && !g_pEnemy->AnyVisibleConditions()) {
        g_pEffect->ResetConditionPhase(shownConditions);
    }
}

void CCharacter::UpdateSpeedClass(DWORD added, bool notify)
{
    const SpeedClass before = speedClass;
    // SetConditions has already removed a slow and fast pair, so the order of these tests does not
    // decide between them.
    speedClass = HasCondition(ConditionFast)     ? speed_class::Fast
                 : HasCondition(ConditionSlowed) ? speed_class::Slowed
                                                 : speed_class::Normal;
    // The added bit is tested as well as the class, so gaining speed clears the enemies' turn
    // state even when it only cancelled a slowdown.
    if (notify && (speedClass < before || HasBit(added, ConditionFast))) {
        g_pEnemy->ClearTurnState();
    }
}

// Only conditions that were on when the command began count down, so one given during the enemy
// phase keeps its full length.
bool CCharacter::TickConditions()
{
    expiredConditions = 0;
    if (conditions != 0) {
        // Both flags are taken before the counters run, so a condition that expires in this very
        // turn still has its effect on the turn.
        noRegenThisTurn = HasCondition(ConditionDecline);
        frozenThisTurn = HasCondition(ConditionFrozen);
    }
    for (int i = 0; i < ConditionCount; ++i) {
        // INT_MAX marks a condition without a time limit, which stays until something removes it.
        if (!HasBit(conditions, i) || !HasBit(conditionsAtStart, i) || conditionTurns[i] == INT_MAX) {
            continue;
        }
        if (--conditionTurns[i] < 1) {
            // Each expiry goes through SetConditions separately, so the map, speed and enemies are
            // updated for every one. The bit is also collected for the messages.
            SetConditions(conditions & ~Bit(i), 0, true, true);
            expiredConditions |= Bit(i);
        }
    }
    // False lets the caller carry on with the upkeep; true means the recovery state has taken over
    // and will resume it through AfterEnemyPhase.
    if (expiredConditions == 0) {
        return false;
    }
    actionState = StateRecovery;
    ShowNextRecovery();
    return true;
}

void CCharacter::ShowNextRecovery()
{
    // Besides ending the sequence, this test protects the shift below, since the lowest set bit of
    // an empty word would be number 32.
    if (expiredConditions == 0) {
        AfterEnemyPhase(false);
        return;
    }
    // The lowest condition number is announced first and its bit removed: with conditions 1 and 3
    // expired, 1 is shown now and 3 on the next call.
    const int condition = std::countr_zero(expiredConditions);
    expiredConditions &= ~Bit(condition);
    recoveryPhase = RecoveryPhase::LineShown;
    recoveryFrame = 0;
    g_pMessageWindow->ShowHeroineEvent(HeroineConditionEnded, condition, 0);
}

// One line every 30 frames; the upkeep resumes 18 frames after the last.
void CCharacter::UpdateRecovery()
{
    ++recoveryFrame;
    if (recoveryPhase == RecoveryPhase::LineShown) {
        if (recoveryFrame < kRecoveryFirstFrames) {
            return;
        }
        if (expiredConditions == 0) {
            AfterEnemyPhase(false);
            return;
        }
        // This phase is entered only with bits left over, so the ShowNextRecovery call that ends
        // it has a line to show.
        recoveryPhase = RecoveryPhase::AwaitingNextLine;
        recoveryFrame = 0;
    } else if (recoveryFrame >= kRecoveryNextFrames) {
        ShowNextRecovery();
    }
}

// ---------------------------------------------------------------------------------------------
// Attack and defence values

int CCharacter::CalcPower(int base, bool withBracelet, bool withShieldSeal, int powerLevel) const
{
    // Strength and equipment count alike, and every 18 points add the level's full power once
    // more. At level 10, whose table value is 15, a sum of 18 gives 15 * 2 = 30.
    int s = strength + base;
    if (withBracelet && braceletAbility == BraceletPowerUp) {
        s += 3;
    }
    // This bonus to power comes from a seal on the shield, just as GetDefenseBonus takes defence
    // from one on the weapon; a doubled seal replaces the single bonus.
    if (withShieldSeal) {
        if (HasBit(shieldSeals2, ShieldSealPowerUp)) {
            s += 4;
        } else if (HasBit(shieldSeals, ShieldSealPowerUp)) {
            s += 2;
        }
    }
    return static_cast<int>(static_cast<double>(LevelPower(powerLevel)) * (s / 18.0 + 1.0));
}

int CCharacter::GetWeaponValue()
{
    return EquipmentValue(FindEquipped(ItemWeapon));
}

int CCharacter::GetShieldValue()
{
    return EquipmentValue(FindEquipped(ItemShield));
}

int CCharacter::CalcAttackValue()
{
    return CalcPower(GetWeaponValue(), true, true, level);
}

// Scales the power by the defence factor, spreads it by an eighth either way and rounds, with 1 as
// the minimum. Power 40 against linear defence 25 gives 30, which the random factor turns into 26
// to 34.
int CCharacter::RollDamage(int power, int defense, bool linear, bool randomize)
{
    const double factor = linear ? (kLinearRows - 1 - std::clamp(defense, 0, kLinearRows - 1)) / 100.0
                                 : kCurvedDefenseFactors[std::clamp(defense, 0, kCurvedRows - 1)];
    double v = power * factor;
    if (randomize) {
        const int r = g_pRandom->Next16();
        // Below about 1.41 a percentage spread would nearly vanish in the rounding, so one roll in
        // four gives 2 and the rest give 1.
        if (v < 24.0 / 17.0) {
            v = (r >> 14) == 0 ? 2.0 : 1.0;
        } else {
            v = v * (0.875 + (r >> 4) / 16384.0);
        }
    }
    return std::max(static_cast<int>(std::round(v)), 1);
}

bool CCharacter::IsSureKillReady() const
{
    // The second test also keeps the division below from dividing by zero.
    if (hp <= 0 || maxHp <= 0) {
        return false;
    }
    // Integer division rounds down, so the single seal works until just under 10 percent and the
    // doubled one until just under 20: 19 of 100 HP qualifies for the latter.
    const int percent = hp * 100 / maxHp;
    return (HasBit(weaponSeals2, WeaponSealSureKill) && percent <= 19) ||
           (HasBit(weaponSeals, WeaponSealSureKill) && percent <= 9);
}

int CCharacter::CalcBlowDamage(EnemyData* enemy, bool* sureKillHit, bool* criticalHit)
{
    *sureKillHit = false;
    *criticalHit = false;
    // Returns exactly the enemy's remaining HP and skips the later bonuses and the weakening,
    // which could otherwise leave it alive.
    if (IsSureKillReady()) {
        *sureKillHit = true;
        return g_pEnemy->GetHp(enemy);
    }
    int d = RollDamage(CalcAttackValue(), g_pEnemy->GetDefence(enemy), true, true);
    // Each step truncates to a whole number, so the order matters. A damage of 5 becomes 7 with
    // one of these conditions and 10 with both.
    if (HasCondition(ConditionAttackUp)) {
        d = d * 3 / 2;
    }
    if (HasCondition(ConditionRampage)) {
        d = d * 3 / 2;
    }
    d = ApplySlayerBonus(d, weaponSeals, weaponSeals2, enemy);
    if (hp == maxHp) {
        d = static_cast<int>(d * kFullHpFactor[SealLevel(weaponSeals, weaponSeals2, WeaponSealFullHpDamage)]);
    }
    int critical = kCriticalPercent[SealLevel(weaponSeals, weaponSeals2, WeaponSealCritical)];
    if (braceletAbility == BraceletCriticalUp) {
        critical += 10;
    }
    // A chance of zero skips the roll, so no random number is used up without the seal or the
    // bracelet.
    if (critical > 0 && PercentChance(critical)) {
        d *= 2;
        *criticalHit = true;
    }
    d = g_pEnemy->ScaleForFragile(enemy, d);
    // Weakening comes last and can push the damage below the minimum of 1 from RollDamage, down to
    // 0 at the last level.
    if (attackWeakening != 0) {
        d = static_cast<int>(static_cast<float>(d) * kAttackWeakening[WeakeningIndex(attackWeakening)]);
    }
    return d;
}

int CCharacter::CalcThrowDamage(EnemyData* enemy, const ItemData* item, bool* ignoreDefenceUp)
{
    *ignoreDefenceUp = false;
    if (item == nullptr) {
        return 1;
    }
    const int defence = g_pEnemy->GetDefence(enemy);
    switch (item->category) {
    case ItemWeapon: {
        // Uses half the weapon's value, rounded down, and the level she had at levelAtStart. Only
        // the thrown weapon's own seals count afterwards, not those of the one she wields.
        const int d = RollDamage(CalcPower(EquipmentValue(item) / 2, true, false, levelAtStart), defence, true, true);
        return ApplySlayerBonus(d, item->seals, item->doubledSeals, enemy);
    }
    case ItemShield:
        return RollDamage(CalcPower(EquipmentValue(item) / 3, true, false, levelAtStart), defence, true, true);
    case ItemArrows:
        return RollDamage(CalcPower(ArrowPower(item->kind), true, false, levelAtStart), defence, true, true);
    case ItemBombs:
        return 10;
    case ItemGrass:
        return CItem::KindConstant(item, 0);
    case ItemStaff:
        return CItem::KindValueRule(enemy, item, ignoreDefenceUp, g_pEnemy->IsWeakToFire(enemy),
                                    g_pEnemy->HasTrait(enemy, TraitHalvesFire));
    case ItemMoneyOrTrap:
        // For kind 0 the seals word is read as a number, a tenth of which is the damage: 500 gives
        // 50.
        return item->kind == 0 ? static_cast<int>(item->seals / 10) : 1;
    default:
        return 1;
    }
}

int CCharacter::ApplySlayerBonus(int damage, DWORD seals, DWORD doubledSeals, EnemyData* enemy)
{
    // The bonuses are added together before multiplying. A doubled dragon seal and a single
    // fast-or-invisible seal, both matching, give 1 + 1.0 + 0.5, so 10 damage becomes 25.
    float m = 1.0f;
    for (int i = 0; i < kFamilyCount; ++i) {
        if (g_pEnemy->HasTrait(enemy, TraitDragon + i)) {
            m += kSlayerBonus[SealLevel(seals, doubledSeals, WeaponSealSlaysDragons + i)];
        }
    }
    if (g_pEnemy->HasCondition(enemy, ConditionFast) || g_pEnemy->HasCondition(enemy, ConditionInvisible)) {
        m += kSlayerBonus[SealLevel(seals, doubledSeals, WeaponSealSlaysFastOrInvisible)];
    }
    if (g_pEnemy->IsDemiHuman(enemy)) {
        m += kSlayerBonus[SealLevel(seals, doubledSeals, WeaponSealSlaysDemiHumans)];
    }
    return static_cast<int>(static_cast<float>(damage) * m);
}

int CCharacter::GetDefenseBonus() const
{
    int bonus = braceletAbility == BraceletDefenceUp ? 3 : 0;
    if (HasBit(weaponSeals2, WeaponSealDefenceUp)) {
        bonus += 4;
    } else if (HasBit(weaponSeals, WeaponSealDefenceUp)) {
        bonus += 2;
    }
    return bonus;
}

int CCharacter::CalcDefense(int direction, DefenseFlags flags)
{
    // A blow comes from the front when its direction is opposite to her facing: facing 2 meets
    // direction 6. With ignoreFacing no blow counts as frontal.
    const bool fromFront = direction == (facing + 4) % 8 && !flags.ignoreFacing;
    if (!flags.raw && flags.directional && HasBit(shieldSeals, ShieldSealWeakBack) && !fromFront) {
        return 0;
    }
    if (!flags.raw && HasCondition(ConditionRampage)) {
        return 0;
    }
    int d = GetShieldValue() + GetDefenseBonus();
    // The raw value leaves before the facing, weakening and range rules, so it may lie outside 0
    // to 127.
    if (flags.raw) {
        return d;
    }
    if (flags.directional && HasBit(shieldSeals2, ShieldSealWeakBack) && fromFront) {
        d = static_cast<int>(d * 1.5);
    }
    if (defenseWeakening != 0) {
        d = static_cast<int>(static_cast<float>(d) * kDefenseWeakening[WeakeningIndex(defenseWeakening)]);
    }
    // Keeps the result within the rows of the curved table.
    return std::clamp(d, 0, kCurvedRows - 1);
}

// ---------------------------------------------------------------------------------------------
// Hit rolls

bool CCharacter::RollHitOnEnemy(EnemyData* enemy)
{
    // A blow that kills outright must also land, so this comes before the miss condition. None of
    // the certain results here draws a random number.
    if (HasBit(weaponSeals, WeaponSealSureHit) ||
        IsSureKillReady()) {
        return true;
    }
    if (HasCondition(ConditionMiss)) {
        return false;
    }
    if (g_pEnemy->HasCondition(enemy, ConditionParalysed) || g_pEnemy->HasCondition(enemy, ConditionAsleep) ||
        g_pEnemy->HasCondition(enemy, ConditionFrozen) || enemy->asleep != 0) {
        return true;
    }
    int chance = 95;
    const int evasion = g_pEnemy->GetEvasion(enemy);
    // A sealed enemy loses its evasion. Otherwise an evasion of 20 lowers the chance from 95 to 75
    // percent.
    if (evasion != 0 && !g_pEnemy->HasCondition(enemy, ConditionSealed)) {
        chance -= evasion;
    }
    return PercentChance(chance);
}

bool CCharacter::RollThrowHit(const ItemData* item, EnemyData*, bool piercing)
{
    // Items of this category other than kind 0 hit only when the throw is piercing.
    if (item != nullptr && item->category == ItemMoneyOrTrap && item->kind != 0 && !piercing) {
        return false;
    }
    if (item != nullptr && item->category == ItemWeapon && HasBit(item->seals, WeaponSealSureHit)) {
        return true;
    }
    bool hit;
    if (braceletAbility == BraceletSureThrow) {
        hit = true;
    } else if (braceletAbility == BraceletMissThrow) {
        hit = false;
    } else {
        // The top three bits are zero in one draw out of eight, so an ordinary throw hits seven
        // times in eight.
        hit = (g_pRandom->Next16() >> 13) != 0;
    }
    // Passes on the ability that the outcome rules out, since a hit cannot happen under
    // BraceletMissThrow. The early returns above skip this because they would come out the same
    // with any bracelet.
    if (const ItemData* bracelet = FindEquipped(ItemBracelet)) {
        g_pItem->NoteUseResult(ItemBracelet, bracelet->kind, hit ? BraceletMissThrow : BraceletSureThrow);
    }
    return hit;
}

// ---------------------------------------------------------------------------------------------
// Levels

bool CCharacter::CanLevelUp() const
{
    return level < levelCap && ExpForLevel(level + 1) <= exp;
}

// Works through the levels one by one, so each gets its own HP roll: going from level 1 to 3 at 30
// experience draws twice. The sound does not depend on a level being gained, so callers ask
// CanLevelUp first.
void CCharacter::CheckLevelUp(bool playSound)
{
    const int cap = std::min(levelCap, kMaxLevel);
    for (int next = level + 1; next <= cap && ExpForLevel(next) <= exp; ++next) {
        SetLevel(next, true);
        RaiseMaxHp(RollLevelGain(), 0, false);
    }
    if (playSound) {
        g_pPlaySE->Play(SoundLevelUp, true);
    }
}

int CCharacter::RollLevelGain()
{
    static constexpr int kGains[4] = {4, 5, 5, 6};
    // The top two bits choose among four equally likely entries, so 5 comes up half the time.
    return kGains[g_pRandom->Next16() >> 14];
}

void CCharacter::RaiseMaxHp(int n, int fullFlag, bool show)
{
    // Cuts the gain to the room below the cap: with 245 of 250, a gain of 10 becomes 5. Current HP
    // rises by the same amount.
    n = std::min(n, hpCap - maxHp);
    if (n > 0) {
        maxHp += n;
        hp += n;
        RefreshStatusText();
        if (show) {
            g_pPlaySE->Play(SoundHealed, true);
            g_pMessageWindow->ShowHeroineEvent(HeroineMaxHpUp, n, 0);
        }
    } else if (n == 0 && show) {
        if (fullFlag == 0) {
            NoEffectOnHeroine();
        } else {
            g_pPlaySE->Play(SoundHealed, true);
            g_pMessageWindow->ShowHeroineEvent(HeroineHpFull, 0, 0);
        }
    }
}

void CCharacter::SetLevel(int newLevel, bool recomputeEquipment)
{
    // Clamps to the table's range but not to levelCap, which is enforced by CheckLevelUp.
    level = std::clamp(newLevel, 1, kMaxLevel);
    RefreshStatusText();
    if (recomputeEquipment) {
        UpdateEquipment();
    }
}
