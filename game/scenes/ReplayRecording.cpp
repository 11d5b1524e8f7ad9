// The recording of the run in progress: the floor starts, the heroine's commands, the scroll kinds
// learned on a floor, the result and the reseeds of a resumed run.
#include <algorithm>
#include <cstring>
#include <new>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "scenes/Replay.h"

// RecordFloorStart lets CItem write its snapshot straight into the record's ident array, so both
// sizes must agree.
static_assert(kReplayIdentSize == CItem::kSnapshotSize);

CReplay::CReplay()
{
    for (FlatVertex& vertex : fadeQuad) {
        vertex.rhw = 1.0f;
    }
}

CReplay::~CReplay() = default;

// Clears the recording for a new run but leaves a replay being watched untouched. The image size
// survives because dungeonImage isn't cleared here and the head must go on describing it.
void CReplay::Reset()
{
    if (playingBack) {
        return;
    }
    const DWORD imageSize = head.imageSize;
    head = {};
    head.imageSize = imageSize;
    head.lastFloor = 1;
    result = {};
    std::fill(std::begin(floorTable), std::end(floorTable), ReplayFloorEntry{});
    std::fill(std::begin(floorRecords), std::end(floorRecords), ReplayFloorRecord{});
    reseeds.clear();
}

bool CReplay::SetDungeonData(const BYTE* image, DWORD size)
{
    if (playingBack) {
        return false;
    }
    if (!CopyDungeonImage(image, size)) {
        return false;
    }
    head.imageSize = size;
    return true;
}

// Running out of memory is reported as false with an empty image, so no exception reaches the
// caller.
bool CReplay::CopyDungeonImage(const BYTE* bytes, std::size_t size)
{
    try {
        dungeonImage.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        dungeonImage.clear();
        return false;
    }
    return true;
}

// The clamp gives a valid record for any floor number, with numbers outside the range falling on
// the first or last entry.
ReplayFloorRecord& CReplay::CurrentRecord()
{
    return floorRecords[std::clamp(g_pMap->floorNumber, 0, kReplayMaxFloor)];
}

// Stores what playback needs to build this floor again: its seeds, the heroine's values, her items
// and the identification state. Must run before the floor's first command is recorded, because it
// sets the command count back to 0.
void CReplay::RecordFloorStart()
{
    const int floor = g_pMap->floorNumber;
    if (playingBack || floor < 1 || floor > kReplayMaxFloor) {
        return;
    }
    // The seeds of the whole run are taken once, on its first floor.
    if (floor == 1) {
        head.runSeeds[0] = g_pMap->runSeeds[0];
        head.runSeeds[1] = g_pMap->runSeeds[1];
        head.itemSeed = g_pItem->itemSeed;
    }
    head.lastFloor = static_cast<DWORD>(floor);
    ReplayFloorRecord& record = floorRecords[floor];
    record.commandCount = 0;
    record.seed0 = g_pPlayDungeon->seed0;
    record.seed1 = g_pPlayDungeon->seed1;
    record.musicSeed = g_pPlayDungeon->musicSeed;
    const CCharacter& heroine = *g_pCharacter;
    // The order is part of the record format. IsFloorRecordPlayable reads the level and the item
    // count by index, so a new value can't simply be put in the middle.
    const int values[kReplayStartValueCount] = {heroine.level,         heroine.hp,       heroine.maxHp,
                                                heroine.belly,         heroine.maxBelly, heroine.hungerCounter,
                                                heroine.strength,      heroine.maxStrength, heroine.exp,
                                                heroine.gold,          heroine.itemCount};
    std::copy(std::begin(values), std::end(values), record.values);
    const int count = std::clamp(heroine.itemCount, 0, kReplayInventorySlots);
    std::fill(std::begin(record.items), std::end(record.items), ItemData{});
    for (int i = 0; i < count; ++i) {
        record.items[i] = heroine.items[i];
        // The links point into the live item lists and would mean nothing in a stored copy.
        record.items[i].next = record.items[i].prev = nullptr;
        g_pItem->UpdateName(&record.items[i], true);
    }
    g_pItem->WriteIdentSnapshot(record.ident);
}

// The observer gets the index before the command is appended. Once the record is full, further
// commands are dropped and the count stays at kReplayMaxCommands.
void CReplay::RecordCommand(BYTE kind, BYTE byte1, BYTE byte2, BYTE byte3)
{
    if (playingBack) {
        return;
    }
    ReplayFloorRecord& record = CurrentRecord();
    if (commandObserver != nullptr) {
        commandObserver(record.commandCount);
    }
    if (record.commandCount >= 0 && record.commandCount < kReplayMaxCommands) {
        record.commands[record.commandCount++] = {kind, byte1, byte2, byte3};
    }
}

