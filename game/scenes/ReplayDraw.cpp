// What replay mode draws besides the floor: the floor selection, the playback overlay and status,
// and the answers the scene's drawing asks of the replay.
#include <algorithm>

#include "Vemo.h"
#include "frame/ActionKey.h"
#include "frame/Globals.h"
#include "frame/ReportAndThrow.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "platform/d3d9.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "presentation/MenuWindowKind.h"
#include "scenes/Replay.h"

namespace {

// Depths order the layers, the smaller the nearer: the fade (0.086) lies over the text (0.1875),
// the text over the window frames (0.203), and the tiled background (0.91) behind everything.
constexpr float kDepth = 0.1875f;
constexpr float kFrameDepth = 0.203125f;
constexpr float kFadeDepth = 0.0864258f;
constexpr float kBackgroundDepth = 0.9101563f;
constexpr float kStatusDepth = 0.2070312f;
constexpr float kArrowDepths[3] = {0.18701171875f, 0.1869964599609375f, 0.186981201171875f};
constexpr float kLine = 32.0f;
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kSlashColour = 0xFFC8FFDC;
constexpr int kTile = 64;
const char16_t* const kSpeedLabels[] = {u"Speed×2", u"Speed×3", u"Speed×4", u"Speed×8", u"Speed×16"};

void DrawString(Vemo::CTextTexture* texture, float x, float y, float depth, DWORD colour, const WCHAR* text,
                int count, float lineHeight = kLine)
{
    // The count is tested first, so an empty text is skipped rather than taken for a failed draw,
    // which throws.
    if (count > 0 && !texture->DrawText(x, y, depth, colour, text, nullptr, count, lineHeight, 65536.0f, -1024.0f,
                                        65536.0f, 0)) {
        ReportAndThrow("Replay", __LINE__, Vemo::ErrorMemory);
    }
}

void Label(float x, float y, DWORD colour, const WCHAR* text, int count)
{
    DrawString(g_pTextShadow, x, y, kDepth, colour, text, count);
}

int Length(const WCHAR* text)
{
    return static_cast<int>(std::char_traits<char16_t>::length(text));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The floor selection

void CReplay::DrawSelectScreen()
{
    // The background is drawn before the screen test, so it also appears when the floor selection
    // is not the current screen.
    DrawTiledBackground();
    if (screen != ReplayScreenFloorSelect) {
        return;
    }
    // The warning takes the place of the whole panel until the player answers it.
    if (selectState == FloorSelectVersionWarning) {
        DrawVersionWarning();
        return;
    }
    DrawFloorPanel();
    if (selectState == FloorSelectFadeIn) {
        // Both fades run on selectCounter, so it has to be 0 when either begins. Fading in gives
        // alpha 255 - 8 * count, which is 7 at count 31 and is clamped to 0 from 32 on; fading out
        // climbs from 0 and reaches 255 at 32.
        DrawFade(selectCounter, 255, -8, kFadeDepth);
    } else if (selectState == FloorSelectFadeOut) {
        DrawFade(selectCounter, 0, 8, kFadeDepth);
    }
}

void CReplay::DrawTiledBackground()
{
    const CTexture* sheet = g_pCharacter->textures[CCharacter::kRaiseSheetSlot];
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 10; ++i) {
            // Tiles with an even i + j take cell 8, making a checkerboard, and the others step
            // through cells 0 to 7. In row 0, columns 1 and 3 give cells 0 and 1; row 1 starts at
            // (10 + 0) / 2 = 5.
            const int cell = (i + j) % 2 == 0 ? 8 : ((10 * j + i) / 2) % 8;
            const QuadRect tile{static_cast<float>(i * kTile), static_cast<float>(j * kTile),
                                static_cast<float>((i + 1) * kTile), static_cast<float>((j + 1) * kTile)};
            // One quad buffer serves all 80 tiles, so each tile has to be drawn before the next
            // one overwrites it.
            SetSpriteQuad(backgroundQuad, tile, kBackgroundDepth, kWhite, g_pCharacter->backgroundTileU[cell],
                          g_pCharacter->backgroundTileV[cell]);
            DrawSpriteQuad(sheet != nullptr ? sheet->GetTexture() : nullptr, backgroundQuad);
        }
    }
}

