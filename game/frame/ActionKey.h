// The eleven action keys the player binds (the settings file's Key0..Key10 and Joy0..Joy10), by the
// number the key input answers for them; the four directions are bound apart.
#pragma once

#include "common/ConfigFile.h"

enum ActionKey : int {
    KeyDecide = 0,  // attacks in play
    KeyCancel = 1,  // dashes in play
    KeyMenu = 2,
    KeyTurn = 3,  // changes direction without a step
    KeyDiagonal = 4,
    KeyThrow = 5,
    KeyTread = 6,  // treads the trap underfoot
    KeyStepInPlace = 7,
    KeyMapView = 8,   // shows only the minimap
    KeyLookView = 9,  // hides the minimap
    KeyForce = 10,
};

static_assert(KeyForce + 1 == kActionKeyCount);

// The key's bit in CKeyInput::GetTriggeredMask.
constexpr int KeyBit(ActionKey key)
{
    return 1 << key;
}
