// The rules that decide whether an item may be used now, the command list of one item
// (MenuItemCommands) and the choice of the carried item to swap with the item underfoot (MenuSwapTarget).
#include <algorithm>
#include <string>

#include "Vemo.h"
#include "common/FloorData.h"
#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"

using namespace menu;

namespace {

// A position outside the shop and in it: in the shop the lists widen by 49 pixels on each side.
float Layout(BYTE shop, float outside, float inShop)
{
    return shop ? inShop : outside;
}

// The values index kCommandNames and are what commandIds stores, so a new command needs its name
// at the same position in that table.
enum ItemCommandId : int {
    ItemPickUpCommand = 0,
    ItemEquipCommand = 1,
    ItemUnequipCommand = 2,
    ItemEatCommand = 3,
    ItemWaveCommand = 4,
    ItemReadCommand = 5,
    ItemShootCommand = 6,
    ItemThrowCommand = 7,
    ItemPutCommand = 8,
    ItemDescribeCommand = 9,
    ItemCandidatesCommand = 10,
    ItemNameCommand = 11,
    ItemSwapCommand = 12,
    ItemTreadCommand = 13,
    ItemNoneCommand = 14,
};

// One name for each ItemCommandId, in the same order. DrawCommands draws at most three characters
// of a name, and BuildCommandList sizes the window for two or three, so a longer name would be
// cut.
constexpr const WCHAR* kCommandNames[] = {u"拾う", u"装備", u"外す", u"食べる", u"振る",
                                          u"読む", u"撃つ", u"投げる", u"置く", u"説明",
                                          u"候補", u"名前", u"交換", u"踏む", u"なし"};

// The colour is also the permission: RunItemCommand and CanUseItem test for kWhite and refuse
// anything else. An allowed entry drawn in another colour would therefore stop working.
DWORD Colour(bool allowed)
{
    return allowed ? kWhite : kRefused;
}

bool IsGear(int category)
{
    return category == ItemWeapon || category == ItemShield || category == ItemBracelet;
}

bool IsStack(int category)
{
    // Stacks differ from gear in two ways: a curse does not grey their equip entry, and
    // RunItemCommand changes their equipped state directly instead of reporting an action.
    return category == ItemArrows || category == ItemBombs;
}

bool IsNameable(int category)
{
    return category == ItemBracelet || category == ItemAmulet || category == ItemGrass || category == ItemStaff ||
           category == ItemScroll;
}

bool ScrollAsksTarget(int kind)
{
    const BYTE* record = CItem::KindRecord(ItemScroll, kind);
    // A kind without a record counts as asking for no target, so its scroll is read at once.
    return record != nullptr && ItemKindInt(record, ItemKindLayout::Scroll::kAsksTarget) != 0;
}

}  // namespace

// A curse holds gear only while it is equipped; the same cursed weapon lying unused in the bag can
// still leave it. With waterCheck set, trap objects are refused too while inWater is set. Putting
// and swapping ask for that check, throwing does not.
bool CMenuWindow::IsMovable(const ItemData* item, bool waterCheck) const
{
    if (item->cursed && item->equipped && IsGear(item->category)) {
        return false;
    }
    return !(waterCheck && inWater && CItem::IsTrapObject(item->category, item->kind));
}

bool CMenuWindow::AnyItemMovable() const
{
    const CCharacter& heroine = *g_pCharacter;
    // The count is capped at the array size so that the search cannot run past items.
    const int count = std::min(heroine.itemCount, static_cast<int>(CCharacter::kMaxItems));
    return std::any_of(heroine.items, heroine.items + count,
                       [this](const ItemData& item) { return IsMovable(&item, true); });
}

bool CMenuWindow::TrapUsableUnderfoot() const
{
    // Both conditions are needed: the floor must let traps serve as items, and there must be a
    // trap in trapKind. The put, swap and description code all ask here, so they agree on what
    // counts as lying underfoot.
    return g_pFloorData->basic.trapsUsableAsItems != 0 && trapKind != 0;
}

