/*
 * Saves a run in progress to one file and resumes it from there, once. The file holds a plain
 * header, the packed and scrambled snapshot, the dungeon image and the reseed records, in that
 * order, and loading finds each part by adding up the sizes before it. A random token stored both
 * in the snapshot and in the registry ties the file to the last save, and the file's creation time
 * is recorded in the snapshot as well. Loading uses up the token and deletes the file whether or
 * not it succeeds.
 */
#include "scenes/Interruption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "platform/filetime.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"

namespace {

// No save of a floor comes near this; a larger file is refused before it is read.
constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 28;

// Makes the folder when it is missing; true when it exists afterwards.
bool MakeFolder(const WCHAR* folder)
{
    std::error_code error;
    const std::string path = SaveFilePath(folder);
    // The result is ignored because it is also false for a folder that already exists; the
    // is_directory test decides.
    std::filesystem::create_directory(path, error);
    return std::filesystem::is_directory(path, error);
}

// Leaves value untouched when rand_s reports an error.
bool DrawRandom(DWORD& value)
{
    unsigned int bits = 0;
    if (rand_s(&bits) != 0) {
        return false;
    }
    value = bits;
    return true;
}

bool WriteAll(int fd, const BYTE* bytes, std::size_t count)
{
    while (count > 0) {
        // One call may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd, bytes, count);
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, BYTE* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t got = ::read(fd, bytes, count);
        // A result of 0 means the file ended early, which counts as a failure just like an error.
        if (got <= 0) {
            return false;
        }
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Closes the file and deletes it with its creation time: every save that fails and every load
// ends here.
void CloseAndDelete(int fd)
{
    // A negative fd means the file was never opened; the deletion by path is still tried.
    if (fd >= 0) {
        ::close(fd);
    }
    DeleteFileW(CInterruption::kFilePath);
}

}  // namespace

CInterruption::CInterruption() = default;
CInterruption::~CInterruption() = default;

bool CInterruption::MakeSaveFolders(bool withReplayFolder)
{
    // The parent comes first because create_directory makes only one level, and a failure there
    // skips the replay folder.
    return MakeFolder(u"SaveData") && (!withReplayFolder || MakeFolder(u"SaveData\\Replay"));
}

// Advances a linear congruential generator and returns bits 16 to 23 of the new state. From state
// 1 the next state is 0x41C67EA6 and the byte is 0xC6. Changing a constant makes existing saves
// unreadable.
BYTE CInterruption::NextKeyByte(DWORD& state)
{
    state = state * 1103515245u + 12345u;
    return static_cast<BYTE>(state >> 16);
}

// XOR with a stream that starts afresh from the seed in each call, so a second call with the same
// seed and count restores the bytes. Saving and loading both use it.
void CInterruption::Scramble(BYTE* bytes, std::size_t count, DWORD seed)
{
    DWORD state = seed;
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] ^= NextKeyByte(state);
    }
}

// Depends on the seed alone, which the header stores plain, so loading can compute the same mask
// and XOR the packed length back.
DWORD CInterruption::LengthMask(DWORD seed)
{
    return (seed * 0x9E3779B1u) ^ 0x5BD1E995u;
}

// Moves the creation time on by one unit of 100 nanoseconds and reads it back to see whether the
// file system kept it; if not, the current time is set instead. Errors are not reported, so a
// caller that needs the resulting time must read it from the file afterwards, as WriteFile does.
void CInterruption::StampCreationTime(int fd)
{
    FILETIME time{};
    if (!GetFileCreationTime(fd, &time)) {
        return;
    }
    FILETIME moved = time;
    // The time is one 64-bit number in two halves: a low half of 0xFFFFFFFF wraps to 0 and carries
    // 1 into the high half.
    if (++moved.dwLowDateTime == 0) {
        ++moved.dwHighDateTime;
    }
    FILETIME kept{};
    if (!SetFileCreationTime(fd, &moved) || !GetFileCreationTime(fd, &kept)) {
        return;
    }
    if (!SameTime(kept, moved)) {
        GetSystemTimeAsFileTime(&time);
        SetFileCreationTime(fd, &time);
    }
}

