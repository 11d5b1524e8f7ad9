// What an item kind is: its description with the abilities of a weapon or shield, the kinds an
// unidentified item may be, and the description of a trap.
#include <algorithm>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "heroine/Trap.h"
#include "heroine/WeaponSeal.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"

using namespace menu;

namespace {

// The bit is the seal's position in the seal masks. Where doubling makes no difference, both texts
// are the same, so the lookup needs no special case.
struct AbilityName {
    int bit;
    const WCHAR* normal;
    const WCHAR* strong;  // when the ability is doubled
};

// Seals are numbered from 1; each has one line.
constexpr int kWeaponAbilities = WeaponSealCount - 1;
constexpr int kShieldAbilities = ShieldSealCount - 1;

// The order of the rows is the order on the ability page. The bit is stored in each row, so rows
// can be moved without changing which seal they describe.
constexpr AbilityName kWeaponAbilityNames[kWeaponAbilities] = {
    {WeaponSealSlaysDragons, u"竜、蛇に1.5倍ダメージ", u"竜、蛇に2倍ダメージ"},
    {WeaponSealSlaysDemons, u"悪魔に1.5倍ダメージ", u"悪魔に2倍ダメージ"},
    {WeaponSealSlaysGhosts, u"霊、ゾンビに1.5倍ダメージ", u"霊、ゾンビに2倍ダメージ"},
    {WeaponSealSlaysBirds, u"鳥、コウモリに1.5倍ダメージ", u"鳥、コウモリに2倍ダメージ"},
    {WeaponSealSlaysBeasts, u"四足系に1.5倍ダメージ", u"四足系に2倍ダメージ"},
    {WeaponSealSlaysInorganic, u"無機物、植物に1.5倍ダメージ", u"無機物、植物に2倍ダメージ"},
    {WeaponSealSlaysDemiHumans, u"亜人に1.5倍ダメージ", u"亜人に2倍ダメージ"},
    {WeaponSealSlaysFastOrInvisible, u"透明、加速に1.5倍ダメージ", u"透明、加速に2倍ダメージ"},
    {WeaponSealThreeWay, u"前3方向攻撃", u"前3方向攻撃"},
    {WeaponSealDigs, u"壁を掘れる 壊れる", u"壁を掘れる 壊れる"},
    {WeaponSealDigsWithoutWear, u"壁を掘れる 壊れない", u"壁を掘れる 壊れない"},
    {WeaponSealDefenceUp, u"防御力+2", u"防御力+4"},
    {WeaponSealKeptWhenThrown, u"投げてもなくならない", u"投げてもなくならない"},
    {WeaponSealCurseProof, u"呪いと弱化を無効", u"呪いと弱化を無効"},
    {WeaponSealSureFooted, u"転びを無効", u"転びを無効"},
    {WeaponSealHealsOnHit, u"HP吸収 10%", u"HP吸収 15%"},
    {WeaponSealCritical, u"ダメージ2倍 10%", u"ダメージ2倍 15%"},
    {WeaponSealRiceBallDrop, u"おにぎり取得 5%", u"おにぎり取得 10%"},
    {WeaponSealMoneyDrop, u"お金取得 5%", u"お金取得 10%"},
    {WeaponSealFullHpDamage, u"HP最大で1.1倍ダメージ", u"HP最大で1.2倍ダメージ"},
    {WeaponSealSureHit, u"必ず当たる", u"必ず当たる"},
    {WeaponSealSureKill, u"HP10%未満で敵を必殺", u"HP20%未満で敵を必殺"},
    {WeaponSealHunger, u"腹減り2倍", u"腹減り3倍"},
    {WeaponSealWears, u"攻撃時 強さ-1", u"攻撃時 75%で強さ-1"},
};

// Read through the same code as the weapon table; description.category decides which of the two
// applies, because the same bit means different seals in each.
constexpr AbilityName kShieldAbilityNames[kShieldAbilities] = {
    {ShieldSealSlowHunger, u"腹減り75%", u"腹減り62.5%"},
    {ShieldSealArrows, u"矢ダメージ 3分の1", u"矢ダメージ 無効"},
    {ShieldSealDrops, u"落下ダメージ -30%", u"落下ダメージ -60%"},
    {ShieldSealBlasts, u"炎、爆発ダメージ -25%", u"炎、爆発ダメージ 半減"},
    {ShieldSealShortSleep, u"眠りターン-1", u"眠りターン-2"},
    {ShieldSealPowerUp, u"攻撃力+2", u"攻撃力+4"},
    {ShieldSealEvasion, u"回避8%上昇", u"回避15%上昇"},
    {ShieldSealFastRegeneration, u"自動回復+20%", u"自動回復+30%"},
    {ShieldSealNoStrengthLoss, u"毒無効", u"毒無効"},
    {ShieldSealNoHungerBlows, u"腹減り攻撃を無効", u"腹減り攻撃無効"},
    {ShieldSealCurseProof, u"呪いと弱化を無効", u"呪いと弱化を無効"},
    {ShieldSealNoTheft, u"盗み無効", u"盗み無効"},
    {ShieldSealNoDarkMagic, u"魔法攻撃無効", u"魔法攻撃無効"},
    {ShieldSealNoGlare, u"にらみつけ無効", u"にらみつけ無効"},
    {ShieldSealNoSong, u"歌無効", u"歌無効"},
    {ShieldSealNoDrain, u"杖回数減少無効", u"杖回数減少無効"},
    {ShieldSealUnmovable, u"移動させられない", u"移動させられない"},
    {ShieldSealEdible, u"食べるとHP、腹回復 防御減少", u"食べるとHP、腹回復"},
    {ShieldSealWeakBack, u"正面以外で大ダメージ", u"防御上昇 前以外で大ダメージ"},
    {ShieldSealSlowRegeneration, u"自動回復半減", u"自動回復4分の1"},
    {ShieldSealWears, u"ダメージ時 強さ-1", u"ダメージ時 75%で強さ-1"},
};

// The turns a trap's condition lasts, for enemies and for the heroine, by trap kind ("∞" never ends;
// null: not shown).
struct TrapTurns {
    // A null here suppresses the whole line of turns, whatever the other field holds.
    const WCHAR* enemy;
    // A null here drops the heroine's part alone, and the enemy's part moves to the left edge.
    const WCHAR* heroine;
};
// The position is the trap kind: kind 6 lasts 20 turns for enemies and 8 for the heroine. The
// leading blank pads one digit to two places.
constexpr TrapTurns kTrapTurns[kTrapKindCount] = {
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {u"20", u" 8"},      {u"10", u"50"},      {u"20", u"10"},      {u"20", u"10"},
    {u"∞", u"20"},      {u"∞", u"80"},      {u"10", u" 3"},      {u"∞", u"∞"},       {nullptr, nullptr},
    {u"∞", nullptr},    {u"∞", u"10"},      {u"∞", nullptr},     {nullptr, nullptr}, {u"∞", u"50"},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {u"50", nullptr},
};

constexpr int kCandidateRows = CandidateState::kPageRows;

// Counts line breaks within the first count characters and adds one, so a text without a break is
// one line and an empty one is too; only null gives 0. The callers use it to place the turns below
// a description.
int LineCount(const WCHAR* text, int count)
{
    return text == nullptr ? 0 : 1 + static_cast<int>(std::count(text, text + count, u'\n'));
}

float CentredX(int length)
{
    // Half of a 28 pixel character for each character: a name of four starts at 320 - 56 = 264.
    return 320.0f - 14.0f * static_cast<float>(length);
}

}  // namespace

