#include "scenes/Interruption.h"

#include <filesystem>
#include <system_error>

#include "scenes/SaveFile.h"

CInterruption::CInterruption() = default;
CInterruption::~CInterruption() = default;

// No suspend save is written yet: the menu shows the failure and the run goes on.
bool CInterruption::Save()
{
    return false;
}

bool CInterruption::MakeSaveFolders(bool withReplayFolder)
{
    for (const char16_t* folder : {u"SaveData", u"SaveData\\Replay"}) {
        if (folder[8] != 0 && !withReplayFolder) {
            break;
        }
        std::error_code error;
        const std::string path = SaveFilePath(folder);
        std::filesystem::create_directory(path, error);
        if (error || !std::filesystem::is_directory(path, error)) {
            return false;
        }
    }
    return true;
}
