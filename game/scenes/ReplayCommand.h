// One recorded heroine command of a replay floor record.
#pragma once

#include "platform/types.h"

struct ReplayCommand {
    BYTE kind = 0;       // HeroineCommand
    BYTE direction = 0;
    BYTE argument = 0;   // inventory slot, 20 for the item underfoot, or a move's flags
    BYTE note = 0;
};
