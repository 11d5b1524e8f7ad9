/*
 * Builds and frees the log window's textures, precomputes the geometry of its frame and scrollbar
 * knob, and clears the log's state. The constructor loads the skins first, because the quads
 * depend on the normal skin's width. Reset touches only state and leaves the textures and quads
 * alone, so it can be called repeatedly on one object.
 */
#include "presentation/MessageWindow.h"

#include <new>

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/ReportAndThrow.h"
#include "frame/Texture.h"

namespace {

constexpr int kSkinPack = 0;

constexpr float kWindowTop = 360.0f;
constexpr float kWindowBottom = 460.0f;
constexpr float kWindowDepth = 0.203125f;
constexpr float kWindowEdges[4] = {20.0f, 36.0f, 604.0f, 620.0f};

constexpr DWORD kItemColours[6] = {0xFFFFFFFF, 0xFF80FFFF, 0xFFFFFF40, 0xFFFF60F0, 0xFFE89040, 0xFF909090};

CTexture* NewTexture(int line)
{
    // The non-throwing new gives null on failure, so that the error goes through ReportAndThrow
    // with the caller's line number.
    CTexture* texture = new (std::nothrow) CTexture();
    if (texture == nullptr) {
        ReportAndThrow("MessageWindow", line, Vemo::ErrorMemory);
    }
    return texture;
}

}  // namespace

CMessageWindow::CMessageWindow()
{
    newPage = true;
    slideX = -312.0f;
    skin = NewTexture(71);
    lowHpSkin = NewTexture(71);
    // Both skins are required. They are deleted by hand because the destructor does not run for an
    // object whose constructor throws.
    if (!skin->Load(kSkinPack, kWindowSkinEntry) || !lowHpSkin->Load(kSkinPack, kLowHpWindowSkinEntry)) {
        delete skin;
        delete lowHpSkin;
        throw Vemo::ErrorMemory;
    }
    scrollbar = NewTexture(85);
    // A scrollbar that fails to load is tolerated; knobV then keeps its zeros.
    if (scrollbar->Load(kSkinPack, kScrollbarEntry)) {
        float u[4];
        // Only the vertical coordinates are kept; u is a throwaway output.
        scrollbar->SetRect(0.0f, 0.0f, 0.0f, 8.0f, u, knobV[0]);
        scrollbar->SetRect(0.0f, 6.0f, 0.0f, 10.0f, u, knobV[1]);
        scrollbar->SetRect(0.0f, 8.0f, 0.0f, 16.0f, u, knobV[2]);
    }
    // Window quads: left cap, middle, right cap of the normal skin.
    const float width = static_cast<float>(skin->GetWidth());
    // The caps are 16 texels wide and land on 16 pixels, 20 to 36 and 604 to 620, so they keep
    // their shape. The middle stretches 8 texels over 568 pixels.
    const float cellLeft[3] = {1.0f, 12.0f, width - 17.0f};
    const float cellRight[3] = {17.0f, 20.0f, width - 1.0f};
    for (int piece = 0; piece < 3; ++piece) {
        float u[4];
        float v[4];
        skin->SetRect(cellLeft[piece], 1.0f, cellRight[piece], 101.0f, u, v);
        SetSpriteQuad(windowQuads[piece], {kWindowEdges[piece], kWindowTop, kWindowEdges[piece + 1], kWindowBottom},
                      kWindowDepth, 0xFFFFFFFF, u, v);
    }
}

CMessageWindow::~CMessageWindow()
{
    ReleasePopupTextures();
    delete scrollbar;
    delete lowHpSkin;
    delete skin;
}

void CMessageWindow::Reset(bool newRun, bool second)
{
    // With both flags false the log is still cleared but the run's record survives.
    if (newRun || second) {
        runRecord = ScoreRecord{};
    }
    for (MessageLine& line : ring) {
        // A blank line has a highlightLength of 0, which means no span, whatever its colour.
        line = MessageLine{};
    }
    identifiedLine = MessageLine{};
    for (MessageLine& line : history) {
        line = MessageLine{};
    }
    historyCount = historyWrite = historyStart = 0;
    newPage = true;
    identifiedCount = 0;
    Hide();
    ClearPopupRows();
    knobLength = knobStep = 0.0f;
    hasScrollbar = false;
    promptOpen = false;
    hold = false;
    for (BYTE& shown : windWarningShown) {
        shown = 0;
    }
}

DWORD CMessageWindow::ColourOfClass(int colourClass)
{
    return colourClass >= 0 && colourClass < 6 ? kItemColours[colourClass] : kItemColours[0];
}
