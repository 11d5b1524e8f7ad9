// What the game's window shows, frame by frame, and keys pressed on it until the game has taken
// them.
//
// The game shows each frame it draws by putting the picture into its window, and the X server
// reports every such update to whoever asks (the DAMAGE extension): the updates count the game's
// frames from outside. The server handles the game's update of a frame before the game reads the
// keys for its next frame, so of the frames shown after a key went down, the second has seen it.
//
// The game reads the key states once a frame, so a press and release that both fall between two
// slow frames are never seen. A key therefore goes down (XTEST) only once the screen holds still,
// stays down until a frame shows the game's answer and the game has drawn at least three frames
// since, and the next key waits for the screen to hold still again, which takes frames drawn after
// the release.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ScreenCapture.h"

class GameProcess;

class GameScreen {
public:
    // Watches the game's window on the display (":n").
    GameScreen(const std::string& display, GameProcess& game);

    // Finds the game's window, starts counting its frames and gives it the keyboard focus; false
    // when no window showed within the limit or the display lacks the extensions.
    bool Attach(std::chrono::milliseconds limit);

    // The picture of a frame the game drew after the last picture taken; none when no frame came
    // within the limit or the game ended.
    std::optional<ScreenPicture> NextFrame();

    // Waits until three frames in a row show the same picture, and returns it.
    std::optional<ScreenPicture> WaitUntilStill();

    // Presses each key in turn (X key names such as "Down" or "z") once the screen holds still,
    // holding it until the screen answers; the game may end on the last key. False as soon as a
    // key was not taken in time.
    bool Press(const std::vector<std::string>& keys);

    // Puts a key down for three frames and lets it up again, for keys whose answer is not on the
    // screen; false when the game drew no frames.
    bool Tap(const std::string& key);

    // Whether a picture is all black (as at the end of a fade-out).
    static bool IsBlack(const ScreenPicture& picture);

private:
    bool PressOne(const std::string& key);
    bool SendKey(const std::string& key, bool down);
    // Reads the display's events until `count` more frames were drawn.
    bool WaitForFrames(int count);
    // Counts the frames whose updates have come so far, without waiting.
    void CountArrivedFrames();
    // Waits until an event of the display came; false when the game ended or time ran out first.
    bool WaitForEvent(std::chrono::steady_clock::time_point deadline);

    ScreenCapture m_capture;
    GameProcess& m_game;
    unsigned long m_window = 0;
    int m_damageEventBase = 0;
    unsigned long m_damage = 0;
    long m_framesDrawn = 0;
    long m_framesAtPicture = 0;
};
