// Saving the finished run's replay under a new name or as the backup, and deleting replay files.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "platform/text.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"

namespace {

constexpr const WCHAR* kBackupPath = u"SaveData\\RplBackUp.rilorpl";

// The name a replay of the loaded dungeon is saved under; empty when it cannot be made.
std::u16string ReplayName()
{
    const CPlayDungeon& run = *g_pPlayDungeon;
    if (run.dungeonIndex >= 0 && run.dungeonIndex < kBuiltInDungeonCount) {
        return u"Default_0" + std::u16string(1, static_cast<char16_t>(u'0' + run.dungeonIndex));
    }
    const int length = std::clamp(run.pathLength, 0, CPlayDungeon::kMaxPathLength);
    const int start = CReplay::FindNameStart(run.path, length);
    const int dot = CReplay::FindExtensionDot(run.path, length);
    if (dot <= start) {
        return {};
    }
    return std::u16string(run.path + start, run.path + dot);
}

}  // namespace

bool CReplay::Save(bool backup)
{
    if (backup) {
        // The old backup is replaced only once its successor is written whole.
        std::vector<BYTE> image;
        return CInterruption::MakeSaveFolders(false) && BuildFileImage(image) &&
               ReplaceFile(SaveFilePath(kBackupPath), image.data(), image.size());
    }
    const std::u16string name = ReplayName();
    if (name.empty()) {
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (localtime_r(&now, &local) == nullptr) {
        return false;
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%02u%02u%02u_%02u%02u%02u.rilorpl", (local.tm_year + 1900) % 100,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::u16string path = u"SaveData\\Replay\\" + name + Utf8ToUtf16(stamp);
    if (path.size() >= static_cast<std::size_t>(CPlayDungeon::kPathUnits)) {
        return false;
    }
    return WriteFile(path.c_str());
}

bool CReplay::RemoveFile(const WCHAR* path, bool moveToBackup)
{
    const std::string file = SaveFilePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    if (moveToBackup) {
        // A rename replaces the old backup in one step, so one of the two always survives.
        std::filesystem::rename(file, SaveFilePath(kBackupPath), error);
    } else {
        std::filesystem::remove(file, error);
    }
    return !error;
}

int CReplay::FindNameStart(const WCHAR* path, int length)
{
    for (int i = length - 2; i >= 0; --i) {
        if (path[i] == u'\\' || path[i] == u'/') {
            return i + 1;
        }
    }
    return 0;
}

int CReplay::FindExtensionDot(const WCHAR* path, int length)
{
    for (int i = length - 2; i >= 0; --i) {
        if (path[i] == u'.') {
            return i;
        }
    }
    return 0;
}
