// The feet menu: what lies under the heroine (an item, a trap, the stairs, a disguised mimic) and
// what she can do with it.
#include <algorithm>

#include "Vemo.h"
#include "common/FloorData.h"
#include "common/MessageTables.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Texture.h"
#include "platform/d3d9.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"

using namespace menu;

namespace {

// Compares both cell coordinates. The menu asks when it is prepared and again when the descent is
// chosen.
bool StairsUnderHeroine()
{
    return g_pMap->stairsX == g_pCharacter->cellX && g_pMap->stairsY == g_pCharacter->cellY;
}

}  // namespace

void CMenuWindow::OpenFeetMenu(bool goldShown)
{
    mainCursor = 1;
    Open(MenuFeet, true);
    // Written after Open, so this value stands whatever Open does to the field.
    openedFromMainMenu = goldShown ? 1 : 0;
}

// Settles feet.subKind and the number of entries, which the update and draw methods then follow.
// The order of the tests is the priority: stairs, an item that can be handled or a trap usable as
// one, a plain trap, a mimic, nothing. An item that is there but cannot be handled comes last.
void CMenuWindow::PrepareFeetMenu(bool direct)
{
    feetMenuDirect = direct ? 1 : 0;
    // Has to come before the branches: the mimic, nothing and in-water cases set no entry count
    // and keep that of the fresh state.
    feet = FeetState{};
    const bool playback = g_pReplay->IsPlayingBack();
    const bool trapsAsItems = g_pFloorData->basic.trapsUsableAsItems != 0;
    if (StairsUnderHeroine()) {
        // Playback leaves one entry, going back, since the descent may not be chosen then.
        feet.subKind = playback ? FeetStairsPlayback : FeetStairs;
        feet.entries = playback ? 1 : 2;
    } else if (handledFloorItem != nullptr || (trapsAsItems && trapKind != 0)) {
        feet.subKind = FeetItem;
        // Fills the commands for tab 2, row 0, the item underfoot. It has to run before
        // commandCount is read.
        BuildCommandList(2, 0);
        feet.entries = commandCount;
    } else if (floorItem == nullptr) {
        if (trapKind != 0) {
            feet.subKind = playback ? FeetTrapPlayback : FeetTrap;
            feet.entries = playback ? 1 : 2;
        } else {
            feet.subKind = mimicUnderfoot != nullptr ? FeetMimic : FeetNothing;
        }
    } else {
        // Reached only with an item on the floor that is not handled and no trap usable as an
        // item. It is drawn, but has no commands.
        feet.subKind = FeetItemInWater;
    }
}

// The keys that leave the feet menu: opened by her arrival, only cancel closes the whole menu.
static bool ReadFeetCloseKeys(CMenuWindow& window, MenuAction& action)
{
    if (window.feetMenuDirect != 0) {
        if (g_pKeyInput->IsTriggered(KeyCancel)) {
            g_pPlaySE->Play(SoundCancel, false);
            action.action = MenuActionClose;
            return true;
        }
        return false;
    }
    return window.ReadCloseKeys(action, MenuMain);
}

void CMenuWindow::UpdateFeetMenu(MenuAction& action)
{
    // The closing keys go first, so a frame that leaves the menu does not run a command as well.
    if (ReadFeetCloseKeys(*this, action)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide) && feet.entries > 0) {
        if (feet.subKind == FeetItem) {
            // Tab 2, row 0 stands for the item underfoot, as in SetActionSlot; the cursor is the
            // index of the command.
            RunItemCommand(action, 2, 0, feet.cursor);
        } else if (feet.subKind == FeetTrap && feet.cursor == 0) {
            action.action = MenuActionTreadTrap;
        } else if (feet.subKind == FeetTrap || feet.subKind == FeetTrapPlayback) {
            g_pPlaySE->Play(SoundDecide, false);
            Open(MenuTrapDescription, false);
        }
        return;
    }
    if (feet.subKind == FeetItem && g_pKeyInput->IsTriggered(KeyThrow)) {
        ThrowFromFeet(action);
        return;
    }
    // With one entry or none the repeat is not read, so its counters stand still.
    if (feet.entries > 1) {
        feet.cursor = WrapCursor(feet.cursor, ReadVerticalRepeat(), feet.entries, true);
    }
}

// The throw key throws the item underfoot at once, when it may be thrown.
void CMenuWindow::ThrowFromFeet(MenuAction& action)
{
    const bool trapsAsItems = g_pFloorData->basic.trapsUsableAsItems != 0;
    // The handled item comes first. The trap stands in only when no item lies there at all, so an
    // item that cannot be handled also keeps the trap from being thrown.
    ItemData* subject = handledFloorItem;
    if (subject == nullptr && floorItem == nullptr && trapsAsItems && trapKind != 0) {
        subject = &trapItem;
    }
    // The null test has to stay ahead of CanUseItem, which is then asked only about a real item.
    if (g_pReplay->IsPlayingBack() || subject == nullptr || !CanUseItem(subject, false, true)) {
        g_pPlaySE->Play(SoundRefused, false);
        return;
    }
    g_pPlaySE->Play(SoundDecide, false);
    action.action = MenuActionThrow;
    SetActionSlot(action, 0, 2);
}

