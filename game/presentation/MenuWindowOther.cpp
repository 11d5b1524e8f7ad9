// The other menu (MenuOther), the floor's message history (MenuHistory) and the marker under an
// edited digit.
#include <algorithm>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "presentation/Effect.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"

using namespace menu;

namespace {

// Runs the menu of further commands, scrolls the message history and draws the marker used for
// digit editing. UpdateOther either toggles the minimap and closes the menu or opens the window of
// the chosen entry. UpdateHistory only moves the first shown position, within the count held in
// historyPositions.
constexpr int kOtherEntries = 6;
constexpr int kHistoryPage = 10;

// The values are cursor positions and must follow the order of the lines drawn by DrawOtherMenu.
enum OtherEntry : int {
    OtherMiniMap = 0,
    OtherConditions = 1,
    OtherHistory = 2,
    OtherSuspend = 3,
    OtherGiveUp = 4,
    OtherSettings = 5,
};

}  // namespace

// The cursor moves only in calls without a decide press, so the entry chosen is the one last
// drawn.
void CMenuWindow::UpdateOther(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuMain)) {
        return;
    }
    if (!g_pKeyInput->IsTriggered(KeyDecide)) {
        otherCursor = WrapCursor(otherCursor, ReadVerticalRepeat(), kOtherEntries, true);
        return;
    }
    g_pPlaySE->Play(SoundDecide, false);
    switch (otherCursor) {
    case OtherMiniMap:
        g_pCharacter->ToggleMiniMap();
        action.action = MenuActionClose;
        break;
    case OtherConditions: Open(MenuConditions, false); break;
    case OtherHistory: Open(MenuHistory, false); break;
    case OtherSuspend: Open(MenuSuspend, false); break;
    case OtherGiveUp: Open(MenuGiveUp, false); break;
    default: Open(MenuSettings, false); break;
    }
}

void CMenuWindow::DrawOtherMenu(bool active)
{
    const DWORD colour = WindowColour(active);
    DrawFrame(48, 80, 220, 308, kD0, colour);
    // The count of 21 covers 16 characters and five line breaks, and has to be changed together
    // with the text.
    DrawMenuText(78, 100, kD1, colour, u"マップ\n状態\n文章履歴\n中断\n諦める\n設定", 21, 32);
    DrawCursor(62, 100.0f + 32.0f * static_cast<float>(otherCursor), kD1, CursorFrame(active), colour);
}

void CMenuWindow::UpdateHistory(MenuAction& action)
{
    if (ReadCloseKeys(action, returnKind[MenuHistory])) {
        return;
    }
    const int positions = historyPositions;
    // With fewer than two positions there is nowhere to scroll, so the keys are ignored.
    if (positions < 2) {
        return;
    }
    const int before = historyFirst;
    bool jumped = true;
    if (g_pKeyInput->IsTriggered(KeyStepInPlace)) {
        historyFirst = 0;
    } else if (g_pKeyInput->IsTriggered(KeyTread)) {
        historyFirst = positions - 1;
    } else if (g_pKeyInput->IsTriggered(KeyThrow)) {
        historyFirst = std::max(historyFirst - kHistoryPage, 0);
    } else if (g_pKeyInput->IsTriggered(KeyDiagonal)) {
        // Jumps stop at the ends: from 18 with 25 positions, a page forward gives 24, not 28.
        historyFirst = std::min(historyFirst + kHistoryPage, positions - 1);
    } else {
        jumped = false;
    }
    if (jumped) {
        if (historyFirst != before) {
            g_pPlaySE->Play(SoundCursor, false);
        }
        // A jump restarts the key repeat and skips the single-line step, so both cannot move the
        // list in the same call.
        ResetRepeat();
        return;
    }
    historyFirst = ClampCursor(historyFirst, ReadVerticalRepeat(), positions, true);
}

// Draws a 28 by 14 mark with its top left corner at the given point. A missing texture is passed
// on as null.
void CMenuWindow::DrawDigitMarker(float x, float y, float depth)
{
    const SheetCell& cell = g_pEffect->menuMarkCell;
    SetSpriteQuad(quad, {x, y, x + 28.0f, y + 14.0f}, depth, kWhite, cell.u, cell.v);
    const CTexture* texture = g_pEffect->textures[CEffect::TexConditions];
    DrawSpriteQuad(texture != nullptr ? texture->GetTexture() : nullptr, quad);
}