void CReplay::DrawFloorPanel()
{
    CMenuWindow& menu = *g_pMenuWindow;
    menu.DrawFrame(nameBox[0], nameBox[1], nameBox[2], nameBox[3], kFrameDepth, kWhite);
    Label(34, 48, kWhite, u"リプレイ階層選択 :", 10);
    Label(300, 48, kWhite, result.dungeonName, std::clamp(result.dungeonNameLength, 0, 8));
    menu.DrawFrame(4, 96, 330, 452, kFrameDepth, kWhite);
    const int last = LastFloor();
    // Floors count from 1 and pages from 0, so page 1 lists floors 11 to 20, or fewer when the
    // replay ends earlier, with floor 11 at y = 116. The texts must have been made beforehand by
    // MakeFloorNumbers and PrepareFloorSelect.
    for (int floor = page * kRowsPerPage + 1; floor <= std::min(last, page * kRowsPerPage + kRowsPerPage); ++floor) {
        const float y = 116.0f + kLine * static_cast<float>(floor - page * kRowsPerPage - 1);
        Label(34, y, kWhite, floorNumbers[floor], 2);
        Label(62, y, kWhite, u"F Lv", 4);
        Label(118, y, kWhite, floorLevels[floor], 2);
        Label(160, y, kWhite, floorCommandCounts[floor], 4);
        Label(216, y, kWhite, u"ターン", 3);
    }
    menu.DrawFrame(330, 96, 636, 452, kFrameDepth, kWhite);
    // Called on each draw, but it does its work only when the floor under the cursor has changed.
    PrepareFloorDetails(page * kRowsPerPage + cursor + 1);
    // One string supplies the whole label column, a line every 32 pixels from y = 116. The value
    // positions below follow that spacing (gold, the fifth line, is at 116 + 4 * 32 = 244), and
    // the equipment names start at 340, under the seventh line at 308. A changed line means moving
    // these too.
    Label(350, 116, kWhite, u"HP\n力\nお腹\n経験値\nお金\n\n装備", 18);
    Label(546, 116, kWhite, u"/\n/\n/", 5);
    const float positions[8][2] = {{490, 116}, {574, 116}, {504, 148}, {574, 148},
                                   {490, 180}, {574, 180}, {504, 212}, {532, 244}};
    for (int i = 0; i < 8; ++i) {
        Label(positions[i][0], positions[i][1], kWhite, detailValues[i], 8);
    }
    for (int i = 0; i < 3; ++i) {
        Label(350, 340.0f + kLine * static_cast<float>(i), equipmentColours[i], equipmentNames[i], 14);
    }
    menu.DrawCursor(18, 116.0f + kLine * static_cast<float>(cursor), kDepth, 0, kWhite);
    if (pageCount >= 2) {
        menu.DrawPageArrows(PageArrowFor(page, pageCount), 283, 87, kArrowDepths[0], kArrowDepths[1], kArrowDepths[2],
                            menu.blink);
    }
}

void CReplay::DrawVersionWarning()
{
    g_pMenuWindow->DrawFrame(66, 190, 574, 290, kFrameDepth, kWhite);
    Label(96, 210, kWhite, u"リプレイのバージョンが違います\n正常に動作しない可能性があります", 32);
}

// ---------------------------------------------------------------------------------------------
// Playback

void CReplay::DrawOverlay()
{
    if (!playingBack) {
        return;
    }
    if (pauseState == ReplayFloorEndFade) {
        // The menu cannot appear during this fade, because pauseState holds one state at a time.
        DrawFade(fadeCounter, 0, 8, kFadeDepth);
    } else if (pauseState == ReplayPausedInMenu && !IsMinimapOnlyView() &&
               !(g_pMenuWindow->kind == MenuMain && g_pCharacter->lookView)) {
        g_pMenuWindow->Draw();
    }
}

