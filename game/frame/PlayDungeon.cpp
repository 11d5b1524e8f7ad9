/*
 * Loads a dungeon, starts a run on it and moves the run from floor to floor. Start takes a file or
 * a memory image through LoadDungeon, then BeginRun selects floor 1 and StartFloor builds it.
 * SetFloor points the shared g_cur pointers at the floor's settings and rebuilds the tables that
 * go with them, so it has to come before StartFloor. A playback follows the same path but takes
 * its seeds from the replay record instead of drawing fresh ones.
 */
#include "frame/PlayDungeon.h"

#include "Vemo.h"
#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/DrawSortObject.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/Random.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "platform/path.h"
#include "platform/text.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Null until the first SetFloor. They point into g_pFloorData and own nothing.
const FloorSettings* g_curFloorSettings = nullptr;
const ItemSet* g_curItemSet = nullptr;
const ItemSet* g_curShopSet = nullptr;
const ItemSet* g_curSingleKindShopSet = nullptr;
const TrapSet* g_curTrapSet = nullptr;

namespace {

// No dungeon image is larger: the reader refuses anything above it.
constexpr std::streamoff kLargestImage = kDungeonHeaderSize + kDungeonPackedBufferSize;

// A set number of the floor record (1-based, stored as a signed byte) as an index into the sets.
int SetIndex(BYTE number, int setCount)
{
    // A definition without sets of a kind still points at the first (empty) one.
    return CPlayDungeon::ClampSetIndex(static_cast<signed char>(number) - 1, 0, std::max(setCount - 1, 0));
}

// Never returns, so a floor is never built from seeds that could not be made. The line passed in
// tells which of the two draws failed.
[[noreturn]] void FailRandomSource(int line)
{
    ReportAndThrow("PlayDungeon", line, Vemo::ErrorRandomInit);
}

}  // namespace

