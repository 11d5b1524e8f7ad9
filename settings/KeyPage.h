// The keyboard page: a field for each action key and direction, bound by pressing the key in it.
#pragma once

#include "common/dialog/DialogPage.h"
#include "KeyBindings.h"

class QMenu;
struct KeyCode;

class KeyPage : public DialogPage {
public:
    // Invalid bindings from the settings file are reset to the defaults here.
    KeyPage(ConfigSettings& settings, QMenu& contextMenu, QWidget* parent);

    // Binds the key to the slot and shows the bindings; true when it was bound.
    bool OnKeyPressed(int slot, const KeyCode* key);
    void ResetKeyBindings();
    void ShowKeyBindings();

    static constexpr int kFirstControl = 1012;

private:
    KeyBindings m_bindings;
};
