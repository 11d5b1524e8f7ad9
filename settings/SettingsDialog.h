// The settings program's main dialog: three tab pages over one settings record, the buttons that
// decide, cancel or take the defaults, and the search for a game controller with the polling
// of its buttons.
#pragma once

#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QTimer>

#include "ConfigSettings.h"
#include "JoystickPoller.h"
#include "KeyMessageHook.h"

class BasicPage;
class JoyPage;
class KeyPage;
class QPushButton;
class QTabWidget;

class SettingsDialog : public QDialog {
public:
    // exec() ends with res::IDC_DECIDE when the user decided, else res::IDC_CANCEL; the record
    // holds the user's changes either way.
    explicit SettingsDialog(ConfigSettings& settings);
    ~SettingsDialog() override;

    enum Tab { kBasicTab, kKeyboardTab, kJoystickTab };

    // Shows the whole record: flags, volumes and both pages of bindings.
    void ShowBasicPage();
    void EndSettingsDialogs(int result);
    bool IsKeyboardPageSelected() const;
    // To the next (or previous) control, as Tab (or Shift+Tab) would.
    void MoveFocus(bool next);

    // The controller's search and poll, as their timers run them.
    void InitJoystick();
    void PollJoystick();
    bool IsPolling() const { return m_pollTimer.isActive(); }

    QPushButton* Button(int id) const { return m_buttons.value(id); }
    QTabWidget& Tabs() { return *m_tabs; }
    BasicPage& Basic() { return *m_basic; }
    KeyPage& Keys() { return *m_keys; }
    JoyPage& Joy() { return *m_joy; }

    // Closing the window cancels.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetDefaults();
    void OnTabChanged(int index);
    void PlaceButton(int id, const char* text, const QRect& units);
    void CentreOnScreen();
    void CentreOnceFramed();

    ConfigSettings& m_settings;
    KeyMessageHook m_hook;
    QMenu m_keyMenu;
    QMenu m_joyMenu;
    JoystickPoller m_poller;
    QTimer m_retryTimer;
    QTimer m_pollTimer;
    QTabWidget* m_tabs;
    BasicPage* m_basic;
    KeyPage* m_keys;
    JoyPage* m_joy;
    QHash<int, QPushButton*> m_buttons;
    QSize m_centredOuterSize;
    QTimer m_frameWatch;
    int m_frameWatchTicks = 0;
};
