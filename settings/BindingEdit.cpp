/*
 * A read-only line edit that passes key presses to its own handler instead of typing them, with
 * copying and a shared context menu. The page and the menu are held by reference and must outlive
 * the field.
 */
#include "BindingEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "Clipboard.h"
#include "common/dialog/DialogPage.h"

namespace {

constexpr int kCopiedCharacters = 255;

}  // namespace

// Other modifiers, such as the keypad or Meta flag, do not count.
bool HasBindingModifier(const QKeyEvent& event)
{
    return (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

BindingEdit::BindingEdit(DialogPage& page, int id, int slot, QMenu& contextMenu)
    : m_page(page), m_id(id), m_slot(slot), m_contextMenu(contextMenu)
{
    // Only keys change the field: it is never typed into, and no input method composes for it.
    setReadOnly(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// A selection is copied whole by QLineEdit; without one, the control's text is cut to
// kCopiedCharacters.
void BindingEdit::Copy()
{
    if (hasSelectedText()) {
        copy();
        return;
    }
    CopyTextToClipboard(m_page.Text(m_id).left(kCopiedCharacters));
}

void BindingEdit::FocusNextControl()
{
    focusNextChild();
}

void BindingEdit::focusInEvent(QFocusEvent* event)
{
    // The base class runs first because it may select the text on focus, which is undone next.
    QLineEdit::focusInEvent(event);
    // The field shows its key: nothing is selected on the way in.
    deselect();
    setCursorPosition(0);
}

void BindingEdit::keyPressEvent(QKeyEvent* event)
{
    // Tested before KeyDown, so the copy shortcut is not handled there as a key for the field.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    if (KeyDown(*event)) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void BindingEdit::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::PopupFocusReason);
    if (!PrepareMenu()) {
        return;
    }
    // exec runs its own event loop until the menu closes, so other handlers can run while this
    // flag is set. It returns null when nothing was chosen.
    m_showingMenu = true;
    QAction* chosen = m_contextMenu.exec(event->globalPos());
    m_showingMenu = false;
    if (chosen != nullptr) {
        MenuCommand(chosen->data().toInt());
    }
}
