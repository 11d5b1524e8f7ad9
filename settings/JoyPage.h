// The controller page: a field for each action key, bound by pressing the controller button
// while the field has the focus, or by typing the button's number.
#pragma once

#include "common/dialog/DialogPage.h"
#include "JoyBindings.h"

class QMenu;

class JoyPage : public DialogPage {
public:
    // Invalid bindings from the settings file are reset to the defaults here.
    JoyPage(ConfigSettings& settings, QMenu& contextMenu, QWidget* parent);

    JoyBindings& Bindings() { return m_bindings; }
    void ShowJoyBindings();

    static constexpr int kFirstControl = 1021;

private:
    JoyBindings m_bindings;
};