// Counts the list nodes before the enemy, so the head gives 0. Null or an enemy not in the list
// gives the list's length.
int CInterruption::IndexOfEnemy(const EnemyData* enemy)
{
    int index = 0;
    for (const EnemyData* e = g_pEnemy->listHead; e != nullptr && e != enemy; e = e->next) {
        ++index;
    }
    return index;
}

// ---------------------------------------------------------------------------------------------
// Saving

bool CInterruption::Save()
{
    m_header = {};
    int fd = -1;
    if (MakeSaveFolders(false)) {
        // O_TRUNC empties an earlier save at once, so a failure later on can't bring it back.
        fd = ::open(SaveFilePath(kFilePath).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    bool saved = false;
    if (fd >= 0) {
        try {
            // The buffers in WriteFile may fail to allocate; catching that here lets the
            // half-written file be closed and deleted like after any other failure.
            saved = WriteFile(fd);
        } catch (const std::bad_alloc&) {
            saved = false;
        }
    }
    if (!saved) {
        CloseAndDelete(fd);
        return false;
    }
    return ::close(fd) == 0;
}

bool CInterruption::WriteFile(int fd)
{
    std::vector<BYTE> snapshot(kSnapshotSize);
    DWORD token = 0;
    if (!DrawRandom(token)) {
        return false;
    }
    StoreLE32(snapshot.data() + kSnapshotTokenOffset, token);
    // The stamp must come before the creation time is read into the snapshot, since loading
    // compares the stored time with the file's.
    StampCreationTime(fd);
    FILETIME created{};
    if (!GetFileCreationTime(fd, &created)) {
        return false;
    }
    StoreLE32(snapshot.data() + kSnapshotCreationTimeOffset, created.dwLowDateTime);
    StoreLE32(snapshot.data() + kSnapshotCreationTimeOffset + 4, created.dwHighDateTime);
    CaptureSnapshot(snapshot.data());
    // The first word holds the sum of all the others, so this has to follow every change to the
    // snapshot.
    StoreLE32(snapshot.data(), AddChecksum(snapshot.data() + 4, kSnapshotWords - 1));

    std::vector<BYTE> packed(kPackedCapacity);
    std::size_t packedLength = 0;
    DWORD seed = 0;
    if (!PackLzo1x1(snapshot.data(), snapshot.size(), packed.data(), packed.size(), packedLength) ||
        !DrawRandom(seed)) {
        return false;
    }
    m_header = {kMagic, seed, static_cast<DWORD>(packedLength) ^ LengthMask(seed)};
    // Packing comes first because scrambled bytes have few repeats left for LZO to shorten. The
    // header stays outside, since its seed is needed to undo this.
    Scramble(packed.data(), packedLength, seed);
    BYTE header[kHeaderSize];
    StoreLE32(header, m_header.magic);
    StoreLE32(header + 4, m_header.seed);
    StoreLE32(header + 8, m_header.packedLength);

    const CReplay& replay = *g_pReplay;
    std::vector<BYTE> reseeds(replay.reseeds.size() * kReseedRecordSize);
    for (std::size_t i = 0; i < replay.reseeds.size(); ++i) {
        WriteReseedRecord(replay.reseeds[i], reseeds.data() + i * kReseedRecordSize);
    }
    // The head's size and the image really held must agree. With 1000 in the head and 900 bytes
    // held, the minimum is 900, the comparison fails and nothing is written.
    const std::size_t imageSize = std::min<std::size_t>(replay.head.imageSize, replay.dungeonImage.size());
    // The order of the writes is the layout ReadAndRestore expects. The token is stored last,
    // after fsync, so the registry doesn't name a save whose bytes were not yet flushed.
    return imageSize == replay.head.imageSize && WriteAll(fd, header, kHeaderSize) &&
           WriteAll(fd, packed.data(), packedLength) && WriteAll(fd, replay.dungeonImage.data(), imageSize) &&
           WriteAll(fd, reseeds.data(), reseeds.size()) && ::fsync(fd) == 0 && StoreToken(token);
}

// Creates the key when it is missing and replaces an earlier token, so a file from an earlier save
// no longer matches.
bool CInterruption::StoreToken(DWORD token)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return false;
    }
    BYTE data[4];
    StoreLE32(data, token);
    const bool set = RegSetValueExW(key, kRegistryValue, REG_DWORD, data, sizeof data) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CInterruption::Load()
{
    m_header = {};
    // Clears the pointers of an earlier load, so none of them outlives a load that fails before
    // RestoreSnapshot.
    std::fill(std::begin(m_restored), std::end(m_restored), nullptr);
    const int fd = ::open(SaveFilePath(kFilePath).c_str(), O_RDWR | O_CLOEXEC);
    bool restored = false;
    if (fd >= 0) {
        try {
            restored = ReadAndRestore(fd);
        } catch (const std::bad_alloc&) {
            restored = false;
        }
    }
    // Runs on success too: a resumed run has no file to be resumed from again.
    CloseAndDelete(fd);
    return restored;
}

bool CInterruption::ReadAndRestore(int fd)
{
    struct stat status {};
    // The size is tested before the buffer is allocated, and the lower bound makes the three
    // header reads below valid.
    if (fstat(fd, &status) != 0 || status.st_size < static_cast<off_t>(kHeaderSize) ||
        static_cast<std::uint64_t>(status.st_size) > kLargestFile) {
        return false;
    }
    const std::uint64_t fileSize = static_cast<std::uint64_t>(status.st_size);
    std::vector<BYTE> file(static_cast<std::size_t>(fileSize));
    if (!ReadAll(fd, file.data(), file.size())) {
        return false;
    }
    m_header = {LoadLE32(file.data()), LoadLE32(file.data() + 4), LoadLE32(file.data() + 8)};
    // Held in 64 bits so that adding the header size can't wrap around, however large the unmasked
    // length turns out.
    const std::uint64_t packedLength = m_header.packedLength ^ LengthMask(m_header.seed);
    if (m_header.magic != kMagic || kHeaderSize + packedLength > fileSize) {
        return false;
    }
    BYTE* const packed = file.data() + kHeaderSize;
    // Only the packed part is unscrambled, in place; the image and reseed records behind it are
    // stored plain.
    Scramble(packed, static_cast<std::size_t>(packedLength), m_header.seed);
    std::vector<BYTE> snapshot(kSnapshotSize);
    std::size_t unpacked = 0;
    // The output must fill the snapshot exactly and its sum must match before any field in it is
    // used.
    if (!UnpackLzo1x(packed, static_cast<std::size_t>(packedLength), snapshot.data(), snapshot.size(), unpacked) ||
        unpacked != kSnapshotSize || LoadLE32(snapshot.data()) != AddChecksum(snapshot.data() + 4, kSnapshotWords - 1)) {
        return false;
    }
    // The token is removed from the registry here, so a failure in any later step uses up the save
    // as well.
    if (!TakeToken(LoadLE32(snapshot.data() + kSnapshotTokenOffset))) {
        return false;
    }
    FILETIME created{};
    const FILETIME stored{LoadLE32(snapshot.data() + kSnapshotCreationTimeOffset),
                          LoadLE32(snapshot.data() + kSnapshotCreationTimeOffset + 4)};
    if (!GetFileCreationTime(fd, &created) || !SameTime(created, stored)) {
        return false;
    }
    ReplayHead head{};
    ReadReplayHead(snapshot.data() + kSnapshotReplayHeadOffset, head);
    const std::uint64_t imageOffset = kHeaderSize + packedLength;
    const std::uint64_t reseedOffset = imageOffset + head.imageSize;
    const std::uint64_t reseedBytes = std::uint64_t{head.reseedCount} * kReseedRecordSize;
    // The parts must fill the file exactly, with no byte short or left over. With 5000 packed and
    // 1000 image bytes, the reseeds start 6000 after the header. This test stands first because
    // the checksum next to it reads that range, counted in words of 4 bytes.
    if (reseedOffset + reseedBytes != fileSize ||
        AddChecksum(file.data() + reseedOffset, static_cast<std::size_t>(reseedBytes / 4)) != head.reseedSum ||
        !IsSnapshotRestorable(snapshot.data())) {
        return false;
    }

    // Every check passed: from here on the game parts are rebuilt from the snapshot.
    const BYTE* image = file.data() + imageOffset;
    // The dungeon must be loaded before its run begins, and the floor is set and reset before
    // RestoreSnapshot, so that the reset can't wipe restored state.
    if (!g_pPlayDungeon->LoadDungeon(image, head.imageSize) ||
        !g_pPlayDungeon->BeginRun(false, LoadLE32(snapshot.data() + kSnapshotItemSeedOffset), true)) {
        return false;
    }
    g_pPlayDungeon->SetFloor(static_cast<int>(LoadLE32(snapshot.data() + kSnapshotFloorOffset)));
    g_pPlayDungeon->ResetAll(true, false);
    if (!RestoreSnapshot(snapshot.data(), m_restored)) {
        return false;
    }
    // Must precede AddReseed below, because it replaces the whole list and would drop the new
    // entry.
    RestoreReseeds(file.data() + reseedOffset, head.reseedCount);
    DWORD seed0 = 0;
    DWORD seed1 = 0;
    if (!CRandom::MakeSeeds(seed0, seed1)) {
        return false;
    }
    // The resumed run goes on with fresh seeds, and the same pair is added to the replay so that
    // the recording knows of the change.
    g_pRandom->Seed(seed0, seed1);
    g_pReplay->AddReseed(seed0, seed1);
    RefreshHeroineDisplay();
    StampCreationTime(fd);
    return true;
}

bool CInterruption::TakeToken(DWORD token)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRegistryKey, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0;
    BYTE data[4] = {};
    DWORD size = sizeof data;
    const bool read = RegQueryValueExW(key, kRegistryValue, &type, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // Type, size and value must all match before anything is deleted, so a file with another token
    // leaves the registry as it is.
    if (!read || type != REG_DWORD || size != sizeof data || LoadLE32(data) != token) {
        return false;
    }
    // A key that can't be deleted counts as a failure; otherwise the same token could be accepted
    // twice.
    return RegDeleteKeyW(HKEY_CURRENT_USER, kRegistryKey) == ERROR_SUCCESS;
}

// Drops the list the replay had and reads count records; 0 leaves it empty. The caller has already
// checked that the records lie within the file.
void CInterruption::RestoreReseeds(const BYTE* records, DWORD count)
{
    CReplay& replay = *g_pReplay;
    replay.reseeds.assign(count, ReseedRecord{});
    for (DWORD i = 0; i < count; ++i) {
        ReadReseedRecord(records + std::size_t{i} * kReseedRecordSize, replay.reseeds[i]);
    }
}

// Brings texts, equipment, camera and mini map in line with the heroine's present state, so it has
// to run after the snapshot is restored.
void CInterruption::RefreshHeroineDisplay()
{
    CCharacter& h = *g_pCharacter;
    h.RefreshStatusText();
    h.FinishAction(true);
    h.UpdateEquipment();
    g_pMap->SetCamera(h.pixelX, h.pixelY, h.pixelX, h.pixelY, h.litMode, 0.0f, h.cellX, h.cellY, h.facing, true,
                      false);
    g_pMiniMap->Refresh(0, 0, kMapWidth, kMapHeight, true, true);
    h.UpdateViewRect();
}
