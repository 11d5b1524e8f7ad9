// The heroine: her model and every pose the game draws her in. The body sheets and pose sheets
// are hers; the map, trap and effects sheets borrow single poses through DrawHeroine.
#pragma once

#include "Image.h"

enum class HeroinePose {
    WalkStride0,
    Stand,
    WalkStride2,
    Recoil,
    SwingWindUp,   // also the throw's wind-up on the unarmed sheet
    SwingStrike,   // also the throw's release
    BowDraw,
    BowRelease,
    Collapse,
    StaffRaise,
    StaffPoint,
    Asleep,
    EatBite,
    EatChew0,
    EatChew1,
    Tumble,
    ReadScroll,
    ReadScrollGlow,
    RaiseWeapon,
    RaiseShield,
    RaiseAmulet,
    RaiseStaff,
    HoldCopy,
};

// Equipment variants of the body sheets (kHeroineVariantCount): bit 0 a sword, bit 1 a shield.

void DrawHeroine(CImage& image, const PixelRect& cell, HeroinePose pose, int facing, int variant);
// The heroine's head and shoulders, facing the viewer, `scale` times her sprite size, centred
// in the cell (the game's icon).
void DrawHeroinePortrait(CImage& image, const PixelRect& cell, float scale);
// The apple an enemy lobs, a 64-pixel cell.
void DrawLobbedApple(CImage& image, const PixelRect& cell);
