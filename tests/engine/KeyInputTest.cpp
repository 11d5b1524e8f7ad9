// Key input over the platform's DirectInput, driven headless by synthetic key events and a
// virtual controller.
#include <array>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "LibraryState.h"
#include "Vemo.h"
#include "platform/dinput.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Feeds key events and controller states to the input object one frame at a time and checks what
// it reports as triggered, pressed and released. A test initializes the object with a binding
// table, calls Frame, which sends its events and then runs a single Update, and queries the
// outcome. Triggered and released describe the change made by the latest Update, so they last one
// frame, while pressed lasts as long as the key is held. In the table, key slots 0 to 11 are
// actions and 12 to 15 are up, down, left and right; the position in each array is the slot.
struct Bindings {
    std::array<BYTE, 16> keys;
    std::array<BYTE, 12> buttons;
};

// As the game binds them: action keys 0 to 10, key 11 given as the 1 key, then the directions.
const Bindings kGameBindings = {
    {DIK_Z, DIK_X, DIK_C, DIK_A, DIK_S, DIK_D, DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_1, DIK_UP, DIK_DOWN, DIK_LEFT,
     DIK_RIGHT},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};

// One bit for each direction, so combinations add up: up with left is 5.
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 4;
constexpr int kRight = 8;

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "KeyInputTestClass";
        RegisterClassExA(&windowClass);
        m_window = CreateWindowExA(0, "KeyInputTestClass", "test", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        // The library gets the window through its shared data before the input object is made; the
        // Initialize helper passes nullptr as its first argument.
        SetVemoAppData(m_window, nullptr, nullptr, nullptr);
        m_input = CreateKeyInput();
        ASSERT_NE(m_input, nullptr);
    }

    void TearDown() override
    {
        // The input object is released while the window and controller it was using still exist.
        m_input->Release();
        // The pointer is still null here in tests that did not attach a controller.
        PlatformDetachVirtualController(m_controller);
        DestroyWindow(m_window);
        MSG message{};
        // Removes messages left in the queue after the window is gone, so that the next test does
        // not receive them.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        // A window class can be unregistered only once its windows are destroyed.
        UnregisterClassA("KeyInputTestClass", nullptr);
        g_library = LibraryState{};
    }

    // Spreads the table over the long parameter list in slot order. Key slots below boundCount
    // keep the given keys. Any result of 0 or more is success, so tests compare with 0 and not
    // with one code.
    HRESULT Initialize(bool keyboard, bool controller, int boundCount, const Bindings& b = kGameBindings)
    {
        const auto& k = b.keys;
        const auto& p = b.buttons;
        return m_input->Initialize(nullptr, keyboard, controller, boundCount, k[0], k[1], k[2], k[3], k[4], k[5], k[6],
                                   k[7], k[8], k[9], k[10], k[11], k[12], k[13], k[14], k[15], p[0], p[1], p[2], p[3],
                                   p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]);
    }

    void AttachController()
    {
        // Two axes and twelve buttons. Tests call this before Initialize, which looks for the
        // controller.
        m_controller = PlatformAttachVirtualController(2, 12);
        ASSERT_NE(m_controller, nullptr);
    }

    // One frame: the key events that happened since the last one, then the frame's sampling.
    void Frame(std::initializer_list<std::pair<BYTE, bool>> events = {})
    {
        for (const auto& [key, down] : events) {
            // A failed assertion leaves only Frame, not the calling test, and skips the Update
            // below.
            ASSERT_TRUE(PlatformSendKey(m_window, key, down));
        }
        // One Update for the whole list: a press and release of the same key in one call are seen
        // together, not as two frames.
        m_input->Update();
    }

    // Triggered, pressed and released of key 0, as three letters ("T--" for triggered only).
    std::string KeyZero()
    {
        return std::string(m_input->IsTriggered(0) ? "T" : "-") + (m_input->IsPressed(0) ? "P" : "-") +
               (m_input->IsReleased(0) ? "R" : "-");
    }

    HWND m_window = nullptr;
    Vemo::CKeyInput* m_input = nullptr;
    PlatformVirtualController* m_controller = nullptr;
};

