// The lines an event of play writes into the log, as the event operations build them before writing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "heroine/ItemData.h"
#include "presentation/MessageWindow.h"

struct CMessageWindow::EventLine {
    const WCHAR* format = nullptr;
    FormatValue values[2];
    int valueCount = 0;
    const ItemData* item = nullptr;  // its name is highlighted from itemStart
    int itemStart = 0;
    int colour = kNoHighlight;  // a fixed span, when there is no item
    int start = 0;
    int length = 0;
};

struct CMessageWindow::EventPlan {
    EventLine lines[2];
    int count = 0;
    bool toHistory = true;

    // Adds a line; a template or a text value that could not be found (a table index out of range)
    // leaves the plan empty, so that nothing is written.
    EventPlan& Line(const WCHAR* format, std::initializer_list<FormatValue> values = {})
    {
        const bool entryMissing = std::any_of(values.begin(), values.end(),
                                              [](const FormatValue& value) { return value.isText && value.text == nullptr; });
        if (format == nullptr || entryMissing) {
            missing = true;
            return *this;
        }
        EventLine& line = lines[count++];
        line.format = format;
        line.valueCount = static_cast<int>(std::min<std::size_t>(values.size(), 2));
        std::copy_n(values.begin(), line.valueCount, line.values);
        return *this;
    }
    EventPlan& Item(const ItemData* item, int start = 0)
    {
        if (count > 0) {
            lines[count - 1].item = item;
            lines[count - 1].itemStart = start;
        }
        return *this;
    }
    EventPlan& Span(int colour, int start, int length)
    {
        if (count > 0) {
            lines[count - 1].colour = colour;
            lines[count - 1].start = start;
            lines[count - 1].length = length;
        }
        return *this;
    }
    int Lines() const { return missing ? 0 : count; }

    bool missing = false;
};

// An entry of a name or template table, or null for an index outside it.
template <std::size_t N, std::size_t Units>
const WCHAR* TableEntry(const WCHAR (&table)[N][Units], int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : nullptr;
}

// An item's display name as a value of a template.
inline FormatValue ItemName(const ItemData* item)
{
    if (item == nullptr) {
        return FormatValue(u"");
    }
    return FormatValue(item->name, std::clamp(item->nameLength, 0, kItemNameUnits - 1));
}
