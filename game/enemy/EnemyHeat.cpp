// Heated floor: the damage at the end of the heroine's turn, shown one victim at a time, and the
// check after each action inside the phase; with the heroine's credit for the enemies it kills.
#include "enemy/Enemy.h"

#include <cstdlib>

#include "enemy/DefeatTiming.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr int kNearViewX = 5;
constexpr int kNearViewY = 4;
constexpr int kHurtFrames = 16;
constexpr int kHeatWarningFrames = 20;
constexpr int kHeatWait = 0;   // index of the level-up wait after a heated-floor death
constexpr int kPhaseWait = 1;  // after a death in the phase

}  // namespace

// Only counts. The damage waits until NextHeatVictim meets the enemy with a count above 0, and the
// cell that matters is the one it stands on at this call.
void CEnemy::CountHeatHit(EnemyData* enemy)
{
    if (g_pMap->TileAt(enemy->x, enemy->y) == TileHeatedFloor) {
        ++enemy->heatHitsThisPhase;
    }
}

// True means that a victim is being shown and UpdateHeatDamage has to be called for each frame;
// false means that nothing is left to show. UpdateHeatDamage answers the other way round, with
// true for finished.
bool CEnemy::StartHeatDamage()
{
    heatVictim = nullptr;
    actionFrame = 0;
    return NextHeatVictim(listHead);
}

// Enemies out of the heroine's near view are hurt at once; the first in view, or the first killed
// out of view, is shown.
bool CEnemy::NextHeatVictim(EnemyData* from)
{
    for (EnemyData* enemy = from; enemy != nullptr; enemy = enemy->next) {
        if (enemy->heatHitsThisPhase == 0) {
            continue;
        }
        if (!IsNearHeroineView(enemy)) {
            ApplyHeatDamage(enemy, enemy->heatHitsThisPhase, false, true);
            if (enemy->hp <= 0) {
                // The victim has to be set before the credit, because CreditHeatKill takes the
                // enemy from heatVictim.
                heatVictim = enemy;
                CreditHeatKill();
                return true;
            }
            // A survivor out of view costs no frames: the same call goes on to the next enemy in
            // the list.
            continue;
        }
        heatVictim = enemy;
        enemy->actionState = EnemyHurtByHeat;
        actionFrame = 0;
        // The hit points drop at the start of the hurt animation. UpdateHeatDamage reads them only
        // when its frames are over, to choose between the next victim and the death.
        ApplyHeatDamage(enemy, enemy->heatHitsThisPhase, true, true);
        return true;
    }
    heatVictim = nullptr;
    return false;
}

// While floorVisible is set, the view is a box around the heroine with both limits included, 11 by
// 9 cells. Otherwise any lit cell counts, however far away it is.
bool CEnemy::IsNearHeroineView(EnemyData* enemy)
{
    if (g_pCharacter->floorVisible != 0) {
        return std::abs(enemy->x - g_pCharacter->cellX) <= kNearViewX &&
               std::abs(enemy->y - g_pCharacter->cellY) <= kNearViewY;
    }
    return g_pMap->IsLit(enemy->x, enemy->y);
}

void CEnemy::ApplyHeatDamage(EnemyData* enemy, int hits, bool show, bool clearHits)
{
    // There are only two grades, so three hits are passed on with the same cause as two.
    const EnemyDamageCause cause = hits > 1 ? EnemyDamageHeatMore : EnemyDamageHeatOnce;
    const int damage = CalcDamage(enemy, cause, nullptr, nullptr, nullptr, false);
    AddHp(enemy, -damage, false);
    // The end-of-turn pass clears the count so that the enemy is not hurt for it again. The check
    // inside the phase passes false and leaves the count as it is.
    if (clearHits) {
        enemy->heatHitsThisPhase = 0;
    }
    OnDamaged(enemy, damage);
    if (show) {
        g_pPlaySE->Play(damage > 0 ? SoundEnemyHurt : SoundNoDamage, false);
        g_pMessageWindow->ShowBattleEvent(BattleWounded, enemy, nullptr, damage, false);
    }
}

// Advances the shown victim by one frame. A victim goes from hurt either to idle or to killed, and
// from killed to its removal, with the level-up between them if one is pending. Each change of
// state restarts actionFrame, so the frame limits count from the start of the state.
bool CEnemy::UpdateHeatDamage()
{
    EnemyData* victim = heatVictim;
    if (victim == nullptr) {
        return true;
    }
    const int frame = ++actionFrame;
    switch (victim->actionState) {
    case EnemyHurtByHeat:
        if (frame < kHurtFrames) {
            return false;
        }
        if (victim->hp > 0) {
            victim->actionState = EnemyIdle;
            // NextHeatVictim is true when it has found another one to show, so its answer is
            // turned round: finished only when the rest of the list needs no display.
            return !NextHeatVictim(victim->next);
        }
        CreditHeatKill();
        return false;
    case EnemyKilledByHeat:
        // AdvanceDeathDrop stands first so that it runs on each frame of the death, also while the
        // level-up wait is still holding the victim back.
        if (!AdvanceDeathDrop(victim, frame, kDeathDropFrame) || frame < levelUpWaits[kHeatWait] + kDeathDropFrame) {
            return false;
        }
        if (heatLevelUpPending == 0) {
            return RemoveHeatVictim();
        }
        BeginHeatLevelUp();
        return false;
    case EnemyHeatKillerLevelUp:
        return frame >= kLevelUpFrames ? RemoveHeatVictim() : false;
    default:
        return true;
    }
}

