// The bits a key script holds: the action keys by the game's names, and the directions.
#pragma once

#include "frame/ActionKey.h"

struct ScriptKeys {
    static constexpr int kDecide = KeyBit(KeyDecide);
    static constexpr int kCancel = KeyBit(KeyCancel);
    static constexpr int kMenu = KeyBit(KeyMenu);
    static constexpr int kTurn = KeyBit(KeyTurn);
    static constexpr int kDiagonal = KeyBit(KeyDiagonal);
    static constexpr int kThrow = KeyBit(KeyThrow);
    static constexpr int kTread = KeyBit(KeyTread);
    static constexpr int kStep = KeyBit(KeyStepInPlace);
    static constexpr int kForce = KeyBit(KeyForce);
    static constexpr int kUp = 1;
    static constexpr int kDown = 2;
    static constexpr int kLeft = 4;
    static constexpr int kRight = 8;
};
