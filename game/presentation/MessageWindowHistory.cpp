// The history window of the menu: the floor's kept lines, ten at a time, with a scroll knob.
#include <cmath>

#include "frame/Globals.h"
#include "frame/Texture.h"
#include "platform/d3d9.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr float kTrackLength = 344.0f;
constexpr int kTrackTenths = 3440;  // the track length times the ten lines shown
constexpr float kFrameDepth = 0.078125f;
constexpr float kLineDepth = 0.0781097f;
constexpr float kKnobDepth = 0.0780945f;
constexpr float kKnobLeft = 607.0f;
constexpr float kKnobRight = 623.0f;
constexpr float kKnobTop = 86.0f;
constexpr float kCapHeight = 8.0f;
constexpr DWORD kWhite = 0xFFFFFFFF;

}  // namespace

void CMessageWindow::PrepareHistory()
{
    hasScrollbar = historyCount > kHistoryShown;
    if (!hasScrollbar) {
        return;
    }
    // Rounded up in whole numbers, so that an exact length stays as it is.
    knobLength = static_cast<float>((kTrackTenths + historyCount - 1) / historyCount);
    knobStep = kTrackLength / static_cast<float>(historyCount);
}

void CMessageWindow::DrawHistory(int first)
{
    g_pMenuWindow->DrawFrame(20.0f, 80.0f, 620.0f, 436.0f, kFrameDepth, kWhite);
    for (int i = 0; i < kHistoryShown && first + i < historyCount; ++i) {
        const MessageLine& line = history[(historyStart + first + i) % kHistoryLines];
        DrawLine(line, 40.0f, 100.0f + 32.0f * static_cast<float>(i), kLineDepth, -1024.0f, 65536.0f);
    }
    if (hasScrollbar) {
        DrawKnob(first);
    }
}

void CMessageWindow::DrawKnob(int first)
{
    const float top = kKnobTop + std::floor(static_cast<float>(first) * knobStep);
    const float pieceTop[3] = {top, top + kCapHeight, top + knobLength - kCapHeight};
    const float pieceBottom[3] = {top + kCapHeight, top + knobLength - kCapHeight, top + knobLength};
    for (int piece = 0; piece < 3; ++piece) {
        SetSpriteQuad(scratchQuad, {kKnobLeft, pieceTop[piece], kKnobRight, pieceBottom[piece]}, kKnobDepth, kWhite,
                      kWholeTextureU, knobV[piece]);
        DrawSpriteQuad(scrollbar->GetTexture(), scratchQuad);
    }
}
