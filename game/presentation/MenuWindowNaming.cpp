// Naming an unidentified item kind: the kana grid, keyboard entry and completion of a kind's reading.
#include <algorithm>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/KeyboardInput.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Score.h"

using namespace menu;

namespace {

// Lets the player name an item kind through a kana grid or the keyboard, as the name entry setting
// selects. PrepareNaming runs first: it picks the item kind, loads a stored name and, outside grid
// mode, starts the keyboard entry. UpdateNaming then edits the shared naming state, whose name,
// length and caret must stay in step, and DrawNaming shows it. Both input ways end in CommitName,
// which stores the name and leaves the window. CompleteName can replace a partly typed name when
// the lookup reports a single match.
constexpr int kGridRows = 7;          // the buttons, then six kana rows
constexpr int kGridColumns = 10;
constexpr int kButtons = 4;
// Five characters and a line break make a stride of 6 units; the last row has no break, so a page
// holds 6 * 6 - 1 = 35. PressGridCell relies on the same stride.
constexpr int kPageUnits = 35;  // six rows of five characters with their line breaks
enum GridButton : int { ButtonScript = 0, ButtonVoicing = 1, ButtonDelete = 2, ButtonCommit = 3 };

// [katakana][right page]: six rows of five characters.
constexpr const WCHAR* kKanaPages[2][2] = {
    {u"あいうえお\nかきくけこ\nさしすせそ\nたちつてと\nなにぬねの\nはひふへほ",
     u"まみむめも\nやゆよっー\nらりるれろ\nわをん＋－\nぁぃぅぇぉ\nゃゅょ！？"},
    {u"アイウエオ\nカキクケコ\nサシスセソ\nタチツテト\nナニヌネノ\nハヒフヘホ",
     u"マミムメモ\nヤユヨッー\nラリルレロ\nワヲン＋－\nァィゥェォ\nャュョ！？"},
};
constexpr float kButtonX[kButtons] = {133, 239, 345, 451};
// The kana column to land on when moving down from each button, used when the remembered column
// does not belong to that button.
constexpr int kColumnBelowButton[kButtons] = {1, 3, 5, 7};

// Read from the settings on each call, not kept. The value must not change while the window is
// open, because the keyboard entry is started in PrepareNaming alone while updating and drawing
// choose their path by this value.
NameEntryMode NameEntrySetting()
{
    return static_cast<NameEntryMode>(g_pScore->playSettings[PlaySetting::NameEntry]);
}

// Maps ten kana columns onto four buttons: 0 to 2 give 0, 3 and 4 give 1, 5 and 6 give 2, and 7 to
// 9 give 3.
int ButtonAbove(int column)
{
    return column <= 2 ? 0 : column <= 4 ? 1 : column <= 6 ? 2 : 3;
}

// The voiced and semi-voiced rows in hiragana: か..ぢ and つ..ど pair unvoiced with voiced, は..ぽ
// run in threes.
constexpr WCHAR kPairsFirst = u'か', kPairsLast = u'ぢ';
// A second range is needed because the small っ lies between ぢ and つ and would shift the odd and
// even positions of the pairs after it.
constexpr WCHAR kTsuFirst = u'つ', kTsuLast = u'ど';
constexpr WCHAR kHaFirst = u'は', kHaLast = u'ぽ';
// Katakana lie at a fixed distance from their hiragana, so one set of ranges serves both scripts.
constexpr WCHAR kKatakanaShift = u'ア' - u'あ';

// Folds a katakana character onto its hiragana and reports the script through the flag, so that
// the caller can shift its result back. Other characters come back unchanged with the flag false.
WCHAR ToHiragana(WCHAR c, bool& katakana)
{
    katakana = c >= u'ァ' && c <= u'ヶ';
    return katakana ? static_cast<WCHAR>(c - kKatakanaShift) : c;
}

}  // namespace

// Steps a character to its next voicing within its own script, and returns characters without one
// unchanged. か and が swap, while は goes to ば, ぱ and back to は.
WCHAR CMenuWindow::ToggleVoicing(WCHAR c)
{
    // Handled before the ranges since ヴ is not part of them. Both scripts lead to the katakana ヴ,
    // so う toggled twice becomes ウ, not う.
    if (c == u'う' || c == u'ウ') {
        return u'ヴ';
    }
    if (c == u'ヴ') {
        return u'ウ';
    }
    bool katakana = false;
    const WCHAR h = ToHiragana(c, katakana);
    WCHAR toggled = h;
    if (h >= kPairsFirst && h <= kPairsLast) {
        // Even offsets from か are unvoiced and odd ones voiced: か at 0 moves up to が, and が at 1
        // moves back down to か.
        toggled = (h - kPairsFirst) % 2 == 0 ? h + 1 : h - 1;
    } else if (h >= kTsuFirst && h <= kTsuLast) {
        toggled = (h - kTsuFirst) % 2 == 0 ? h + 1 : h - 1;
    } else if (h >= kHaFirst && h <= kHaLast) {
        // Offsets modulo 3 are plain, voiced and semi-voiced; only the last goes back, by two, to
        // the plain character.
        toggled = (h - kHaFirst) % 3 == 2 ? h - 2 : h + 1;
    } else {
        return c;
    }
    return katakana ? static_cast<WCHAR>(toggled + kKatakanaShift) : toggled;
}

