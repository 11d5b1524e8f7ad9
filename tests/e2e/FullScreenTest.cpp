// Alt+Enter switches the real game to full screen and back on a virtual display, with and without a
// window manager: whatever the window becomes, it shows the whole 640 by 480 picture, scaled to fit
// with its aspect kept and centred, with black beside it. Screenshots of the display are kept
// beside the build for a person to look at.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "ScreenCapture.h"
#include "VirtualDisplay.h"
#include "WaitFor.h"
#include "WindowManager.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// A wide screen, so that a full-screen picture that keeps its aspect has black bars beside it.
constexpr const char* kScreen = "1280x720x24";
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr auto kShowLimit = 60s;  // the machine may be busy
constexpr int kSampleStep = 16;
constexpr int kColourTolerance = 40;
constexpr double kMatchingShare = 0.9;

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

    // Starts the display (with a window manager when asked) and the game, and waits until the
    // game's window shows the same picture twice in a row, not black: the title has faded in.
    void StartGame(bool withWindowManager)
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
        if (withWindowManager) {
            m_manager = std::make_unique<WindowManager>(*m_display);
            if (!m_manager->Started()) {
                GTEST_SKIP() << "the window manager openbox is not installed";
            }
            ASSERT_TRUE(WaitFor(kShowLimit, [this] { return m_capture->HasWindowManager(); }));
        }
        std::filesystem::current_path(Folder());
        LayOutGameFolder();
        WriteSettingsWithoutPosition();
        m_game = std::make_unique<GameProcess>(
            std::vector<std::string>{"SDL_VIDEODRIVER=x11", "DISPLAY=" + m_display->Name()});
        ASSERT_TRUE(m_game->Started());
        ASSERT_TRUE(m_game->WaitForQuitHandlers()) << ReadText("output.txt");
        ScreenPicture last;
        ASSERT_TRUE(WaitFor(kShowLimit, [&] {
            ScreenArea window;
            if (!m_capture->FindWindowOf(m_game->Pid(), window) || window.width != kPictureWidth ||
                window.height != kPictureHeight) {
                return false;
            }
            ScreenPicture now = m_capture->Take().Cut(window.x, window.y, window.width, window.height);
            const bool settled = now.pixels == last.pixels &&
                                 std::any_of(now.pixels.begin(), now.pixels.end(), [](auto p) { return p != 0; });
            last = std::move(now);
            return settled;
        })) << "the title never settled in a 640 by 480 window";
        m_windowed = last;
        ASSERT_TRUE(m_display->FocusWindowOf(m_game->Pid()));
    }

    // Presses Alt+Enter and waits until the window of the wanted size shows the whole windowed
    // picture, letterboxed, with black around it; keeps the screen as a PNG file either way.
    void SwitchAndExpectWholePicture(bool toFullScreen, const char* screenshot)
    {
        // The switch is a window message, taken from the queue however slow the frames are.
        ASSERT_TRUE(m_display->Tap("alt+Return"));
        ScreenPicture screen;
        ScreenArea window;
        ScreenArea area;
        double share = 0.0;
        const bool shown = WaitFor(kShowLimit, [&] {
            screen = m_capture->Take();
            if (!m_capture->FindWindowOf(m_game->Pid(), window)) {
                return false;
            }
            const bool fillsScreen = window.width == screen.width && window.height == screen.height;
            const bool sizeSettled = toFullScreen ? (!m_manager || fillsScreen)
                                                  : window.width == kPictureWidth && window.height == kPictureHeight;
            area = Letterbox(window);
            share = ShareShown(screen, m_windowed, area);
            return sizeSettled && share >= kMatchingShare && BlackAround(screen, window, area);
        });
        EXPECT_TRUE(screen.SavePng(m_shots / screenshot)) << screenshot;
        EXPECT_TRUE(shown) << "window " << window.x << ", " << window.y << " " << window.width << "x" << window.height
                           << ": " << share * 100 << "% of the picture shown in " << area.width << "x" << area.height
                           << " at " << area.x << ", " << area.y;
    }

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ScreenCapture> m_capture;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<GameProcess> m_game;
    ScreenPicture m_windowed;
    std::filesystem::path m_shots;
};

}  // namespace

TEST_F(FullScreenTest, WithoutAWindowManagerTheWindowKeepsItsSizeAndShowsTheWholePicture)
{
    StartGame(false);
    ASSERT_FALSE(m_windowed.pixels.empty());
    SwitchAndExpectWholePicture(true, "fullscreen-without-wm.png");
    SwitchAndExpectWholePicture(false, "fullscreen-without-wm-back.png");
}

TEST_F(FullScreenTest, WithAWindowManagerTheScreenShowsThePictureScaledCentredAndWhole)
{
    StartGame(true);
    ASSERT_FALSE(m_windowed.pixels.empty());
    SwitchAndExpectWholePicture(true, "fullscreen-with-wm.png");
    SwitchAndExpectWholePicture(false, "fullscreen-with-wm-back.png");
}