void CMenuWindow::UpdateStairs(MenuAction& action)
{
    if (ReadFeetCloseKeys(*this, action)) {
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        if (feet.subKind == FeetStairsPlayback || feet.cursor == 1) {
            g_pPlaySE->Play(SoundDecide, false);
            // A menu opened directly outside playback closes altogether. The other cases, playback
            // included, return to the main menu.
            if (feet.subKind == FeetStairs && feetMenuDirect != 0) {
                action.action = MenuActionClose;
            } else {
                SetKind(MenuMain);
            }
        } else if (StairsUnderHeroine()) {
            // The cell is compared again at the key press, so the action is given only while she
            // still stands on the stairs. Otherwise the key does nothing.
            action.action = MenuActionTakeStairs;
        }
        return;
    }
    if (feet.entries > 1) {
        feet.cursor = WrapCursor(feet.cursor, ReadVerticalRepeat(), feet.entries, true);
    }
}

void CMenuWindow::DrawFeetMenu()
{
    // Only the default case uses these two positions. The trap, stairs and mimic lines stand at
    // fixed places, and DrawFeetItem works out its own.
    const float left = shopLayout != 0 ? 8.0f : 57.0f;
    const float textX = left + 30.0f;
    switch (feet.subKind) {
    case FeetItem:
    case FeetItemInWater:
        DrawFeetItem();
        break;
    case FeetTrap:
    case FeetTrapPlayback: {
        DrawFrame(57, 80, 439, 148, kD2, kWhite);
        // Kind 0 means no trap, so the icon asks for kind 1 at least, and the name index is
        // clamped to its table.
        DrawItemIcon(ItemMoneyOrTrap, std::max(trapKind, 1), 87, 100, kD3);
        const WCHAR* name = TrapNameTable[std::clamp(trapKind, 0, kTrapNameCount - 1)];
        DrawMenuText(115, 100, kD3, kWhite, name, std::min(Units(name), 7), 0);
        const bool playback = feet.subKind == FeetTrapPlayback;
        // The command box is 32 pixels taller for two lines: it ends at 180 instead of 148.
        DrawFrame(439, 80, 555, playback ? 148.0f : 180.0f, kD2, kWhite);
        DrawLabel(469, 100, kD3, kWhite, playback ? u"説明" : u"踏む\n説明", 32);
        DrawCursor(453, LineY(100, feet.cursor), kD3, 0, kWhite);
        break;
    }
    case FeetStairs:
    case FeetStairsPlayback: {
        DrawFrame(57, 80, 439, 148, kD2, kWhite);
        DrawStairsIcon(87, 100, kD3);
        DrawLabel(115, 100, kD3, kWhite, u"階段");
        const bool playback = feet.subKind == FeetStairsPlayback;
        DrawFrame(439, 80, 583, playback ? 148.0f : 180.0f, kD2, kWhite);
        DrawLabel(469, 100, kD3, kWhite, playback ? u"戻る" : u"降りる\n戻る", 32);
        DrawCursor(453, LineY(100, feet.cursor), kD3, 0, kWhite);
        break;
    }
    case FeetMimic:
        DrawFeetMimicLine();
        break;
    default:
        DrawFrame(left, 80, shopLayout != 0 ? 488.0f : 439.0f, 148, kD2, kWhite);
        DrawLabel(textX, 100, kD3, kWhite, u"何もない");
        break;
    }
}

// The item underfoot as the inventory shows it, with its commands when it can be handled.
void CMenuWindow::DrawFeetItem()
{
    const bool shop = shopLayout != 0;
    DrawFrame(shop ? 8.0f : 57.0f, 80, shop ? 488.0f : 439.0f, 148, kD2, kWhite);
    // One row of tab 2. DrawItemRows fetches it through GetListItem, so it shows the same item as
    // the inventory's feet page.
    DrawItemRows(shop ? 38.0f : 87.0f, 100, kD3, kD4, 2, 1, false, true);
    if (feet.subKind == FeetItem) {
        DrawCommands(feet.cursor);
    }
    // Uses floorItem and not handledFloorItem, so an item that has no commands still gets its
    // panels. A usable trap goes first, in the same order as GetListItem.
    const ItemData* item = TrapUsableUnderfoot() ? &trapItem : floorItem;
    if (item != nullptr) {
        DrawItemPanels(*item, true, false);
    }
}

void CMenuWindow::DrawFeetMimicLine()
{
    DrawFrame(57, 80, 439, 148, kD2, kWhite);
    // One clamped look picks the icon, the name and the name's length, so the three agree. Without
    // a mimic it falls back to 0.
    const int look = mimicUnderfoot != nullptr ? std::clamp(mimicUnderfoot->look, 0, kUnknownItemNameCount - 1) : 0;
    DrawItemIcon(look, 0, 87, 100, kD3);
    DrawMenuText(115, 100, kD3, kYellow, UnknownItemNameTable[look], UnknownItemNameLengths[look], 0);
}

void CMenuWindow::DrawStairsIcon(float x, float y, float depth)
{
    SetSpriteQuad(quad, {x, y, x + 28.0f, y + 28.0f}, depth, kWhite, stairsU, stairsV);
    // The stairs image lies on the same sheet as the item icons; with no sheet a null texture is
    // passed on.
    DrawSpriteQuad(g_pItem->sheet != nullptr ? g_pItem->sheet->GetTexture() : nullptr, quad);
}
