// The list of the heroine's conditions, weakening and abilities, and the text explaining each.
#include <algorithm>
#include <climits>

#include "common/MessageTables.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "Vemo.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"

using namespace menu;

namespace {

// These 19 bits and the six ids before them make up the 25 rows of kConditionTexts, so a new
// condition needs a row there.
constexpr int kConditionBits = 19;
// The id of a condition is its bit plus 6: bit 0 is id 6 and bit 18 is id 24, the last row.
constexpr int kFirstConditionId = 6;
constexpr int kFirstTimedId = 2;  // ids 0 and 1 are weakening levels
constexpr int kLargestShownTurns = 999;
constexpr float kTextWindowDepth = 0.0780334f;
constexpr float kTextDepth = 0.0780182f;

// The window holds left, top, right and bottom. The name length is stored because it centres the
// title, and the description may contain line breaks that the window height must allow for.
struct ConditionText {
    int nameLength;
    float window[4];
    const WCHAR* description;
};

// Indexed by id: two weakenings, four abilities, then the conditions in bit order. Windows lie
// symmetrically around x = 320, and a text of two lines gets 148 pixels of height instead of 116.
constexpr ConditionText kConditionTexts[kConditionNameCount] = {
    {5, {80, 182, 560, 298}, u"攻撃で与えるダメージが減少する"},
    {5, {122, 182, 518, 298}, u"受けるダメージが増加する"},
    {4, {80, 182, 560, 298}, u"罠や透明の敵が見えるようになる"},
    {3, {150, 166, 490, 314}, u"フロア中の敵の位置が\n分かるようになる"},
    {3, {150, 166, 490, 314}, u"見えない罠を踏んだ時\n必ず起動しなくなる"},
    {4, {94, 182, 546, 298}, u"敵の矢とリンゴを必ず回避する"},
    {5, {136, 166, 504, 314}, u"攻撃で与えるダメージが\n1.5倍になる"},
    {5, {94, 182, 546, 298}, u"受けるダメージが3分の2になる"},
    {2, {129, 182, 511, 298}, u"受けるダメージが0になる"},
    {2, {80, 182, 560, 298}, u"HPが自動で回復しない状態になる"},
    {3, {108, 182, 532, 298}, u"攻撃が当たらない状態になる"},
    {2, {80, 166, 560, 314}, u"移動や攻撃する方向がランダムに\nなる"},
    {2, {122, 182, 518, 298}, u"周りが見えない状態になる"},
    {2, {122, 166, 518, 314}, u"食べたり読んだりできない\n状態になる"},
    {2, {87, 166, 553, 314}, u"攻撃のダメージが1.5倍になるが\n防御力が0になる"},
    {2, {115, 166, 525, 314}, u"行動ができない状態になる\n攻撃を受けると 解除される"},
    {2, {122, 182, 518, 298}, u"行動ができない状態になる"},
    {2, {115, 182, 525, 298}, u"受けるダメージが2倍になる"},
    {2, {164, 182, 476, 298}, u"行動速度が遅くなる"},
    {2, {94, 182, 546, 298}, u"全て同じ敵に見える状態になる"},
    {3, {122, 182, 518, 298}, u"移動ができない状態になる"},
    {4, {122, 182, 518, 298}, u"リロの身代わり状態になる"},
    {2, {73, 166, 567, 314}, u"行動ができず ダメージも受けない\n状態になる"},
    {2, {136, 182, 504, 298}, u"姿が見えない状態になる"},
    {2, {164, 182, 476, 298}, u"行動速度が速くなる"},
};

int RowsOnPage(const ConditionListState& list, int page)
{
    // The lower bound makes a page beyond the end, or an empty list, come out as zero rows instead
    // of a negative number.
    return std::clamp(list.count - page * ConditionListState::kPageRows, 0, ConditionListState::kPageRows);
}

}  // namespace

// Takes a snapshot: the turns are turned into text here, and drawing does not read them from the
// heroine again. Entries are added in rising id order, which is the order shown.
void CMenuWindow::PrepareConditionList()
{
    returnKind[MenuConditions] = callerKind;
    conditionList = ConditionListState{};
    const CCharacter& heroine = *g_pCharacter;
    if (heroine.attackWeakening != 0) {
        AddConditionEntry(0, heroine.attackWeakening);
    }
    if (heroine.defenseWeakening != 0) {
        AddConditionEntry(1, heroine.defenseWeakening);
    }
    // The order must follow ids 2 to 5, because the position in this array becomes the id. INT_MAX
    // marks an ability as having no end.
    const BYTE abilities[4] = {heroine.trueSight, heroine.senseEnemies, heroine.trapGuard, heroine.missileGuard};
    for (int i = 0; i < 4; ++i) {
        if (abilities[i] != 0) {
            AddConditionEntry(kFirstTimedId + i, INT_MAX);
        }
    }
    for (int bit = 0; bit < kConditionBits; ++bit) {
        if (heroine.HasCondition(bit)) {
            AddConditionEntry(kFirstConditionId + bit, heroine.conditionTurns[bit]);
        }
    }
    const int count = conditionList.count;
    // An empty list still has one page, so paging has no zero case. Subtracting one first keeps an
    // exactly full page from opening an empty second one.
    conditionList.pageCount = count == 0 ? 1 : (count - 1) / ConditionListState::kPageRows + 1;
}