// Returns 0 when the phase can go on at once, and 1 when the enemy has entered a state that
// UpdateDeathInPhase must play out.
int CEnemy::CheckHeatInPhase(EnemyData** enemy)
{
    EnemyData* actor = *enemy;
    // heatChecked is set only after these tests, so an enemy on other floor stays unchecked and
    // can still be caught after a later action. A heroine without hit points stops the check.
    if (actor->heatChecked != 0 || g_pMap->TileAt(actor->x, actor->y) != TileHeatedFloor || g_pCharacter->hp <= 0) {
        return 0;
    }
    actor->heatChecked = 1;
    if (IsNearHeroineView(actor)) {
        actor->actionState = EnemyAboutToBeHeated;
        actionFrame = 0;
        return 1;
    }
    // Out of view there is no warning and no hurt animation. A survivor costs no time, and a death
    // starts directly in the killed state.
    ApplyHeatDamage(actor, 1, false, false);
    if (actor->hp > 0) {
        return 0;
    }
    CreditPhaseKill(actor);
    return 1;
}

// Returns 0 while the display runs, 1 when the enemy survived and stays in the list, and 2 when it
// was removed. After a 2 the caller's pointer has been moved to the previous enemy, since the old
// one must no longer be used.
int CEnemy::UpdateDeathInPhase(EnemyData** enemy)
{
    EnemyData* actor = *enemy;
    const int frame = ++actionFrame;
    switch (actor->actionState) {
    case EnemyAboutToBeHeated:
        if (frame >= kHeatWarningFrames) {
            // Unlike the end-of-turn damage, the hit comes after the warning frames, so hp is
            // still the old value while the enemy is about to be heated.
            ApplyHeatDamage(actor, 1, true, false);
            actor->actionState = EnemyHurtByHeatInPhase;
            actionFrame = 0;
        }
        return 0;
    case EnemyHurtByHeatInPhase:
        if (frame < kHurtFrames) {
            return 0;
        }
        if (actor->hp > 0) {
            actor->actionState = EnemyIdle;
            return 1;
        }
        CreditPhaseKill(actor);
        return 0;
    case EnemyKilledByHeatInPhase:
        if (!AdvanceDeathDrop(actor, frame, kDeathDropFrame) || frame < levelUpWaits[kPhaseWait] + kDeathDropFrame) {
            return 0;
        }
        if (phaseLevelUpPending != 0) {
            BeginPhaseLevelUp(actor);
            return 0;
        }
        break;
    case EnemyPhaseKillerLevelUp:
        if (frame < kLevelUpFrames) {
            return 0;
        }
        break;
    default:
        return 1;
    }
    *enemy = actor->previous;
    // The previous link was read before this call, because the enemy's own links cannot be relied
    // on once it is removed.
    Remove(actor);
    return 2;
}

void CEnemy::CreditHeatKill()
{
    CreditKill(heatVictim, EnemyKilledByHeat, heatLevelUpPending, levelUpWaits[kHeatWait]);
}

void CEnemy::BeginHeatLevelUp()
{
    BeginKillerLevelUp(heatVictim, EnemyHeatKillerLevelUp);
}

// The next link is saved before the removal, and the search goes on from there, so victims already
// dealt with are not visited again.
bool CEnemy::RemoveHeatVictim()
{
    EnemyData* next = heatVictim->next;
    Remove(heatVictim);
    heatVictim = nullptr;
    return !NextHeatVictim(next);
}

// The phase keeps its own pending flag and wait, so a death here does not overwrite those of the
// end-of-turn damage.
void CEnemy::CreditPhaseKill(EnemyData* enemy)
{
    CreditKill(enemy, EnemyKilledByHeatInPhase, phaseLevelUpPending, levelUpWaits[kPhaseWait]);
}

void CEnemy::BeginPhaseLevelUp(EnemyData* enemy)
{
    BeginKillerLevelUp(enemy, EnemyPhaseKillerLevelUp);
}

// The heroine gains the kind's experience; whether she levels up decides how long the death waits.
void CEnemy::CreditKill(EnemyData* enemy, EnemyActionState deathState, BYTE& levelUpPending, int& levelUpWait)
{
    EndDisguise(enemy);
    enemy->actionState = deathState;
    actionFrame = 0;
    const int experience = GetExperience(enemy, true);
    g_pCharacter->AddExp(experience);
    // Asked after AddExp, so that this kill's experience counts. The level itself is raised only
    // in BeginKillerLevelUp, once the death has been shown; until then just the flag is kept.
    levelUpPending = g_pCharacter->CanLevelUp() ? 1 : 0;
    levelUpWait = g_pCharacter->GetDefeatWait(experience != 0, levelUpPending != 0);
    g_pMessageWindow->ShowBattleEvent(BattleDefeated, enemy, nullptr, experience, false);
}

void CEnemy::BeginKillerLevelUp(EnemyData* enemy, EnemyActionState levelUpState)
{
    enemy->actionState = levelUpState;
    actionFrame = 0;
    g_pCharacter->CheckLevelUp();
    g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
}
