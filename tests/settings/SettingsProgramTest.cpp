/*
 * Runs the settings program's editing from the file through the open dialog and back to the file.
 * Since the dialog is modal, the user's actions are queued on a timer and run inside the dialog's
 * own event loop, and the file is examined after editing returns. The saved file is also loaded by
 * the game's CConfig, so the two readers and writers of the format are held to the same text. A
 * further test runs the whole program while another copy's mutex is held.
 */
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "BasicPage.h"
#include "JoyPage.h"
#include "KeyPage.h"
#include "QuillmoorConfig.h"
#include "Resources.h"
#include "SettingsDialog.h"
#include "frame/Config.h"
#include "platform/sync.h"
#include "support/TempFolder.h"

namespace {

class SettingsProgramTest : public TempFolderTest {
protected:
    // Runs the program's editing with the user's actions done on the open dialog.
    static void EditSettingsFileDoing(const std::function<void(SettingsDialog&)>& userActions)
    {
        // Stays false if no settings dialog was open when the timer fired or if it never became
        // active, so a test whose actions did not run cannot pass.
        bool ran = false;
        // Must be queued before EditSettingsFile, which does not return until the dialog ends.
        // Capturing by reference works because the timer fires during that call.
        QTimer::singleShot(0, [&]() {
            auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            ran = QTest::qWaitForWindowActive(dialog);
            userActions(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();  // a test that forgot to end the dialog must not hang
            }
        });
        EditSettingsFile();
        EXPECT_TRUE(ran);
    }

    static void Click(SettingsDialog& dialog, int buttonId)
    {
        QTest::mouseClick(dialog.Button(buttonId), Qt::LeftButton);
    }

    static void ClickBox(QWidget* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
    }

    static void WriteSettings(const ConfigSettings& settings)
    {
        std::filesystem::create_directory("SaveData");
        WriteFile("SaveData/Config.cfg", SerializeConfigFile(settings));
    }
};

TEST_F(SettingsProgramTest, ASecondCopyEndsAtOnceSayingSoInOneLine)
{
    // Holding the named mutex plays the first copy; the program must find the name taken and
    // return before it touches the settings.
    HANDLE first = CreateMutexA(nullptr, FALSE, "SondrelConfigConfirm");
    ASSERT_NE(first, nullptr);
    char name[] = "QuillmoorConfig";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunQuillmoorConfig(1, argv), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "QuillmoorConfig: another copy is already running on this display\n");
    CloseHandle(first);
    EXPECT_FALSE(std::filesystem::exists("SaveData"));
}

TEST_F(SettingsProgramTest, DecideWritesAFileTheGameReadsAndWritesBackUnchanged)
{
    ConfigSettings before;
    // Values the dialog is not asked to change, a negative coordinate among them, must come
    // through the edit as they are.
    before.xPos = 120;
    before.yPos = -8;
    before.showWarn = false;
    before.keys[2] = 2;
    WriteSettings(before);

    EditSettingsFileDoing([](SettingsDialog& dialog) {
        ClickBox(dialog.Basic().Control(res::IDC_WINDOW));
        ClickBox(dialog.Basic().Control(res::IDC_USE_JOYSTICK));
        dialog.Basic().SetTrackbarPosition(res::IDC_SOUND_VOLUME, 4);
        dialog.Tabs().setCurrentIndex(SettingsDialog::kKeyboardTab);
        dialog.Keys().Control(1012)->setFocus();
        // Field 1012 is slot 0, which takes G as code 34.
        QTest::keyClick(dialog.Keys().Control(1012), Qt::Key_G);
        dialog.Tabs().setCurrentIndex(SettingsDialog::kJoystickTab);
        dialog.Joy().Control(1030)->setFocus();
        // The two digits typed in a row form one number, 31. Field 1030 is slot 9, counting from
        // 1021.
        QTest::keyClick(dialog.Joy().Control(1030), Qt::Key_3);
        QTest::keyClick(dialog.Joy().Control(1030), Qt::Key_1);
        Click(dialog, res::IDC_DECIDE);
    });

    const std::string written = ReadFile("SaveData/Config.cfg");
    ConfigSettings expected = before;
    expected.window = false;
    expected.joystick = true;
    expected.soundVol = 4;
    expected.keys[0] = 34;
    expected.buttons[9] = 31;
    EXPECT_EQ(written, SerializeConfigFile(expected));

    // The game's own reader must accept the file, and its writer must give the same bytes back.
    CConfig game;
    ASSERT_TRUE(game.Load());
    EXPECT_TRUE(game.positionRead);
    EXPECT_EQ(game.XPos, 120);
    EXPECT_EQ(game.Key[0], 34);
    EXPECT_EQ(game.Joy[9], 31);
    EXPECT_EQ(game.Window, 0);
    EXPECT_FALSE(game.ShowWarn);
    // Removed first, so that the text read below can come from Save alone.
    std::filesystem::remove("SaveData/Config.cfg");
    game.Save();
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), written);
}

TEST_F(SettingsProgramTest, CancelOrClosingWritesNothing)
{
    // Without a file to begin with, cancelling must not even make the folder.
    EditSettingsFileDoing([](SettingsDialog& dialog) {
        ClickBox(dialog.Basic().Control(res::IDC_AP_SOUND));
        Click(dialog, res::IDC_CANCEL);
    });
    EXPECT_FALSE(std::filesystem::exists("SaveData"));

    WriteSettings(ConfigSettings{});
    const std::string before = ReadFile("SaveData/Config.cfg");
    // With a file present, closing the window must leave its text as it was, although a box was
    // changed.
    EditSettingsFileDoing([](SettingsDialog& dialog) {
        ClickBox(dialog.Basic().Control(res::IDC_AP_SOUND));
        dialog.close();
    });
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), before);
}

TEST_F(SettingsProgramTest, AnInvalidFileIsReplacedByTheDefaultsWithoutAPosition)
{
    ConfigSettings odd;
    odd.xPos = 5;
    odd.yPos = 6;
    odd.showWarn = false;
    std::string text = SerializeConfigFile(odd);
    // The replacement has the same 10 characters in length, so a flag of 2 is the sole defect in
    // the file.
    text.replace(text.find("Window   1"), 10, "Window   2");
    std::filesystem::create_directory("SaveData");
    WriteFile("SaveData/Config.cfg", text);

    // A failed load keeps nothing of the file: position 5, 6 and the switched-off warning are gone
    // too, whereas the dialog's default button keeps the position.
    EditSettingsFileDoing([](SettingsDialog& dialog) { Click(dialog, res::IDC_DECIDE); });
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), SerializeConfigFile(ConfigSettings{}));
}

}  // namespace
