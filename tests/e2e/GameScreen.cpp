#include "GameScreen.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <thread>

#include "GameProcess.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the sanitiser build on a busy machine starts and draws slowly.
constexpr auto kAnswerLimit = 180s;
// How often a wait for the display looks whether the game has ended.
constexpr int kEndCheckMs = 100;
constexpr auto kWindowPoll = 50ms;
constexpr int kStillFrames = 3;
// A key stays down until this many frames were drawn after it went down: the second of them has
// read it (see the header), the third leaves room for a frame skipped by a slow machine.
constexpr int kHeldFrames = 3;

}  // namespace

GameScreen::GameScreen(const std::string& display, GameProcess& game) : m_capture(display), m_game(game) {}

bool GameScreen::Attach(std::chrono::milliseconds limit)
{
    Display* display = m_capture.Connection();
    int errorBase = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &m_damageEventBase, &errorBase)) {
        return false;
    }
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &errorBase, &errorBase, &major, &minor)) {
        return false;
    }
    const auto deadline = Clock::now() + limit;
    ScreenArea area;
    while (!m_capture.FindWindowOf(m_game.Pid(), area)) {
        if (Clock::now() >= deadline || m_game.HasEnded()) {
            return false;
        }
        std::this_thread::sleep_for(kWindowPoll);
    }
    if (m_window != area.window) {
        m_window = area.window;
        m_damage = XDamageCreate(display, m_window, XDamageReportRawRectangles);
    }
    XSetInputFocus(display, m_window, RevertToParent, CurrentTime);
    XSync(display, False);
    return true;
}

std::optional<ScreenPicture> GameScreen::NextFrame()
{
    CountArrivedFrames();
    if (m_framesDrawn == m_framesAtPicture && !WaitForFrames(1)) {
        return std::nullopt;
    }
    ScreenPicture picture = m_capture.TakeWindow(m_window);
    // The updates that came while the picture was read may be of frames before it: only those
    // after it count as new.
    CountArrivedFrames();
    m_framesAtPicture = m_framesDrawn;
    if (picture.pixels.empty()) {
        return std::nullopt;
    }
    return picture;
}

std::optional<ScreenPicture> GameScreen::WaitUntilStill()
{
    const auto deadline = Clock::now() + kAnswerLimit;
    std::optional<ScreenPicture> last;
    int same = 0;
    while (Clock::now() < deadline) {
        std::optional<ScreenPicture> shown = NextFrame();
        if (!shown) {
            return std::nullopt;
        }
        same = last && shown->pixels == last->pixels ? same + 1 : 1;
        last = std::move(shown);
        if (same == kStillFrames) {
            return last;
        }
    }
    return std::nullopt;
}

bool GameScreen::Press(const std::vector<std::string>& keys)
{
    return std::all_of(keys.begin(), keys.end(), [this](const std::string& key) { return PressOne(key); });
}

bool GameScreen::PressOne(const std::string& key)
{
    const std::optional<ScreenPicture> still = WaitUntilStill();
    if (!still || !SendKey(key, true)) {
        return false;
    }
    const long downAt = m_framesDrawn;
    const auto deadline = Clock::now() + kAnswerLimit;
    bool answered = false;
    while (!(answered && m_framesDrawn - downAt >= kHeldFrames)) {
        const std::optional<ScreenPicture> shown = NextFrame();
        if (!shown || Clock::now() >= deadline) {
            break;
        }
        answered = answered || shown->pixels != still->pixels;
    }
    const bool taken = answered || m_game.HasEnded();
    return SendKey(key, false) && taken;
}

bool GameScreen::Tap(const std::string& key)
{
    if (!SendKey(key, true)) {
        return false;
    }
    const bool held = WaitForFrames(kHeldFrames);
    return SendKey(key, false) && held;
}

bool GameScreen::IsBlack(const ScreenPicture& picture)
{
    return std::all_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t pixel) { return pixel == 0; });
}

bool GameScreen::SendKey(const std::string& key, bool down)
{
    Display* display = m_capture.Connection();
    const KeySym symbol = XStringToKeysym(key.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0 || !XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime)) {
        return false;
    }
    // Once the server has answered, the key is down (or up) for the game; the updates that came
    // before the answer are of frames from before.
    XSync(display, False);
    CountArrivedFrames();
    return true;
}

bool GameScreen::WaitForFrames(int count)
{
    const long wanted = m_framesDrawn + count;
    const auto deadline = Clock::now() + kAnswerLimit;
    while (m_framesDrawn < wanted) {
        if (!WaitForEvent(deadline)) {
            return false;
        }
        CountArrivedFrames();
    }
    return true;
}

void GameScreen::CountArrivedFrames()
{
    Display* display = m_capture.Connection();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == m_damageEventBase + XDamageNotify) {
            ++m_framesDrawn;
        }
    }
}

bool GameScreen::WaitForEvent(Clock::time_point deadline)
{
    Display* display = m_capture.Connection();
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (XPending(display) == 0) {
        if (m_game.HasEnded() || Clock::now() >= deadline) {
            return false;
        }
        poll(&connection, 1, kEndCheckMs);
    }
    return true;
}