void CMenuWindow::AddConditionEntry(int id, int turns)
{
    // Entries beyond the capacity are left out, so the array cannot overflow.
    if (conditionList.count >= ConditionListState::kMaxEntries) {
        return;
    }
    ConditionEntry& entry = conditionList.entries[conditionList.count++];
    entry.id = id;
    // This must be tested before the clamp below, which would turn the marker into 999.
    if (turns == INT_MAX) {
        entry.value[0] = u'∞';
        entry.value[1] = 0;
    } else {
        // The text holds three digits; a longer count is shown as its largest.
        CCharacter::FormatDigits(entry.value, std::clamp(turns, 0, kLargestShownTurns), 2);
    }
}

void CMenuWindow::UpdateConditionList(MenuAction& action)
{
    if (ReadCloseKeys(action, returnKind[MenuConditions])) {
        return;
    }
    ConditionListState& list = conditionList;
    // The decide key ends the update even when the list is empty; then it makes no sound and opens
    // nothing.
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        if (list.count > 0) {
            g_pPlaySE->Play(SoundDecide, false);
            Open(MenuConditionTexts, false);
        }
        return;
    }
    // With a single page the page keys are not read at all.
    const int pageStep = list.pageCount > 1 ? ReadPageKeys() : 0;
    if (pageStep != 0) {
        g_pPlaySE->Play(SoundCursor, false);
        ResetRepeat();
        list.page = WrapCursor(list.page, pageStep, list.pageCount, false);
        // The last page may be shorter, so the cursor is pulled up to its last row: from row 7 to
        // a page of three rows it lands on row 2.
        list.cursor = std::min(list.cursor, RowsOnPage(list, list.page) - 1);
    } else if (RowsOnPage(list, list.page) > 1) {
        list.cursor = WrapCursor(list.cursor, ReadVerticalRepeat(), RowsOnPage(list, list.page), true);
    }
    AdvanceBlink();
}

// Inactive means drawn behind the text of a condition: the colour and cursor frame change and the
// page arrows are left out.
void CMenuWindow::DrawConditionList(bool active)
{
    const ConditionListState& list = conditionList;
    const DWORD colour = WindowColour(active);
    DrawFrame(122, 80, 518, 436, kD2, colour);
    const int rows = RowsOnPage(list, list.page);
    for (int r = 0; r < rows; ++r) {
        const ConditionEntry& entry = list.entries[list.page * ConditionListState::kPageRows + r];
        const float y = LineY(100, r);
        const int id = std::clamp(entry.id, 0, kConditionNameCount - 1);
        DrawLabel(152, y, kD3, colour, ConditionNameTable[id]);
        // Ids 0 and 1 carry a level and are labelled 段階; from 2 on the value is a number of
        // remaining turns, or ∞.
        if (id >= kFirstTimedId) {
            DrawLabel(320, y, kD3, colour, u"残り");
            DrawLabel(376, y, kD3, colour, entry.value);
            DrawLabel(404, y, kD3, colour, u"ターン");
        } else {
            DrawLabel(320, y, kD3, colour, entry.value);
            DrawLabel(348, y, kD3, colour, u"段階");
        }
    }
    if (rows > 0) {
        DrawCursor(136, LineY(100, list.cursor), kD3, CursorFrame(active), colour);
    }
    if (list.pageCount > 1 && active) {
        DrawPageArrows(PageArrowFor(list.page, list.pageCount), 471, 71, kArrowDepth0, kArrowDepth1, kArrowDepth2,
                       blink);
    }
}

void CMenuWindow::UpdateConditionText(MenuAction& action)
{
    // Closing leads back to the list, not to the window the list was opened from, and the list
    // keeps its page and cursor.
    ReadCloseKeys(action, MenuConditions);
}

void CMenuWindow::DrawConditionText()
{
    // The list is drawn first, as the background of the text window.
    DrawConditionList(false);
    const int id = std::clamp(conditionList.shownId, 0, kConditionNameCount - 1);
    const ConditionText& text = kConditionTexts[id];
    const float(&w)[4] = text.window;
    DrawFrame(w[0], w[1], w[2], w[3], kTextWindowDepth, kWhite);
    // The drawn length is limited to the real length of the name, so a table value that is too
    // large cannot read past its end.
    const int nameLength = std::min(text.nameLength, Units(ConditionNameTable[id]));
    // Characters are 28 pixels wide, so half a name is 14 for each: five characters start at 320 -
    // 70 = 250.
    DrawMenuText(320.0f - static_cast<float>(text.nameLength) * 14.0f, w[1] + 20, kTextDepth, kWhite,
                 ConditionNameTable[id], nameLength, 0);
    DrawLabel(w[0] + 30, w[1] + 68, kTextDepth, kWhite, text.description, 32);
}
