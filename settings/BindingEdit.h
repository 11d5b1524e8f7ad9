// A binding field of the keyboard and controller pages: it looks like an edit but takes keys (or
// controller buttons) instead of text. Its text can be copied, whole when nothing is selected,
// and its context menu is the page's.
#pragma once

#include <QLineEdit>

class DialogPage;
class QMenu;

class BindingEdit : public QLineEdit {
public:
    BindingEdit(DialogPage& page, int id, int slot, QMenu& contextMenu);

protected:
    // The page's handling of a key-down; true when the key ends there, false to let the edit's
    // standard handling see it too.
    virtual bool KeyDown(const QKeyEvent& event) = 0;
    // Readies the context menu's items; false keeps the menu closed.
    virtual bool PrepareMenu() { return true; }
    virtual void MenuCommand(int id) = 0;

    void Copy();
    // Moves the focus on as the Tab key would.
    void FocusNextControl();
    int Slot() const { return m_slot; }
    QMenu& ContextMenu() { return m_contextMenu; }
    // While the context menu is open; focus changes then come from the menu.
    bool IsShowingMenu() const { return m_showingMenu; }

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DialogPage& m_page;
    int m_id;
    int m_slot;
    QMenu& m_contextMenu;
    bool m_showingMenu = false;
};

// Shift, Ctrl or Alt held: such keys bind nothing.
bool HasBindingModifier(const QKeyEvent& event);
