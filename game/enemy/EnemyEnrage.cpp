// The rampage trap: one random enemy that is not peaceful turns fast and rampages.
#include "enemy/Enemy.h"

#include <climits>

#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr int kRampageTurns = 50;

}  // namespace

// False means that no enemy could be picked. Once one is picked the result is true, even when
// neither condition took hold.
bool CEnemy::EnrageRandomEnemy()
{
    if (enemyCount == peacefulCount) {
        return false;
    }
    // Only the enemies that are not peaceful are numbered here, so 5 enemies with 2 peaceful ones
    // give a bound of 3. This relies on peacefulCount following the trait, which is why Provoke
    // lowers it as it clears the bit.
    EnemyData* enemy = PickNonPeaceful(g_pRandom->Range(0, enemyCount - peacefulCount));
    if (enemy == nullptr) {
        return false;
    }
    // Both conditions are tried before either result is looked at, so a refused speed-up does not
    // prevent the rampage.
    const bool fast = GiveCondition(enemy, ConditionFast, INT_MAX, false, false);
    const bool rampage = GiveCondition(enemy, ConditionRampage, kRampageTurns, false, false);
    CMessageWindow& log = *g_pMessageWindow;
    if (fast && rampage) {
        g_pPlaySE->Play(ConditionSound(ConditionRampage), false);
        log.ShowBattleEvent(BattleRampage, enemy, nullptr, 0, false);
    } else if (fast || rampage) {
        const int condition = fast ? ConditionFast : ConditionRampage;
        g_pPlaySE->Play(ConditionSound(condition), false);
        log.ShowBattleEvent(BattleConditionGiven, enemy, nullptr, condition, false);
    } else {
        g_pPlaySE->Play(SoundNoEffect, false);
        log.ShowBattleEvent(BattleNoEffect, enemy, nullptr, 0, false);
    }
    return true;
}

// The index-th enemy that is not peaceful, counted from the list head.
EnemyData* CEnemy::PickNonPeaceful(int index)
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        // The trait test must come first, so that a peaceful enemy does not use up the index. With
        // index 1 and the list peaceful, A, B, A lowers it to 0 and B is returned.
        if (!HasTrait(enemy, TraitPeaceful) && index-- == 0) {
            return enemy;
        }
    }
    return nullptr;
}
