// The kinds of grass, named by what eating one does. The value is the item's stored kind and the row
// of the grass table.
#pragma once

enum class GrassKind : int {
    Plain = 0,
    MinorHealing = 1,
    Healing = 2,
    MajorHealing = 3,
    MaxHpUp = 4,
    Cure = 5,
    Experience = 6,
    StrengthUp = 7,
    AppetiteUp = 8,
    Speed = 9,
    Invulnerability = 10,
    Courage = 11,  // attack up and defence up
    Revival = 12,  // does nothing eaten; carried, it revives her
    Warp = 13,
    ClearSight = 14,
    StrengthDown = 15,
    Confusion = 16,
    Blindness = 17,
    Sleep = 18,
    Rampage = 19,
    Paralysis = 20,
    AppetiteDown = 21,
    Unrecognisable = 22,  // she cannot tell enemies apart; a hit enemy takes fright
};

constexpr int KindNumber(GrassKind kind)
{
    return static_cast<int>(kind);
}
