#include "KeyMessageHook.h"

#include <QKeyEvent>
#include <QWidget>

#include "SettingsDialog.h"

KeyMessageHook::KeyMessageHook(SettingsDialog& dialog) : m_dialog(dialog) {}

bool KeyMessageHook::eventFilter(QObject* target, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(target);
    // Popup menus of the dialog are windows of their own and keep their arrows.
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || widget == nullptr || widget->window() != &m_dialog ||
        m_dialog.IsKeyboardPageSelected()) {
        return false;
    }
    m_dialog.MoveFocus(key == Qt::Key_Down);
    return true;
}
