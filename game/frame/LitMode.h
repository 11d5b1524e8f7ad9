// What the camera lights around the heroine: her room, the cells around her outside a room, or the
// light sliding between the two while she steps out of a room or into one.
#pragma once

enum class LitMode : int {
    InRoom = 0,
    Outside = 1,
    LeavingRoom = 2,
    EnteringRoom = 3,
};

constexpr LitMode StandingLitMode(bool inRoom)
{
    return inRoom ? LitMode::InRoom : LitMode::Outside;
}

// The slide of a step between a room and the outside, by where the step began.
constexpr LitMode SteppingLitMode(bool wasInRoom)
{
    return wasInRoom ? LitMode::LeavingRoom : LitMode::EnteringRoom;
}
