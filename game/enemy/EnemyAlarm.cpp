// The alarm: the caster spins with its bell, then everything asleep around it wakes, the heroine too.
#include "enemy/EnemySec.h"

#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpecialSteps.h"
#include "enemy/MonsterActionParams.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageWindow.h"

#include <algorithm>

namespace {

constexpr int kShownFrames = 48;
// Turns fall on frames 6, 12 and so on up to 42, seven in all, because frame 48 already ends the
// spin.
constexpr int kTurnEvery = 6;
// Height in pixels by frame modulo 12, one rise and fall peaking at 21; the 48 shown frames
// therefore span four bounces.
constexpr int kBob[12] = {0, 6, 11, 15, 18, 20, 21, 20, 18, 15, 11, 6};
constexpr int kRadiusCount = 4;
// Half-widths of a square, not a circle: 8 covers 17 by 17 cells. The kind's specialParam selects
// the entry.
constexpr int kRadii[kRadiusCount] = {8, 10, 12, 64};

constexpr DWORD kAsleepBit = ConditionBit(ConditionAsleep);

}  // namespace

// Advances one frame per call. A caster that was not visible at the start skips the motion and
// waits kUnseenFrames, but the waking at the end is the same.
void CEnemySec::UpdateAlarm(EnemyData* caster)
{
    ++miscFrame;
    const bool shown = casterVisibleAtStart != 0;
    if (miscFrame < (shown ? kShownFrames : special::kUnseenFrames)) {
        if (shown) {
            caster->pixelY = caster->stepStartY - static_cast<float>(kBob[miscFrame % 12]);
            if (miscFrame % kTurnEvery == 0) {
                TurnOneStep(caster);
            }
        }
        return;
    }
    // Undoes the bob and the turns, so the caster ends where it stood and faces as it did before.
    caster->pixelX = caster->stepStartX;
    caster->pixelY = caster->stepStartY;
    caster->facing = alarmSavedFacing;
    miscPhase = MiscPhase::Ending;
    miscFrame = 0;
    NoteAttackIfAdjacent(caster);
    WakeAround(caster);
}

void CEnemySec::TurnOneStep(EnemyData* enemy)
{
    enemy->facing = (enemy->facing + 1) % kDirectionCount;
}

void CEnemySec::WakeAround(EnemyData* caster)
{
    CEnemy& enemies = *g_pEnemy;
    CCharacter& heroine = *g_pCharacter;
    const int r = kRadii[SpecialParamEntry(kRadiusCount, enemies.kindParams[caster->kind].specialParam)];
    // The window is half-open and clipped to the map, which keeps the grid access in bounds: a
    // caster at x 3 with radius 8 scans x 0 to 11.
    const int x0 = std::max(0, caster->x - r);
    const int x1 = std::min(kMapWidth, caster->x + r + 1);
    const int y0 = std::max(0, caster->y - r);
    const int y1 = std::min(kMapHeight, caster->y + r + 1);
    bool woke = false;
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            EnemyData* enemy = enemies.grid[x][y];
            if (enemy == nullptr || enemy == caster || (enemy->traits >> TraitPeaceful & 1u) != 0) {
                continue;
            }
            // Sleep is held in two places, the asleep field and a condition bit. An enemy may have
            // both, so each is tested and cleared on its own.
            if (enemy->asleep != 0) {
                enemies.WakeUp(enemy, false);
                woke = true;
            }
            if ((enemy->conditions & kAsleepBit) != 0) {
                enemies.SetConditionMask(enemy, enemy->conditions & ~kAsleepBit, 0, true);
                woke = true;
            }
        }
    }
    // The grid holds only monsters, so the heroine is checked separately against the same clipped
    // window.
    const bool heroineInWindow =
        heroine.cellX >= x0 && heroine.cellX < x1 && heroine.cellY >= y0 && heroine.cellY < y1;
    if (heroineInWindow && heroine.HasCondition(ConditionAsleep)) {
        heroine.SetConditions(heroine.conditions & ~kAsleepBit, 0, true, true);
        woke = true;
    }
    // One sound and one line cover the whole area, however many woke.
    g_pPlaySE->Play(woke ? SoundAllWoke : SoundNoEffect, true);
    g_pMessageWindow->ShowFixedText(woke ? FixedText::SurroundingsWoke : FixedText::NoParticularEffect);
}
