// Opens the settings dialog on a record, headless, and drives it with keys and clicks as a user
// would.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "common/dialog/DialogPage.h"
#include "SettingsDialog.h"
#include "support/TempFolder.h"

class SettingsDialogTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        m_dialog.reset();
        TempFolderTest::TearDown();
    }

    void Open()
    {
        m_dialog = std::make_unique<SettingsDialog>(m_settings);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    // Clicks the tab, as a user would to get into its page.
    void ClickTab(int index)
    {
        QTabBar* bar = m_dialog->Tabs().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        QApplication::processEvents();
    }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focus(), key, modifiers);
    }

    static QString Text(DialogPage& page, int id) { return page.Text(id); }

    ConfigSettings m_settings;
    std::unique_ptr<SettingsDialog> m_dialog;
};