// True while ToggleVoicing would add a mark rather than return to the plain character: か, は and ば
// qualify, が and ぱ do not. CompleteName depends on this to try each form once without cycling. う
// is outside the ranges, so ヴ is not tried for it.
bool CMenuWindow::TakesFurtherMark(WCHAR c)
{
    bool katakana = false;
    const WCHAR h = ToHiragana(c, katakana);
    return (h >= kPairsFirst && h <= kPairsLast && (h - kPairsFirst) % 2 == 0) ||
           (h >= kTsuFirst && h <= kTsuLast && (h - kTsuFirst) % 2 == 0) ||
           (h >= kHaFirst && h <= kHaLast && (h - kHaFirst) % 3 != 2);
}

// Resets the editing state and fills it from the subject's stored name. The caller's window kind
// is saved first because CommitName returns to it. Without a subject, the category and kind keep
// the defaults of NamingState.
void CMenuWindow::PrepareNaming()
{
    returnKind[MenuNaming] = callerKind;
    naming = NamingState{};
    if (const ItemData* subject = SubjectOfCaller(); subject != nullptr) {
        naming.category = subject->category;
        naming.kind = subject->kind;
    }
    int* storedLength = nullptr;
    const WCHAR* stored = g_pItem->GetUserNameSlot(naming.category, naming.kind, &storedLength);
    // A stored name begins with its category's two-unit prefix.
    if (stored != nullptr && storedLength != nullptr && *storedLength >= 3) {
        // The prefix is not editable, so a stored length of 5 gives a name of 3 characters.
        // Lengths below 3 hold nothing after the prefix and leave the name empty.
        naming.length = std::min(*storedLength - 2, NamingState::kMaxLength);
        std::copy(stored + 2, stored + 2 + naming.length, naming.name);
        // The caret stands on the next free cell, but on the last cell once the name is full.
        naming.caret = std::min(naming.length, NamingState::kMaxLength - 1);
    }
    if (NameEntrySetting() != NameEntryMode::KanaGrid) {
        g_pKeyboardInput->Begin(naming.name, naming.length,
                                NameEntrySetting() == NameEntryMode::Romaji ? CKeyboardInput::kModeRomaji
                                                                            : CKeyboardInput::kModeKana);
    }
}

// In keyboard mode nothing happens until the entry reports that it is finished. In grid mode the
// tests form one chain, so a call handles one key at most, the earlier test winning, and the
// cursor moves only when none of them was triggered.
void CMenuWindow::UpdateNaming(MenuAction&)
{
    if (NameEntrySetting() != NameEntryMode::KanaGrid) {
        if (g_pKeyboardInput->Update()) {
            g_pPlaySE->Play(SoundDecide, false);
            g_pKeyboardInput->End();
            // The length is limited to the size of the name before copying, and the old name is
            // zeroed so that a shorter one leaves no remains behind it.
            const int length = std::clamp(g_pKeyboardInput->committedLength, 0, NamingState::kMaxLength);
            std::fill(std::begin(naming.name), std::end(naming.name), WCHAR{0});
            std::copy(g_pKeyboardInput->text, g_pKeyboardInput->text + length, naming.name);
            naming.length = length;
            CommitName();
        }
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyTurn)) {
        CommitName();
    } else if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        PressGridCell();
    } else if (g_pKeyInput->IsTriggered(KeyForce)) {
        ResetRepeat();
        // Passes the naming state's own buffer and length, so a match changes them in place; the
        // flag makes the caret follow.
        CompleteName(naming.name, naming.length, true);
    } else if (g_pKeyInput->IsTriggered(KeyDiagonal)) {
        ResetRepeat();
        if (naming.length > 0) {
            WCHAR& last = naming.name[naming.length - 1];
            const WCHAR toggled = ToggleVoicing(last);
            // Characters without a voiced form come back unchanged, and then no sound is played.
            if (toggled != last) {
                last = toggled;
                g_pPlaySE->Play(SoundDecide, false);
            }
        }
    } else if (g_pKeyInput->IsTriggered(KeyTread)) {
        ResetRepeat();
        std::fill(std::begin(naming.name), std::end(naming.name), WCHAR{0});
        naming.length = 0;
        naming.caret = 0;
    } else if (g_pKeyInput->IsTriggered(KeyCancel)) {
        // Cancel deletes a character here and does not leave the window, even when the name is
        // already empty.
        ResetRepeat();
        DeleteLastCharacter();
    } else if (g_pKeyInput->IsTriggered(KeyThrow)) {
        ResetRepeat();
        naming.katakana ^= 1;
    } else {
        MoveGridCursor();
    }
}

