// The records a replay keeps of a run, and their stored forms: the head, one record per floor
// reached and the reseed records of a resumed run.
#pragma once

#include <cstddef>

#include "heroine/ItemData.h"
#include "heroine/ScrollKind.h"
#include "platform/types.h"
#include "scenes/ReplayCommand.h"

constexpr int kReplayFloorSlots = 100;  // record n for floor n; record 0 stays zero
constexpr int kReplayMaxFloor = 99;
constexpr int kReplayMaxCommands = 2002;
constexpr int kReplayInventorySlots = 20;
constexpr int kReplayLearnKinds = 7;
// The scroll kinds whose first reading the record notes, by learn index.
constexpr int kReplayLearnScrollKinds[kReplayLearnKinds] = {
    ScrollIdentify, ScrollAmuletUses, ScrollStaffUses, ScrollWeaponSynthesis, ScrollShieldSynthesis, ScrollCopy,
    ScrollVanish};
// The item manager's identification tables: deduction, known, tried, read.
constexpr int kReplayIdentSize = 5 * 30 * 30 + 5 * 30 + 5 * 30 + 30;

constexpr std::size_t kReplayHeadSize = 32;
constexpr std::size_t kReplayFloorRecordSize = 15576;
constexpr std::size_t kReseedRecordSize = 16;

struct ReplayHead {
    DWORD version;  // 0 in every file written
    DWORD runSeeds[2];
    DWORD itemSeed;
    DWORD imageSize;
    DWORD lastFloor;
    DWORD reseedCount;
    DWORD reseedSum;
};

// The start values the heroine takes at the floor start, in their stored order.
enum ReplayStartValue : int {
    StartLevel = 0,
    StartHp,
    StartMaxHp,
    StartBelly,
    StartMaxBelly,
    StartHungerCounter,
    StartStrength,
    StartMaxStrength,
    StartExp,
    StartGold,
    StartItemCount,
    kReplayStartValueCount,
};

struct ReplayFloorRecord {
    ItemData items[kReplayInventorySlots];  // slots at and above the item count are zero
    ReplayCommand commands[kReplayMaxCommands];
    DWORD seed0;
    DWORD seed1;
    DWORD musicSeed;
    int learnSteps[kReplayLearnKinds];
    int values[kReplayStartValueCount];
    int commandCount;
    BYTE ident[kReplayIdentSize];
    BYTE learnedHere[kReplayLearnKinds];
};

struct ReseedRecord {
    DWORD seed0;
    DWORD seed1;
    DWORD floor;
    DWORD step;  // the command index before which the game generator is reseeded
};

// The 32-bit wrapping sum of n little-endian words.
DWORD AddChecksum(const BYTE* words, std::size_t count);

void WriteReplayHead(const ReplayHead& head, BYTE* out);
void ReadReplayHead(const BYTE* in, ReplayHead& head);
void WriteFloorRecord(const ReplayFloorRecord& record, BYTE* out);
void ReadFloorRecord(const BYTE* in, ReplayFloorRecord& record);
void WriteReseedRecord(const ReseedRecord& record, BYTE* out);
void ReadReseedRecord(const BYTE* in, ReseedRecord& record);

// An item read from a file names a kind of the tables and keeps its texts and colour class in
// their ranges.
bool IsStoredItemValid(const ItemData& item);

// A floor record read from a file is restored into the heroine: true when every count, value and
// stored item lies in the ranges the game can hold.
bool IsFloorRecordPlayable(const ReplayFloorRecord& record);