// Returns 2 when the item is shot and 1 when it is thrown, and sets the colour in either case. The
// entry is thus listed even when it is refused.
int CMenuWindow::GetThrowCommand(D3DCOLOR& colour, const ItemData* item, bool isFloorItem) const
{
    if (item->category == ItemArrows) {
        // For arrows any curse refuses the shot, equipped or not. Other items go by IsMovable,
        // where a curse matters only on equipped gear.
        colour = Colour(!floorFull && !item->cursed);
        return 2;
    }
    colour = Colour(IsMovable(item, false) && !floorFull && !(isFloorItem && placedTrap));
    return 1;
}

// An item counts as usable when its throw or shoot entry would be white; the other commands are
// not consulted. With refresh, RefreshFeetState runs before the rule is evaluated; without it the
// floor members are taken as they stand.
bool CMenuWindow::CanUseItem(const ItemData* item, bool refresh, bool isFloorItem)
{
    if (refresh) {
        RefreshFeetState();
    }
    D3DCOLOR colour = kRefused;
    GetThrowCommand(colour, item, isFloorItem);
    return colour == kWhite;
}

// 置く: no entry while something lies on her cell; grey where the floor takes nothing or the item
// cannot leave her hands.
bool CMenuWindow::GetPutCommand(D3DCOLOR& colour, const ItemData* item) const
{
    const CCharacter& heroine = *g_pCharacter;
    // The grid is stored column by column with 38 cells to a column, so cell (2, 5) is entry 2 *
    // 38 + 5 = 81. When false is returned, colour is left untouched and the caller must not use
    // it.
    if (g_pItem->grid[heroine.cellX * 38 + heroine.cellY] != nullptr || TrapUsableUnderfoot()) {
        return false;
    }
    colour = Colour(!floorRefusesItem && IsMovable(item, true));
    return true;
}

// 交換 of a carried item: only where something lies underfoot.
bool CMenuWindow::GetSwapCommand(D3DCOLOR& colour, const ItemData* item) const
{
    if (floorItem == nullptr && !TrapUsableUnderfoot()) {
        return false;
    }
    // The entry can be listed and still be grey: floorItem alone is enough to show it, but
    // allowing it takes handledFloorItem or a usable trap, a carried item that can move, and no
    // placedTrap.
    colour = Colour((handledFloorItem != nullptr || TrapUsableUnderfoot()) && IsMovable(item, true) && !placedTrap);
    return true;
}

