// What the game shows, read through its own screenshot key (F2 writes the last drawn frame to
// "ScreenShot/"), and keys pressed on its window until the game has taken them.
//
// The game reads the key states once a frame, so a press and release that both fall between two
// slow frames are never seen. A key is therefore pressed only once the screen holds still (no fade
// or change of screen is running), held until the screen shows the game's answer to it and one
// more screenshot was taken, and the next key waits for the screen to hold still again, which takes
// screenshots after the release. The game handles one window message between frames and runs a
// frame whenever none is waiting; each screenshot is asked for only after the one before it was
// written, so frames run between them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class GameProcess;
class VirtualDisplay;

class GameScreen {
public:
    // The game runs in the current folder and has the focus on the display.
    GameScreen(const VirtualDisplay& display, GameProcess& game) : m_display(display), m_game(game) {}

    // The PNG bytes of a screenshot asked for now; none when the game wrote none within the limit
    // or ended.
    std::optional<std::string> Take(std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

    // Waits until three screenshots in a row (the last one taken before counting) show the same
    // picture, and returns it.
    std::optional<std::string> WaitUntilStill() const;

    // Takes screenshots until one differs from `before`; true too when the game ended.
    bool WaitForChangeFrom(const std::string& before) const;

    // Whether the picture of a screenshot is all black (as at the end of a fade-out).
    static bool IsBlack(const std::string& png);

    // Presses each key in turn (X key names such as "Down" or "z") once the screen holds still,
    // holding it until the screen answers; the game may end on the last key. False as soon as a
    // key was not taken in time.
    bool Press(const std::vector<std::string>& keys) const;

private:
    bool PressOne(const std::string& key) const;

    const VirtualDisplay& m_display;
    GameProcess& m_game;
    mutable std::optional<std::string> m_lastShot;
};