TEST_F(KeyInputTest, AKeyIsTriggeredPressedAndReleasedOverFrames)
{
    ASSERT_GE(Initialize(true, false, 11), 0);
    struct Step {
        std::initializer_list<std::pair<BYTE, bool>> events;
        const char* expected;
    };
    // Each row is one frame, and the state carries over from row to row, so the order matters. Z
    // stays held through the empty row and the X row until its release.
    const Step steps[] = {
        {{}, "---"},
        {{{DIK_Z, true}}, "TP-"},
        {{}, "-P-"},
        {{{DIK_X, true}}, "-P-"},
        {{{DIK_Z, false}}, "--R"},
        {{}, "---"},
        // Down and up between two frames: the key ends up and was never seen down.
        {{{DIK_Z, true}, {DIK_Z, false}}, "---"},
        {{{DIK_Z, true}}, "TP-"},
    };
    int frame = 0;
    for (const Step& step : steps) {
        Frame(step.events);
        EXPECT_EQ(KeyZero(), step.expected) << "frame " << frame++;
    }
}

TEST_F(KeyInputTest, DirectionKeysMakeTheDirectionMasks)
{
    ASSERT_GE(Initialize(true, false, 11), 0);
    Frame({{DIK_UP, true}, {DIK_LEFT, true}});
    EXPECT_EQ(m_input->GetTriggeredDirections(), kUp | kLeft);
    EXPECT_EQ(m_input->GetPressedDirections(), kUp | kLeft);
    EXPECT_TRUE(m_input->IsUpTriggered());
    EXPECT_TRUE(m_input->IsLeftPressed());
    EXPECT_FALSE(m_input->IsDownPressed());
    // Left is not mentioned and stays held: pressed is 4 + 8 = 12, triggered only the new 8,
    // released only the 1 of up.
    Frame({{DIK_UP, false}, {DIK_RIGHT, true}});
    EXPECT_EQ(m_input->GetTriggeredDirections(), kRight);
    EXPECT_EQ(m_input->GetPressedDirections(), kLeft | kRight);
    EXPECT_EQ(m_input->GetReleasedDirections(), kUp);
    EXPECT_TRUE(m_input->IsUpReleased());
    EXPECT_TRUE(m_input->IsRightTriggered());
    Frame({{DIK_LEFT, false}, {DIK_RIGHT, false}});
    EXPECT_EQ(m_input->GetPressedDirections(), 0);
    EXPECT_TRUE(m_input->IsLeftReleased());
}

TEST_F(KeyInputTest, MasksReportOnlyTheKeysBelowTheCount)
{
    ASSERT_GE(Initialize(true, false, 11), 0);
    // These are slots 0 to 3 and 10. A count of 3 keeps bits 0 to 2 and drops slot 3, while a
    // count of 11 gives 15 + 1024.
    Frame({{DIK_Z, true}, {DIK_X, true}, {DIK_C, true}, {DIK_A, true}, {DIK_T, true}});
    EXPECT_EQ(m_input->GetTriggeredMask(3), 0b111);
    EXPECT_EQ(m_input->GetPressedMask(11), 0b10000001111);
    // Slots 0 and 3 are released: a count of 3 reports only bit 0, a count of 11 reports 1 + 8 =
    // 9.
    Frame({{DIK_Z, false}, {DIK_A, false}});
    EXPECT_EQ(m_input->GetReleasedMask(3), 0b001);
    EXPECT_EQ(m_input->GetReleasedMask(11), 0b1001);
}

TEST_F(KeyInputTest, InitializeRefusesDuplicatesAndNoDevice)
{
    Bindings sameKeys = kGameBindings;
    // Collides with key slot 12, the up direction, so action keys are checked against directions
    // too.
    sameKeys.keys[5] = DIK_UP;
    Bindings sameButtons = kGameBindings;
    // Button 2 already belongs to slot 2. Duplicates give -1, whereas asking for no device at all
    // gives E_FAIL.
    sameButtons.buttons[10] = 2;
    EXPECT_EQ(Initialize(true, false, 11, sameKeys), -1);
    EXPECT_EQ(Initialize(true, true, 11, sameButtons), -1);
    EXPECT_EQ(Initialize(false, false, 11), E_FAIL);
    // Nothing answers before a successful Initialize.
    Frame({{DIK_Z, true}});
    EXPECT_FALSE(m_input->IsPressed(0));
    EXPECT_EQ(m_input->GetPressedMask(11), 0);
    // Nothing is asserted after this: the calls only have to return on an object that was not
    // initialized.
    m_input->SetAcquire(true);
    Frame({{DIK_Z, false}});
}