// Row 0 runs the button under the cursor; any other row types the kana under it. Columns 0 to 4
// belong to the left page and 5 to 9 to the right one.
void CMenuWindow::PressGridCell()
{
    if (naming.row != 0) {
        const WCHAR* page = kKanaPages[naming.katakana][naming.column >= 5 ? 1 : 0];
        // A row takes 6 units because of its line break. Row 2, column 6 reads the right page at 1
        // * 6 + 1 = 7, which is ゆ in the hiragana page.
        naming.name[naming.caret] = page[(naming.row - 1) * 6 + naming.column % 5];
        naming.name[naming.caret + 1] = 0;
        naming.length = naming.caret + 1;
        // At the last cell the caret stays put, so typing into a full name replaces its last
        // character and the length does not grow. The terminator written after the caret still
        // needs one unit beyond kMaxLength.
        if (naming.caret < NamingState::kMaxLength - 1) {
            ++naming.caret;
        }
        return;
    }
    switch (naming.column) {
    case ButtonScript: naming.katakana ^= 1; break;
    case ButtonVoicing:
        if (naming.length > 0) {
            naming.name[naming.length - 1] = ToggleVoicing(naming.name[naming.length - 1]);
        }
        break;
    case ButtonDelete: DeleteLastCharacter(); break;
    default: CommitName(); break;
    }
}

void CMenuWindow::DeleteLastCharacter()
{
    if (naming.length <= 0) {
        return;
    }
    naming.name[naming.length - 1] = 0;
    --naming.length;
    // Keeps the caret on the first free cell, the place where the next character is written.
    naming.caret = std::min(naming.length, NamingState::kMaxLength - 1);
}

// Moves the row first and translates the column between the ten kana columns and the four buttons,
// then moves the column within the width of the new row. Doing the horizontal step first would
// apply the limit of the wrong row.
void CMenuWindow::MoveGridCursor()
{
    const int row = WrapCursor(naming.row, ReadVerticalRepeat(), kGridRows, true);
    if (row != naming.row) {
        if (row == 0) {
            naming.column = ButtonAbove(naming.column);
        } else if (naming.row == 0) {
            // Going up with lastColumn 4 stands on button 1, and going straight down returns to
            // column 4. If the player moved to button 2 meanwhile, its own column 5 is used
            // instead.
            naming.column = ButtonAbove(naming.lastColumn) == naming.column ? naming.lastColumn
                                                                             : kColumnBelowButton[naming.column];
        }
        naming.row = row;
    }
    if (naming.row != 0) {
        naming.lastColumn = naming.column;  // before the column moves: the top row returns to it
    }
    naming.column = WrapCursor(naming.column, ReadHorizontalRepeat(), naming.row == 0 ? kButtons : kGridColumns, true);
}

// Stores the name, marks the kind through IdentifyKind and leaves the window. An empty name is
// passed on as well, with length 0.
void CMenuWindow::CommitName()
{
    g_pItem->SetUserName(naming.category, naming.kind, naming.name, naming.length);
    g_pItem->IdentifyKind(naming.category, naming.kind, false);
    const MenuWindowKind back = returnKind[MenuNaming];
    // A caller that was the item command window is replaced by the inventory; other callers are
    // returned to directly.
    SetKind(back == MenuItemCommands ? MenuInventory : back);
}