// Packs two slots and a flag into the usual command bytes. Facing 3 with the floor item as target
// gives 3 + (20 << 3) = 163; slot 5 with a chosen target gives 5 + 32 = 37. PlayReadScroll takes
// them apart again, so both must change together.
void CReplay::RecordActionCommand(const MenuAction& action, BYTE facing, BYTE sideData)
{
    const int slot = action.slotIsFloorItem ? 20 : action.slot;
    const int target = action.targetIsFloorItem ? 20 : action.targetSlot;
    const int byte1 = (facing & 7) | (target << 3);
    const int byte2 = (slot & 31) + (action.targetChosen ? 32 : 0);
    RecordCommand(CommandReadScroll, static_cast<BYTE>(byte1), static_cast<BYTE>(byte2), sideData);
}

// Adds the arrival flags to a command that is already stored, so it must be called before the next
// one is recorded. CarryOut reads these bits only for a move.
void CReplay::MarkLastCommand(ArrivalFlags arrival)
{
    ReplayFloorRecord& record = CurrentRecord();
    if (playingBack || record.commandCount <= 0) {
        return;
    }
    record.commands[record.commandCount - 1].argument |= static_cast<BYTE>(
        (arrival.pickUp ? 1 : 0) | (arrival.treadTrap ? 2 : 0) | (arrival.pickUpTrapItem ? 4 : 0));
}

void CReplay::RecordPromptAnswer(bool yes, bool first)
{
    ReplayFloorRecord& record = CurrentRecord();
    if (playingBack || !yes || record.commandCount <= 0) {
        return;
    }
    // Uses the same bits as pickUp and treadTrap in MarkLastCommand. A no leaves the bit clear and
    // needs no entry.
    record.commands[record.commandCount - 1].argument |= static_cast<BYTE>(first ? 1 : 2);
}

// Also while playing back: the floor's own flag keeps a kind from being noted twice.
void CReplay::RecordScrollLearned(int kind)
{
    // Kinds outside the list have no place in the record and are ignored.
    const int* listed = std::find(std::begin(kReplayLearnScrollKinds), std::end(kReplayLearnScrollKinds), kind);
    if (listed == std::end(kReplayLearnScrollKinds)) {
        return;
    }
    const auto index = listed - std::begin(kReplayLearnScrollKinds);
    ReplayFloorRecord& record = CurrentRecord();
    if (record.learnedHere[index] == 0) {
        record.learnedHere[index] = 1;
        // The current count is the index of the next command, and PlayStep teaches the kind just
        // before that one.
        record.learnSteps[index] = record.commandCount;
    }
}

void CReplay::SetResult(const ScoreRecord& record)
{
    if (!playingBack) {
        result = record;
    }
}

// Notes that the generator was seeded anew before the next command. A second reseed at the same
// floor and step replaces the first, since no command was recorded between them and only the last
// seeds matter.
void CReplay::AddReseed(DWORD seed0, DWORD seed1)
{
    if (playingBack) {
        return;
    }
    const DWORD floor = static_cast<DWORD>(g_pMap->floorNumber);
    const DWORD step = static_cast<DWORD>(CurrentRecord().commandCount);
    if (!reseeds.empty() && reseeds.back().floor == floor && reseeds.back().step == step) {
        reseeds.back().seed0 = seed0;
        reseeds.back().seed1 = seed1;
    } else {
        try {
            reseeds.push_back({seed0, seed1, floor, step});
        } catch (const std::bad_alloc&) {
            ReportAndThrow("Replay", __LINE__, Vemo::ErrorMemory);
        }
    }
    // Count and checksum in the head are renewed with each change, so they match the list whenever
    // the head is written.
    head.reseedCount = static_cast<DWORD>(reseeds.size());
    // The sum is taken over the little-endian bytes of the stored form, which keeps it independent
    // of the struct's layout in memory.
    std::vector<BYTE> words(reseeds.size() * kReseedRecordSize);
    for (std::size_t i = 0; i < reseeds.size(); ++i) {
        WriteReseedRecord(reseeds[i], words.data() + i * kReseedRecordSize);
    }
    head.reseedSum = AddChecksum(words.data(), words.size() / 4);
}
