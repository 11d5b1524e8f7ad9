// Formatting of the log's UTF-16 templates: %d takes a number, %s a text.
#pragma once

#include <initializer_list>

#include "platform/types.h"

struct FormatValue {
    FormatValue() = default;
    FormatValue(int value) : number(value) {}
    // A text of at most maxUnits units (or up to its terminator when maxUnits is negative).
    FormatValue(const WCHAR* value, int maxUnits = -1) : text(value), textUnits(maxUnits), isText(true) {}

    const WCHAR* text = nullptr;  // null for a text that does not exist
    int textUnits = -1;
    int number = 0;
    bool isText = false;
};

// Writes the formatted text into out, which holds capacity units with the terminator; what does not
// fit is cut off. The values are taken in order, a missing one as 0 or an empty text. Returns the
// length written.
int FormatText(WCHAR* out, int capacity, const WCHAR* format, const FormatValue* values, int valueCount);
inline int FormatText(WCHAR* out, int capacity, const WCHAR* format, std::initializer_list<FormatValue> values)
{
    return FormatText(out, capacity, format, values.begin(), static_cast<int>(values.size()));
}

// The number of units before the terminator, at most limit.
int TextLength(const WCHAR* text, int limit);
// True when two terminated texts of at most units units are equal.
bool SameText(const WCHAR* a, const WCHAR* b, int units);
