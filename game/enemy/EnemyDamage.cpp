// The damage an enemy takes by cause, the damage of monsters' blows and special actions, and the
// values those formulas read.
#include "enemy/Enemy.h"

#include <algorithm>

#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"

namespace {

constexpr int kFireWeakFactor = 5;
// Upper bound that GetDefence applies to a stored defence.
constexpr int kMaxDefence = 100;
constexpr float kReducedExperience = 0.85f;

}  // namespace

// Returns 0 only for a protected target, or for a sure kill on one with no hit points; otherwise
// the result is at least 1. The method only computes and takes no hit points away. The itemInfo
// flag is written for the heroine's blow alone, where it reports a critical hit.
int CEnemy::CalcDamage(EnemyData* target, int cause, ItemData* item, EnemyData* attacker, bool* itemInfo,
                       bool ignoreDefenceUp)
{
    if (HasCondition(target, ConditionInvulnerable) || HasCondition(target, ConditionFrozen) || IsImmune(target)) {
        return 0;
    }
    bool noDefenceUp = ignoreDefenceUp;
    int damage = 0;
    switch (cause) {
    case EnemyDamageBlow: {
        bool sureKill = false;
        bool critical = false;
        damage = g_pCharacter->CalcBlowDamage(target, &sureKill, &critical);
        if (itemInfo != nullptr) {
            *itemInfo = critical;
        }
        // Leaves at once with all the hit points, so a raised defence can't let the target
        // survive.
        if (sureKill) {
            return target->hp;
        }
        break;
    }
    case EnemyDamageArrowTrap:
        // Three tenths of the maximum, rounded up: 40 gives 12, and 45 gives 13 + 1 = 14.
        damage = target->maxHp * 3 / 10 + (target->maxHp % 10 != 0 ? 1 : 0);
        break;
    case EnemyDamageHeatOnce:
    case EnemyDamageHeatMore:
        damage = HeatDamage(target, cause == EnemyDamageHeatMore);
        break;
    case EnemyDamageMonsterBlow:
        // Without an attacker the 0 still becomes 1 at the end.
        damage = attacker != nullptr ? CalcMonsterBlow(target, attacker) : 0;
        break;
    case EnemyDamageFive:
        damage = 5;
        break;
    case EnemyDamageOne:
        damage = 1;
        break;
    case EnemyDamageBlowScroll:
        damage = g_pItem->ExplosionDamage(target, item);
        break;
    case EnemyDamageSpecialAgainstDefence:
        damage = CalcSpecialDamage(target);
        break;
    case EnemyDamageSpecialBlast:
    case EnemyDamageSpecialFire:
        damage = g_pEnemySec->projectileDamage;
        // Both traits may apply, with the multiplication first: 10 becomes 50, then 25.
        if (IsWeakToFire(target)) {
            damage *= kFireWeakFactor;
        }
        if (HasTrait(target, TraitHalvesFire)) {
            damage /= 2;
        }
        break;
    case EnemyDamageRousingBlow:
        damage = ScaleForFragile(target, 1);
        break;
    default:
        // The remaining valid causes follow the item rule. A cause out of range keeps 0 and so
        // ends as 1 point.
        if (cause >= 0 && cause < EnemyDamageCauseCount) {
            damage = ItemDamage(target, item, &noDefenceUp);
        }
        break;
    }
    // Cuts a third after the cause's own formula: 20 becomes 13. A damage of 1 would become 0
    // here, which the final minimum prevents.
    if (HasCondition(target, ConditionDefenceUp) && !noDefenceUp) {
        damage = damage * 2 / 3;
    }
    return std::max(damage, 1);
}

// A thrown item, a shot or a staff bolt: the heroine's rule for an uncursed item, else 1.
int CEnemy::ItemDamage(EnemyData* target, ItemData* item, bool* noDefenceUp)
{
    if (item == nullptr || item->cursed != 0) {
        return 1;
    }
    bool itemIgnoresDefenceUp = false;
    const int damage = g_pCharacter->CalcThrowDamage(target, item, &itemIgnoresDefenceUp);
    // The flag is only ever raised, so a caller that already asked to ignore the raised defence
    // keeps its wish.
    if (itemIgnoresDefenceUp) {
        *noDefenceUp = true;
    }
    return damage;
}

int CEnemy::HeatDamage(EnemyData* target, bool moreHits)
{
    int damage = CMap::FifthRoundedUp(target->maxHp, IsWeakToFire(target));
    // Doubling before halving avoids losing a point: 7 gives 14 and then 7 again, while a single
    // hit of 7 is halved to 3.
    if (moreHits) {
        damage *= 2;
    }
    if (HasTrait(target, TraitHalvesFire)) {
        damage /= 2;
    }
    return damage;
}

int CEnemy::CalcMonsterBlow(EnemyData* target, EnemyData* attacker)
{
    int damage = CCharacter::RollDamage(GetAttack(attacker), GetDefence(target), true, true);
    // The two bonuses multiply, each rounding down: 10 becomes 15, then 22.
    if (HasCondition(attacker, ConditionAttackUp)) {
        damage = damage * 3 / 2;
    }
    if (HasCondition(attacker, ConditionRampage)) {
        damage = damage * 3 / 2;
    }
    return ScaleForFragile(target, damage);
}

// Reads the shared projectile damage, which must be set before the shot lands.
int CEnemy::CalcSpecialDamage(EnemyData* target)
{
    return CCharacter::RollDamage(g_pEnemySec->projectileDamage, GetDefence(target), true, true);
}

// The power comes from the caller, and the enemy's facing tells from which side her defence is
// taken, so it must already be turned the way it strikes.
int CEnemy::CalcSpecialOnHeroine(EnemyData* enemy, int power)
{
    return CCharacter::RollDamage(power, g_pCharacter->CalcDefense(enemy->facing, {.directional = true}), false, true);
}

// Like CalcSpecialOnHeroine, but with the enemy's own attack as the power and with her facing
// ignored.
int CEnemy::CalcSpecialBlowOnHeroine(EnemyData* enemy)
{
    return CCharacter::RollDamage(GetAttack(enemy),
                                  g_pCharacter->CalcDefense(enemy->facing, {.directional = true, .ignoreFacing = true}),
                                  false, true);
}

int CEnemy::GetAttack(EnemyData* enemy)
{
    return enemy->attack;
}

int CEnemy::GetDefence(EnemyData* enemy)
{
    // A rampaging enemy hits harder in CalcMonsterBlow but pays for it with no defence at all.
    if (HasCondition(enemy, ConditionRampage)) {
        return 0;
    }
    return std::clamp(enemy->defence, 0, kMaxDefence);
}

// The credit for a kill comes from the kind's parameters at the time of the kill.
int CEnemy::GetExperience(EnemyData* enemy, bool show)
{
    const int experience = kindParams[enemy->kind].experience;
    // Leaves before the bracelet is considered, since a kill worth nothing can't show whether
    // credit was reduced.
    if (experience == 0) {
        return 0;
    }
    if (g_pCharacter->braceletAbility == BraceletLessExperience) {
        if (show) {
            g_pCharacter->IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletLessExperience));
        }
        // The fraction is dropped: 10 gives 8, and 1 gives 0.
        return static_cast<int>(static_cast<float>(experience) * kReducedExperience);
    }
    if (show) {
        g_pCharacter->NoteBraceletObservation(BraceletLessExperience);
    }
    return experience;
}
