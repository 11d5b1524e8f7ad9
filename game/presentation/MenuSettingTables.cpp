/*
 * Ties each play-setting window to its texts, its layout and the way its answer is stored. A
 * window kind is looked up to get a table index, the stored byte becomes the line the cursor
 * starts on, and the chosen line becomes a byte again. The two conversions must stay inverse for
 * each rule.
 */
#include "presentation/MenuSettingTables.h"

#include <algorithm>

#include "presentation/MenuWindowKind.h"

// The number of answer lines must equal lineCount. Frames are left, top, right, bottom; an answer
// frame is 32 pixels a line plus 36, so five lines give 176 to 372.
const PlaySettingChoice kPlaySettingChoices[kPlaySettingChoiceCount] = {
    {MenuSettingChoice0, PlaySetting::WaitGoesOn, StoreOneOnSecondLine, 2,
     u"敵が近くにいる時に\n足踏みを停止しますか？", u"はい\nいいえ", {136, 140, 504, 240}, 166, 160,
     {248, 240, 392, 340}, 278, 260, 262, 260},
    {MenuSettingChoice1, PlaySetting::DashGoesOn, StoreLine, 2, u"敵が近くにいる時に\nダッシュを停止しますか？",
     u"はい\nいいえ", {122, 140, 518, 240}, 152, 160, {248, 240, 392, 340}, 278, 260, 262, 260},
    {MenuSettingChoice2, PlaySetting::NameEntry, StoreLine, 3, u"名前の入力方法を選んでください",
     u"通常\nキーボード(ローマ字)\nキーボード(かな)", {80, 140, 560, 208}, 110, 160, {150, 208, 490, 340}, 180, 228,
     164, 228},
    {MenuSettingChoice3, PlaySetting::AutoDash, StoreOneOnFirstLine, 2,
     u"敵が近くにいない時に\n自動でダッシュしますか？", u"はい\nいいえ", {122, 140, 518, 240}, 152, 160,
     {248, 240, 392, 340}, 278, 260, 262, 260},
    {MenuSettingChoice4, PlaySetting::FastForwardSpeed, StoreLine, 5, u"早送りの速度を選んでください",
     u"2倍\n3倍\n4倍\n8倍\n16倍", {94, 108, 546, 176}, 124, 128, {262, 176, 378, 372}, 292, 196, 276, 196},
    {MenuSettingChoice5, PlaySetting::AutoContinue, StoreOneOnFirstLine, 2,
     u"現在の階層が終わった時に\n自動で次の階層を開始しますか？", u"はい\nいいえ", {80, 140, 560, 240}, 110, 160,
     {248, 240, 392, 340}, 278, 260, 262, 260},
};

// Callers must test for -1 before they index the table with the result.
int PlaySettingChoiceOf(MenuWindowKind windowKind)
{
    for (int i = 0; i < kPlaySettingChoiceCount; ++i) {
        if (kPlaySettingChoices[i].windowKind == windowKind) {
            return i;
        }
    }
    return -1;
}

int PlaySettingLine(const PlaySettingChoice& choice, int storedByte)
{
    switch (choice.rule) {
    case StoreOneOnSecondLine: return storedByte != 0 ? 1 : 0;
    case StoreOneOnFirstLine: return storedByte != 0 ? 0 : 1;
    default: return std::clamp(storedByte, 0, choice.lineCount - 1);  // a damaged byte starts on a line
    }
}

BYTE PlaySettingByte(const PlaySettingChoice& choice, int line)
{
    switch (choice.rule) {
    case StoreOneOnSecondLine: return line == 1 ? 1 : 0;
    case StoreOneOnFirstLine: return line == 0 ? 1 : 0;
    default: return static_cast<BYTE>(line);
    }
}
