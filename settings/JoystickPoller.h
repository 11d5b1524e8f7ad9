// Watches the first game controller for button presses: each poll reports the lowest button
// that went down since the poll before, with the button numbers the game's controller input uses.
#pragma once

#include <cstdint>
#include <functional>

struct _SDL_Joystick;

class JoystickPoller {
public:
    // Called with the button number of each press that a poll finds.
    explicit JoystickPoller(std::function<void(int)> reportButton);
    ~JoystickPoller();

    JoystickPoller(const JoystickPoller&) = delete;
    JoystickPoller& operator=(const JoystickPoller&) = delete;

    // Looks for a controller (the first, else the second) and takes its state; false when there
    // is none. On success the interval to poll at.
    bool InitJoystick(int* pollIntervalMs);
    // One poll; false when the controller cannot be read any more. The first poll of the run only
    // takes the state, so that a button held at start is not taken for a press.
    bool PollJoystick();

private:
    void Close();
    std::uint32_t ReadButtons() const;

    std::function<void(int)> m_reportButton;
    bool m_joysticksReady;
    _SDL_Joystick* m_joystick = nullptr;
    std::uint32_t m_buttons[2] = {};  // the state of the last two polls, a bit a button
    int m_current = 0;
    int m_buttonCount = 0;
    bool m_firstPoll = true;
};
