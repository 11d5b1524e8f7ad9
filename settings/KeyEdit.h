// A field of the keyboard page: the key pressed in it becomes the slot's key.
#pragma once

#include "BindingEdit.h"

class KeyPage;

class KeyEdit : public BindingEdit {
public:
    KeyEdit(KeyPage& page, int id, int slot, QMenu& contextMenu);

protected:
    bool KeyDown(const QKeyEvent& event) override;
    void MenuCommand(int id) override;

private:
    KeyPage& m_page;
};
