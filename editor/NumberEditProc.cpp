/*
 * Filters the events of number edits before the edits see them. Install switches off the context
 * menu and dragging and hooks the shared filter in; eventFilter then returns true for each event
 * the edit must not receive. Keys and input-method text are checked by character only, so text
 * such as "1.2.3" passes and the number is left to whoever reads the field.
 */
#include "NumberEditProc.h"

#include <algorithm>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

const QKeySequence::StandardKey kEditingCommands[] = {
    QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
};

bool IsEditingCommand(const QKeyEvent& key)
{
    for (QKeySequence::StandardKey command : kEditingCommands) {
        if (key.matches(command)) {
            return true;
        }
    }
    return false;
}

bool IsAllowedCharacter(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || ch == u'.';
}

bool IsAllowedText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), IsAllowedCharacter);
}

// Whether a key press may reach the edit.
bool PassesKey(const QKeyEvent& key)
{
    // Tested before the Ctrl rule below, which would otherwise let Ctrl+V and the other editing
    // shortcuts through.
    if (IsEditingCommand(key)) {
        return false;
    }
    if (key.key() == Qt::Key_Backspace || (key.modifiers() & Qt::ControlModifier) != 0) {
        return true;
    }
    const QString text = key.text();
    // Keys without a character (arrows, Home, Delete, Tab) are not typing.
    if (text.isEmpty() || !text.at(0).isPrint()) {
        return true;
    }
    return IsAllowedText(text);
}

}  // namespace

NumberEditProc& NumberEditProc::Shared()
{
    // One object can serve all edits because it keeps no state about any of them.
    static NumberEditProc filter;
    return filter;
}

void NumberEditProc::Install(QLineEdit* edit)
{
    edit->setContextMenuPolicy(Qt::PreventContextMenu);
    edit->setAcceptDrops(false);
    edit->setDragEnabled(false);
    edit->installEventFilter(this);
}

bool NumberEditProc::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    // Qt sends this ahead of the key press to ask whether the widget wants the key. A refused key
    // is accepted here so that it does not trigger a shortcut elsewhere; the key press that
    // follows is then swallowed as well.
    case QEvent::ShortcutOverride:
        if (!PassesKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::InputMethod:
        // A composition still in progress has an empty commit string, which counts as allowed and
        // passes.
        return !IsAllowedText(static_cast<QInputMethodEvent*>(event)->commitString());
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection of other programs.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
