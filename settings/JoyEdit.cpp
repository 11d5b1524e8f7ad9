/*
 * Feeds key presses, controller presses and menu commands for one field into the page's
 * JoyBindings. After a change the whole page is redrawn, since a swap or reset can alter other
 * fields. Focus moves on once a button is settled, and losing focus in the middle of a number
 * cancels it.
 */
#include "JoyEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

#include "HostKey.h"
#include "JoyButtonEvent.h"
#include "JoyPage.h"
#include "Resources.h"
#include "platform/window.h"

namespace {

// End, Home and the arrows (35 to 40) move in the field.
bool IsMovementKey(int virtualKey)
{
    return virtualKey >= 0x23 && virtualKey <= VK_DOWN;
}

}  // namespace

JoyEdit::JoyEdit(JoyPage& page, int id, int slot, QMenu& contextMenu)
    : BindingEdit(page, id, slot, contextMenu), m_page(page)
{
}

bool JoyEdit::KeyDown(const QKeyEvent& event)
{
    const int virtualKey = VirtualKeyOf(event);
    // Tab, movement keys and keys with a modifier go on to the edit without touching the bindings.
    if (virtualKey == VK_TAB || IsMovementKey(virtualKey) || HasBindingModifier(event)) {
        return false;
    }
    JoyBindings& bindings = m_page.Bindings();
    const bool taken = bindings.TypeJoyButton(Slot(), virtualKey);
    m_page.ShowJoyBindings();
    // A 7 settles and moves on, while a 2 waits for a possible second digit. Esc and Backspace
    // count as taken when they cancel, but the focus stays for another try.
    if (taken && !bindings.IsTyping(Slot()) && virtualKey != VK_ESCAPE && virtualKey != VK_BACK) {
        FocusNextControl();
    }
    return false;
}

bool JoyEdit::PrepareMenu()
{
    // If either item is missing from the menu, this is false and the menu stays closed.
    return UpdateJoyMenu(res::IDM_JOY_DECIDE) && UpdateJoyMenu(res::IDM_JOY_CANCEL);
}

void JoyEdit::MenuCommand(int id)
{
    switch (id) {
    case res::IDM_JOY_COPY:
        Copy();
        break;
    case res::IDM_JOY_DECIDE:
        SendKeyDown(Qt::Key_Return);
        break;
    case res::IDM_JOY_CANCEL:
        SendKeyDown(Qt::Key_Escape);
        break;
    default:
        break;
    }
}

bool JoyEdit::event(QEvent* event)
{
    if (event->type() != JoyButtonEvent::EventType()) {
        return BindingEdit::event(event);
    }
    const int button = static_cast<JoyButtonEvent*>(event)->Button();
    const bool bound = m_page.Bindings().SetJoyButton(Slot(), button);
    m_page.ShowJoyBindings();
    // False means the bindings were reset to defaults, so the focus stays here.
    if (bound) {
        FocusNextControl();
    }
    return true;
}

void JoyEdit::focusOutEvent(QFocusEvent* event)
{
    // Opening the context menu keeps the typing, so that its items can finish it.
    const bool toMenu = event->reason() == Qt::PopupFocusReason || IsShowingMenu();
    if (!toMenu && m_page.Bindings().IsTyping(Slot())) {
        // Esc restores the button the slot had before typing began.
        m_page.Bindings().TypeJoyButton(Slot(), VK_ESCAPE);
        m_page.ShowJoyBindings();
    }
    BindingEdit::focusOutEvent(event);
}

bool JoyEdit::UpdateJoyMenu(int item)
{
    for (QAction* action : ContextMenu().actions()) {
        if (action->data().toInt() == item) {
            action->setEnabled(m_page.Bindings().IsTyping(Slot()));
            return true;
        }
    }
    return false;
}

void JoyEdit::SendKeyDown(Qt::Key key)
{
    QKeyEvent keyDown(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers before returning, so the event can live on the stack. The menu thereby
    // ends typing by the same path as the keyboard.
    QCoreApplication::sendEvent(this, &keyDown);
}
