// Alt+Enter switches the real game to full screen and back on a virtual display, with and without a
// window manager. In full screen the window covers the screen (the window manager sees to it, or
// the game itself where none runs) and shows the whole 640 by 480 picture, scaled to fit with its
// aspect kept and centred, with black beside it. Back in a window, it stands where it stood before,
// frame and all: at the place the settings file gave, which is the place written back at exit. A
// game started in full screen covers the screen from the start and goes to that place too.
// Screenshots of the display are kept beside the build for a person to look at.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include "GameProcess.h"
#include "ScreenCapture.h"
#include "VirtualDisplay.h"
#include "WaitFor.h"
#include "WindowManager.h"
#include "common/ConfigFile.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// A wide screen, so that a full-screen picture that keeps its aspect has black bars beside it.
constexpr const char* kScreen = "1280x720x24";
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
// Neither the corner nor the centre, where a window that forgot its place would go.
constexpr ScreenArea kWindowPlace{0, 200, 150, kPictureWidth, kPictureHeight};
constexpr ScreenArea kWholeScreen{0, 0, 0, kScreenWidth, kScreenHeight};
constexpr auto kShowLimit = 60s;  // the machine may be busy
constexpr int kSampleStep = 16;
constexpr int kColourTolerance = 40;
constexpr double kMatchingShare = 0.9;

// A bare X server; one where openbox runs; and one where a window manager that is gone left its
// announcement behind on the root window.
enum class Desktop { Bare, WithWindowManager, WindowManagerGone };
enum class StartIn { Window, FullScreen };

// Names on the root a window that no longer exists as the window manager's own, as a manager that
// was killed leaves it, and lists full screen among what that manager does.
void AnnounceAGoneWindowManager(Display* display)
{
    const Window root = DefaultRootWindow(display);
    Window gone = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&gone), 1);
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    XSync(display, False);
}

bool SameArea(const ScreenArea& a, const ScreenArea& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Describe(const ScreenArea& area)
{
    return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " + std::to_string(area.x) + ", " +
           std::to_string(area.y);
}

int Channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > kColourTolerance) {
            return false;
        }
    }
    return true;
}

// The largest rectangle of the picture's aspect that fits the window, centred in it.
ScreenArea Letterbox(const ScreenArea& window)
{
    ScreenArea area = window;
    if (window.height * kPictureWidth <= window.width * kPictureHeight) {
        area.width = window.height * kPictureWidth / kPictureHeight;
    } else {
        area.height = window.width * kPictureHeight / kPictureWidth;
    }
    area.x = window.x + (window.width - area.width) / 2;
    area.y = window.y + (window.height - area.height) / 2;
    return area;
}

// The share of sample points of the windowed picture that the screen shows, scaled into the area.
double ShareShown(const ScreenPicture& screen, const ScreenPicture& picture, const ScreenArea& area)
{
    int samples = 0;
    int matching = 0;
    for (int v = kSampleStep / 2; v < kPictureHeight; v += kSampleStep) {
        for (int u = kSampleStep / 2; u < kPictureWidth; u += kSampleStep) {
            const int x = area.x + (2 * u + 1) * area.width / (2 * kPictureWidth);
            const int y = area.y + (2 * v + 1) * area.height / (2 * kPictureHeight);
            if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
                return 0.0;
            }
            ++samples;
            matching += Near(screen.At(x, y), picture.At(u, v)) ? 1 : 0;
        }
    }
    return static_cast<double>(matching) / samples;
}

