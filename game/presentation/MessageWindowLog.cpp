// The line ring of the log: writing lines, scrolling them in, holding and hiding the window, and
// drawing it.
#include <algorithm>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/ReportAndThrow.h"
#include "frame/Texture.h"
#include "platform/d3d9.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "presentation/MessageWindow.h"

namespace {

// Keeps the log as a ring of line slots: firstSlot is the top visible line, shownCount the lines
// on screen, pendingCount those still to scroll in. A writer gets a slot from BeginLine, sets its
// highlight, prints into it and ends with CommitLines, which decides whether the window scrolls.
// Update advances either the scroll or the hide timer, which share frameCounter, and Draw places
// the lines from the same fields.
constexpr float kLineX = 40.0f;
constexpr float kFirstLineY = 380.0f;
constexpr float kLineHeight = 32.0f;
constexpr float kLineDepth = 0.1875f;
constexpr float kLineWidth = 560.0f;
constexpr float kBandTop = 378.0f;
constexpr float kBandBottom = 442.0f;
constexpr DWORD kWhite = 0xFFFFFFFF;

}  // namespace

bool CMessageWindow::SkipsLines() const
{
    return g_pCharacter->skipAnimation != 0;
}

// Completes an unfinished scroll at once, so that the new line follows the last visible one. With
// firstSlot 3, shownCount 2 and pendingCount 1, firstSlot becomes 4 and slot 6 is returned, both
// modulo kRingSlots.
int CMessageWindow::BeginLine()
{
    if (pendingCount > 0) {
        firstSlot = (firstSlot + pendingCount) % kRingSlots;
        pendingCount = 0;
    }
    frameCounter = 0;
    const int slot = (firstSlot + shownCount) % kRingSlots;
    ClearHighlight(slot);
    return slot;
}

void CMessageWindow::ClearHighlight(int slot)
{
    SetHighlight(slot, kNoHighlight, 0, 0);
}

void CMessageWindow::HighlightItem(int slot, const ItemData& item, int start)
{
    const DWORD colour = ColourOfClass(item.colourClass);
    // For white the slot keeps the highlight it has, so callers must have cleared it first.
    if (colour != kWhite) {
        SetHighlight(slot, static_cast<int>(colour), start, item.nameLength);
    }
}

void CMessageWindow::SetHighlight(int slot, int colour, int start, int length)
{
    MessageLine& line = ring[slot];
    line.highlightColour = colour;
    line.highlightStart = start;
    line.highlightLength = length;
}

void CMessageWindow::PrintLine(int slot, const WCHAR* format, std::initializer_list<FormatValue> values)
{
    PrintInto(slot, format, values.begin(), static_cast<int>(values.size()), true);
}

void CMessageWindow::PrintLineNoHistory(int slot, const WCHAR* format, std::initializer_list<FormatValue> values)
{
    PrintInto(slot, format, values.begin(), static_cast<int>(values.size()), false);
}

void CMessageWindow::PrintInto(int slot, const WCHAR* format, const FormatValue* values, int count, bool toHistory)
{
    FormatText(ring[slot].text, kMessageLineUnits, format, values, count);
    if (toHistory) {
        AppendHistory(ring[slot]);
    }
}

void CMessageWindow::AppendHistory(const MessageLine& line)
{
    if (historyCount == 0) {
        historyWrite = 0;
    }
    history[historyWrite] = line;
    historyCount = std::min(historyCount + 1, kHistoryLines);
    historyWrite = (historyWrite + 1) % kHistoryLines;
    // Once the history is full the remainder is 0 and the start equals the write index, where the
    // oldest line lies. Before that, a count of 3 and a write index of 3 give 0.
    historyStart = historyWrite - historyCount % kHistoryLines;
    if (historyStart < 0) {
        historyStart += kHistoryLines;
    }
}

void CMessageWindow::CommitLines(int count)
{
    // Drops the visible lines by moving firstSlot past them, so the new ones appear without a
    // scroll.
    if (newPage || SkipsLines()) {
        firstSlot = (firstSlot + shownCount) % kRingSlots;
        shownCount = count;
    } else {
        const int total = shownCount + count;
        // Two shown and two new lines make 4, so 2 stay shown and 2 are pending. A total of two or
        // less does not write pendingCount and relies on BeginLine having set it to 0.
        if (total > 2) {
            pendingCount = total - 2;
        }
        shownCount = total - pendingCount;
    }
    newPage = false;
}

void CMessageWindow::Update()
{
    if (pendingCount > 0) {
        if (++frameCounter == kScrollFrames) {
            frameCounter = 0;
            --pendingCount;
            firstSlot = NextSlot(firstSlot);
        }
    } else if (shownCount > 0 && !hold) {
        if (++frameCounter >= kHideFrames) {
            Hide();
        }
    }
    if (rowCount > 0) {
        UpdatePopupRows();
    }
}

void CMessageWindow::Hide()
{
    frameCounter = 0;
    shownCount = 0;
    firstSlot = 0;
    pendingCount = 0;
    hold = false;
}

void CMessageWindow::DrawWindow()
{
    const CTexture* shownSkin = g_pCharacter->lowHp ? lowHpSkin : skin;
    for (const SpriteVertex(&quad)[4] : windowQuads) {
        DrawSpriteQuad(shownSkin->GetTexture(), quad);
    }
}

void CMessageWindow::Draw()
{
    if (shownCount > 0) {
        DrawWindow();
        // At 4 pixels per frame a 32-pixel line needs 8 frames; with any other kScrollFrames the
        // text would jump when firstSlot advances.
        const float scroll = pendingCount > 0 ? 4.0f * static_cast<float>(frameCounter) : 0.0f;
        int slot = firstSlot;
        for (int i = 0; i < shownCount + pendingCount; ++i) {
            const float y = kFirstLineY + kLineHeight * static_cast<float>(i) - scroll;
            // A third line starts at 380 + 64 = 444, below the band, and begins to show, clipped,
            // once scroll reaches 4.
            if (y >= kBandBottom) {
                break;
            }
            DrawLine(ring[slot], kLineX, y, kLineDepth, kBandTop, kBandBottom);
            slot = NextSlot(slot);
        }
    }
    if (promptOpen) {
        DrawPrompt();
    }
    if (rowCount > 0) {
        DrawPopupRows();
    }
}

// A line in white, its highlighted span in the span's colour.
void CMessageWindow::DrawLine(const MessageLine& line, float x, float y, float depth, float clipTop, float clipBottom)
{
    float pen = x;
    const auto drawPart = [&](const WCHAR* text, int count, DWORD colour) {
        if (count <= 0) {
            return;
        }
        if (!g_pTextShadow->DrawText(pen, y, depth, colour, text, &pen, count, kLineHeight, kLineWidth, clipTop,
                                     clipBottom, 0)) {
            ReportAndThrow("MessageWindow", __LINE__, Vemo::ErrorMemory);
        }
    };
    // The span is clamped to the text actually present. In a line of 11 characters with start 4
    // and length 3, parts of 4, 3 and 4 are drawn, with pen carrying the end of each part to the
    // next.
    const int length = TextLength(line.text, kMessageLineChars);
    const int start = std::clamp(line.highlightStart, 0, length);
    const int span = std::clamp(line.highlightLength, 0, length - start);
    if (line.highlightColour == kNoHighlight || span == 0) {
        drawPart(line.text, length, kWhite);
        return;
    }
    drawPart(line.text, start, kWhite);
    drawPart(line.text + start, span, static_cast<DWORD>(line.highlightColour));
    drawPart(line.text + start + span, length - start - span, kWhite);
}
