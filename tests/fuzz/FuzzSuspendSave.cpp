// "SaveData\Interrupt.sav" with its framing made right, resumed from the title as the game does and
// played on for a few turns. The fuzzer's bytes are the snapshot's length (4 bytes), the snapshot
// (zero-filled to its full size) and the file's tail: the dungeon image and the reseed records. The
// target binds the save to this user and this file as the suspend writer does (the token in the
// per-user store, the file's creation time), counts the image and reseeds into the snapshot's replay
// head, sums, packs and scrambles it, so that every mutation reaches the snapshot's field checks.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "FuzzGame.h"
#include "FuzzReplayPlaying.h"
#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "platform/filetime.h"
#include "platform/registry.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"
#include "scenes/Title.h"
#include "support/ScriptedRun.h"

namespace {

constexpr DWORD kToken = 0x5EED1234;
constexpr DWORD kScrambleSeed = 0x0BADF00D;
constexpr FILETIME kCreated = {0x89ABCDEF, 0x01D9A000};
constexpr int kFramesPerTurn = 5;
constexpr int kTurns = 12;
constexpr int kKeyAttack = 1;
constexpr int kKeyCancel = 1 << 1;
// Right, down, left, up and a blow, over and over.
constexpr int kTurnKeys[][2] = {{0, 8}, {0, 2}, {0, 4}, {0, 1}, {kKeyAttack, 0}};

bool StoreToken()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, CInterruption::kRegistryKey, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return false;
    }
    BYTE data[4];
    StoreLE32(data, kToken);
    const bool set = RegSetValueExW(key, CInterruption::kRegistryValue, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

// The whole save file; empty when the input is too short to say the snapshot's length.
std::vector<BYTE> BuildSave(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || !InitLzo()) {
        return {};
    }
    const std::size_t length = std::min<std::size_t>({LoadLE32(data), size - 4, kSnapshotSize});
    std::vector<BYTE> snapshot(kSnapshotSize);
    std::copy(data + 4, data + 4 + length, snapshot.begin());
    const BYTE* tail = data + 4 + length;
    const std::size_t tailSize = size - 4 - length;

    ReplayHead head{};
    ReadReplayHead(snapshot.data() + kSnapshotReplayHeadOffset, head);
    head.imageSize = static_cast<DWORD>(std::min<std::size_t>(head.imageSize, tailSize));
    head.reseedCount = static_cast<DWORD>((tailSize - head.imageSize) / kReseedRecordSize);
    const std::size_t tailUsed = head.imageSize + head.reseedCount * kReseedRecordSize;
    head.reseedSum = AddChecksum(tail + head.imageSize, head.reseedCount * kReseedRecordSize / 4);
    WriteReplayHead(head, snapshot.data() + kSnapshotReplayHeadOffset);
    StoreLE32(snapshot.data() + kSnapshotTokenOffset, kToken);
    StoreLE32(snapshot.data() + kSnapshotCreationTimeOffset, kCreated.dwLowDateTime);
    StoreLE32(snapshot.data() + kSnapshotCreationTimeOffset + 4, kCreated.dwHighDateTime);
    StoreLE32(snapshot.data(), AddChecksum(snapshot.data() + 4, kSnapshotWords - 1));

    std::vector<BYTE> file(CInterruption::kHeaderSize + CInterruption::kPackedCapacity);
    std::size_t packedLength = 0;
    if (!PackLzo1x1(snapshot.data(), snapshot.size(), file.data() + CInterruption::kHeaderSize,
                    CInterruption::kPackedCapacity, packedLength)) {
        return {};
    }
    CInterruption::Scramble(file.data() + CInterruption::kHeaderSize, packedLength, kScrambleSeed);
    StoreLE32(file.data(), CInterruption::kMagic);
    StoreLE32(file.data() + 4, kScrambleSeed);
    StoreLE32(file.data() + 8, static_cast<DWORD>(packedLength) ^ CInterruption::LengthMask(kScrambleSeed));
    file.resize(CInterruption::kHeaderSize + packedLength);
    file.insert(file.end(), tail, tail + tailUsed);
    return file;
}

// Writes the save and gives it the creation time the snapshot holds.
bool WriteSave(const std::vector<BYTE>& file)
{
    if (!CInterruption::MakeSaveFolders(false)) {
        return false;
    }
    const int fd = ::open(SaveFilePath(CInterruption::kFilePath).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()) &&
                         SetFileCreationTime(fd, &kCreated);
    return ::close(fd) == 0 && written;
}

void PlayTurns()
{
    for (int turn = 0; turn < kTurns && !g_hasError; ++turn) {
        const auto& keys = kTurnKeys[turn % std::size(kTurnKeys)];
        const bool menuOpen = g_pCharacter != nullptr && g_pCharacter->actionState == StateMenu;
        RunFrameWithKeys(FuzzGame(), menuOpen ? kKeyCancel : keys[0], menuOpen ? 0 : keys[1]);
        RunGameFrames(kFramesPerTurn, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BeginGameInput();
    const std::vector<BYTE> file = BuildSave(data, size);
    if (file.empty() || !StoreToken() || !WriteSave(file)) {
        return 0;
    }
    if (g_pTitle->Resume()) {
        g_gameMode = GAMEMODE_DUNGEON;
        PlayTurns();
    }
    return 0;
}
