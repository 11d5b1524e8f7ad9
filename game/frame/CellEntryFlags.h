// Which cells a step may still enter: each is off unless the caller names it.
#pragma once

struct CellEntryFlags {
    bool waterOk = false;     // water
    bool wallOk = false;      // walls and obstacles
    bool occupiedOk = false;  // the heroine's or an enemy's cell
};
