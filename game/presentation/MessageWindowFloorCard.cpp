// The floor title card that covers the screen while a floor starts: the dungeon's name and the floor.
#include <algorithm>

#include "Vemo.h"
#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "frame/ScreenConstants.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "presentation/MessageWindow.h"

namespace {

// Covers the screen with a black quad and centres two texts on it, the dungeon's name above the
// floor label. SetFloorLabel has to build the label before DrawFloorCard can show it. Quad and
// text fade separately, with opacities read from GetEntryFade on each draw.
constexpr float kBackdropDepth = 0.09765625f;
constexpr float kTextDepth = 0.0966797f;
constexpr int kLabelUnits = 4;

void DrawCardText(float x, float y, DWORD colour, const WCHAR* text, int count, int line)
{
    if (count > 0 && !g_pTextLarge->DrawText(x, y, kTextDepth, colour, text, nullptr, count, 0.0f, 65536.0f,
                                             -1024.0f, 65536.0f, 0)) {
        ReportAndThrow("MessageWindow", line, Vemo::ErrorMemory);
    }
}

}  // namespace

void CMessageWindow::SetFloorLabel(int floor)
{
    for (WCHAR& unit : floorLabel) {
        unit = 0;
    }
    floorLabelLength = 0;
    int digits = 0;
    FormatNumber(floorLabel, kLabelUnits, floor, &digits);
    // The label has room for two digits, the F and the terminator; longer numbers leave it empty.
    // Floor 12 has digits = 2, so F goes to index 2, the zero to index 3, and the length is 3.
    if (digits == 0 || digits >= 3) {
        floorLabel[0] = 0;
        return;
    }
    floorLabel[digits] = u'F';
    floorLabel[digits + 1] = 0;
    floorLabelLength = digits + 1;
}

void CMessageWindow::DrawFloorCard()
{
    int backdropAlpha = 0;
    int textAlpha = 0;
    g_pCharacter->GetEntryFade(&backdropAlpha, &textAlpha);
    // Clamped before the shift, as 256 << 24 would wrap to a fully transparent 0.
    SetFlatQuad(cardQuad, {0.0f, 0.0f, kScreenWidth, kScreenHeight}, kBackdropDepth,
                static_cast<DWORD>(std::clamp(backdropAlpha, 0, 255)) << 24);
    DrawFlatQuad(cardQuad);
    const DWORD textColour = static_cast<DWORD>(std::clamp(textAlpha, 0, 255)) << 24 | 0x00FFFFFF;
    const float nameX = 320.0f - static_cast<float>(g_pPlayDungeon->nameWidth) / 2.0f;
    DrawCardText(nameX, 164.0f, textColour, g_pFloorData->nameBlock, g_pFloorData->nameLength, 2355);
    // Each character counts as 32 wide: three make 96, so the label starts at 320 - 48 = 272.
    DrawCardText(static_cast<float>(320 - floorLabelLength * 32 / 2), 252.0f, textColour, floorLabel, floorLabelLength,
                 2365);
}
