// The monster house: the kinds that fill it, and its waking with its music and messages.
#include "enemy/Enemy.h"

#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayBGM.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr int kSpawnCap = 25;
constexpr int kSpawnCapBeforeHouseWakes = 35;
constexpr unsigned kHouseMusicFadeMs = 200;
constexpr int kHouseNameFrame = 10;
constexpr int kNobodySeenFrame = 40;

}  // namespace

bool CEnemy::PickHouseKind(int* kind, bool themed)
{
    return themed ? g_pEnemySec->PickThemedHouseKind(kind) : g_pEnemySec->PickSpawnKind(kind);
}

// The cap is 35 while the house sleeps and falls to 25 afterwards, so the count may already be
// above it at that moment.
int CEnemy::SpawnCap()
{
    return g_pMap->IsMonsterHouseAsleep() ? kSpawnCapBeforeHouseWakes : kSpawnCap;
}

// Whether a foe is seen is settled before the sleepers are woken and the sight data is updated.
// CueMonsterHouse reads the stored answer later, so foes that come into view after this do not
// change the message.
void CEnemy::TriggerMonsterHouse()
{
    g_pMap->monsterHouseWoken = true;
    houseCue = AnyFoeSeenInHouse() ? 1 : 0;
    WakeHouseSleepers();
    g_pCharacter->UpdateSightFlags();
    g_pCharacter->UpdateLitRect();
    // After a theft from the shop the theft music goes on.
    if (g_pCharacter->thief == 0) {
        g_pPlayBGM->FadeOut(kHouseMusicFadeMs);
        g_pPlayBGM->Play(g_pMap->MonsterHouseTrack(), true, true);
    }
}

void CEnemy::WakeHouseSleepers()
{
    // The next link is read after WakeUp, so waking must leave the record in its place in the
    // list.
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->asleep != 0 && g_pMap->IsInMonsterHouse(enemy->x, enemy->y)) {
            WakeUp(enemy, false);
        }
    }
}

// A blind heroine is not told that she sees nobody.
bool CEnemy::AnyFoeSeenInHouse()
{
    // Answering true sets houseCue to 1, which keeps the message of frame 40 from being shown.
    if (g_pCharacter->HasCondition(ConditionBlind)) {
        return true;
    }
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if ((enemy->traits >> TraitPeaceful & 1) == 0 && g_pMap->IsInMonsterHouse(enemy->x, enemy->y) &&
            IsVisible(enemy)) {
            return true;
        }
    }
    return false;
}

// Each cue fires on an exact frame number, so a caller that skips 10 or 40 loses that cue. The
// music switch has the same theft test as TriggerMonsterHouse, since no house track was started
// for a thief.
void CEnemy::CueMonsterHouse(int frame)
{
    if (frame == kHouseNameFrame) {
        g_pMessageWindow->ShowHeroineEvent(HeroineMonsterHouse, 0, 0);
        if (g_pCharacter->thief == 0) {
            g_pPlayBGM->Switch();
        }
    } else if (frame == kNobodySeenFrame && houseCue == 0) {
        g_pMessageWindow->ShowFixedText(FixedText::NoEnemiesSeen);
    }
}
