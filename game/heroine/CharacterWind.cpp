// The wind of the floor's turn limit: two warnings before it, then the wind that blows her off the
// floor and ends the run.
#include "heroine/Character.h"

#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

namespace {
constexpr int kBlownAwayLevel = 2;
constexpr int kWarningFrames = 90;
constexpr int kLiftOffFrame = 45;
constexpr int kBlownAwayFrames = 165;
constexpr int kWindFlight = 2;  // the flying object of the heroine carried off by the wind

}  // namespace

void CCharacter::StartWind(int level)
{
    actionState = StateWind;
    windFrame = 0;
    windMode = level == kBlownAwayLevel ? WindMode::BlownAway : WindMode::Warning;
    windFlying = 0;
    g_pPlaySE->Play(SoundWind, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineWind, level, 0);
}

void CCharacter::UpdateWind()
{
    ++windFrame;
    if (windMode == WindMode::Warning) {
        if (windFrame >= kWarningFrames) {
            actionState = StateCommand;
            g_pMessageWindow->ReleaseHold();
        }
        return;
    }
    if (windFlying && g_pEffect->MoveFlying()) {
        windFlying = 0;
    }
    if (windFrame == kLiftOffFrame) {
        spriteShown = 0;
        windFlying = g_pEffect->StartFlying(kWindFlight, 0, cellX, cellY, cellX, cellY, facing, {}, 0);
    }
    if (windFrame >= kBlownAwayFrames) {
        StartResult(EndCauseWind, 0, {.showFloor = true});
    }
}