// Slots from the bound count up to 11 take the first free default key and the smallest free button.
TEST_F(KeyInputTest, UnboundSlotsTakeDefaults)
{
    struct Case {
        const char* name;
        int boundCount;
        std::pair<int, BYTE> change;   // a slot given another key than the game's
        std::pair<int, BYTE> expected; // a slot and the key that must press it
    };
    // Default keys are handed out as 1, 2, 3 and so on, leaving out those in use. With a count of
    // 9 and the 1 key at slot 11, slots 9 and 10 get 2 and 3 in place of R and T.
    const Case cases[] = {
        {"key 11 keeps the 1 key", 11, {0, DIK_Z}, {11, DIK_1}},
        {"key 11 moves on when the 1 key is bound", 11, {3, DIK_1}, {11, DIK_2}},
        {"defaults skip keys held above them", 9, {11, DIK_1}, {9, DIK_2}},
        {"each default slot takes the next free key", 9, {11, DIK_1}, {10, DIK_3}},
        {"bound slots keep their keys", 9, {11, DIK_1}, {8, DIK_E}},
    };
    for (const Case& c : cases) {
        Bindings bindings = kGameBindings;
        bindings.keys[c.change.first] = c.change.second;
        // The same object is initialized again for each case, so the new bindings have to replace
        // the earlier ones.
        ASSERT_GE(Initialize(true, false, c.boundCount, bindings), 0) << c.name;
        Frame({{c.expected.second, true}});
        // Compares the whole mask, so the key must press its slot and no other; slot 9 gives 512.
        EXPECT_EQ(m_input->GetPressedMask(12), 1 << c.expected.first) << c.name;
        // Lets the key go, so the next case starts with nothing held.
        Frame({{c.expected.second, false}});
    }
}

TEST_F(KeyInputTest, MoreEventsThanTheBufferRebuildTheStateFromThoseRead)
{
    ASSERT_GE(Initialize(true, false, 11), 0);
    Frame({{DIK_Z, true}});
    ASSERT_TRUE(m_input->IsPressed(0));
    // Forty events, but only two between Updates, so each Update empties the buffer before it can
    // fill.
    for (int i = 0; i < 20; ++i) {
        Frame({{DIK_X, true}, {DIK_X, false}});
    }
    // The same forty events without an Update between them are more than the buffer holds.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(PlatformSendKey(m_window, DIK_X, true));
        ASSERT_TRUE(PlatformSendKey(m_window, DIK_X, false));
    }
    m_input->Update();
    // Z is still down, but its press was read long before. The state is rebuilt only from the
    // events read now, so it counts as up.
    EXPECT_FALSE(m_input->IsPressed(0));
    EXPECT_FALSE(m_input->IsPressed(1));
    Frame({{DIK_Z, false}});
}

TEST_F(KeyInputTest, WithoutAcquisitionEveryKeyReadsUp)
{
    ASSERT_GE(Initialize(true, false, 11), 0);
    Frame({{DIK_Z, true}});
    m_input->SetAcquire(false);
    Frame({{DIK_X, true}});
    // Z is still held and X was just pressed, yet neither reads as down while the keyboard is not
    // acquired.
    EXPECT_FALSE(m_input->IsPressed(0));
    EXPECT_FALSE(m_input->IsPressed(1));
    m_input->SetAcquire(true);
    Frame({{DIK_C, true}});
    // The first Update after acquiring again already sees a new press.
    EXPECT_TRUE(m_input->IsTriggered(2));
    Frame({{DIK_Z, false}, {DIK_X, false}, {DIK_C, false}});
}

TEST_F(KeyInputTest, AWindowWithoutFocusLosesTheKeyboardUntilItIsBack)
{
    ASSERT_GE(Initialize(true, false, 11), 0);
    Frame({{DIK_Z, true}});
    ASSERT_TRUE(PlatformSendWindowFocus(m_window, false));
    Frame({{DIK_X, true}});
    EXPECT_EQ(m_input->GetPressedMask(11), 0);
    ASSERT_TRUE(PlatformSendWindowFocus(m_window, true));
    Frame();  // acquires again; what happened before is gone
    Frame({{DIK_C, true}});
    // Only slot 2 counts, although Z and X were never released: presses from before the new
    // acquisition are not brought back.
    EXPECT_EQ(m_input->GetPressedMask(11), 0b100);
    Frame({{DIK_Z, false}, {DIK_X, false}, {DIK_C, false}});
}

