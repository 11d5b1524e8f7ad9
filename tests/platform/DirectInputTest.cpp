// DirectInput over SDL, driven headless: synthetic key and focus events, virtual controllers.
#include "platform/dinput.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/mmsystem.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// The fixture owns one DirectInput object and, where a test asks for them, one device and one
// window. The pointers start as null so that TearDown can tell what was really made.
class DirectInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<void**>(&m_input),
                                     nullptr),
                  DI_OK);
    }

    void TearDown() override
    {
        if (m_device != nullptr) {
            m_device->Release();
        }
        m_input->Release();
        if (m_window != nullptr) {
            DestroyWindow(m_window);
            // The queue is drained so that messages left by this window do not reach a later test,
            // and the class is unregistered so that MakeWindow can register the same name again.
            MSG message{};
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            }
            UnregisterClassA("DirectInputTestClass", nullptr);
        }
    }

    HWND MakeWindow()
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "DirectInputTestClass";
        RegisterClassExA(&windowClass);
        m_window = CreateWindowExA(0, "DirectInputTestClass", "test", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        return m_window;
    }

    // A keyboard with a buffer of the given size, acquired.
    IDirectInputDevice8A* MakeKeyboard(HWND window, DWORD level, DWORD bufferSize)
    {
        // Format, cooperative level and buffer size must all be set before Acquire, because an
        // acquired device refuses such changes. The device is kept in m_device, where Read and
        // TearDown find it.
        EXPECT_EQ(m_input->CreateDevice(GUID_SysKeyboard, &m_device, nullptr), DI_OK);
        EXPECT_EQ(m_device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        EXPECT_EQ(m_device->SetCooperativeLevel(window, level), DI_OK);
        // The buffer size belongs to the whole device, hence DIPH_DEVICE with object 0, and it
        // counts events, not bytes.
        const DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, bufferSize};
        EXPECT_EQ(m_device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DI_OK);
        EXPECT_EQ(m_device->Acquire(), DI_OK);
        return m_device;
    }

    struct Event {
        DWORD scanCode;
        bool down;
        bool operator==(const Event&) const = default;
    };

    // Flags of 0 remove the events from the device's buffer, so a second Read sees just what came
    // after the first. The exact code is compared because DI_BUFFEROVERFLOW is a success code too,
    // which a plain success check would not tell from DI_OK.
    std::vector<Event> Read(HRESULT expected = DI_OK)
    {
        DIDEVICEOBJECTDATA data[32];
        // On the way in this is the room in data, on the way out the number of events delivered.
        DWORD count = 32;
        EXPECT_EQ(m_device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), expected);
        std::vector<Event> events;
        for (DWORD i = 0; i < count; ++i) {
            // With the keyboard format dwOfs is the DIK_ code of the key, and bit 0x80 of dwData
            // is set for a press and clear for a release.
            events.push_back({data[i].dwOfs, (data[i].dwData & 0x80) != 0});
        }
        return events;
    }

    IDirectInput8A* m_input = nullptr;
    IDirectInputDevice8A* m_device = nullptr;
    HWND m_window = nullptr;
};

TEST_F(DirectInputTest, TheKeyboardBuffersKeyEventsInOrderAndKeepsTheKeyState)
{
    MakeKeyboard(nullptr, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE, 32);
    ASSERT_TRUE(PlatformSendKey(nullptr, DIK_Z, true));
    ASSERT_TRUE(PlatformSendKey(nullptr, DIK_UP, true));
    ASSERT_TRUE(PlatformSendKey(nullptr, DIK_Z, false));
    EXPECT_EQ(Read(), (std::vector<Event>{{DIK_Z, true}, {DIK_UP, true}, {DIK_Z, false}}));
    EXPECT_TRUE(Read().empty());

    // The state has one byte for each key code. Reading the buffer empty does not touch it: UP is
    // still held and gives 0x80, Z was released and gives 0.
    BYTE state[256];
    ASSERT_EQ(m_device->GetDeviceState(sizeof state, state), DI_OK);
    EXPECT_EQ(state[DIK_UP], 0x80);
    EXPECT_EQ(state[DIK_Z], 0);
    // Lets go of the one key still held, so that the test does not end with it down.
    PlatformSendKey(nullptr, DIK_UP, false);
}

TEST_F(DirectInputTest, AFullBufferDropsTheOldestEventsAndSaysSo)
{
    // Three keys make six events for four places, so the press and release of A are lost. The
    // overflow is reported by one read, and the next returns DI_OK again.
    MakeKeyboard(nullptr, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE, 4);
    for (const BYTE key : {DIK_A, DIK_B, DIK_C}) {
        PlatformSendKey(nullptr, key, true);
        PlatformSendKey(nullptr, key, false);
    }
    EXPECT_EQ(Read(DI_BUFFEROVERFLOW), (std::vector<Event>{{DIK_B, true}, {DIK_B, false}, {DIK_C, true}, {DIK_C, false}}));
    EXPECT_TRUE(Read(DI_OK).empty());
}

