// What the heroine does with what lies on the cell a step brings her to; a move command keeps them as
// the bits 1, 2 and 4 of its second byte. Each is off unless the caller names it.
#pragma once

struct ArrivalFlags {
    bool pickUp = false;          // the item there is picked up, else only announced
    bool treadTrap = false;       // a revealed trap there is trodden
    bool pickUpTrapItem = false;  // a trap there is taken as an item
};
