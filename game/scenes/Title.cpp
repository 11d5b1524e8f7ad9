#include "scenes/Title.h"

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

constexpr int kFirstDungeonEntry = 3;  // pack 0 entries 3..6 hold the built-in dungeons

}  // namespace

CTitle::CTitle() = default;
CTitle::~CTitle() = default;

void CTitle::Reset(bool) {}
void CTitle::ReturnAfterRun() { g_gameMode = GAMEMODE_TITLE; }
void CTitle::ReturnFromReplay()
{
    g_pReplay->StopPlayback();
    g_gameMode = GAMEMODE_TITLE;
}
void CTitle::Draw() {}

// The title menu and the dungeon list are not there yet: the game goes straight into the dungeon
// under the list's cursor, the first built-in one.
void CTitle::Update()
{
    if (!StartSelectedDungeon()) {
        g_pError->Report("Title", __LINE__, 13);
        throw 1;
    }
    g_pScore->CountAttempt();
    g_gameMode = GAMEMODE_DUNGEON;
    resumedRun = false;
}

bool CTitle::StartSelectedDungeon()
{
    g_pReplay->StopPlayback();
    const int index = page * kRowsPerPage + cursorRow;
    if (index >= kBuiltInDungeonCount) {
        return false;
    }
    int size = 0;
    void* image = g_pFilePack->LoadData(0, kFirstDungeonEntry + index, &size, false, nullptr);
    if (image == nullptr) {
        return false;
    }
    const bool started =
        g_pPlayDungeon->Start(nullptr, static_cast<const BYTE*>(image), static_cast<DWORD>(size), index, false);
    g_pFilePack->FreeData(image);
    return started;
}