// Looks the text up and, while nothing matches, varies its end: first the further voicing marks of
// the last character, then the text without it. For かは the tries are かは, かば, かぱ, か and が. Trials
// happen in a copy, so the caller's name stays as typed unless exactly one match is reported. The
// buffer must hold kMaxLength + 1 units.
void CMenuWindow::CompleteName(WCHAR* name, int& length, bool updateCaret)
{
    if (length <= 0) {
        return;
    }
    WCHAR work[NamingState::kMaxLength + 1] = {};
    std::copy(name, name + std::min(length, NamingState::kMaxLength), work);
    int n = std::min(length, NamingState::kMaxLength);
    // A character is tried in three forms at most, は, ば and ぱ, before it is dropped, so three
    // tries per character are enough.
    for (int attempt = 0; attempt < 3 * length && n > 0; ++attempt) {
        ItemText match{};
        const int matches = g_pItem->FindKindsByReading(naming.category, work, n, &match);
        if (matches == 1) {
            g_pPlaySE->Play(SoundDecide, false);
            if (match.text != nullptr && match.length >= 0 && match.length <= NamingState::kMaxLength) {
                std::fill(name, name + NamingState::kMaxLength + 1, WCHAR{0});
                std::copy(match.text, match.text + match.length, name);
                // With updateCaret set, a single match whose text is absent or too long empties
                // the name; without it the name is left alone.
                length = match.length;
            } else if (updateCaret) {
                std::fill(name, name + NamingState::kMaxLength + 1, WCHAR{0});
                length = 0;
            }
            if (updateCaret) {
                naming.caret = std::min(length, NamingState::kMaxLength - 1);
            }
            return;
        }
        // Several matches end the search, since shortening the text further could not settle which
        // one is meant.
        if (matches > 1) {
            return;
        }
        if (TakesFurtherMark(work[n - 1])) {
            work[n - 1] = ToggleVoicing(work[n - 1]);
        } else {
            work[--n] = 0;
        }
    }
}

void CMenuWindow::DrawCaret(float x, float y)
{
    SetFlatQuad(caretQuad, {x, y, x + 24, y + 3}, kD3, kWhite);
    DrawFlatQuad(caretQuad);
}

// Sets a minimum advance per character, which the kana grid needs so that its columns line up with
// the cursor. The advance is cut to a whole number, and a failed draw is reported as a memory
// error.
void CMenuWindow::DrawMenuTextSpaced(float x, float y, float depth, const WCHAR* text, int count, float lineHeight,
                                     float minimumAdvance)
{
    if (!g_pTextShadow->DrawText(x, y, depth, kWhite, text, nullptr, count, lineHeight, 65536.0f, -1024.0f, 65536.0f,
                                 static_cast<int>(minimumAdvance))) {
        ReportAndThrow("MenuWindow", __LINE__, Vemo::ErrorMemory);
    }
}

void CMenuWindow::DrawNaming()
{
    const NameEntryMode setting = NameEntrySetting();
    if (setting != NameEntryMode::KanaGrid) {
        const CKeyboardInput& entry = *g_pKeyboardInput;
        // Romaji entry needs a second frame for the pending letters. The text frame is moved up to
        // end at 166 + 74 = 240, where the second one begins.
        const float top = setting == NameEntryMode::Romaji ? 166.0f : 203.0f;
        DrawFrame(206, top, 434, top + 74, kD2, kWhite);
        DrawMenuText(236, top + 20, kD3, kWhite, entry.text, std::clamp(entry.committedLength, 0, 6), 0);
        // Cells are 28 wide and the caret stops at the sixth: with 6 characters it is drawn at 238
        // + 28 * 5 = 378.
        DrawCaret(238.0f + 28.0f * static_cast<float>(std::min(entry.committedLength, 5)), top + 50);
        if (setting == NameEntryMode::Romaji) {
            DrawFrame(234, 240, 406, 314, kD2, kWhite);
            DrawMenuText(264, 260, kD3, kWhite, entry.pending, std::clamp(entry.pendingLength, 0, 4), 0);
        }
        return;
    }
    DrawFrame(206, 80, 434, 154, kD2, kWhite);
    DrawMenuText(236, 100, kD3, kWhite, naming.name, naming.length, 0);
    DrawCaret(238.0f + 28.0f * static_cast<float>(naming.caret), 130);
    DrawFrame(55, 154, 585, 424, kD2, kWhite);
    DrawLabel(kButtonX[0], 174, kD3, kWhite, naming.katakana != 0 ? u"カナ" : u"かな");
    DrawLabel(kButtonX[1], 174, kD3, kWhite, u"濁点");
    DrawLabel(kButtonX[2], 174, kD3, kWhite, u"戻る");
    DrawLabel(kButtonX[3], 174, kD3, kWhite, u"決定");
    DrawMenuTextSpaced(85, 212, kD3, kKanaPages[naming.katakana][0], kPageUnits, 32, 48);
    DrawMenuTextSpaced(335, 212, kD3, kKanaPages[naming.katakana][1], kPageUnits, 32, 48);
    if (naming.row == 0) {
        DrawCursor(kButtonX[naming.column] - 16.0f, 174, kD3, 0, kWhite);
    } else {
        // The cursor stands 16 left of its character. The right page starts 10 further right than
        // an even spacing of 48 would put it: column 5 gives 69 + 240 + 10 = 319, and the page's
        // text begins at 335.
        const float x = 69.0f + 48.0f * static_cast<float>(naming.column) + (naming.column >= 5 ? 10.0f : 0.0f);
        DrawCursor(x, LineY(212, naming.row - 1), kD3, 0, kWhite);
    }
}