TEST_F(DirectInputTest, ADeviceIsReadOnlyWhileAcquired)
{
    MakeKeyboard(nullptr, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE, 8);
    const DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
    EXPECT_EQ(m_device->SetProperty(DIPROP_BUFFERSIZE, &size.diph), DIERR_ACQUIRED);
    // Acquiring twice is harmless and is told apart by DI_NOEFFECT, which is a success code.
    EXPECT_EQ(m_device->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(m_device->Unacquire(), DI_OK);
    PlatformSendKey(nullptr, DIK_X, true);
    PlatformSendKey(nullptr, DIK_X, false);
    Read(DIERR_NOTACQUIRED);
    BYTE state[256];
    EXPECT_EQ(m_device->GetDeviceState(sizeof state, state), DIERR_NOTACQUIRED);
    // Events while not acquired are not buffered.
    EXPECT_EQ(m_device->Acquire(), DI_OK);
    EXPECT_TRUE(Read().empty());
}

TEST_F(DirectInputTest, AForegroundKeyboardIsLostWithTheFocusOfItsWindow)
{
    // This device stays in a local variable because MakeKeyboard overwrites m_device below.
    // Foreground access is tied to a window's focus, so a null window is refused.
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(m_input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), E_HANDLE);
    keyboard->Release();

    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    MakeKeyboard(window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE, 8);
    // Losing the focus takes the device away. Acquire keeps failing until the window has the focus
    // again, and even then the caller has to acquire anew before reading.
    ASSERT_TRUE(PlatformSendWindowFocus(window, false));
    Read(DIERR_INPUTLOST);
    EXPECT_EQ(m_device->Acquire(), DIERR_OTHERAPPHASPRIO);
    ASSERT_TRUE(PlatformSendWindowFocus(window, true));
    EXPECT_EQ(m_device->Acquire(), DI_OK);
    PlatformSendKey(window, DIK_RETURN, true);
    PlatformSendKey(window, DIK_RETURN, false);
    EXPECT_EQ(Read(), (std::vector<Event>{{DIK_RETURN, true}, {DIK_RETURN, false}}));
}

// A controller read through a format of the caller's, as the engine's key input builds it.
class DirectInputControllerTest : public DirectInputTest {
protected:
    // The padding byte rounds the three button bytes up to four, since DirectInput wants the data
    // size to be a multiple of four.
    struct State {
        LONG x;
        LONG y;
        BYTE buttons[3];
        BYTE padding;
    };

    void SetUp() override
    {
        DirectInputTest::SetUp();
        m_controller = PlatformAttachVirtualController(2, 4);
        ASSERT_NE(m_controller, nullptr);
    }

    void TearDown() override
    {
        // The device is released before its controller is detached, and the pointer is cleared
        // because the base TearDown would otherwise release it a second time.
        if (m_device != nullptr) {
            m_device->Release();
            m_device = nullptr;
        }
        PlatformDetachVirtualController(m_controller);
        DirectInputTest::TearDown();
    }

    static BOOL TakeFirst(const DIDEVICEINSTANCEA* instance, void* found)
    {
        *static_cast<GUID*>(found) = instance->guidInstance;
        return DIENUM_STOP;
    }

