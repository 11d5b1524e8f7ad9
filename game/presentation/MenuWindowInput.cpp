// Key repeat, cursor wrapping and clamping, page switching of the three-tab lists, and the slot of a
// menu's result.
#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"

using namespace menu;

namespace {

using HeldArrow = CMenuWindow::HeldArrow;
// Bits of the value from GetPressedDirections, which tells what is held down, not what was just
// pressed.
constexpr int kUpBit = 1;
constexpr int kDownBit = 2;
constexpr int kLeftBit = 4;
constexpr int kRightBit = 8;
constexpr int kTabs = 3;
constexpr int kRowsPerTab = 10;

// Steps 3 and 4 of a repeat: picks up a direction held without a press, then repeats it after the
// delay and at the interval while it stays held.
int RepeatHeld(int& counter, HeldArrow& held, bool firstHeld, bool secondHeld)
{
    // The first call that finds a held key only notes its direction and moves nothing. Both
    // callers have already dealt with two opposite keys held together.
    if (held == HeldArrow::None) {
        held = firstHeld ? HeldArrow::UpOrLeft : (secondHeld ? HeldArrow::DownOrRight : HeldArrow::None);
        counter = 0;
        return 0;
    }
    // The noted key was let go. If the opposite key is held by now, the next call picks it up.
    if (!(held == HeldArrow::UpOrLeft ? firstHeld : secondHeld)) {
        counter = 0;
        held = HeldArrow::None;
        return 0;
    }
    // Takes off the interval instead of clearing the counter, so the first repeat waits for the
    // whole delay and the later ones only for the interval.
    if (++counter >= CMenuWindow::kRepeatDelay) {
        counter -= CMenuWindow::kRepeatInterval;
        return held == HeldArrow::UpOrLeft ? -1 : 1;
    }
    return 0;
}

int Moved(int cursor, int moved, bool sound)
{
    // No sound when the cursor stays where it was, as at the end of a clamped list.
    if (sound && moved != cursor) {
        g_pPlaySE->Play(SoundCursor, false);
    }
    return moved;
}

}  // namespace

// Gives -1 for up, 1 for down and 0 for no step. A call with a key held moves the counter on, so
// more than one call per frame would speed up the repeat.
int CMenuWindow::ReadVerticalRepeat()
{
    const int directions = g_pKeyInput->GetPressedDirections();
    const bool up = (directions & kUpBit) != 0;
    const bool down = (directions & kDownBit) != 0;
    if (up && down) {
        verticalCounter = 0;
        verticalHeld = HeldArrow::None;
        return 0;
    }
    // A fresh press steps at once and notes its direction, so the delay counts from the press.
    if (g_pKeyInput->IsUpTriggered() || g_pKeyInput->IsDownTriggered()) {
        verticalCounter = 0;
        verticalHeld = g_pKeyInput->IsUpTriggered() ? HeldArrow::UpOrLeft : HeldArrow::DownOrRight;
        return verticalHeld == HeldArrow::UpOrLeft ? -1 : 1;
    }
    return RepeatHeld(verticalCounter, verticalHeld, up, down);
}

// Works like the vertical repeat, but up and down take precedence: while either is held, left and
// right step on a fresh press only.
int CMenuWindow::ReadHorizontalRepeat()
{
    const int directions = g_pKeyInput->GetPressedDirections();
    const bool left = (directions & kLeftBit) != 0;
    const bool right = (directions & kRightBit) != 0;
    const bool upOrDown = (directions & (kUpBit | kDownBit)) != 0;
    if (left && right) {
        horizontalCounter = 0;
        horizontalHeld = HeldArrow::None;
        return 0;
    }
    if (g_pKeyInput->IsLeftTriggered() || g_pKeyInput->IsRightTriggered()) {
        const bool leftPressed = g_pKeyInput->IsLeftTriggered();
        // A sideways press also ends the vertical repeat, so a held up or down key starts its
        // delay again.
        verticalCounter = 0;
        verticalHeld = HeldArrow::None;
        horizontalCounter = 0;
        // With up or down held nothing is noted, so the press gives its one step and no repeat
        // follows.
        horizontalHeld = upOrDown ? HeldArrow::None : (leftPressed ? HeldArrow::UpOrLeft : HeldArrow::DownOrRight);
        return leftPressed ? -1 : 1;
    }
    if (upOrDown) {
        horizontalCounter = 0;
        horizontalHeld = HeldArrow::None;
        return 0;
    }
    return RepeatHeld(horizontalCounter, horizontalHeld, left, right);
}

