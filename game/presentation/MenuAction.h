// The result of the command menu, carried out by the heroine and rebuilt by replay playback.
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
    MenuActionGiveUp = 13
};

struct MenuAction {
    int action = MenuActionNone;  // MenuActionKind
    int slot = 0;                 // inventory slot 0..19
    int targetSlot = 0;
    BYTE slotIsFloorItem = 0;
    BYTE targetIsFloorItem = 0;
    BYTE targetChosen = 0;
};
