// The keyboard page's bindings: a scan code for each of the 11 action keys and the four
// directions, with the codes before the last change, so that a key bound twice swaps places.
#pragma once

#include <QString>

#include "ConfigSettings.h"

struct KeyCode;

class KeyBindings {
public:
    // Works on the codes of the settings record; their previous values start equal to them.
    explicit KeyBindings(ConfigSettings& settings);

    // Binds the host key to the slot; a key bound elsewhere takes the slot's old key. False when
    // the key cannot be bound (unknown, or none of the 77 nameable keys) or when the bindings were
    // invalid and had to be reset to the defaults.
    bool SetKeyFromVirtualKey(int slot, const KeyCode* key);

    // Every code is one of the 77 nameable keys and no two are equal.
    bool CheckKeyBindings() const;
    void ResetKeyBindings();

    // The name of the slot's key as its field shows it.
    QString SlotText(int slot) const;

private:
    void TakeCurrentAsPrevious();

    int (&m_codes)[kBoundKeyCount];
    int m_previous[kBoundKeyCount];
};

// The name of a bindable scan code, "Unknown" for any other code.
QString GetKeyName(int scanCode);
