/*
 * Starts a game in temporary folders, drives it frame by frame until the heroine waits for a
 * command, and converts its suspend file to and from a plain snapshot. SetUp has to run before
 * StartRun, which loads a dungeon without traps and then waits through RunToCommand; PlayCommand
 * feeds scripted keys from there. A save is changed by chaining ReadSave, UnpackSnapshot,
 * RepackSnapshot and RewriteSave. The capture functions read global game objects, so they describe
 * whichever run is current.
 */
#include "SuspendFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"
#include "support/FileBytes.h"

namespace {

constexpr int kCommandFrameLimit = 900;
constexpr int kReleaseFrames = 4;
constexpr int kKeyAttack = 1;
// Right, down, left, up and a blow, over and over.
constexpr int kKeyCancelMenu = 1 << 1;
// Each pair holds the key bits and the direction bits of one frame, in the order RunFrameWithKeys
// takes them.
constexpr int kScript[][2] = {{0, 8}, {0, 2}, {0, 4}, {0, 1}, {kKeyAttack, 0}, {0, 2}, {0, 8}};

// The test dungeon without traps. An explosion can end the run, a pit takes her to a floor of fresh
// seeds and confusion chooses her steps by the cosmetic generator: the same seeds and keys repeat
// none of these.
std::vector<BYTE> MakeTraplessDungeon(int floors)
{
    // The image goes through g_pFloorData, whose trap sets are blanked before it is built again,
    // so the call overwrites what that global held. An empty result means failure.
    std::vector<BYTE> image = MakeTestDungeon(floors);
    if (image.empty() || !g_pFloorData->Load(image.data(), static_cast<unsigned>(image.size()))) {
        return {};
    }
    for (TrapSet& set : g_pFloorData->trapSets) {
        set = TrapSet{};
    }
    if (!BuildDungeonImage(*g_pFloorData, image)) {
        return {};
    }
    return image;
}

}  // namespace

void SuspendFixture::SetUp()
{
    folder = std::make_unique<TemporaryFolder>("quill-suspend");
    config = std::make_unique<ConfigFolder>();
    game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
    if (!game->engine.HasGameData()) {
        GTEST_SKIP() << "the game data was not built";
    }
}

void SuspendFixture::TearDown()
{
    // The game goes first, while the folders it runs in still exist.
    game.reset();
    config.reset();
    folder.reset();
}

void SuspendFixture::StartRun(int floors)
{
    const std::vector<BYTE> dungeon = MakeTraplessDungeon(floors);
    ASSERT_FALSE(dungeon.empty());
    ASSERT_TRUE(g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), 0, false));
    g_gameMode = GAMEMODE_DUNGEON;
    ASSERT_TRUE(RunToCommand());
}

bool SuspendFixture::RunToCommand()
{
    for (int frame = 0; frame < kCommandFrameLimit; ++frame) {
        if (g_pCharacter->actionState == StateCommand) {
            return true;
        }
        // A menu that opened by itself (the stairs underfoot) is closed: the run stays on its floor.
        const bool menuOpen = g_pCharacter->actionState == StateMenu;
        // Cancel is down on even frames and up on odd ones, so a menu that stays open gets a new
        // press each time instead of one held key.
        RunFrameWithKeys(*game, menuOpen && frame % 2 == 0 ? kKeyCancelMenu : 0, 0);
    }
    return false;
}

void SuspendFixture::PlayCommand(int index)
{
    // The script wraps after its seven entries: index 7 plays entry 0 again.
    const auto& keys = kScript[index % std::size(kScript)];
    RunFrameWithKeys(*game, keys[0], keys[1]);
    for (int rest = 0; rest < kReleaseFrames; ++rest) {
        RunFrameWithKeys(*game, 0, 0);
    }
}

std::string SuspendFixture::SavePath()
{
    return SaveFilePath(CInterruption::kFilePath);
}

std::vector<BYTE> SuspendFixture::ReadSave()
{
    return ReadFileBytes(SavePath());
}

void SuspendFixture::RewriteSave(const std::vector<BYTE>& bytes)
{
    // Without O_CREAT a missing save fails here instead of being replaced by a new file.
    const int fd = ::open(SavePath().c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::vector<BYTE> SuspendFixture::UnpackSnapshot(const std::vector<BYTE>& file)
{
    // The header is 12 bytes: magic, seed and packed length, the last XORed with a mask made from
    // the seed. XOR with the same mask gives the plain length back.
    const DWORD seed = LoadLE32(file.data() + 4);
    const DWORD packedLength = LoadLE32(file.data() + 8) ^ CInterruption::LengthMask(seed);
    std::vector<BYTE> packed(file.begin() + 12, file.begin() + 12 + packedLength);
    CInterruption::Scramble(packed.data(), packed.size(), seed);
    std::vector<BYTE> snapshot(kSnapshotSize);
    std::size_t size = 0;
    EXPECT_TRUE(UnpackLzo1x(packed.data(), packed.size(), snapshot.data(), snapshot.size(), size));
    return snapshot;
}

std::vector<BYTE> SuspendFixture::RepackSnapshot(const std::vector<BYTE>& file, std::vector<BYTE> snapshot)
{
    const DWORD seed = LoadLE32(file.data() + 4);
    // The old length must be read from the original header, since it locates the bytes behind the
    // packed block, which are carried over unchanged.
    const DWORD oldLength = LoadLE32(file.data() + 8) ^ CInterruption::LengthMask(seed);
    // The first word is the checksum of the words after it, so it has to be computed after the
    // change and before packing.
    StoreLE32(snapshot.data(), AddChecksum(snapshot.data() + 4, kSnapshotWords - 1));
    std::vector<BYTE> packed(CInterruption::kPackedCapacity);
    std::size_t length = 0;
    EXPECT_TRUE(PackLzo1x1(snapshot.data(), snapshot.size(), packed.data(), packed.size(), length));
    CInterruption::Scramble(packed.data(), length, seed);
    std::vector<BYTE> rebuilt(file.begin(), file.begin() + 12);
    StoreLE32(rebuilt.data() + 8, static_cast<DWORD>(length) ^ CInterruption::LengthMask(seed));
    rebuilt.insert(rebuilt.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(length));
    rebuilt.insert(rebuilt.end(), file.begin() + 12 + oldLength, file.end());
    return rebuilt;
}

FloorEndState CaptureGame()
{
    FloorEndState state = CaptureFloorEnd();
    // A resume reseeds the generator, so its next draws would differ even when everything else was
    // restored.
    state.nextDraws.clear();
    return state;
}

std::vector<BYTE> CaptureReplay()
{
    const CReplay& replay = *g_pReplay;
    std::vector<BYTE> bytes(kReplayHeadSize + kReplayFloorSlots * kReplayFloorRecordSize +
                            replay.reseeds.size() * kReseedRecordSize);
    WriteReplayHead(replay.head, bytes.data());
    BYTE* out = bytes.data() + kReplayHeadSize;
    for (const ReplayFloorRecord& record : replay.floorRecords) {
        WriteFloorRecord(record, out);
        out += kReplayFloorRecordSize;
    }
    for (const ReseedRecord& record : replay.reseeds) {
        WriteReseedRecord(record, out);
        out += kReseedRecordSize;
    }
    return bytes;
}