// Fills commandIds, commandColours and commandCount together, then sizes the window from the
// count. The order of the add calls is the order on screen and the meaning of the cursor, since
// RunItemCommand looks entries up by position. The row must hold an item, because its category is
// read at once.
void CMenuWindow::BuildCommandList(int tab, int row)
{
    const CCharacter& heroine = *g_pCharacter;
    const ItemData* item = GetListItem(tab, row, false);
    const bool playback = g_pReplay->IsPlayingBack();
    const bool floor = tab == 2;
    const int category = item->category;
    commandCount = 0;
    auto add = [this](int id, DWORD colour) {
        // Entries beyond the capacity are dropped, which keeps both arrays within bounds.
        if (commandCount < kMaxCommands) {
            commandIds[commandCount] = id;
            commandColours[commandCount] = colour;
            ++commandCount;
        }
    };
    // During playback everything that would change the game is left out, and the list shrinks to
    // the single describe or candidates entry.
    if (!playback) {
        if (floor) {
            // A full bag starts at 20 items. Money is exempt, and so is an item for which
            // FindStackSlot gives a slot: with 20 items carried, arrows that get slot 4 can still
            // be picked up, while slot -1 makes the entry grey.
            const bool full = heroine.itemCount > 19 && !CItem::IsMoney(category, item->kind) &&
                              heroine.FindStackSlot(item) < 0;
            add(ItemPickUpCommand, Colour(!full && !placedTrap));
        } else {
            if (IsGear(category) || IsStack(category)) {
                // The array is indexed by category, so the places of the three flags must match
                // the category values. The zeros fill places that belong to no gear, and stacks
                // never reach the lookup because IsStack is tested first.
                const BYTE cursedFlags[5] = {weaponCursed, shieldCursed, 0, 0, braceletCursed};
                const bool allowed = IsStack(category) || !cursedFlags[category];
                add(item->equipped ? ItemUnequipCommand : ItemEquipCommand, Colour(allowed));
            }
            if (category == ItemAmulet || category == ItemMoneyOrTrap) {
                add(ItemNoneCommand, kRefused);
            }
        }
        // Being sealed stops eating and reading but not waving a staff. Blindness stops reading
        // alone, and a staff depends on notWalkable instead.
        const bool sealed = heroine.HasCondition(ConditionSealed);
        if (category == ItemGrass || category == ItemRiceBall) {
            add(ItemEatCommand, Colour(!item->cursed && !sealed));
        } else if (category == ItemStaff) {
            add(ItemWaveCommand, Colour(!item->cursed && !notWalkable));
        } else if (category == ItemScroll) {
            add(ItemReadCommand, Colour(!item->cursed && !heroine.HasCondition(ConditionBlind) && !sealed));
        }
        // This variable is shared by the throw, put and swap entries. Throw sets it
        // unconditionally; the other two are added only when their function returns true, which is
        // when it has been set anew.
        D3DCOLOR colour = kRefused;
        const int throwCommand = GetThrowCommand(colour, item, floor) == 2 ? ItemShootCommand : ItemThrowCommand;
        add(throwCommand, colour);
        if (!floor && GetPutCommand(colour, item)) {
            add(ItemPutCommand, colour);
        }
        // From the floor side the partner is still to be chosen, so one movable carried item is
        // enough. From the bag side this very item must be able to move, which GetSwapCommand
        // checks.
        if (floor) {
            add(ItemSwapCommand, Colour(anyItemMovable && !placedTrap));
        } else if (GetSwapCommand(colour, item)) {
            add(ItemSwapCommand, colour);
        }
        // An edible shield gets an eat entry besides its equip entry. Here the curse greys the
        // entry only once it is known, so the colour does not give away an undiscovered curse; for
        // grass and rice balls any curse refuses.
        if (CItem::GetShieldSealState(item, ShieldSealEdible) != 0) {
            add(ItemEatCommand, Colour(!(item->cursed && item->curseKnown) && !sealed));
        }
        if (floor && CItem::IsTrapObject(category, item->kind)) {
            add(ItemTreadCommand, kWhite);
        }
    }
    // This entry is added in playback as well, so the list is never empty and the height below
    // counts from at least one entry.
    add(item->kindKnown ? ItemDescribeCommand : ItemCandidatesCommand, kWhite);
    if (!playback && !item->kindKnown && IsNameable(category)) {
        add(ItemNameCommand, kWhite);
    }
    // The width is in characters of 28 pixels. Arrows are shot, not thrown, and their entries all
    // have two characters, as do both playback entries; otherwise 投げる needs three. Two characters
    // give 60 + 56 = 116 pixels, three give 144.
    const int width = category == ItemArrows || playback ? 2 : 3;
    const float left = Layout(shopLayout, 439, 488);
    commandRect[0] = left;
    commandRect[1] = 80.0f;
    commandRect[2] = left + 60.0f + 28.0f * static_cast<float>(width);
    // One entry takes 68 pixels and each further one 32, matching the row step in DrawCommands:
    // five entries end at 80 + 68 + 128 = 276.
    commandRect[3] = 80.0f + 68.0f + 32.0f * static_cast<float>(commandCount - 1);
}

void CMenuWindow::UpdateCommands(MenuAction& action)
{
    if (ReadCloseKeys(action, MenuInventory)) {
        return;
    }
    // The cursor does not move on a frame where the decide key is pressed, so the entry run is the
    // one that was under the cursor before.
    if (!g_pKeyInput->IsTriggered(KeyDecide)) {
        commandCursor = WrapCursor(commandCursor, ReadVerticalRepeat(), commandCount, true);
        return;
    }
    RunItemCommand(action, inventory.tab, inventory.row, commandCursor);
}

