// The kinds of popup that the effects can show at a cell.
#pragma once

enum PopupKind : int {
    PopupGrowingIcon = 0,
    PopupRings = 1,
    PopupRisingSprite = 2,
    PopupFlippingSprite = 3,
    PopupOpenClose = 4,
    PopupMimicReveal = 5,
    PopupFallingSprite = 6,
    PopupKindCount = 7
};
