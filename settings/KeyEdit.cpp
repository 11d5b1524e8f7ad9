/*
 * Passes keys pressed in a field to the keyboard page and moves the focus on when the page has
 * bound one.
 */
#include "KeyEdit.h"

#include <QKeyEvent>

#include "HostKey.h"
#include "KeyPage.h"
#include "Resources.h"
#include "platform/keys.h"
#include "platform/window.h"

KeyEdit::KeyEdit(KeyPage& page, int id, int slot, QMenu& contextMenu)
    : BindingEdit(page, id, slot, contextMenu), m_page(page)
{
}

bool KeyEdit::KeyDown(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab || HasBindingModifier(event)) {
        return false;
    }
    // May be null; the page still gets it, refuses it and shows the bindings again.
    const KeyCode* key = HostKeyOf(event);
    if (m_page.OnKeyPressed(Slot(), key)) {
        FocusNextControl();
    }
    // These two would edit the text.
    return key != nullptr && (key->virtualKey == VK_BACK || key->virtualKey == VK_DELETE);
}

void KeyEdit::MenuCommand(int id)
{
    if (id == res::IDM_KEY_COPY) {
        Copy();
    }
}