// Whether everything of the window outside the area is black.
bool BlackAround(const ScreenPicture& screen, const ScreenArea& window, const ScreenArea& area)
{
    for (int y = window.y; y < window.y + window.height; y += 4) {
        for (int x = window.x; x < window.x + window.width; x += 4) {
            const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            if (!inside && screen.At(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

class FullScreenTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_shots = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
        std::filesystem::create_directories(m_shots);
    }

    void TearDown() override
    {
        m_game.reset();
        m_manager.reset();
        m_capture.reset();
        m_display.reset();
        TempFolderTest::TearDown();
    }

    // Starts the display, with a window manager when asked; skips the test without the programs.
    void StartDisplay(Desktop desktop)
    {
        m_display = std::make_unique<VirtualDisplay>(kScreen);
        if (!m_display->Started()) {
            GTEST_SKIP() << "Xvfb and xdotool are needed to press keys in the game's window";
        }
        // A busy machine may refuse the first connections to a server that has just started.
        ASSERT_TRUE(WaitFor(kShowLimit, [this] {
            m_capture = std::make_unique<ScreenCapture>(m_display->Name());
            return m_capture->Opened();
        }));
        if (desktop == Desktop::WithWindowManager) {
            m_manager = std::make_unique<WindowManager>(*m_display);
            if (!m_manager->Started()) {
                GTEST_SKIP() << "the window manager openbox is not installed";
            }
            ASSERT_TRUE(WaitFor(kShowLimit, [this] { return m_capture->HasWindowManager(); }));
        }
        if (desktop == Desktop::WindowManagerGone) {
            AnnounceAGoneWindowManager(m_capture->Connection());
        }
    }

    // Starts the game with its window's place and the mode in its settings.
    void StartGame(StartIn mode)
    {
        std::filesystem::current_path(Folder());
        LayOutGameFolder();
        ConfigFileRecord settings;
        settings.xPos = kWindowPlace.x;
        settings.yPos = kWindowPlace.y;
        settings.window = mode == StartIn::Window;
        WriteSettings(settings);
        m_game = std::make_unique<GameProcess>(
            std::vector<std::string>{"SDL_VIDEODRIVER=x11", "DISPLAY=" + m_display->Name()});
        ASSERT_TRUE(m_game->Started());
        ASSERT_TRUE(m_game->WaitForQuitHandlers()) << ReadText("output.txt");
    }

    // Waits until the game's window covers `wanted` (framed, when it is a window under a window
    // manager) and the picture in it, letterboxed, shows the same twice in a row, not black, with
    // black around it: the title has faded in. In a window, keeps that picture and the frame.
    void WaitForTheTitleIn(const ScreenArea& wanted)
    {
        const bool inAWindow = !SameArea(wanted, kWholeScreen);
        ScreenArea window;
        ScreenArea outer;
        ScreenPicture last;
        ASSERT_TRUE(WaitFor(kShowLimit, [&] {
            if (!m_capture->FindWindowOf(m_game->Pid(), window) || !SameArea(window, wanted)) {
                return false;
            }
            outer = m_capture->OuterAreaOf(window.window);
            if (inAWindow && m_manager && outer.window == window.window) {
                return false;  // not framed yet
            }
            const ScreenPicture screen = m_capture->Take();
            const ScreenArea area = Letterbox(window);
            ScreenPicture now = screen.Cut(area.x, area.y, area.width, area.height);
            const bool settled = now.pixels == last.pixels && BlackAround(screen, window, area) &&
                                 std::any_of(now.pixels.begin(), now.pixels.end(), [](auto p) { return p != 0; });
            last = std::move(now);
            return settled;
        })) << "the title never settled in " << Describe(wanted) << "; the window is " << Describe(window);
        if (inAWindow) {
            m_windowed = last;
            m_outer = outer;
        }
    }

    // Presses Alt+Enter and waits until the window covers `wanted` and shows the whole windowed
    // picture there, letterboxed, with black around it; back in a window, its frame must stand
    // where it stood before too. Keeps the screen as a PNG file either way.
    void SwitchAndExpectWholePicture(const ScreenArea& wanted, const char* screenshot)
    {
        // The switch is a window message, taken from the queue however slow the frames are.
        ASSERT_TRUE(m_display->Tap("alt+Return"));
        ScreenPicture screen;
        ScreenArea window;
        ScreenArea outer;
        ScreenArea area;
        double share = 0.0;
        const bool backInAWindow = !SameArea(wanted, kWholeScreen);
        const bool shown = WaitFor(kShowLimit, [&] {
            screen = m_capture->Take();
            if (!m_capture->FindWindowOf(m_game->Pid(), window)) {
                return false;
            }
            outer = m_capture->OuterAreaOf(window.window);
            const bool frameInPlace = !backInAWindow || SameArea(outer, m_outer);
            area = Letterbox(window);
            share = ShareShown(screen, m_windowed, area);
            return SameArea(window, wanted) && frameInPlace && share >= kMatchingShare &&
                   BlackAround(screen, window, area);
        });
        EXPECT_TRUE(screen.SavePng(m_shots / screenshot)) << screenshot;
        EXPECT_TRUE(shown) << "window " << Describe(window) << " (wanted " << Describe(wanted) << "), its frame "
                           << Describe(outer) << " (before " << Describe(m_outer) << "): " << share * 100
                           << "% of the picture shown in " << Describe(area);
    }

    // Starts the game in the mode asked, takes it to a window if it started in full screen, then
    // switches to full screen and back and ends the game as a player does: the place written at
    // exit is the one it was given.
    void SwitchThereAndBack(Desktop desktop, StartIn mode, const std::string& screenshots)
    {
        StartDisplay(desktop);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(StartGame(mode));
        if (mode == StartIn::FullScreen) {
            ASSERT_NO_FATAL_FAILURE(WaitForTheTitleIn(kWholeScreen));
            EXPECT_TRUE(m_capture->Take().SavePng(m_shots / (screenshots + "-start.png")));
            ASSERT_TRUE(m_display->FocusWindowOf(m_game->Pid()));
            ASSERT_TRUE(m_display->Tap("alt+Return"));
        }
        ASSERT_NO_FATAL_FAILURE(WaitForTheTitleIn(kWindowPlace));
        ASSERT_TRUE(m_display->FocusWindowOf(m_game->Pid()));
        SwitchAndExpectWholePicture(kWholeScreen, (screenshots + ".png").c_str());
        SwitchAndExpectWholePicture(kWindowPlace, (screenshots + "-back.png").c_str());
        m_game->Send(SIGTERM);
        ASSERT_EQ(m_game->WaitForExit(), 0) << ReadText("output.txt");
        ConfigFileRecord settings;
        ASSERT_TRUE(ParseConfigFile(ReadText("SaveData/Config.cfg"), settings));
        EXPECT_EQ(settings.xPos, kWindowPlace.x);
        EXPECT_EQ(settings.yPos, kWindowPlace.y);
    }

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ScreenCapture> m_capture;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<GameProcess> m_game;
    ScreenPicture m_windowed;
    ScreenArea m_outer;  // the window's frame, or the window itself, when it first stood at its place
    std::filesystem::path m_shots;
};

}  // namespace

TEST_F(FullScreenTest, WithoutAWindowManagerTheGameCoversTheScreenItselfAndComesBackToItsPlace)
{
    SwitchThereAndBack(Desktop::Bare, StartIn::Window, "fullscreen-without-wm");
}

TEST_F(FullScreenTest, WithoutAWindowManagerAGameStartedInFullScreenCoversTheScreenAndGoesToItsPlace)
{
    SwitchThereAndBack(Desktop::Bare, StartIn::FullScreen, "fullscreen-without-wm-from-start");
}

TEST_F(FullScreenTest, WithAWindowManagerGoneTheGameCoversTheScreenItselfAndComesBackToItsPlace)
{
    SwitchThereAndBack(Desktop::WindowManagerGone, StartIn::Window, "fullscreen-with-wm-gone");
}

TEST_F(FullScreenTest, WithAWindowManagerTheScreenShowsTheWholePictureAndTheFrameComesBackToItsPlace)
{
    SwitchThereAndBack(Desktop::WithWindowManager, StartIn::Window, "fullscreen-with-wm");
}

TEST_F(FullScreenTest, WithAWindowManagerAGameStartedInFullScreenCoversTheScreenAndGoesToItsPlace)
{
    SwitchThereAndBack(Desktop::WithWindowManager, StartIn::FullScreen, "fullscreen-with-wm-from-start");
}