// The first two tabs are the two halves of the bag, so row 3 of tab 1 is slot 13. The result may
// be null, for an invalid slot or for nothing underfoot, and callers must allow for that.
ItemData* CMenuWindow::ItemAt(int row, int tab)
{
    CCharacter& heroine = *g_pCharacter;
    const int slot = tab == 0 ? row : tab == 1 ? row + 10 : -1;
    if (tab == 2) {
        return UnderfootSubject();
    }
    return heroine.IsValidSlot(slot) ? &heroine.items[slot] : nullptr;
}

// A trap usable as an item is described through the menu's copy of its item record.
ItemData* CMenuWindow::UnderfootSubject()
{
    // The trap takes precedence over floorItem, so where a trap is usable the description is about
    // the trap.
    return TrapUsableUnderfoot() ? &trapItem : floorItem;
}

// The item a window opened from the item commands or the feet menu is about.
ItemData* CMenuWindow::SubjectOfCaller()
{
    // The answer depends on callerKind, so it must be asked while preparing the window. Any other
    // caller, the candidate list included, gives null.
    switch (callerKind) {
    case MenuItemCommands: return ItemAt(inventory.row, inventory.tab);
    case MenuFeet: return UnderfootSubject();
    default: return nullptr;
    }
}

// Copies what it needs from the item, so that later drawing works from the description state and
// not from the item. Without a subject the initial values of that state remain in use.
void CMenuWindow::PrepareDescription()
{
    returnKind[MenuDescription] = callerKind;
    DescriptionState& d = description;
    d = DescriptionState{};
    const ItemData* subject = SubjectOfCaller();
    // From the candidate list no real item is described. A record with just the category and the
    // selected kind stands in for it, so the seals of the actual item are not shown.
    if (callerKind == MenuCandidates && candidates.count > 0) {
        d.candidate.category = candidates.category;
        d.candidate.kind = candidates.kinds[candidates.page * kCandidateRows + candidates.row];
        subject = &d.candidate;
    }
    if (subject != nullptr) {
        d.category = subject->category;
        d.kind = subject->kind;
        d.seals = subject->seals;
        d.doubledSeals = subject->doubledSeals;
    }
    bool strong = false;
    if (d.category == ItemWeapon || d.category == ItemShield) {
        // The seal a kind has by nature is taken out of both masks, leaving the added ones for the
        // ability page. With inherent seal 3 and seals 1 and 3 set, the mask goes from 10 to 2 and
        // the second page exists; with seal 3 alone it becomes 0 and there is none.
        const int inherent = CItem::InherentSeal(d.category, d.kind);
        // The range is checked because shifting a 32-bit value by 32 or more is undefined. Zero or
        // less gives an empty bit, which leaves the masks unchanged.
        const DWORD bit = inherent > 0 && inherent < 32 ? 1u << inherent : 0u;
        // This must be read before the bit is cleared below, since GetKindInfo still needs to know
        // whether the inherent seal is doubled.
        strong = (d.doubledSeals & bit) != 0;
        d.seals &= ~bit;
        d.doubledSeals &= ~bit;
        d.abilityCount = d.category == ItemWeapon ? kWeaponAbilities : kShieldAbilities;
        d.secondPage = d.seals != 0 ? 1 : 0;
    }
    g_pItem->GetKindInfo(&d.info, d.category, d.kind, strong);
}

