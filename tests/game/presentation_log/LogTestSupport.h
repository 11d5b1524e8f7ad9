// What the message-log tests share: the lines the window holds, and an item and an enemy to name.
#pragma once

#include <string>
#include <vector>

#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "heroine/ItemData.h"
#include "presentation/MessageWindow.h"

inline std::u16string LineText(const MessageLine& line)
{
    return std::u16string(line.text);
}

// The lines of the window, shown and pending, from the first shown one.
inline std::vector<MessageLine> WindowLines()
{
    const CMessageWindow& log = *g_pMessageWindow;
    std::vector<MessageLine> lines;
    for (int i = 0; i < log.shownCount + log.pendingCount; ++i) {
        lines.push_back(log.ring[(log.firstSlot + i) % CMessageWindow::kRingSlots]);
    }
    return lines;
}

inline std::vector<std::u16string> WindowTexts()
{
    std::vector<std::u16string> texts;
    for (const MessageLine& line : WindowLines()) {
        texts.push_back(LineText(line));
    }
    return texts;
}

inline std::vector<std::u16string> HistoryTexts()
{
    const CMessageWindow& log = *g_pMessageWindow;
    std::vector<std::u16string> texts;
    for (int i = 0; i < log.historyCount; ++i) {
        texts.push_back(LineText(log.history[(log.historyStart + i) % CMessageWindow::kHistoryLines]));
    }
    return texts;
}

inline ItemData NamedItem(const std::u16string& name, int colourClass)
{
    ItemData item{};
    item.category = ItemShield;
    name.copy(item.name, kItemNameUnits - 1);
    item.nameLength = static_cast<int>(name.size());
    item.colourClass = colourClass;
    return item;
}

inline EnemyData EnemyOfKind(int kind)
{
    EnemyData enemy{};
    enemy.kind = kind;
    enemy.shown = 1;
    return enemy;
}
