/*
 * Edits the controller buttons directly in the settings record, which must therefore outlive this
 * object. Typed digits and controller presses both end in ResolveJoyButtons, which swaps
 * duplicates, records the settled state in m_previous and checks the result. While a number is
 * half typed, the swap and the recording wait, so cancelling can still restore the old button.
 */
#include "JoyBindings.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;

// A typed number goes on only while another digit could still make a button: 1, 2 or 3.
bool StartsTwoDigitButton(int value) { return value >= 1 && value <= 3; }

}  // namespace

JoyBindings::JoyBindings(ConfigSettings& settings) : m_buttons(settings.buttons)
{
    TakeCurrentAsPrevious();
}

// Typing 1 then 5 shows 1, stays open, then settles on 15. Typing 7 settles at once, since no
// button from 70 up exists.
bool JoyBindings::TypeJoyButton(int slot, int key)
{
    int& button = m_buttons[slot];
    bool& typing = m_typing[slot];
    if (key == kBackspace || key == kEscape) {
        if (!typing) {
            return false;
        }
        button = m_previous[slot];
        typing = false;
    } else if (key == kEnter || key == kSpace) {
        if (!typing) {
            return false;
        }
        typing = false;
    } else if (key >= '0' && key <= '9') {
        const int digit = key - '0';
        if (typing) {
            button = button * 10 + digit;
            if (button >= kJoyButtonLimit) {
                // A second digit that goes too far is dropped, and the number settles: 3 then 5
                // makes 35, which falls back to 3.
                button /= 10;
            }
        } else {
            button = digit;
        }
        typing = !typing && StartsTwoDigitButton(digit);
    } else {
        return false;
    }
    return ResolveJoyButtons(slot);
}

bool JoyBindings::SetJoyButton(int slot, int button)
{
    m_typing[slot] = false;
    m_buttons[slot] = button;
    return ResolveJoyButtons(slot);
}

bool JoyBindings::ResolveJoyButtons(int slot)
{
    if (!m_typing[slot]) {
        for (int other = 0; other < kBoundButtonCount; ++other) {
            if (other != slot && m_buttons[other] == m_buttons[slot]) {
                // With slot 0 on 2 and slot 3 on 5, binding 5 to slot 0 gives slot 3 the 2. This
                // needs the old m_previous, so the new state is recorded after the loop.
                m_buttons[other] = m_previous[slot];
            }
        }
        TakeCurrentAsPrevious();
    }
    if (CheckJoyBindings()) {
        return true;
    }
    ResetJoyBindings();
    return false;
}

bool JoyBindings::CheckJoyBindings() const
{
    for (int slot = 0; slot < kBoundButtonCount; ++slot) {
        if (m_buttons[slot] < 0 || m_buttons[slot] >= kJoyButtonLimit) {
            return false;
        }
        for (int other = slot + 1; other < kBoundButtonCount; ++other) {
            // A number still being typed may equal another slot's button for now; its range is
            // checked regardless.
            if (!m_typing[slot] && !m_typing[other] && m_buttons[slot] == m_buttons[other]) {
                return false;
            }
        }
    }
    return true;
}

void JoyBindings::ResetJoyBindings()
{
    const ConfigSettings defaults;
    std::copy(std::begin(defaults.buttons), std::end(defaults.buttons), m_buttons);
    std::fill(std::begin(m_typing), std::end(m_typing), false);
    TakeCurrentAsPrevious();
}

QString JoyBindings::SlotText(int slot) const
{
    const int button = m_buttons[slot];
    if (m_typing[slot]) {
        return QString::number(button);
    }
    // 32 is shown as a button too, though it cannot be bound.
    if (button < 0 || button > kJoyButtonLimit) {
        return QStringLiteral("Unknown");
    }
    return QStringLiteral("Button") + QString::number(button);
}

void JoyBindings::TakeCurrentAsPrevious()
{
    std::copy(m_buttons, m_buttons + kBoundButtonCount, m_previous);
}
