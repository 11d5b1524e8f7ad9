// One line of the message log: its text and the span of it drawn in an item's colour.
#pragma once

#include "platform/types.h"

constexpr int kMessageLineChars = 40;
constexpr int kMessageLineUnits = kMessageLineChars + 1;  // with the terminator
constexpr int kNoHighlight = -1;                           // 0xFFFFFFFF

struct MessageLine {
    int highlightColour;  // ARGB of the span; kNoHighlight when there is none
    int highlightStart;   // first character of the span
    int highlightLength;  // 0 when there is no span
    WCHAR text[kMessageLineUnits];
};
