// Watches the keys of the settings dialog before its controls see them: away from the keyboard
// page, Up and Down move the focus between the controls instead of reaching them.
#pragma once

#include <QObject>

class SettingsDialog;

class KeyMessageHook : public QObject {
public:
    explicit KeyMessageHook(SettingsDialog& dialog);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    SettingsDialog& m_dialog;
};
