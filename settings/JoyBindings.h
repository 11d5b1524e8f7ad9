// The controller page's bindings: a button 0..31 for each of the 11 action keys, set by a press
// on the controller or by typing its number, with the buttons before the last change, so that a
// button bound twice swaps places.
#pragma once

#include <QString>

#include "ConfigSettings.h"

constexpr int kJoyButtonLimit = 32;  // buttons 0..31 can be bound

class JoyBindings {
public:
    // Works on the buttons of the settings record; their previous values start equal to them.
    explicit JoyBindings(ConfigSettings& settings);

    // A key typed into the slot's field (a virtual-key code): a digit builds the number, Enter or
    // Space ends the typing, Esc or Backspace cancels it. False when the key does nothing here or
    // the bindings had to be reset.
    bool TypeJoyButton(int slot, int key);
    // A button pressed on the controller while the slot's field has the focus.
    bool SetJoyButton(int slot, int button);

    bool CheckJoyBindings() const;
    void ResetJoyBindings();

    bool IsTyping(int slot) const { return m_typing[slot]; }
    // "Button" and the number, the number alone while it is typed, "Unknown" out of range.
    QString SlotText(int slot) const;

private:
    bool ResolveJoyButtons(int slot);
    void TakeCurrentAsPrevious();

    int (&m_buttons)[kBoundButtonCount];
    int m_previous[kBoundButtonCount];
    bool m_typing[kBoundButtonCount] = {};
};