// The chosen entry of the command list for the item at (tab, row): a grey entry is refused.
void CMenuWindow::RunItemCommand(MenuAction& action, int tab, int row, int entry)
{
    ResetRepeat();
    if (entry < 0 || entry >= commandCount || commandColours[entry] != kWhite) {
        g_pPlaySE->Play(SoundRefused, false);
        return;
    }
    const int category = GetListItem(tab, row, false)->category;
    // Reports an action together with the item's slot, for commands that act on this item. Where
    // sound is false, no decide sound is played here.
    auto act = [&](int kindOfAction, bool sound) {
        if (sound) {
            g_pPlaySE->Play(SoundDecide, false);
        }
        action.action = kindOfAction;
        SetActionSlot(action, row, tab);
    };
    auto open = [this](MenuWindowKind window) {
        g_pPlaySE->Play(SoundDecide, false);
        Open(window, false);
    };
    switch (commandIds[entry]) {
    case ItemPickUpCommand:
        // Picking up and treading concern what lies underfoot and are listed on the floor tab
        // alone, so no slot is set for them.
        action.action = MenuActionPickUp;
        break;
    case ItemEquipCommand:
    case ItemUnequipCommand: {
        const bool on = commandIds[entry] == ItemEquipCommand;
        // A stack is switched here and now, without an action, and the menu goes back to the
        // inventory. The slot is tab * 10 + row: row 3 of the second tab is slot 13.
        if (IsStack(category)) {
            g_pPlaySE->Play(SoundEquip, false);
            g_pCharacter->SetArrowsEquipped(tab * 10 + row, on);
            SetKind(MenuInventory);
        } else {
            act(on ? MenuActionEquip : MenuActionUnequip, false);
        }
        break;
    }
    case ItemEatCommand: act(MenuActionEat, true); break;
    case ItemWaveCommand: act(MenuActionWaveStaff, true); break;
    case ItemReadCommand:
        // A scroll that needs a target is not read yet. Its place is kept in scrollRow and
        // scrollTab, because the target window makes a choice of its own.
        if (ScrollAsksTarget(GetListItem(tab, row, false)->kind)) {
            scrollRow = row;
            scrollTab = tab;
            open(MenuScrollTarget);
        } else {
            act(MenuActionReadScroll, false);
        }
        break;
    case ItemShootCommand:
    case ItemThrowCommand: act(MenuActionThrow, true); break;
    case ItemPutCommand: act(MenuActionPut, false); break;
    case ItemDescribeCommand: open(MenuDescription); break;
    case ItemCandidatesCommand: open(MenuCandidates); break;
    case ItemNameCommand: open(MenuNaming); break;
    case ItemSwapCommand:
        // From the floor tab the carried partner must first be picked in a further window; from
        // the bag the chosen item is already the partner, so the swap can be reported at once.
        if (tab == 2) {
            open(MenuSwapTarget);
        } else {
            act(MenuActionSwap, false);
        }
        break;
    case ItemTreadCommand: action.action = MenuActionTreadTrap; break;
    default: break;
    }
}

void CMenuWindow::DrawCommands(int cursor)
{
    const float left = commandRect[0];
    DrawFrame(left, commandRect[1], commandRect[2], commandRect[3], kD2, kWhite);
    for (int i = 0; i < commandCount; ++i) {
        const WCHAR* name = kCommandNames[commandIds[i]];
        const int length = static_cast<int>(std::char_traits<char16_t>::length(name));
        DrawMenuText(left + 30.0f, 100.0f + 32.0f * static_cast<float>(i), kD3, commandColours[i], name,
                     std::min(length, 3), 0);
    }
    DrawCursor(left + 14.0f, 100.0f + 32.0f * static_cast<float>(cursor), kD3, 0, kWhite);
}

// ---- The second item of a swap ("どれと")

