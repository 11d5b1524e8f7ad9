/*
 * Tests the window layer: message queue, window lifetime, accelerators, timers, cursor count,
 * window search and icon loading. The fixture registers a class whose procedure records the
 * messages it receives, then creates one window for each test. Queued messages are checked through
 * DrainMessages, and messages delivered straight to the procedure through the global record. That
 * record and the fake time are globals: the fixture clears the record before each test, but the
 * fake time only moves forward.
 */
#include "platform/window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/time.h"

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
};

std::vector<Seen> g_seen;

// Records the message before passing it on, so the default handling still takes place.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back(Seen{message, wParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// A clock that moves only when something sleeps: FakeSleep adds the milliseconds to the value
// FakeNow returns, so timer tests need no real waiting.
DWORD g_fakeNow = 5000;
DWORD FakeNow(void*) { return g_fakeNow; }
void FakeSleep(void*, DWORD ms) { g_fakeNow += ms; }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.lpszClassName = "WindowTestClass";
        RegisterClassExA(&windowClass);
        m_window = CreateWindowExA(0, "WindowTestClass", "test", 0, 10, 20, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        // Creating the window may queue messages and call the procedure. Emptying both the queue
        // and the record lets a test count exactly what it causes itself.
        DrainMessages();
        g_seen.clear();
    }

    void TearDown() override
    {
        // A test may already have destroyed the window. The drain comes after the destruction so
        // that no leftover message reaches the next test, and the class goes last, once no window
        // uses it.
        if (IsWindow(m_window)) {
            DestroyWindow(m_window);
        }
        DrainMessages();
        UnregisterClassA("WindowTestClass", nullptr);
    }

    // Takes everything queued, the quit message included.
    std::vector<MSG> DrainMessages()
    {
        std::vector<MSG> taken;
        MSG message{};
        // The null window and the 0, 0 range filter nothing out. Messages are removed and returned
        // but not dispatched.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(message);
        }
        return taken;
    }

    HWND m_window = nullptr;
};

TEST_F(WindowTest, PostedMessagesArriveInOrderAndTheQuitMessageLast)
{
    // Posted first on purpose: the quit message must still come out after both user messages, with
    // the exit code 3 in wParam.
    PostQuitMessage(3);
    PostMessageA(m_window, WM_USER, 1, 0);
    PostMessageA(m_window, WM_USER, 2, 0);
    const std::vector<MSG> taken = DrainMessages();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].wParam, 1u);
    EXPECT_EQ(taken[1].wParam, 2u);
    EXPECT_EQ(taken[2].message, WM_QUIT);
    EXPECT_EQ(taken[2].wParam, 3u);
}

TEST_F(WindowTest, DestroyingTheWindowSendsItsDestroyMessageAtOnce)
{
    EXPECT_TRUE(DestroyWindow(m_window));
    // The record is checked without draining the queue, so the message must have gone straight to
    // the procedure.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(m_window));
    EXPECT_EQ(PlatformWindowSdl(m_window), nullptr);
}

TEST_F(WindowTest, AcceleratorsTurnMatchingKeyDownsIntoCommands)
{
    const ACCEL table[] = {{FVIRTKEY | FALT, VK_RETURN, 40001}, {FVIRTKEY, VK_F2, 40003}};
    HACCEL accelerators = CreateAcceleratorTableA(table, 2);
    // Bit 29 of lParam marks Alt as held down, which the FALT entry requires. The plain Enter
    // below has the same key without it and matches nothing.
    MSG altEnter{m_window, WM_SYSKEYDOWN, VK_RETURN, LPARAM{1} << 29, 0, {}};
    MSG plainEnter{m_window, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG f2{m_window, WM_KEYDOWN, VK_F2, 0, 0, {}};
    EXPECT_EQ(TranslateAcceleratorA(m_window, accelerators, &altEnter), 1);
    EXPECT_EQ(TranslateAcceleratorA(m_window, accelerators, &plainEnter), 0);
    EXPECT_EQ(TranslateAcceleratorA(m_window, accelerators, &f2), 1);
    // Three key messages give two commands, so the second record belongs to F2. The low word of
    // wParam carries the command id from the table.
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, WM_COMMAND);
    EXPECT_EQ(LOWORD(g_seen[0].wParam), 40001);
    EXPECT_EQ(LOWORD(g_seen[1].wParam), 40003);
    DestroyAcceleratorTable(accelerators);
}

TEST_F(WindowTest, TimersPostTheirMessageEveryPeriodUntilKilled)
{
    // Installed before SetTimer so that the period is counted in fake time: a timer set at 5000 is
    // due at 5500, exactly where Sleep(500) leads.
    PlatformClock clock{FakeNow, FakeSleep, nullptr};
    PlatformSetClock(&clock);
    ASSERT_EQ(SetTimer(m_window, 1, 500, nullptr), 1u);
    EXPECT_TRUE(DrainMessages().empty());
    Sleep(500);
    std::vector<MSG> taken = DrainMessages();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_TIMER);
    EXPECT_EQ(taken[0].wParam, 1u);
    EXPECT_TRUE(KillTimer(m_window, 1));
    // Two full periods pass, so a timer that was still alive would have posted.
    Sleep(1000);
    EXPECT_TRUE(DrainMessages().empty());
    EXPECT_FALSE(KillTimer(m_window, 1));
    // The clock is a local object and must not stay installed after the test returns.
    PlatformSetClock(nullptr);
}

TEST_F(WindowTest, TheCursorCountMovesByOneACall)
{
    // The count before the test is unknown, so everything is measured from this result. Two hides
    // lead to start - 2, and the two shows at the end return to start.
    const int start = ShowCursor(TRUE);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(FALSE), start - 2);
    ShowCursor(TRUE);
    ShowCursor(TRUE);
}

TEST_F(WindowTest, TheWindowFoundByClassAndTitleIsOurs)
{
    EXPECT_EQ(FindWindowA("WindowTestClass", "test"), m_window);
    EXPECT_EQ(FindWindowA("WindowTestClass", "other"), nullptr);
}

}  // namespace

namespace {

TEST(IconTest, IconsLoadFromPngFilesOnly)
{
    const std::string icon = std::string(QUILL_GAME_DIR) + "/icons/Quillmoor-32.png";
    HANDLE loaded = LoadImageA(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(DestroyIcon(loaded));
    EXPECT_EQ(LoadImageA(nullptr, "missing.png", IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, 0), nullptr);  // resources are not served
    // An existing file that holds a font, so the failure has to come from its content and not from
    // a missing path.
    const std::string notAnImage = std::string(QUILL_GAME_DIR) + "/Data/ume-tgc5.ttf";
    EXPECT_EQ(LoadImageA(nullptr, notAnImage.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace
