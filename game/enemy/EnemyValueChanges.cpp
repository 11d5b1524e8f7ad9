// Changes of an enemy's hit points and attack, with their sounds and messages.
#include "enemy/Enemy.h"

#include <algorithm>

#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "presentation/MessageWindow.h"

namespace {

// Changes an enemy's hit points, attack and defence within bounds, and reports most changes by a
// sound and a battle message. AddHp, AddMaxHp and HealOrRaise work silently. Methods that hurt
// lower the hit points first and then call OnDamaged, which can end paralysis and sleep. Nothing
// here acts on hit points that reach 0; that is up to the caller.
constexpr int kMaxHpCap = 9999;
constexpr int kAttackCap = 999;
constexpr float kBoostFactor = 1.5f;

void Sound(SoundEffect effect)
{
    g_pPlaySE->Play(effect, false);
}

void Log(BattleEventKind event, const EnemyData* enemy, int value)
{
    g_pMessageWindow->ShowBattleEvent(event, enemy, nullptr, value, false);
}

}  // namespace

void CEnemy::AddHp(EnemyData* enemy, int n, bool set)
{
    // With set, n is the new value; otherwise it is added, negative for damage. At 45 of 50,
    // adding 10 gives 50.
    enemy->hp = std::clamp(set ? n : enemy->hp + n, 0, enemy->maxHp);
}

void CEnemy::AddMaxHp(EnemyData* enemy, int n, bool set)
{
    enemy->maxHp = std::clamp(set ? n : enemy->maxHp + n, 1, kMaxHpCap);
    // A lowered maximum pulls the hit points down with it, but a raised one does not heal.
    enemy->hp = std::min(enemy->hp, enemy->maxHp);
}

void CEnemy::HealOrRaise(EnemyData* enemy, int heal, int raise)
{
    // It heals or raises, never both: at 49 of 50 a heal of 30 gives 50 and the maximum stays.
    if (enemy->hp < enemy->maxHp && heal != 0) {
        AddHp(enemy, heal, false);
        return;
    }
    // At a maximum of 9995 a raise of 10 shrinks to 4, and both values then grow by that same 4.
    raise = std::min(raise, kMaxHpCap - enemy->maxHp);
    if (raise <= 0) {
        return;
    }
    enemy->maxHp += raise;
    enemy->hp += raise;
}

void CEnemy::OnDamaged(EnemyData* enemy, int damage)
{
    // Damage of 0 leaves paralysis in place but still wakes a sleeper.
    if (damage > 0 && HasCondition(enemy, ConditionParalysed)) {
        SetConditionMask(enemy, enemy->conditions & ~ConditionBit(ConditionParalysed), 0, true);
    }
    if (enemy->asleep != 0) {
        WakeUp(enemy, false);
    }
}

void CEnemy::Heal(EnemyData* enemy, int n)
{
    AddHp(enemy, n, false);
    Sound(SoundHealed);
    if (enemy->hp == enemy->maxHp) {
        Log(BattleHpFull, enemy, 0);
    } else {
        Log(BattleHealed, enemy, n);
    }
}

void CEnemy::HalveHp(EnemyData* enemy)
{
    if (HasCondition(enemy, ConditionInvulnerable) || HasCondition(enemy, ConditionFrozen) || IsImmune(enemy) ||
        enemy->hp == 1) {
        Sound(SoundNoEffect);
        Log(BattleHpUnchanged, enemy, 0);
        return;
    }
    // The loss is rounded up: 7 loses 4 and keeps 3. At 1 the loss would be the last point, hence
    // the refusal above.
    const int loss = enemy->hp - enemy->hp / 2;
    enemy->hp -= loss;
    OnDamaged(enemy, loss);
    Sound(SoundWeakened);
    Log(BattleHpHalved, enemy, 0);
}

void CEnemy::ApplyFixedDamage(EnemyData* enemy, bool one)
{
    const int damage = CalcDamage(enemy, one ? EnemyDamageOne : EnemyDamageFive, nullptr, nullptr, nullptr, false);
    AddHp(enemy, -damage, false);
    OnDamaged(enemy, damage);
    Sound(damage > 0 ? SoundEnemyHurt : SoundNoDamage);
    Log(BattleWounded, enemy, damage);
}

void CEnemy::BoostAttack(EnemyData* enemy)
{
    // The fraction is cut off, so 5 becomes 7 and 1 stays 1.
    const int boosted = static_cast<int>(static_cast<float>(enemy->attack) * kBoostFactor);
    enemy->attack = std::min(boosted, kAttackCap);
}

void CEnemy::HalveAttack(EnemyData* enemy)
{
    enemy->attack /= 2;
}

void CEnemy::WeakenAttack(EnemyData* enemy, bool show, bool zero)
{
    SoundEffect sound = SoundWeakened;
    BattleEventKind event = BattleStrengthDown;
    if (enemy->attack == 0) {
        sound = SoundNoEffect;
        event = BattleNoEffect;
    } else if (zero) {
        enemy->attack = 0;
        event = BattleStrengthZero;
    } else {
        // An attack of 1 becomes 0 here, yet it is still reported as BattleStrengthDown.
        enemy->attack /= 2;
    }
    if (show) {
        Sound(sound);
        Log(event, enemy, 0);
    }
}

void CEnemy::ZeroAttack(EnemyData* enemy, bool show)
{
    const bool frozen = HasCondition(enemy, ConditionFrozen);
    if (!frozen) {
        enemy->attack = 0;
    }
    if (show) {
        Sound(frozen ? SoundNoEffect : SoundWeakened);
        Log(frozen ? BattleNoEffect : BattleWeakened, enemy, 0);
    }
}

void CEnemy::ZeroAttackOrDefence(EnemyData* enemy, bool show)
{
    if (IsImmune(enemy) || HasCondition(enemy, ConditionFrozen)) {
        return;
    }
    const bool defence = g_pRandom->Next16() < 32768;
    // A reference, so one assignment clears whichever stat was drawn. If that one is already 0,
    // the other is not tried.
    int& value = defence ? enemy->defence : enemy->attack;
    const bool changed = value != 0;
    value = 0;
    if (show) {
        Sound(changed ? SoundWeakened : SoundNoEffect);
        Log(changed ? BattleStatZero : BattleNoEffect, enemy, changed && defence ? 1 : 0);
    }
}
