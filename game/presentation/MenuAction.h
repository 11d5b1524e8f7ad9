// The result of the menu, carried out by the heroine (or by the replay's paused menu) and rebuilt by
// replay playback for scroll reading.
#pragma once

#include "platform/types.h"

enum MenuActionKind : int {
    MenuActionNone = 0,
    MenuActionClose = 1,
    MenuActionPickUp = 2,
    MenuActionPut = 3,
    MenuActionSwap = 4,
    MenuActionEquip = 5,
    MenuActionUnequip = 6,
    MenuActionThrow = 7,
    MenuActionEat = 8,
    MenuActionTreadTrap = 9,
    MenuActionWaveStaff = 10,
    MenuActionReadScroll = 11,
    MenuActionTakeStairs = 12,
    MenuActionGiveUp = 13,
    MenuActionEndFloorPlayback = 14,  // read by the replay's paused menu
};

// What the menu decided in one frame; a new zero-filled record every frame.
struct MenuAction {
    int action = MenuActionNone;  // MenuActionKind
    int slot = 0;                 // inventory slot 0..19; 0 when the subject is the item underfoot
    int targetSlot = 0;           // in the same form; scroll reading only
    BYTE slotIsFloorItem = 0;
    BYTE targetIsFloorItem = 0;
    BYTE targetChosen = 0;
};
