// The basic page: which devices the game reads, what plays while its window is inactive, window
// mode, and the two volumes.
#pragma once

#include "ConfigSettings.h"
#include "common/dialog/DialogPage.h"

class BasicPage : public DialogPage {
public:
    // Turns the keyboard on when the settings have no device on.
    BasicPage(ConfigSettings& settings, QWidget* parent);

    // Shows the flags and volumes of the settings without changing them.
    void ShowSettings();

    static constexpr int kFirstControl = 1009;

protected:
    void OnCommand(int id, ControlNotification notification) override;

private:
    void OnCheckBoxClicked(int id);

    ConfigSettings& m_settings;
};
