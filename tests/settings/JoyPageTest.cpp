/*
 * Drives the joystick page of the settings dialog with a virtual SDL controller, simulated key
 * presses and the fields' context menu. The tests compare the stored buttons, the text in the
 * fields and the focus, since finishing a binding changes all three. A bound button moves the
 * focus to the next field, and a slot that already held that button receives the old one in
 * exchange. Steps within a test build on each other, so the expected numbers depend on the swaps
 * before them. One test calls the poll by hand to decide exactly which button changes each poll
 * sees.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "JoyPage.h"
#include "Resources.h"
#include "SettingsDialogTestSupport.h"

namespace {

// A controller of 16 buttons plugged in for one test.
class VirtualController {
public:
    VirtualController()
    {
        // Set before SDL starts, because SDL reads this hint while initialising and would
        // otherwise install its own signal handlers.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        // The numbers are axes, buttons and hats. On failure the handle stays null, which is why
        // tests assert Plugged() before they press anything.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 16, 0);
        m_joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        // The instance id stays with the device while it is attached, whereas its index can shift
        // when other devices come or go.
        m_id = m_joystick != nullptr ? SDL_JoystickInstanceID(m_joystick) : -1;
    }

    ~VirtualController()
    {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool Plugged() const { return m_joystick != nullptr; }

    void SetButton(int button, bool pressed)
    {
        // SDL reports the new state after its next joystick update, not at once. The controller
        // must be plugged in here.
        SDL_JoystickSetVirtualButton(m_joystick, button, pressed ? SDL_PRESSED : SDL_RELEASED);
    }

    void Unplug()
    {
        // The destructor calls this again after a test has unplugged the controller itself, and
        // the null handle turns that second call into a no-op.
        if (m_joystick != nullptr) {
            SDL_JoystickClose(m_joystick);
            m_joystick = nullptr;
            for (int index = 0; index < SDL_NumJoysticks(); ++index) {
                // Looks the index up afresh by instance id, so that no other device is detached by
                // mistake.
                if (SDL_JoystickGetDeviceInstanceID(index) == m_id) {
                    SDL_JoystickDetachVirtual(index);
                }
            }
        }
    }

private:
    SDL_Joystick* m_joystick = nullptr;
    SDL_JoystickID m_id = -1;
};

class JoyPageTest : public SettingsDialogTest {
protected:
    void OpenOnJoystickPage()
    {
        Open();
        ClickTab(SettingsDialog::kJoystickTab);
        ASSERT_EQ(Focus(), Field(0));
    }

    QWidget* Field(int slot) { return m_dialog->Joy().Control(res::kJoyEditIds[slot]); }
    QString FieldText(int slot) { return Text(m_dialog->Joy(), res::kJoyEditIds[slot]); }

    // Chooses the item of the field's context menu by its position, once the menu is open, and
    // gives the dialog back the activation that the offscreen platform hands to the menu.
    void ChooseFromContextMenu(QWidget* field, int position)
    {
        // The timer is queued before the event is sent, because the menu keeps control inside
        // sendEvent and the choice must be made from there. If no menu is open when it fires, this
        // stays false and the check below fails.
        bool opened = false;
        QTimer::singleShot(0, [&]() {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                menu->setActiveAction(menu->actions().at(position));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        // Never left open, whatever happened.
        QTimer::singleShot(2000, []() {
            // This can run after the function has returned, so the lambda captures no locals.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        const QPoint centre = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, field->mapToGlobal(centre));
        QApplication::sendEvent(field, &event);
        EXPECT_TRUE(opened);
        m_dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }
};

TEST_F(JoyPageTest, AButtonPressedOnTheControllerIsBound)
{
    VirtualController controller;
    ASSERT_TRUE(controller.Plugged());
    controller.SetButton(7, true);  // held from the start
    OpenOnJoystickPage();
    ASSERT_TRUE(m_dialog->IsPolling());

    m_dialog->PollJoystick();  // the first poll only takes the state
    EXPECT_EQ(Focus(), Field(0));
    EXPECT_EQ(m_settings.buttons[0], 0);

    // Two buttons going down together: the lower one counts. Slot 3 takes slot 0's old button.
    controller.SetButton(5, true);
    controller.SetButton(3, true);
    m_dialog->PollJoystick();
    EXPECT_EQ(m_settings.buttons[0], 3);
    EXPECT_EQ(m_settings.buttons[3], 0);
    EXPECT_EQ(FieldText(0), "Button3");
    EXPECT_EQ(Focus(), Field(1));

    // Held buttons are not pressed again.
    m_dialog->PollJoystick();
    // Slot 1 has the focus now and buttons 3, 5 and 7 are still down, yet it keeps its default
    // button 1.
    EXPECT_EQ(m_settings.buttons[1], 1);
    controller.SetButton(3, false);
    // The dialog must see the release in a poll of its own. Without it, button 3 would be down in
    // two successive polls and would not count as a new press.
    m_dialog->PollJoystick();
    controller.SetButton(3, true);
    m_dialog->PollJoystick();
    EXPECT_EQ(m_settings.buttons[1], 3);
    // Slot 0 held button 3 from the first binding, so it gets slot 1's old button 1 in exchange.
    EXPECT_EQ(m_settings.buttons[0], 1);

    controller.Unplug();
    m_dialog->PollJoystick();
    EXPECT_FALSE(m_dialog->IsPolling());
}

TEST_F(JoyPageTest, AControllerPluggedInLaterIsFound)
{
    OpenOnJoystickPage();
    EXPECT_FALSE(m_dialog->IsPolling());
    VirtualController controller;
    ASSERT_TRUE(controller.Plugged());
    // Waits up to three seconds with the event loop running, so the dialog finds the controller by
    // itself and no poll is called from here.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return m_dialog->IsPolling(); }, 3000));
}

TEST_F(JoyPageTest, ANumberTypedIntoAFieldIsBound)
{
    OpenOnJoystickPage();
    // 2 may be the start of a longer number such as 25, so the field keeps the focus and shows the
    // bare digit until the 5 completes it.
    Press(Qt::Key_2);
    EXPECT_EQ(FieldText(0), "2");
    EXPECT_EQ(Focus(), Field(0));
    Press(Qt::Key_5);
    EXPECT_EQ(m_settings.buttons[0], 25);
    EXPECT_EQ(FieldText(0), "Button25");
    EXPECT_EQ(Focus(), Field(1));

    // 7 is bound at once, since no two-digit number starting with 7 is within the largest button,
    // 32.
    Press(Qt::Key_7);
    EXPECT_EQ(m_settings.buttons[1], 7);
    EXPECT_EQ(m_settings.buttons[7], 1);
    ASSERT_EQ(Focus(), Field(2));

    // Leaving a field while typing gives its button back.
    Press(Qt::Key_1);
    // Tab cancels where Enter would accept: slot 2 returns to button 2, and no other slot is
    // swapped.
    Press(Qt::Key_Tab);
    EXPECT_EQ(m_settings.buttons[2], 2);
    EXPECT_EQ(FieldText(2), "Button2");

    // Up and Down move the focus instead of reaching the field.
    EXPECT_EQ(Focus(), Field(3));
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), Field(4));
    Press(Qt::Key_Up);
    EXPECT_EQ(Focus(), Field(3));
    EXPECT_EQ(FieldText(3), "Button3");
}

TEST_F(JoyPageTest, TheContextMenuFinishesOrCancelsTheTyping)
{
    OpenOnJoystickPage();
    Press(Qt::Key_1);
    ChooseFromContextMenu(Field(0), 0);  // "決定(Enter,Space)": the typing survives the menu
    EXPECT_EQ(m_settings.buttons[0], 1);
    // Slot 0 gave up its button 0 when it took button 1, so slot 1 now holds 0.
    EXPECT_EQ(m_settings.buttons[1], 0);
    EXPECT_EQ(Focus(), Field(1));

    Press(Qt::Key_3);
    ChooseFromContextMenu(Field(1), 1);  // "キャンセル(Esc,BackSpace)"
    // Cancelling restores the 0 that slot 1 received from the swap, not its default 1, and the
    // focus stays in the field.
    EXPECT_EQ(m_settings.buttons[1], 0);
    EXPECT_EQ(FieldText(1), "Button0");
    EXPECT_EQ(Focus(), Field(1));

    ChooseFromContextMenu(Field(1), 2);  // "コピー(Ctrl+C)"
    // The copy takes the text as the field shows it, not the bare button number.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Button0");
}

}  // namespace
