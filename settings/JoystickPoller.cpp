/*
 * Polls a controller through SDL and reports new presses by comparing two button snapshots.
 * InitJoystick must succeed before PollJoystick is of use, and its interval is for the caller's
 * timer. When the controller is gone, PollJoystick closes it and returns false until InitJoystick
 * finds one again.
 */
#include "JoystickPoller.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

constexpr int kMaxButtons = 32;
constexpr int kPollIntervalMs = 75;
// The first controller, else the second.
constexpr int kControllerChoices = 2;

}  // namespace

namespace {

// SDL would otherwise turn an interrupt or termination into an event that nobody here reads.
bool StartJoysticks()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

}  // namespace

JoystickPoller::JoystickPoller(std::function<void(int)> reportButton)
    : m_reportButton(std::move(reportButton)), m_joysticksReady(StartJoysticks())
{
    if (m_joysticksReady) {
        // The state is read by polling; no events pile up unread.
        SDL_JoystickEventState(SDL_IGNORE);
    }
}

JoystickPoller::~JoystickPoller()
{
    // The controller has to be closed before its subsystem is shut down.
    Close();
    if (m_joysticksReady) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

bool JoystickPoller::InitJoystick(int* pollIntervalMs)
{
    if (!m_joysticksReady) {
        return false;
    }
    Close();
    SDL_JoystickUpdate();  // takes in controllers plugged in since
    const int count = std::min(SDL_NumJoysticks(), kControllerChoices);
    // The second controller is tried when the first cannot be opened.
    for (int index = 0; index < count && m_joystick == nullptr; ++index) {
        m_joystick = SDL_JoystickOpen(index);
    }
    if (m_joystick == nullptr) {
        return false;
    }
    m_current = 0;
    m_buttons[0] = ReadButtons();
    // Equal snapshots keep a button held during a later InitJoystick from counting as a press;
    // m_firstPoll is not set again.
    m_buttons[1] = m_buttons[0];
    m_buttonCount = std::clamp(SDL_JoystickNumButtons(m_joystick), 0, kMaxButtons);
    *pollIntervalMs = kPollIntervalMs;
    return true;
}

bool JoystickPoller::PollJoystick()
{
    SDL_JoystickUpdate();
    if (m_joystick == nullptr || !SDL_JoystickGetAttached(m_joystick)) {
        Close();
        return false;
    }
    const std::uint32_t before = m_buttons[m_current];
    // Flips between 0 and 1, so the older snapshot is the one overwritten.
    m_current ^= 1;
    m_buttons[m_current] = ReadButtons();
    if (m_firstPoll) {
        m_firstPoll = false;
        return true;
    }
    // Bits set now but not before: 0101 followed by 0110 leaves 0010, button 1.
    const std::uint32_t pressed = m_buttons[m_current] & ~before;
    for (int button = 0; button < m_buttonCount; ++button) {
        if ((pressed >> button) & 1u) {
            m_reportButton(button);
            // Another button that went down in the same poll is not reported later, since the next
            // poll sees it as held.
            break;
        }
    }
    return true;
}

void JoystickPoller::Close()
{
    if (m_joystick != nullptr) {
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
    }
}

std::uint32_t JoystickPoller::ReadButtons() const
{
    std::uint32_t state = 0;
    // The limit of 32 keeps the shift below within the width of the state.
    const int count = std::min(SDL_JoystickNumButtons(m_joystick), kMaxButtons);
    for (int button = 0; button < count; ++button) {
        if (SDL_JoystickGetButton(m_joystick, button) != 0) {
            state |= 1u << button;
        }
    }
    return state;
}