CPlayDungeon::CPlayDungeon()
{
    // Zeroes the whole object as raw bytes, so the class must not gain virtual functions or
    // members with constructors of their own, such as a string.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

CPlayDungeon::~CPlayDungeon() = default;

// ---------------------------------------------------------------------------------------------
// The run

bool CPlayDungeon::Start(const WCHAR* file, const BYTE* image, DWORD imageSize, int index, bool keepLoaded)
{
    // With keepLoaded the path, the index and the floor data stay as they are. With neither a file
    // nor an image, the path is cleared but the floor data already held is used.
    if (!keepLoaded) {
        std::memset(path, 0, sizeof(path));
        dungeonIndex = index;
        pathLength = 0;
        if (file != nullptr) {
            int length = 0;
            // Stops one past the limit, so an overlong or unterminated name is refused without
            // reading further.
            while (length <= kMaxPathLength && file[length] != 0) {
                ++length;
            }
            if (length > kMaxPathLength) {
                return false;
            }
            // The terminator is not copied; the zeroing above supplies it.
            std::copy(file, file + length, path);
            pathLength = length;
            if (!ReadDungeonFile(path)) {
                return false;
            }
        } else if (image != nullptr && !LoadDungeon(image, imageSize)) {
            return false;
        }
    }
    if (!BeginRun(false, 0, false)) {
        return false;
    }
    StartFloor(true, false);
    return true;
}

bool CPlayDungeon::LoadDungeon(const BYTE* image, DWORD size)
{
    if (!g_pFloorData->Load(image, size)) {
        return false;
    }
    // The replay gets the image only after the floor data has accepted it.
    return g_pReplay->SetDungeonData(image, size);
}

bool CPlayDungeon::ReadDungeonFile(const WCHAR* file)
{
    std::ifstream in(PlatformPath(Utf16ToUtf8(file).c_str()), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    // The stream was opened at its end, so the position is the file size. A failed tellg gives -1,
    // which the lower bound refuses before the buffer is allocated.
    const std::streamoff size = in.tellg();
    if (size < static_cast<std::streamoff>(kDungeonHeaderSize) || size > kLargestImage) {
        return false;
    }
    std::vector<BYTE> buffer(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(buffer.data()), size)) {
        return false;
    }
    return LoadDungeon(buffer.data(), static_cast<DWORD>(size));
}

bool CPlayDungeon::BeginRun(bool playback, DWORD itemSeed, bool keepFloor)
{
    // Comes first, so a failure leaves the replay, the floor and the items untouched.
    if (!g_pEnemy->LoadParams()) {
        return false;
    }
    MeasureName();
    // A playback must keep the replay it is about to read.
    if (!playback) {
        g_pReplay->Reset();
    }
    if (!keepFloor) {
        SetFloor(1);
    }
    g_pItem->StartRun(playback || keepFloor, itemSeed);
    return true;
}

void CPlayDungeon::MeasureName()
{
    nameWidth = std::max(g_pTextLarge->MeasureWidth(g_pFloorData->basic.name, g_pFloorData->nameLength), 0);
}

int CPlayDungeon::ClampSetIndex(int value, int lo, int hi)
{
    // The upper bound is applied last and wins if the two cross. With 3 sets, number 5 becomes
    // index 4 and is held to 2; number 0 becomes -1 and is raised to 0.
    return std::min(std::max(value, lo), hi);
}

// ---------------------------------------------------------------------------------------------
// Floors

void CPlayDungeon::SetFloor(int n)
{
    // The map and the label get n as given; only the lookup below is clamped.
    g_pMap->floorNumber = n;
    g_pMessageWindow->SetFloorLabel(n);
    // Floor numbers also come from replays and suspend saves.
    const FloorSettings& floor = g_pFloorData->floors[std::clamp(n, 0, kFloorSlotCount - 1)];
    g_curFloorSettings = &floor;
    g_curItemSet = &g_pFloorData->itemSets[SetIndex(floor.itemSetNumber, g_pFloorData->itemSetCount)];
    g_curShopSet = &g_pFloorData->shopSets[SetIndex(floor.shopSetNumber, g_pFloorData->shopSetCount)];
    g_curSingleKindShopSet =
        &g_pFloorData->shopSets[SetIndex(floor.singleKindShopSetNumber, g_pFloorData->shopSetCount)];
    g_curTrapSet = &g_pFloorData->trapSets[SetIndex(floor.trapSetNumber, g_pFloorData->trapSetCount)];
    // These rebuilds come after all the pointers above are set, so the tables and the current sets
    // belong to the same floor.
    g_pItem->BuildWeightTables();
    g_pEnemySec->BuildSpawnTable();
    g_pTrap->BuildWeights();
}

void CPlayDungeon::StartFloor(bool newRun, bool playback)
{
    // Resetting comes before seeding and CreateFloor, so it cannot wipe what the new floor places.
    ResetAll(newRun, playback);
    if (playback) {
        const ReplayFloorRecord& record = g_pReplay->CurrentRecord();
        seed0 = record.seed0;
        seed1 = record.seed1;
        musicSeed = record.musicSeed;
    } else {
        if (!CRandom::MakeSeeds(seed0, seed1)) {
            FailRandomSource(__LINE__);
        }
        if (!CRandom::MakeFreshSeed(musicSeed)) {
            FailRandomSource(__LINE__);
        }
    }
    // Seeded right before the floor is made, so a playback with the recorded pair starts the
    // generator from the same state.
    g_pRandom->Seed(seed0, seed1);
    // Later floors leave these alone, so they keep the seeds of the run's first floor.
    if (newRun) {
        g_pMap->runSeeds[0] = seed0;
        g_pMap->runSeeds[1] = seed1;
    }
    g_pReplay->RecordFloorStart();
    g_pMap->CreateFloor();
    g_pCharacter->BeginFloorEntry(false);
}

void CPlayDungeon::GoToFloor(int n, bool playback)
{
    SetFloor(n);
    // Arriving at floor 1 counts as a new run, which also replaces the run seeds.
    StartFloor(n == 1, playback);
}

void CPlayDungeon::ResetAll(bool newRun, bool playback)
{
    g_pCharacter->StartFloor(newRun, playback);
    g_pEnemy->Reset();
    g_pEnemySec->ClearHouseKinds();
    g_pItem->ResetFloor(playback);
    g_pTrap->Clear();
    g_pEffect->Reset();
    g_pMap->ResetFloorState(newRun, playback);
    g_pMiniMap->ResetFloor();
    g_pMessageWindow->Reset(newRun, playback);
    g_pDrawSort->Clear();
}
