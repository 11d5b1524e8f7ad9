/*
 * Drives the settings dialog with simulated keys and clicks and checks both sides of an action:
 * what the controls show and what lands in m_settings. A test that needs odd values puts them into
 * the record first, then calls Open, which builds the dialog on that same record, so edits and
 * repairs can be read straight back from it. Keys go to whichever widget has the focus, so where
 * the focus stands after a key is part of what is tested. The last tests look at the icons, the
 * rendered pages and the window's place.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "BasicPage.h"
#include "JoyPage.h"
#include "KeyPage.h"
#include "Resources.h"
#include "SettingsDialogTestSupport.h"
#include "support/golden/GrabbedPicture.h"

namespace {

// A click on a check box's box.
void ClickBox(QWidget* box)
{
    // The box sits at the left end of the control, so half the height in both directions hits it.
    // The middle of a wide control may lie beyond the label, where a check box ignores clicks.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
}

TEST_F(SettingsDialogTest, BasicPageKeepsADeviceOnAndTakesTheVolumes)
{
    Open();
    BasicPage& page = m_dialog->Basic();
    EXPECT_EQ(Focus(), page.Control(res::IDC_USE_KEYBOARD));

    // Unticking either device alone ticks the other.
    ClickBox(page.Control(res::IDC_USE_KEYBOARD));
    EXPECT_FALSE(m_settings.keyboard);
    EXPECT_TRUE(m_settings.joystick);
    EXPECT_TRUE(page.IsChecked(res::IDC_USE_JOYSTICK));
    ClickBox(page.Control(res::IDC_USE_JOYSTICK));
    EXPECT_TRUE(m_settings.keyboard);
    EXPECT_FALSE(m_settings.joystick);
    EXPECT_TRUE(page.IsChecked(res::IDC_USE_KEYBOARD));
    // One click flips each box from its default: AP_BGM and Window start ticked, AP_Sound does
    // not.
    for (int id : {res::IDC_AP_BGM, res::IDC_AP_SOUND, res::IDC_WINDOW}) {
        ClickBox(page.Control(id));
    }
    EXPECT_FALSE(m_settings.apBgm);
    EXPECT_TRUE(m_settings.apSound);
    EXPECT_FALSE(m_settings.window);

    // Down and Up move between the controls; the arrows across move a trackbar.
    page.Control(res::IDC_USE_KEYBOARD)->setFocus();
    // Four controls lie between the keyboard box and the first trackbar, hence five steps.
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Down);
    }
    ASSERT_EQ(Focus(), page.Control(res::IDC_BGM_VOLUME));
    // Two steps left take the volume from its default 10 to 8. Home then sends the other trackbar
    // to 0 and one step right makes it 1. The final Up must move the focus without changing the 8.
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    Press(Qt::Key_Down);
    ASSERT_EQ(Focus(), page.Control(res::IDC_SOUND_VOLUME));
    Press(Qt::Key_Home);
    Press(Qt::Key_Right);
    EXPECT_EQ(m_settings.bgmVol, 8);
    EXPECT_EQ(m_settings.soundVol, 1);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focus(), page.Control(res::IDC_BGM_VOLUME));
    EXPECT_EQ(m_settings.bgmVol, 8);
}

TEST_F(SettingsDialogTest, NoDeviceOnTurnsTheKeyboardOn)
{
    // The joystick is off by default, so this leaves no device on. Opening alone must repair the
    // record, without a click.
    m_settings.keyboard = false;
    Open();
    EXPECT_TRUE(m_settings.keyboard);
    EXPECT_TRUE(m_dialog->Basic().IsChecked(res::IDC_USE_KEYBOARD));
}

TEST_F(SettingsDialogTest, EnterAndEscapeNeverCloseTheDialog)
{
    Open();
    // A plain QDialog would close on Escape, and Enter would press its default button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        Press(key);
    }
    EXPECT_TRUE(m_dialog->isVisible());

    ClickTab(SettingsDialog::kKeyboardTab);
    // On this page both are ordinary keys to bind. Return goes to the first slot as code 28 and
    // moves the focus on, so Escape lands in the second slot as code 1.
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_settings.keys[0], 28);
    EXPECT_EQ(m_settings.keys[1], 1);
    EXPECT_EQ(Text(m_dialog->Keys(), 1013), "Escape");
}

TEST_F(SettingsDialogTest, KeyboardPageTakesAKeyForEverySlot)
{
    Open();
    ClickTab(SettingsDialog::kKeyboardTab);
    KeyPage& page = m_dialog->Keys();
    ASSERT_EQ(Focus(), page.Control(KeyPage::kFirstControl));
    // The two arrays run in parallel by slot: slot 0 is given K and must store 37, slot 14 is
    // given the keypad's 9 and must store 73.
    const Qt::Key keys[kBoundKeyCount] = {Qt::Key_K, Qt::Key_L, Qt::Key_M, Qt::Key_N, Qt::Key_O,
                                          Qt::Key_P, Qt::Key_1, Qt::Key_2, Qt::Key_Minus, Qt::Key_BracketLeft,
                                          Qt::Key_Slash, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Insert, Qt::Key_9};
    const int codes[kBoundKeyCount] = {37, 38, 50, 49, 24, 25, 2, 3, 12, 26, 53, 199, 209, 210, 73};
    for (int slot = 0; slot < kBoundKeyCount; ++slot) {
        // An accepted key passes the focus to the next slot. Checking before the press stops the
        // test at the slot where that chain breaks.
        ASSERT_EQ(Focus(), page.Control(res::kKeyEditIds[slot])) << slot;
        // Qt reports the same Key_9 for the digit row and the keypad, so the modifier alone marks
        // the last key as NumPad9.
        Press(keys[slot], slot == 14 ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // Read back after the last press, so that a later key which disturbed an earlier slot shows up
    // too.
    for (int slot = 0; slot < kBoundKeyCount; ++slot) {
        EXPECT_EQ(m_settings.keys[slot], codes[slot]) << slot;
    }
    EXPECT_EQ(Text(page, 40024), "NumPad9");
    EXPECT_EQ(Text(page, 1000), "/");
}

TEST_F(SettingsDialogTest, KeyboardPageSwapsRefusesAndTakesTheArrows)
{
    Open();
    ClickTab(SettingsDialog::kKeyboardTab);
    KeyPage& page = m_dialog->Keys();
    QWidget* first = page.Control(KeyPage::kFirstControl);

    // Keys without a name, and keys with Shift or Ctrl held, change nothing; the focus stays.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_CapsLock, Qt::Key_Equal}) {
        Press(key);
    }
    Press(Qt::Key_A, Qt::ShiftModifier);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Focus(), first);
    EXPECT_EQ(Text(page, 1012), "Z");

    // X is Key1's: the two swap.
    Press(Qt::Key_X);
    EXPECT_EQ(Text(page, 1012), "X");
    EXPECT_EQ(Text(page, 1013), "Z");

    // Up arrives in the field; the Up slot takes the field's old key.
    first->setFocus();
    // The accepted X moved the focus on, so it is put back first. The field holds X by now, not
    // its original Z, and that X is what the Up slot receives.
    Press(Qt::Key_Up);
    EXPECT_EQ(Text(page, 1012), "Up");
    EXPECT_EQ(Text(page, 1003), "X");

    first->setFocus();
    // Backspace is bound like another key here and does not edit the field's text.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(page, 1012), "BackSpace");
}

TEST_F(SettingsDialogTest, InvalidKeysAndButtonsFromTheFileAreReset)
{
    // Two kinds of bad value: a key code that cannot be bound, and one button given to two slots.
    m_settings.keys[3] = 59;
    m_settings.buttons[2] = m_settings.buttons[5];
    Open();
    // Comparing the serialized text covers each saved field at once.
    EXPECT_EQ(SerializeConfigFile(m_settings), SerializeConfigFile(ConfigSettings{}));
    EXPECT_EQ(Text(m_dialog->Keys(), 1015), "V");
    EXPECT_EQ(Text(m_dialog->Joy(), 1023), "Button2");
}

TEST_F(SettingsDialogTest, CopyTakesTheWholeNameWhenNothingIsSelected)
{
    m_settings.keys[0] = 201;
    m_settings.keys[1] = 43;
    Open();
    ClickTab(SettingsDialog::kKeyboardTab);
    // With Ctrl held, C copies the field's text and is not taken as a binding, so the slot must
    // still hold 201 afterwards.
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "PageUp");
    EXPECT_EQ(m_settings.keys[0], 201);
    // The full-width backslash comes out of the page's Shift-JIS intact.
    m_dialog->Keys().Control(1013)->setFocus();
    Press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("＼"));
}

TEST_F(SettingsDialogTest, DefaultButtonResetsAllButThePosition)
{
    // The values differ from the defaults on all three pages, so a page left out of the reset
    // would show.
    m_settings.xPos = 30;
    m_settings.yPos = 40;
    m_settings.showWarn = false;
    m_settings.soundVol = 2;
    m_settings.keys[0] = 2;
    m_settings.buttons[0] = 20;
    Open();
    QTest::mouseClick(m_dialog->Button(res::IDC_DEFAULT), Qt::LeftButton);
    ConfigSettings expected;
    expected.xPos = 30;
    expected.yPos = 40;
    EXPECT_EQ(SerializeConfigFile(m_settings), SerializeConfigFile(expected));
    // The controls must follow the record, or a page would go on showing the old values.
    EXPECT_EQ(m_dialog->Basic().TrackbarPosition(res::IDC_SOUND_VOLUME), 10);
    EXPECT_EQ(Text(m_dialog->Keys(), 1012), "Z");
    EXPECT_EQ(Text(m_dialog->Joy(), 1021), "Button0");
    // The swap after the reset goes by the default keys.
    ClickTab(SettingsDialog::kKeyboardTab);
    // Key1 must receive Z, the default of the first slot. A page still working from the old code 2
    // would hand over the 1 key instead.
    Press(Qt::Key_X);
    EXPECT_EQ(Text(m_dialog->Keys(), 1013), "Z");
}

TEST_F(SettingsDialogTest, TabClicksTakeTheFocusIntoThePage)
{
    Open();
    // The dialog opens on the basic page, so that tab comes last; clicked first, it would change
    // no page.
    const struct {
        int tab;
        DialogPage* page;
        int first;
    } tabs[] = {{SettingsDialog::kJoystickTab, &m_dialog->Joy(), JoyPage::kFirstControl},
                {SettingsDialog::kKeyboardTab, &m_dialog->Keys(), KeyPage::kFirstControl},
                {SettingsDialog::kBasicTab, &m_dialog->Basic(), BasicPage::kFirstControl}};
    for (const auto& tab : tabs) {
        ClickTab(tab.tab);
        EXPECT_EQ(Focus(), tab.page->Control(tab.first)) << tab.tab;
    }
}

TEST_F(SettingsDialogTest, TheIconsComeFromTheGameFolder)
{
    std::filesystem::current_path(QUILL_GAME_DIR);
    Open();
    const QList<QSize> sizes = m_dialog->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

// Pictures of the three pages, for a person to look at, compared with their golden pictures.
TEST_F(SettingsDialogTest, PagesArePictured)
{
    // Code 43 puts the full-width backslash into the keyboard picture, so its glyph is compared as
    // well.
    m_settings.keys[4] = 43;
    Open();
    ASSERT_TRUE(QDir().mkpath(SETTINGS_SCREENSHOT_DIR));
    const char* names[] = {"basic", "keyboard", "joystick"};
    for (int tab = 0; tab < 3; ++tab) {
        m_dialog->Tabs().setCurrentIndex(tab);
        // Lets the page change take effect before the dialog is grabbed.
        QApplication::processEvents();
        const std::string name = std::string("settings-") + names[tab] + ".png";
        const Picture picture = GrabbedPicture(m_dialog.get());
        // Saved before the comparison and with EXPECT, so a mismatch still leaves a picture to
        // look at and the remaining pages are still done.
        EXPECT_TRUE(m_dialog->grab().save(QString::fromStdString(SETTINGS_SCREENSHOT_DIR "/" + name)));
        EXPECT_TRUE(MatchesGoldenPicture(picture, "settings/" + name, SETTINGS_SCREENSHOT_DIR));
    }
}

// The outer rectangle, frame and caption included, is centred on the screen.
TEST_F(SettingsDialogTest, TheWindowWithItsFrameIsCentredOnTheScreen)
{
    Open();
    const QRect outer = m_dialog->frameGeometry();
    // Without a frame the outer and inner rectangles are the same, and the check below could not
    // tell which of them was centred.
    ASSERT_GT(outer.width(), m_dialog->width()) << "the window system of the test draws no frame";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Each half is rounded down by itself, which can differ by a pixel from halving the
    // difference: for 1024 and 647 it gives 512 - 323 = 189, not 377 / 2 = 188.
    EXPECT_EQ(outer.topLeft(), QPoint(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2));
}

}  // namespace
