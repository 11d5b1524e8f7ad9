// The state blocks of the menu windows that name and describe items, show the ground under the
// heroine, list her conditions, change the settings and run the replay menus, give-up and suspend.
#pragma once

#include "heroine/ItemData.h"
#include "heroine/ItemKindInfo.h"
#include "platform/types.h"
#include "presentation/YesNo.h"

// Naming an unidentified kind: the name buffer and the kana grid's cursor.
struct NamingState {
    static constexpr int kMaxLength = 6;
    int category = ItemGrass;
    int kind = 0;
    WCHAR name[kMaxLength + 1] = {};
    int length = 0;
    int caret = 0;       // stays on the sixth position once the name is full
    int column = 0;      // 0..9 on the kana rows, 0..3 on the buttons
    int row = 1;         // 0 the buttons, 1..6 the kana rows
    int lastColumn = 0;  // the kana column last used
    BYTE katakana = 0;
};

// An item kind's description, with the second page of its abilities for weapons and shields.
struct DescriptionState {
    int page = 0;
    BYTE secondPage = 0;
    int category = ItemGrass;
    int kind = 0;
    DWORD seals = 0;  // without the kind's built-in ability
    DWORD doubledSeals = 0;
    int abilityCount = 0;  // 24 weapons, 21 shields, else 0
    ItemData candidate = {};
    ItemKindInfo info = {};
};

// The kinds an unidentified item may be.
struct CandidateState {
    static constexpr int kMaxKinds = 30;
    static constexpr int kPageRows = 10;
    int category = ItemGrass;
    int kind = 0;
    int kinds[kMaxKinds] = {};
    int count = 0;
    int page = 0;
    int pageCount = 1;
    int lastPageRows = 1;
    int pageRows = 1;
    int row = 0;
};

// What lies under the heroine and what can be done with it.
enum FeetSubKind : int {
    FeetNothing = 0,
    FeetItem = 1,
    FeetItemInWater = 2,
    FeetTrap = 3,
    FeetStairs = 4,
    FeetMimic = 5,
    FeetTrapPlayback = 6,
    FeetStairsPlayback = 7,
};

struct FeetState {
    int subKind = FeetNothing;
    int entries = 0;
    int cursor = 0;
};

struct ConditionEntry {
    int id = 0;
    WCHAR value[4] = {};
};

struct ConditionListState {
    static constexpr int kMaxEntries = 25;
    static constexpr int kPageRows = 10;
    ConditionEntry entries[kMaxEntries] = {};
    int count = 0;
    int page = 0;
    int pageCount = 1;
    int cursor = 0;
    int shownId = 0;  // the entry the condition texts show
};

namespace SettingsMode {
// Which entries the settings menu lists; indexes its entry tables.
enum Kind : int { DungeonPlay, ReplayPlayback };
}  // namespace SettingsMode

struct SettingsState {
    int cursor = 0;
    SettingsMode::Kind mode = SettingsMode::DungeonPlay;
    int musicVolume = 0;
    int soundVolume = 0;
    int choice = 0;  // 0..5, the play setting being chosen
    int choiceLine = 0;
};

// The choice window the replay menu has open.
enum class ReplayChoice : int { MiniMap, EndOfPlayback };

struct ReplayMenuState {
    int cursor = 0;
    ReplayChoice choice = ReplayChoice::MiniMap;
    int choiceLine = 0;
};

struct AutoStopState {
    int digit = 3;  // 0 thousands .. 3 ones
    int value = 0;
    int lastFormatted = -1;
    int maximum = 0;
    WCHAR valueText[5] = {};
    WCHAR maximumText[5] = {};
};

// The notice after a suspend save: waiting for a key, then closing the game behind a fade.
enum class SuspendNotice : int { WaitingForKey, Closing };

struct ConfirmState {
    YesNo giveUpCursor = YesNo::No;
    YesNo suspendCursor = YesNo::No;
    BYTE suspendSaved = 0;
    SuspendNotice noticeState = SuspendNotice::WaitingForKey;
    int noticeCounter = 0;
};
