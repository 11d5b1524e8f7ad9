// An enemy turning into the next stronger or weaker member of its family.
#include "enemy/Enemy.h"

#include "common/FloorData.h"
#include "enemy/EnemyKindTables.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"

bool CEnemy::CanLevelUp(EnemyData* enemy)
{
    return LevelUpTable[enemy->kind] != 0;
}

bool CEnemy::CanLevelDown(EnemyData* enemy)
{
    return LevelDownTable[enemy->kind] != 0;
}

void CEnemy::ChangeLevel(EnemyData* enemy, int delta)
{
    const int kind = enemy->kind + delta;
    if (kind < 0 || kind >= kEnemyKindCount) {
        return;
    }
    LeavePack(enemy);
    // A change of kind ends being slowed, or else being fast; a permanently fast kind is fast again
    // once its kind is set.
    if (HasCondition(enemy, ConditionSlowed)) {
        SetConditionMask(enemy, enemy->conditions & ~ConditionBit(ConditionSlowed), 0, false);
    } else if (HasCondition(enemy, ConditionFast)) {
        SetConditionMask(enemy, enemy->conditions & ~ConditionBit(ConditionFast), 0, false);
    }
    SetKind(enemy, kind);
    if (g_pCharacter->hitByEnemy) {
        g_pCharacter->lastAttackerKind = kind;
    }
}

bool CEnemy::LevelUp(EnemyData* enemy, bool byKill)
{
    if (byKill && g_pFloorData->basic.noLevelUpFromEnemyKills != 0) {
        return false;
    }
    if (!CanLevelUp(enemy)) {
        return false;
    }
    StepLevel(enemy, +1, SoundEnemyLevelUp, BattleLevelUp);
    return true;
}

bool CEnemy::LevelDown(EnemyData* enemy)
{
    if (!CanLevelDown(enemy)) {
        return false;
    }
    StepLevel(enemy, -1, SoundWeakened, BattleLevelDown);
    return true;
}

// The message names the enemy as it was and as it is now, so the old record is kept aside meanwhile.
void CEnemy::StepLevel(EnemyData* enemy, int delta, SoundEffect sound, BattleEventKind battleEvent)
{
    scratchEnemy = *enemy;
    ChangeLevel(enemy, delta);
    g_pPlaySE->Play(sound, false);
    g_pMessageWindow->ShowBattleEvent(battleEvent, &scratchEnemy, enemy, 0, false);
    scratchEnemy = EnemyData{};
}