// Pages turn on a fresh press only; holding the key does not leaf on. Left goes first if both are
// pressed.
int CMenuWindow::ReadPageKeys()
{
    if (g_pKeyInput->IsLeftTriggered()) {
        return -1;
    }
    return g_pKeyInput->IsRightTriggered() ? 1 : 0;
}

// Corrects by count once, so the step may not be larger than count. With 5 rows, a step of -1 from
// 0 gives 4, and a step of 1 from 4 gives 0.
int CMenuWindow::WrapCursor(int cursor, int step, int count, bool sound)
{
    int moved = cursor + step;
    if (moved < 0) {
        moved += count;
    } else if (moved >= count) {
        moved -= count;
    }
    return Moved(cursor, moved, sound);
}

// A yes/no cursor wraps over its two lines with the vertical repeat, with the cursor sound.
YesNo CMenuWindow::MoveYesNoCursor(YesNo cursor)
{
    return static_cast<YesNo>(WrapCursor(LineOf(cursor), ReadVerticalRepeat(), 2, true));
}

// Stops at the ends instead of wrapping. It needs at least one row, since the last row is count -
// 1.
int CMenuWindow::ClampCursor(int cursor, int step, int count, bool sound)
{
    int moved = cursor + step;
    if (moved < 0) {
        moved = 0;
    } else if (moved >= count) {
        moved = count - 1;
    }
    return Moved(cursor, moved, sound);
}

// Returns true when a page key was taken, so that the caller can leave out its row movement in
// that frame.
bool CMenuWindow::SwitchTab(int& row, int& tab, int tabCount, const int (&rowCounts)[3], const BYTE (&tabsPresent)[3],
                            bool sound)
{
    if (tabCount <= 1) {
        return false;
    }
    const int direction = ReadPageKeys();
    if (direction == 0) {
        return false;
    }
    if (sound) {
        g_pPlaySE->Play(SoundCursor, false);
    }
    // Skips pages that are not there: with pages 0 and 2 present, right from 0 passes 1 and stops
    // at 2. Adding kTabs keeps the remainder from going negative, so left from 0 gives 2. Three
    // tries at most lead back to the start.
    for (int tries = 0; tries < kTabs; ++tries) {
        tab = (tab + direction + kTabs) % kTabs;
        if (tabsPresent[tab]) {
            break;
        }
    }
    // Pulls the row onto a shorter page: row 7 becomes row 2 on a page of three. An empty page
    // leaves the row alone.
    if (rowCounts[tab] > 0 && row >= rowCounts[tab]) {
        row = rowCounts[tab] - 1;
    }
    return true;
}

void CMenuWindow::SetTabArrows(TabList& list)
{
    // Each page shows one arrow. It points right while a later page exists, otherwise left; a lone
    // first page has none.
    list.arrowTypes[0] = list.present[1] || list.present[2] ? PageArrow::Right : PageArrow::None;
    list.arrowTypes[1] = list.present[2] ? PageArrow::Right : PageArrow::Left;
    list.arrowTypes[2] = PageArrow::Left;
}

void CMenuWindow::ResetRepeat()
{
    verticalCounter = horizontalCounter = 0;
    verticalHeld = horizontalHeld = HeldArrow::None;
    // The blink is the phase of the page arrows, so their sweep starts again too.
    blink = 0;
}

// Turns a page and a row into an item slot: row 3 is slot 3 on the first page and 13 on the
// second. Tab 2 gives slot 0 with the floor flag set, and any other tab leaves the action as it
// was.
void CMenuWindow::SetActionSlot(MenuAction& action, int row, int tab)
{
    switch (tab) {
    case 0: action.slot = row; action.slotIsFloorItem = 0; break;
    case 1: action.slot = row + kRowsPerTab; action.slotIsFloorItem = 0; break;
    case 2: action.slot = 0; action.slotIsFloorItem = 1; break;
    default: break;
    }
}

// The same reckoning for the action's target fields; the slot fields stay untouched, so both may
// be set on one action.
void CMenuWindow::SetActionTarget(MenuAction& action, int row, int tab)
{
    switch (tab) {
    case 0: action.targetSlot = row; action.targetIsFloorItem = 0; break;
    case 1: action.targetSlot = row + kRowsPerTab; action.targetIsFloorItem = 0; break;
    case 2: action.targetSlot = 0; action.targetIsFloorItem = 1; break;
    default: break;
    }
}
