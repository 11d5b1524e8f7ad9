// A field of the controller page: a button pressed on the controller while it has the focus, or
// a number typed into it, becomes the slot's button.
#pragma once

#include "BindingEdit.h"

class JoyPage;

class JoyEdit : public BindingEdit {
public:
    JoyEdit(JoyPage& page, int id, int slot, QMenu& contextMenu);

protected:
    bool KeyDown(const QKeyEvent& event) override;
    bool PrepareMenu() override;
    void MenuCommand(int id) override;

    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Enables the menu item while a number is being typed, else greys it.
    bool UpdateJoyMenu(int item);
    void SendKeyDown(Qt::Key key);

    JoyPage& m_page;
};
