/*
 * Finds the tool tip of an item kind: bombs and money have one text for the whole category, and
 * other kinds are searched by category and row in a table, where a missing pair gives an empty
 * text.
 */
#include "ItemKindToolTips.h"

#include "DefaultDungeon.h"

namespace {

constexpr int kBombCategory = 3;

struct KindToolTip {
    int category;
    int row;
    const char* text;  // UTF-8
};

const KindToolTip kKindToolTips[] = {
    {0, 0, "攻+3 合成4　300G"},
    {0, 11, "攻+15 合成3　16000G\n竜特攻"},
    {0, 20, "攻+2 合成3　5000G\n壁掘 壊れる"},
    {1, 0, "防+3 合成2　300G"},
    {1, 19, "防+50 合成2　27000G\n正面のみ"},
    {2, 0, "攻5　30G"},
    {2, 20, "攻7　80G\n敵や壁を貫通"},
    {4, 0, "混乱無効　2500G"},
    {4, 16, "敵表示　15000G"},
    {5, 0, "衰弱無効　400G"},
    {6, 0, "お腹+50　150G"},
    {7, 0, "効果なし　50G"},
    {8, 0, "混乱状態にする　1500G"},
    {9, 0, "道具を識別する　500G"},
};

}  // namespace

QString ItemKindToolTip(int category, int row)
{
    // The category is tested before it indexes kDefaultKindCounts; the order of the conditions
    // matters.
    if (category < 0 || category >= kItemCategoryCount || row < 0 || row >= kDefaultKindCounts[category]) {
        return QString();
    }
    // Answered before the search, as the table has no bomb rows.
    if (category == kBombCategory) {
        return QStringLiteral("投げると爆発　500G");
    }
    if (category == kDefaultMoneyCategory) {
        return QStringLiteral("投げると金額の10分の1のダメージ");
    }
    for (const KindToolTip& tip : kKindToolTips) {
        if (tip.category == category && tip.row == row) {
            return QString::fromUtf8(tip.text);
        }
    }
    return QString();
}