void CMenuWindow::UpdateDescription(MenuAction& action)
{
    if (ReadCloseKeys(action, returnKind[MenuDescription])) {
        return;
    }
    // With one page there is nothing to turn, so the direction keys are ignored and the arrow does
    // not blink.
    if (description.secondPage == 0) {
        return;
    }
    AdvanceBlink();
    if (g_pKeyInput->IsLeftTriggered() || g_pKeyInput->IsRightTriggered()) {
        g_pPlaySE->Play(SoundCursor, false);
        // There are two pages, so left and right both switch to the other one, whichever arrow is
        // showing.
        description.page ^= 1;
        ResetBlink();
    }
}

void CMenuWindow::DrawDescription()
{
    const ItemKindInfo& info = description.info;
    // Trap items use the layout of the trap window, which fetches the kind's texts itself.
    if (info.isTrap != 0) {
        DrawTrapDescription(info.trapKind);
        return;
    }
    DrawFrame(54, 80, 586, 436, kD2, kWhite);
    if (description.page == 0) {
        DrawDescriptionFirstPage();
    } else {
        DrawAbilityPage();
    }
}

void CMenuWindow::DrawDescriptionFirstPage()
{
    const ItemKindInfo& info = description.info;
    // y moves down only for blocks that have text, so a missing one leaves no gap. With prices and
    // strength present they stand at 156 and 196 and the description at 252; without both it
    // starts at 156.
    float y = 100;
    DrawMenuText(CentredX(info.nameLength), y, kD3, kWhite, info.name, info.nameLength, 0);
    if (info.buyPriceTextLength > 0) {
        y += 56;
        // Each run returns the x where the next one begins, which is why labels, numbers and units
        // are drawn in this order.
        float x = DrawTextRun(84, y, kD3, kWhite, u"買値：", 3);
        x = DrawTextRun(x, y, kD3, kWhite, info.buyPriceText, info.buyPriceTextLength);
        DrawTextRun(x, y, kD3, kWhite, u"G", 1);
        // The selling price is shown under the same condition as the buying price; its own length
        // is not tested.
        x = DrawTextRun(320, y, kD3, kWhite, u"売値：", 3);
        x = DrawTextRun(x, y, kD3, kWhite, info.sellPriceText, info.sellPriceTextLength);
        DrawTextRun(x, y, kD3, kWhite, u"G", 1);
    }
    if (info.secondTextLength > 0) {
        y += 40;
        const WCHAR* label = description.category == ItemShield ? u"防御力：" : u"攻撃力：";
        const float x = DrawTextRun(84, y, kD3, kWhite, label, 4);
        DrawTextRun(x, y, kD3, kWhite, info.secondText, info.secondTextLength);
        if (info.thirdTextLength > 0) {
            const float x2 = DrawTextRun(320, y, kD3, kWhite, u"能力合成数：", 6);
            DrawTextRun(x2, y, kD3, kWhite, info.thirdText, info.thirdTextLength);
        }
    }
    if (info.descriptionLength > 0) {
        y += 56;
        // A failed draw is not skipped: it goes to ReportAndThrow as a memory error.
        if (!g_pTextShadow->DrawText(84, y, kD3, kWhite, info.description, nullptr, info.descriptionLength, 40, 472,
                                     -1024.0f, 65536.0f, 0)) {
            ReportAndThrow("MenuWindow", __LINE__, Vemo::ErrorMemory);
        }
        // Lines of the description are 40 pixels apart, so a text of two lines starting at 252
        // puts the turns at 332.
        const float turnsY = y + 40.0f * static_cast<float>(LineCount(info.description, info.descriptionLength));
        float enemyX = 84;
        if (info.extraText1Length > 0) {
            float x = DrawTextRun(84, turnsY, kD3, kWhite, u"リロ：", 3);
            x = DrawTextRun(x, turnsY, kD3, kWhite, info.extraText1, info.extraText1Length);
            DrawTextRun(x, turnsY, kD3, kWhite, u"ターン", 3);
            // The enemy's part takes the right column only when the heroine's part has filled the
            // left one.
            enemyX = 320;
        }
        if (info.extraText2Length > 0) {
            float x = DrawTextRun(enemyX, turnsY, kD3, kWhite, u"敵：", 2);
            x = DrawTextRun(x, turnsY, kD3, kWhite, info.extraText2, info.extraText2Length);
            DrawTextRun(x, turnsY, kD3, kWhite, u"ターン", 3);
        }
    }
    if (description.secondPage != 0) {
        DrawPageArrows(PageArrow::Right, 539, 71, kArrowDepth0, kArrowDepth1, kArrowDepth2, blink);
    }
}

