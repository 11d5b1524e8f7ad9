// The heroine's reading state: the scroll's own sequence runs until it ends, then her action ends,
// or she collapses when the reading took her last hit point.
#include "heroine/Character.h"

#include "frame/Globals.h"
#include "heroine/Scroll.h"
#include "scenes/Replay.h"

namespace {

constexpr int kWaitAfterReading = 40;

}  // namespace

void CCharacter::UpdateScroll()
{
    if (!g_pScroll->Update()) {
        return;
    }
    if (hp <= 0) {
        StartDying();
        return;
    }
    g_pReplay->WaitAfterMessage(kWaitAfterReading);
    EndAction(false);
}