void CReplay::DrawFade(int count, int base, int step, float depth)
{
    // The sum is clamped while still signed: 255 - 8 * 40 is -65, which would wrap to a huge value
    // if converted first.
    const DWORD alpha = static_cast<DWORD>(std::clamp(base + count * step, 0, 255));
    // Direct3D 9 puts pixel centres on whole coordinates, so edges shifted by half a pixel make
    // the quad cover the screen's pixels exactly.
    const float right = kScreenWidth - 0.5f;
    const float bottom = kScreenHeight - 0.5f;
    const float corners[4][2] = {{-0.5f, -0.5f}, {right, -0.5f}, {-0.5f, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        // The colour is black with only its alpha varying, which darkens what lies beneath.
        fadeQuad[i] = {corners[i][0], corners[i][1], depth, 1.0f, alpha << 24};
    }
    DrawFlatQuad(fadeQuad);
}

void CReplay::DrawStatus()
{
    if (!playingBack || demoPlayback || IsMinimapOnlyView()) {
        return;
    }
    UpdateStepText();
    DrawString(g_pTextEdge, 12, 38, kStatusDepth, kWhite, stepText, 4);
    DrawString(g_pTextEdge, 82, 38, kStatusDepth, kSlashColour, u"/", 1);
    DrawString(g_pTextEdge, 110, 38, kStatusDepth, kWhite, commandCountText, 4);
    // While paused the step counter stays visible, but the stop and speed labels are left out.
    if (pauseState == ReplayPausedInMenu) {
        return;
    }
    // The stop label needs both the heroine standing still and the stop step reached, and it takes
    // precedence over the speed label.
    if (g_pCharacter->IsReplayStopped() && IsAutoStopReached()) {
        DrawString(g_pTextEdge, 12, 70, kStatusDepth, GetBlinkColour(), u"Stop", 4);
    } else if (fast) {
        // Holding both keys shows the top speed, ×16, whatever speed is selected; otherwise the
        // clamp keeps the index within the five labels.
        const bool forced = g_pKeyInput->IsPressed(KeyStepInPlace) && g_pKeyInput->IsPressed(KeyForce);
        const WCHAR* label = kSpeedLabels[forced ? kTopSpeed : std::clamp(speed, 0, kTopSpeed)];
        DrawString(g_pTextEdge, 12, 70, kStatusDepth, GetBlinkColour(), label, Length(label));
    }
}

void CReplay::UpdateStepText()
{
    // Formats the text again only when the step has moved. lastFormattedStep starts at -1, so step
    // 0 is formatted the first time.
    if (playStep != lastFormattedStep) {
        CCharacter::FormatDigits(stepText, playStep, 4);
        lastFormattedStep = playStep;
    }
}

DWORD CReplay::GetBlinkColour() const
{
    // The second remainder brings a negative counter into 0 to 95. Folding at 48 then makes the
    // alpha fall and rise evenly over 96 counts: 255 at 0, 255 - 192 = 63 at 48, and 159 at 72,
    // which folds to 24.
    int t = ((blinkCounter % 96) + 96) % 96;
    if (t > 48) {
        t = 96 - t;
    }
    return (static_cast<DWORD>(255 - 4 * t) << 24) | 0xC8FFDC;
}

// ---------------------------------------------------------------------------------------------
// Answers to the scene's drawing

bool CReplay::IsPlaybackScreen() const
{
    return screen == ReplayScreenPlayback;
}

bool CReplay::IsMinimapOnlyView() const
{
    const CCharacter& heroine = *g_pCharacter;
    // The result screen is ruled out first, even when mapView is still set.
    if (heroine.actionState == StateResult || !heroine.mapView) {
        return false;
    }
    if (!playingBack) {
        // In live play the view holds only in the command state; in playback it needs the paused
        // main menu instead.
        return heroine.actionState == StateCommand;
    }
    return pauseState == ReplayPausedInMenu && g_pMenuWindow->kind == MenuMain;
}

bool CReplay::ShowMinimapOverlay(int which) const
{
    if (playingBack && pauseState == ReplayPausedInMenu) {
        return false;
    }
    switch (which) {
    case 0: return !g_pCharacter->lookView;
    case 1: return g_pCharacter->IsResultStarting();
    default: return false;
    }
}

bool CReplay::ShowMessageLog() const
{
    if (playingBack && pauseState == ReplayPausedInMenu) {
        return false;
    }
    return !g_pCharacter->lookView;
}

bool CReplay::IsPaused() const
{
    // The map-only view does not count as paused although pauseState still says so.
    return playingBack && pauseState == ReplayPausedInMenu && !IsMinimapOnlyView();
}
