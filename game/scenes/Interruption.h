// The one-shot suspend save of a run: "SaveData\Interrupt.sav", bound to the user who made it by
// a token kept in the per-user registry and to the very file by its creation time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"
#include "scenes/SuspendSnapshot.h"

struct EnemyData;

struct InterruptHeader {
    DWORD magic;
    DWORD seed;
    DWORD packedLength;  // as stored: XORed with the seed's mask
};

class CInterruption {
public:
    static constexpr DWORD kMagic = 0x3FEA409E;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kPackedCapacity = 1894315;
    static constexpr const WCHAR* kFilePath = u"SaveData\\Interrupt.sav";
    static constexpr const WCHAR* kRegistryKey = u"Software\\RiloIntrpt";
    static constexpr const WCHAR* kRegistryValue = u"ChkIntrpt";

    CInterruption();
    ~CInterruption();
    CInterruption(const CInterruption&) = delete;
    CInterruption& operator=(const CInterruption&) = delete;

    // Writes the suspend save of the run in progress; true on success. On any failure the file is
    // deleted.
    bool Save();
    // Makes sure "SaveData" exists and, when asked, "SaveData\Replay" too; false when a folder is
    // missing and cannot be made.
    static bool MakeSaveFolders(bool withReplayFolder);
    // Restores the suspended run from its save and deletes the save whatever the outcome; true when
    // the game was restored. Every check runs before any game part is touched.
    bool Load();

    // The file's own scrambler: applying it twice with the same seed gives the data back.
    static void Scramble(BYTE* bytes, std::size_t count, DWORD seed);
    static BYTE NextKeyByte(DWORD& state);
    // The mask that hides the packed length in the header.
    static DWORD LengthMask(DWORD seed);
    // Moves the open file's creation time on by one tick, or to the current time when the file
    // system does not keep the moved value. Failures are silent.
    static void StampCreationTime(int fd);
    // The enemy's position in the active list (the list's length when it is not on it).
    static int IndexOfEnemy(const EnemyData* enemy);

private:
    bool WriteFile(int fd);
    bool ReadAndRestore(int fd);
    static bool StoreToken(DWORD token);
    static bool TakeToken(DWORD token);
    static void RestoreReseeds(const BYTE* records, DWORD count);
    static void RefreshHeroineDisplay();

    InterruptHeader m_header = {};
    EnemyData* m_restored[kSnapshotEnemySlots] = {};
};