// Fills names in table order and returns how many were written; entries after that are left as
// they were. Since PrepareDescription has cleared the inherent seal, it does not appear.
int CMenuWindow::ListAbilityNames(const WCHAR** names, int capacity) const
{
    const AbilityName* table = description.category == ItemWeapon ? kWeaponAbilityNames : kShieldAbilityNames;
    // The list stops at the smaller of the buffer size and the kind's number of seal slots, even
    // if more bits are set.
    const int rows = std::min(capacity, description.info.sealSlots);
    int count = 0;
    for (int order = 0; order < description.abilityCount && count < rows; ++order) {
        const DWORD bit = 1u << table[order].bit;
        if ((description.seals & bit) != 0) {
            // The doubled mask only selects the wording; a seal set there but not in seals is not
            // listed.
            names[count++] = (description.doubledSeals & bit) != 0 ? table[order].strong : table[order].normal;
        }
    }
    return count;
}

void CMenuWindow::DrawAbilityPage()
{
    // The buffer is sized by the weapon table and its size is passed along, so the same call
    // serves shields without writing past the end.
    const WCHAR* names[kWeaponAbilities] = {};
    const int count = ListAbilityNames(names, kWeaponAbilities);
    for (int row = 0; row < count; ++row) {
        const float y = LineY(100, row);
        const float x = DrawTextRun(84, y, kD3, kWhite, u"・", 1);
        DrawLabel(x, y, kD3, kWhite, names[row]);
    }
    DrawPageArrows(PageArrow::Left, 539, 71, kArrowDepth0, kArrowDepth1, kArrowDepth2, blink);
}

