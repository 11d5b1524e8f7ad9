#include "scenes/Interruption.h"

#include <filesystem>
#include <system_error>

#include "scenes/SaveFile.h"

namespace {

// Makes the folder when it is missing; true when it exists afterwards.
bool MakeFolder(const WCHAR* folder)
{
    std::error_code error;
    const std::string path = SaveFilePath(folder);
    std::filesystem::create_directory(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace

CInterruption::CInterruption() = default;
CInterruption::~CInterruption() = default;

// No suspend save is written yet: the menu shows the failure and the run goes on.
bool CInterruption::Save()
{
    return false;
}

// Nothing can be resumed yet; the save is deleted as every resume attempt deletes it.
bool CInterruption::Load()
{
    std::error_code ignored;
    std::filesystem::remove(SaveFilePath(u"SaveData\\Interrupt.sav"), ignored);
    return false;
}

bool CInterruption::MakeSaveFolders(bool withReplayFolder)
{
    return MakeFolder(u"SaveData") && (!withReplayFolder || MakeFolder(u"SaveData\\Replay"));
}
