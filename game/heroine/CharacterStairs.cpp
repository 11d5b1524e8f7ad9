// The descent: the stairs command or a fall through a pitfall fades the screen to black and leads to
// the next floor, to the end of the run on the last floor, or in replay playback to the replay's floor
// end.
#include "heroine/Character.h"

#include <algorithm>

#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

constexpr int kDescentFrames = 60;
constexpr int kFadeStep = 8;

}  // namespace

void CCharacter::TakeStairs(bool byStairs, bool withSound)
{
    if (withSound) {
        g_pPlaySE->Play(SoundStairs, true);
    }
    actionState = StateStairs;
    descentFrame = 0;
    tookStairs = byStairs;
    fadeActive = 1;
    fadeWhite = 0;
    fadeAlpha = 0;
    g_pPlayBGM->FadeOut(kMusicFadeMs);
    MergeStacks();
}

void CCharacter::UpdateStairs()
{
    if (++descentFrame < kDescentFrames) {
        fadeAlpha = std::min(fadeAlpha + kFadeStep, 255);
        return;
    }
    fadeActive = 0;
    fadeAlpha = 0;
    const int floor = g_pMap->floorNumber;
    // A floor number beyond the count (never built by the run) ends the run too, rather than going on.
    if (floor >= g_pFloorData->basic.floorCount) {
        StartResult(EndCauseAllFloorsCleared, 0, {.jingle = true});
        return;
    }
    if (!g_pReplay->IsPlayingBack()) {
        g_pPlayDungeon->GoToFloor(floor + 1, false);
        return;
    }
    if (g_pReplay->demoPlayback) {
        g_pReplay->ReturnToTitle();
    } else if (g_pReplay->pauseState == ReplayFloorEndFade) {
        return;
    } else if (g_pScore->playSettings[PlaySetting::AutoContinue] != 0 && g_pReplay->LastFloor() > floor) {
        g_pReplay->StartFloor(floor + 1, true, false);
    } else {
        SetReplayEnd();
        g_pReplay->OpenFloorSelect(false);
    }
}