TEST_F(KeyInputTest, ReinitializeKeepsTheBindingsInForce)
{
    Bindings bindings = kGameBindings;
    // Slot 0 takes the 1 key, which moves slot 11 on to its next default, the 2 key. Reinitialize
    // takes no bindings, so pressing 2 shows that it kept this one.
    bindings.keys[0] = DIK_1;
    ASSERT_GE(Initialize(true, false, 11, bindings), 0);
    ASSERT_GE(m_input->Reinitialize(), 0);
    Frame({{DIK_2, true}});
    EXPECT_TRUE(m_input->IsTriggered(11));
    Frame({{DIK_2, false}});
}

TEST_F(KeyInputTest, AWantedControllerThatIsMissingLeavesTheKeyboard)
{
    // The keyboard was not asked for, yet the call succeeds and the keyboard answers. Wanting
    // neither device fails instead.
    ASSERT_GE(Initialize(false, true, 11), 0);
    Frame({{DIK_Z, true}});
    EXPECT_TRUE(m_input->IsTriggered(0));
    Frame({{DIK_Z, false}});
}

TEST_F(KeyInputTest, ControllerButtonsAndAxes)
{
    AttachController();
    Bindings bindings = kGameBindings;
    bindings.buttons[0] = 7;
    bindings.buttons[7] = 0;
    bindings.buttons[11] = 7;  // slot 11 is unbound and takes button 11, the one slots 0 to 10 leave
    // Button 7 appears at slots 0 and 11, but this is no duplicate error because slot 11 lies
    // outside the bound count of 11.
    ASSERT_GE(Initialize(false, true, 11, bindings), 0);
    PlatformSetVirtualButton(m_controller, 11, true);
    Frame();
    EXPECT_EQ(m_input->GetPressedMask(12), 1 << 11);
    PlatformSetVirtualButton(m_controller, 11, false);
    Frame();
    // Button 7 is bound to slot 0 here, so the expected mask is 1 and not 1 << 7.
    PlatformSetVirtualButton(m_controller, 7, true);
    Frame({{DIK_Z, true}});  // the keyboard is not in use
    EXPECT_EQ(m_input->GetTriggeredMask(11), 1);
    Frame();
    EXPECT_EQ(m_input->GetPressedMask(11), 1);
    EXPECT_EQ(m_input->GetTriggeredMask(11), 0);
    PlatformSetVirtualButton(m_controller, 7, false);
    Frame({{DIK_Z, false}});
    EXPECT_EQ(m_input->GetReleasedMask(11), 1);

    // -16384 reads as -500 and -16351 as -499 (16384 as 500, 16383 as 499) on the -1000..1000 range.
    struct Case {
        std::int16_t x;
        std::int16_t y;
        int pressed;
    };
    // A direction counts from 500 in size, with negative y as up. The order matters: the fourth
    // case returns to no direction, so left in the last case is newly triggered for the check
    // after the loop.
    for (const Case& c : {Case{0, -16384, kUp}, Case{0, -16351, 0}, Case{16384, 16384, kRight | kDown},
                          Case{16383, 16383, 0}, Case{-16384, 0, kLeft}}) {
        PlatformSetVirtualAxis(m_controller, 0, c.x);
        PlatformSetVirtualAxis(m_controller, 1, c.y);
        Frame();
        EXPECT_EQ(m_input->GetPressedDirections(), c.pressed) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(m_input->IsLeftTriggered());
    PlatformSetVirtualAxis(m_controller, 0, 0);
    Frame();
    EXPECT_TRUE(m_input->IsLeftReleased());
}

// The keyboard part and the controller part are separate: a key held on the keyboard while its
// button goes down is triggered.
TEST_F(KeyInputTest, KeyboardAndControllerTogether)
{
    AttachController();
    ASSERT_GE(Initialize(true, true, 11), 0);
    Frame({{DIK_Z, true}});
    // A second frame with Z still held ends its trigger, so the one checked below can come only
    // from the button.
    Frame();
    ASSERT_FALSE(m_input->IsTriggered(0));
    PlatformSetVirtualButton(m_controller, 0, true);
    Frame();
    EXPECT_TRUE(m_input->IsTriggered(0));
    // Full deflection of the y axis means down. Together with the up key both bits are reported, 1
    // + 2 = 3; opposite directions do not cancel out.
    PlatformSetVirtualAxis(m_controller, 1, 32767);
    Frame({{DIK_UP, true}});
    EXPECT_EQ(m_input->GetTriggeredDirections(), kUp | kDown);
    Frame({{DIK_Z, false}, {DIK_UP, false}});
}

}  // namespace