    static BOOL SetRange(const DIDEVICEOBJECTINSTANCEA* object, void* device)
    {
        // DIPH_BYID makes the property apply to the one object named by dwType, so the enumeration
        // has to go on to reach the second axis.
        const DIPROPRANGE range = {{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, -1000, 1000};
        EXPECT_EQ(static_cast<IDirectInputDevice8A*>(device)->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
        return DIENUM_CONTINUE;
    }

    void OpenController()
    {
        GUID found{};
        ASSERT_EQ(m_input->EnumDevices(DI8DEVCLASS_GAMECTRL, TakeFirst, &found, DIEDFL_ATTACHEDONLY), DI_OK);
        ASSERT_EQ(m_input->CreateDevice(found, &m_device, nullptr), DI_OK);
    }

    // Buttons 3 and 1, and button 9, which the controller lacks, as the given type bits say.
    HRESULT SetFormat(DWORD missingButtonFlags)
    {
        // Each entry ties an object to a byte offset in State. The axes take whichever instance
        // matches, while the buttons name theirs: button 3 lands in buttons[0] and button 1 in
        // buttons[1].
        m_objects[0] = {&GUID_XAxis, offsetof(State, x), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
        m_objects[1] = {&GUID_YAxis, offsetof(State, y), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
        m_objects[2] = {&GUID_Button, offsetof(State, buttons) + 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(3), 0};
        m_objects[3] = {&GUID_Button, offsetof(State, buttons) + 1, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(1), 0};
        m_objects[4] = {&GUID_Button, offsetof(State, buttons) + 2, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(9) | missingButtonFlags, 0};
        m_format = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, sizeof(State), 5, m_objects};
        return m_device->SetDataFormat(&m_format);
    }

    State ReadState(HRESULT expected = DI_OK)
    {
        State state{};
        EXPECT_EQ(m_device->GetDeviceState(sizeof state, &state), expected);
        return state;
    }

    PlatformVirtualController* m_controller = nullptr;
    DIOBJECTDATAFORMAT m_objects[5];
    DIDATAFORMAT m_format;
};

TEST_F(DirectInputControllerTest, TheControllerIsFoundAndCounted)
{
    EXPECT_GT(joyGetNumDevs(), 0u);
    OpenController();
    DIDEVCAPS caps{};
    // GetCapabilities needs the structure's size filled in beforehand.
    caps.dwSize = sizeof caps;
    ASSERT_EQ(m_device->GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwAxes, 2u);
    EXPECT_EQ(caps.dwButtons, 4u);
    // Neither flag is set, so the tests can read the state without calling Poll.
    EXPECT_EQ(caps.dwFlags & (DIDC_POLLEDDEVICE | DIDC_POLLEDDATAFORMAT), 0u);
}

TEST_F(DirectInputControllerTest, AButtonTheControllerLacksFailsTheFormatUnlessOptional)
{
    OpenController();
    EXPECT_EQ(SetFormat(0), DIERR_INVALIDPARAM);
    EXPECT_EQ(SetFormat(DIDFT_OPTIONAL), DI_OK);
}

TEST_F(DirectInputControllerTest, AxesSpreadOverTheirRangeAndButtonsReadAtTheirOffsets)
{
    OpenController();
    ASSERT_EQ(SetFormat(DIDFT_OPTIONAL), DI_OK);
    ASSERT_EQ(m_device->SetCooperativeLevel(nullptr, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE), DI_OK);
    // The ranges are set after the format and before Acquire, while properties can still be
    // changed.
    ASSERT_EQ(m_device->EnumObjects(SetRange, m_device, DIDFT_AXIS), DI_OK);
    ReadState(DIERR_NOTACQUIRED);
    ASSERT_EQ(m_device->Acquire(), DI_OK);

    struct Case {
        std::int16_t raw;
        LONG value;
    };
    // The values fit -1000 + (raw + 32768) * 2000 / 65535 with the quotient rounded down. For
    // -16385 that is 16383 * 2000 / 65535 = 499.98, so 499 and -501; for -16351 it is 501.01, so
    // 501 and -499.
    for (const Case& c : {Case{-32768, -1000}, Case{-16385, -501}, Case{-16384, -500}, Case{-16351, -499},
                          Case{0, 0}, Case{16383, 499}, Case{16384, 500}, Case{32767, 1000}}) {
        PlatformSetVirtualAxis(m_controller, 0, c.raw);
        EXPECT_EQ(ReadState().x, c.value) << c.raw;
    }
    PlatformSetVirtualAxis(m_controller, 1, -32768);
    EXPECT_EQ(ReadState().y, -1000);

    PlatformSetVirtualButton(m_controller, 1, true);
    State state = ReadState();
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_EQ(state.buttons[1], 0x80);
    EXPECT_EQ(state.buttons[2], 0);
    // Now button 3 is down and button 1 up, so the pressed byte moves from buttons[1] to
    // buttons[0].
    PlatformSetVirtualButton(m_controller, 3, true);
    PlatformSetVirtualButton(m_controller, 1, false);
    state = ReadState();
    EXPECT_EQ(state.buttons[0], 0x80);
    EXPECT_EQ(state.buttons[1], 0);
}

TEST_F(DirectInputControllerTest, AnUnpluggedControllerIsLost)
{
    OpenController();
    ASSERT_EQ(SetFormat(DIDFT_OPTIONAL), DI_OK);
    ASSERT_EQ(m_device->Acquire(), DI_OK);
    PlatformDetachVirtualController(m_controller);
    m_controller = PlatformAttachVirtualController(1, 1);  // another one, for the fixture to detach
    // The device stays bound to the controller it was created for: the newly attached one does not
    // bring it back, and Acquire fails as well.
    ReadState(DIERR_INPUTLOST);
    EXPECT_EQ(m_device->Acquire(), DIERR_INPUTLOST);
}

}  // namespace
