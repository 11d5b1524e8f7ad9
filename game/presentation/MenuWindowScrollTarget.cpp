// The item a scroll is read on ("どれに", MenuScrollTarget): every carried item but the scroll itself, and the
// item underfoot as a page of its own.
#include "Vemo.h"
#include "common/FloorData.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"

using namespace menu;

// Lets the player choose the item a scroll acts on and turns the choice into a read action.
// PrepareScrollTarget must run first: it fills swapList with the selectable carried slots, which
// UpdateScrollTarget uses to turn a list position back into a real slot. Tabs 0 and 1 hold ten
// entries each, and tab 2 stands for what lies underfoot.
void CMenuWindow::PrepareScrollTarget()
{
    const CCharacter& heroine = *g_pCharacter;
    const bool scrollUnderfoot = scrollTab == 2;
    const int scrollSlot = scrollTab * 10 + scrollRow;
    swapCount = 0;
    for (int slot = 0; slot < heroine.itemCount && slot < CCharacter::kMaxItems; ++slot) {
        // A scroll read from the floor occupies no carried slot, so nothing is left out then.
        if (scrollUnderfoot || slot != scrollSlot) {
            swapList[swapCount++] = slot;
        }
    }
    // The page underfoot is not offered when the scroll itself lies there.
    const bool feetTab = !scrollUnderfoot && (handledFloorItem != nullptr || TrapUsableUnderfoot());
    BuildIndexTabs(scrollTarget, swapCount, feetTab);
    g_pItem->NoteScrollRead(GetListItem(scrollTab, scrollRow, false));
}

void CMenuWindow::UpdateScrollTarget(MenuAction& action)
{
    TabList& list = scrollTarget;
    if (ReadCloseKeys(action, returnKind[MenuScrollTarget])) {
        return;
    }
    // With no carried entry and no page underfoot, the decide key falls through to list movement.
    if (g_pKeyInput->IsTriggered(KeyDecide) && (swapCount > 0 || list.present[2])) {
        action.action = MenuActionReadScroll;
        SetActionSlot(action, scrollRow, scrollTab);
        action.targetChosen = 1;
        if (list.tab == 2) {
            SetActionTarget(action, 0, 2);
        } else {
            const int entry = 10 * list.tab + list.row;
            // Positions after the scroll are shifted by one: with the scroll in slot 3, entry 12
            // is slot 13, sent as row 3 of tab 1.
            const int slot = entry < swapCount ? swapList[entry] : 0;
            SetActionTarget(action, slot % 10, slot / 10);
        }
        return;
    }
    MoveInList(list);
}

void CMenuWindow::DrawScrollTarget()
{
    DrawIndexListWindow(u"どれに", scrollTarget);
}