// With a null list it just counts. Otherwise the list needs room for kMaxIdentKinds entries, as
// every kind may qualify. The stored numbers are kinds and may have gaps, so a position in the
// list is not a kind.
void CMenuWindow::ListUnknownNames(int* list, int* count, int row, int kind)
{
    *count = 0;
    for (int candidate = 0; candidate < CItem::kMaxIdentKinds; ++candidate) {
        if (g_pItem->IsCandidate(row, kind, candidate)) {
            if (list != nullptr) {
                list[*count] = candidate;
            }
            ++*count;
        }
    }
}

// The state is cleared first, so each early return leaves a count of 0, which the update and
// drawing code treat as an empty list.
void CMenuWindow::PrepareCandidates()
{
    returnKind[MenuCandidates] = callerKind;
    CandidateState& c = candidates;
    c = CandidateState{};
    const ItemData* subject = SubjectOfCaller();
    if (subject == nullptr) {
        return;
    }
    c.category = subject->category;
    c.kind = subject->kind;
    const int row = CItem::IdentRow(c.category);
    // A category without an identification row, or a kind already known, has no candidates. The
    // row is tested before it is used as an index, and the kind is clamped to the table.
    if (row < 0 || g_pItem->known[row][std::clamp(c.kind, 0, CItem::kMaxIdentKinds - 1)] != 0) {
        return;
    }
    ListUnknownNames(c.kinds, &c.count, row, c.kind);
    c.pageCount = std::max((c.count + kCandidateRows - 1) / kCandidateRows, 1);
    // A count that divides evenly would leave a remainder of 0 although the last page is full, so
    // that case is set to a full page.
    c.lastPageRows = c.count % kCandidateRows == 0 ? kCandidateRows : c.count % kCandidateRows;
    // On a single page the rows follow the count itself, so an empty list has 0 rows here although
    // lastPageRows is a full page.
    c.pageRows = c.pageCount == 1 ? std::min(c.count, kCandidateRows) : kCandidateRows;
}

void CMenuWindow::UpdateCandidates(MenuAction& action)
{
    if (ReadCloseKeys(action, returnKind[MenuCandidates])) {
        return;
    }
    CandidateState& c = candidates;
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        // The description window reads the page and row kept in this state to find the selected
        // kind.
        if (c.count > 0) {
            g_pPlaySE->Play(SoundDecide, false);
            Open(MenuDescription, false);
        }
        return;
    }
    // This key gives the unidentified kind the name of the selected candidate. It is not offered
    // in playback, where the key press falls through to the paging and cursor code.
    if (g_pKeyInput->IsTriggered(KeyDiagonal) && !g_pReplay->IsPlayingBack()) {
        if (c.count > 0) {
            g_pPlaySE->Play(SoundDecide, false);
            const ItemText name = CItem::GetKindRealName(c.category, c.kinds[c.page * kCandidateRows + c.row]);
            // A user name holds six characters; a longer kind name is kept to its first six.
            g_pItem->SetUserName(c.category, c.kind, name.text, std::min(name.length, NamingState::kMaxLength));
            g_pItem->IdentifyKind(c.category, c.kind, false);
            const MenuWindowKind back = returnKind[MenuCandidates];
            // The command list was built before the naming, so the way back skips it and goes to
            // the inventory; any other caller is returned to directly.
            SetKind(back == MenuItemCommands ? MenuInventory : back);
        }
        return;
    }
    if (c.pageCount > 1) {
        AdvanceBlink();
        const int step = ReadPageKeys();
        if (step != 0) {
            g_pPlaySE->Play(SoundCursor, false);
            c.page = WrapCursor(c.page, step, c.pageCount, false);
            // The row count of the new page must be set before the row is limited by it: from row
            // 8 to a last page of three rows the cursor goes to row 2.
            c.pageRows = c.page == c.pageCount - 1 ? c.lastPageRows : kCandidateRows;
            c.row = std::min(c.row, c.pageRows - 1);
            ResetRepeat();
            // Ending here keeps a page turn and a row move from happening on the same frame.
            return;
        }
    }
    if (c.pageRows > 1) {
        c.row = WrapCursor(c.row, ReadVerticalRepeat(), c.pageRows, true);
    }
}