void CMenuWindow::PrepareSwapTarget()
{
    const CCharacter& heroine = *g_pCharacter;
    swapCount = 0;
    // swapList maps list positions to bag slots, since items that cannot move are skipped. With
    // four items and slot 1 stuck, it holds 0, 2, 3 and swapCount is 3.
    for (int slot = 0; slot < heroine.itemCount && slot < CCharacter::kMaxItems; ++slot) {
        if (IsMovable(&heroine.items[slot], true)) {
            swapList[swapCount++] = slot;
        }
    }
    BuildIndexTabs(swapTarget, swapCount, false);
}

// Two pages of the index list and, when asked, the page of the item underfoot; the first present
// page becomes current.
void CMenuWindow::BuildIndexTabs(TabList& list, int count, bool feetTab)
{
    // Starting from a fresh list drops the selection of the previous opening. A count of 13 gives
    // pages of 10 and 3 rows; a count of 0 with feetTab set leaves only page 2, which becomes
    // current.
    list = TabList{};
    list.present[0] = count > 0 ? 1 : 0;
    list.present[1] = count > 10 ? 1 : 0;
    list.present[2] = feetTab ? 1 : 0;
    list.rowCounts[0] = std::min(count, 10);
    list.rowCounts[1] = count > 10 ? count - 10 : 0;
    list.rowCounts[2] = list.present[2];
    list.tabCount = list.present[0] + list.present[1] + list.present[2];
    // With no page present the tab is 0 and its row count is 0, so the index stays valid for
    // drawing.
    list.tab = list.present[0] ? 0 : (list.present[1] ? 1 : (list.present[2] ? 2 : 0));
    SetTabArrows(list);
}

void CMenuWindow::UpdateSwapTarget(MenuAction& action)
{
    TabList& list = swapTarget;
    if (ReadCloseKeys(action, returnKind[MenuSwapTarget])) {
        return;
    }
    // On an empty list the decide key is not consumed and control goes on to MoveInList.
    if (g_pKeyInput->IsTriggered(KeyDecide) && swapCount > 0) {
        const int entry = 10 * list.tab + list.row;
        // The list position is turned into a bag slot before it is reported. On page 1, row 2 is
        // entry 12; if swapList[12] is 14, the action gets row 4 of tab 1. Sending the list
        // position itself would swap the wrong item whenever something was skipped.
        const int slot = entry < swapCount ? swapList[entry] : -1;
        if (slot >= 0 && IsMovable(&g_pCharacter->items[slot], true)) {
            action.action = MenuActionSwap;
            SetActionSlot(action, slot % 10, slot / 10);
        } else {
            g_pPlaySE->Play(SoundRefused, false);
        }
        return;
    }
    MoveInList(list);
}

void CMenuWindow::DrawSwapTarget()
{
    DrawIndexListWindow(u"どれと", swapTarget);
}

// The label window and the list of a second-item choice; the page underfoot is one row high.
void CMenuWindow::DrawIndexListWindow(const WCHAR* label, const TabList& list)
{
    const BYTE shop = shopLayout;
    // The tab indexes rowCounts and arrowTypes, so it is clamped to the three pages first.
    const int tab = std::clamp(list.tab, 0, 2);
    DrawFrame(Layout(shop, 57, 8), 80, Layout(shop, 201, 152), 148, kD2, kWhite);
    DrawMenuText(Layout(shop, 87, 38), 100, kD3, kWhite, label, 3, 0);
    DrawFrame(Layout(shop, 201, 152), 80, Layout(shop, 583, 632), tab == 2 ? 148.0f : 436.0f, kD2, kWhite);
    const int rows = list.rowCounts[tab];
    DrawItemRows(Layout(shop, 231, 182), 100, kD3, kD4, tab, rows, tab != 2, true);
    // An empty page has a frame but no cursor.
    if (rows > 0) {
        DrawCursor(Layout(shop, 215, 166), 100.0f + 32.0f * static_cast<float>(list.row), kD3, 0, kWhite);
    }
    DrawPageArrows(list.arrowTypes[tab], Layout(shop, 536, 585), 71, kArrowDepth0, kArrowDepth1,
                   kArrowDepth2, blink);
}
