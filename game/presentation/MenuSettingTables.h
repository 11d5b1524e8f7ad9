// The play-setting choices of the settings menu: which window asks, what it asks, and how the chosen
// line is kept in the play settings.
#pragma once

#include "platform/types.h"
#include "presentation/MenuWindowKind.h"
#include "scenes/GlobalStats.h"

enum PlaySettingRule : int {
    StoreLine = 0,           // the byte is the line
    StoreOneOnSecondLine,    // the byte is 1 when the second line was chosen
    StoreOneOnFirstLine,     // the byte is 1 when the first line was chosen
};

struct PlaySettingChoice {
    MenuWindowKind windowKind;
    PlaySetting::Index settingByte;
    PlaySettingRule rule;
    int lineCount;
    const WCHAR* question;
    const WCHAR* answers;
    float questionFrame[4];
    float questionX, questionY;
    float answerFrame[4];
    float answersX, answersY;
    float cursorX, cursorY;
};

constexpr int kPlaySettingChoiceCount = 6;

extern const PlaySettingChoice kPlaySettingChoices[kPlaySettingChoiceCount];

// The choice shown by a window kind, or -1.
int PlaySettingChoiceOf(MenuWindowKind windowKind);
// The line a stored byte stands for, inside the choice's lines.
int PlaySettingLine(const PlaySettingChoice& choice, int storedByte);
// The byte that keeps a chosen line.
BYTE PlaySettingByte(const PlaySettingChoice& choice, int line);