void CMenuWindow::DrawCandidates()
{
    const CandidateState& c = candidates;
    DrawFrame(178, 80, 462, 436, kD2, kWhite);
    // The second limit keeps the loop within the candidates that exist; for an empty list it gives
    // 0, so neither names nor a cursor are drawn.
    const int rows = std::min(c.pageRows, c.count - c.page * kCandidateRows);
    for (int i = 0; i < rows; ++i) {
        const ItemText name = CItem::GetKindRealName(c.category, c.kinds[c.page * kCandidateRows + i]);
        DrawMenuText(208, LineY(100, i), kD3, kWhite, name.text, name.length, 0);
    }
    if (rows > 0) {
        DrawCursor(192, LineY(100, c.row), kD3, 0, kWhite);
    }
    if (c.pageCount >= 2) {
        DrawPageArrows(PageArrowFor(c.page, c.pageCount), 415, 71, kArrowDepth0, kArrowDepth1, kArrowDepth2, blink);
    }
}

void CMenuWindow::UpdateTrapDescription(MenuAction& action)
{
    ReadCloseKeys(action, MenuFeet);
}

// Serves both the trap window and trap items shown by DrawDescription. It looks the kind up on
// each draw, so nothing has to be prepared beforehand.
void CMenuWindow::DrawTrapDescription(int trap)
{
    DrawFrame(54, 80, 586, 436, kD2, kWhite);
    ItemKindInfo info{};
    if (trap > 0 && trap < kTrapKindCount) {
        g_pItem->GetKindInfo(&info, ItemMoneyOrTrap, trap, false);
    }
    // The info starts zeroed and is filled only for kinds from 1 to kTrapKindCount - 1. Any other
    // number therefore ends here with なし as both name and text.
    if (info.isTrap == 0) {
        DrawLabel(CentredX(2), 100, kD3, kWhite, u"なし");
        DrawLabel(84, 156, kD3, kWhite, u"なし");
        return;
    }
    DrawMenuText(CentredX(info.nameLength), 100, kD3, kWhite, info.name, info.nameLength, 0);
    if (!g_pTextShadow->DrawText(84, 156, kD3, kWhite, info.description, nullptr, info.descriptionLength, 40, 472,
                                 -1024.0f, 65536.0f, 0)) {
        ReportAndThrow("MenuWindow", __LINE__, Vemo::ErrorMemory);
    }
    // The index is in range at this point, because a number outside the table has already returned
    // above.
    const TrapTurns& turns = kTrapTurns[trap];
    if (turns.enemy == nullptr) {
        return;
    }
    const float y = 156.0f + 40.0f * static_cast<float>(LineCount(info.description, info.descriptionLength));
    float x = 84;
    // As on the item page, the heroine's turns push the enemy's to the right column; without them
    // the enemy's part starts at x = 84.
    if (turns.heroine != nullptr) {
        x = DrawTextRun(x, y, kD3, kWhite, u"リロ：", 3);
        x = DrawTextRun(x, y, kD3, kWhite, turns.heroine, Units(turns.heroine));
        DrawTextRun(x, y, kD3, kWhite, u"ターン", 3);
        x = 320;
    }
    x = DrawTextRun(x, y, kD3, kWhite, u"敵：", 2);
    // This kind has two effects on enemies, so the first duration is labelled 暴走 and a second one
    // for 加速 is appended after it.
    if (trap == TrapRampage) {
        x = DrawTextRun(x, y, kD3, kWhite, u"暴走", 2);
    }
    x = DrawTextRun(x, y, kD3, kWhite, turns.enemy, Units(turns.enemy));
    x = DrawTextRun(x, y, kD3, kWhite, u"ターン", 3);
    if (trap == TrapRampage) {
        DrawTextRun(x, y, kD3, kWhite, u"　加速∞ターン", 7);
    }
}
