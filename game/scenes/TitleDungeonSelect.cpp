// The dungeon select: the built-in dungeons and the custom dungeon files in one paged list, and the
// list routines the high-score browser shares.
#include <algorithm>

#include "Vemo.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"
#include "scenes/TitleSupport.h"

using namespace title;

namespace {

// Two names of 9 units at 2 bytes each: the dungeon name fills bytes 0 to 17 of the block and the
// author bytes 18 to 35.
constexpr int kNameBlockBytes = 36;

constexpr const WCHAR* kDungeonPattern = u"SaveData\\Dungeon\\*.rilomap";
constexpr const WCHAR* kDungeonFolder = u"SaveData\\Dungeon\\";

}  // namespace

// Scans the folder anew on every entry, so files added or removed since then show up. Built-in
// dungeons take the first indices and the files follow; StartSelectedDungeon tells the two apart
// by index alone.
void CTitle::EnterDungeonSelect()
{
    delete[] dungeonList;
    // Cleared before the scan and the new allocation, so that an exception in either cannot leave
    // the destructor a pointer that was already freed.
    dungeonList = nullptr;
    dungeons = {};
    selectSubState = SelectStep::Choose;
    selectFrames = 0;
    const std::vector<std::u16string> files = ListFiles(kDungeonPattern, kMaxCustomFiles, found);
    dungeonList = MakeTitleList(files);
    PreparePages(dungeons, kBuiltInDungeonCount + static_cast<int>(files.size()), 602.0f);
}

void CTitle::UpdateDungeonSelect()
{
    // Stays true unless this frame leaves the choice or MoveInList reports a change; on those
    // frames the blink is not advanced.
    bool blinks = true;
    switch (selectSubState) {
    case SelectStep::Choose:
        if (UpdateLoadFailure()) {
            break;
        }
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            // Enter, not SwitchState: the title menu comes back with its cursor where it was and
            // without a new fade-in.
            Enter(TitleMenu);
            blinks = false;
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            g_pPlayBGM->FadeOut(kMusicFadeMs);
            selectSubState = SelectStep::FadeOut;
            selectFrames = 0;
            blinks = false;
        } else {
            blinks = !MoveInList(dungeons);
        }
        break;
    case SelectStep::FadeOut:
        // The equality holds on a single frame, so the dungeon is started once. After a success
        // the step stays at FadeOut until ReturnAfterRun sets the fade-in.
        if (++selectFrames == kFadeOutFrames) {
            if (StartSelectedDungeon()) {
                g_pScore->CountAttempt();
                g_gameMode = GAMEMODE_DUNGEON;
                resumedRun = false;
            } else {
                // The picture and the music have both been faded out by now, so both are brought
                // back along with the notice. Its keys are read only in Choose, so it can be
                // closed once the fade-in has ended.
                selectSubState = SelectStep::FadeInAfterRun;
                selectFrames = 0;
                RestartMusic();
                ShowLoadFailure();
            }
        }
        break;
    case SelectStep::FadeInAfterRun:
        if (++selectFrames >= kFadeInFrames) {
            selectSubState = SelectStep::Choose;
        }
        break;
    default:
        break;
    }
    if (blinks) {
        g_pMenuWindow->AdvanceBlink();
    }
}

bool CTitle::StartSelectedDungeon()
{
    g_pReplay->StopPlayback();
    // Page 2, row 3 is entry 23. The check below keeps an index outside the list from reaching the
    // pack or the entry array.
    const int index = dungeons.page * kRowsPerPage + dungeons.row;
    if (index < 0 || index >= dungeons.entryCount) {
        return false;
    }
    if (index < kBuiltInDungeonCount) {
        int size = 0;
        void* image = g_pFilePack->LoadData(0, kFirstDungeonEntry + index, &size, false, nullptr);
        if (image == nullptr) {
            return false;
        }
        const bool started =
            g_pPlayDungeon->Start(nullptr, static_cast<const BYTE*>(image), static_cast<DWORD>(size), index, false);
        // The image is freed whether or not the run started, since nothing after this method holds
        // a pointer to it.
        g_pFilePack->FreeData(image);
        return started;
    }
    if (!MakeDungeonPath(dungeonList, path, CPlayDungeon::kPathUnits, index)) {
        return false;
    }
    return g_pPlayDungeon->Start(path, nullptr, 0, index, false);
}

void CTitle::DrawDungeonSelect()
{
    g_pReplay->DrawTiledBackground();
    const DWORD colour = ScreenColour();
    Frame(38.0f, 28.0f, 294.0f, 96.0f, kFrameDepth, colour);
    Text(68.0f, 48.0f, kTextDepth, colour, u"ダンジョン選択");
    DrawPageNumber(dungeons, colour);
    Frame(38.0f, 96.0f, 602.0f, 452.0f, kFrameDepth, colour);
    DrawListPage(dungeons.row, dungeons.page, dungeons.entryCount, dungeons.pageCount, dungeonList,
                 kDungeonFileMagic);
    if (selectSubState == SelectStep::FadeOut) {
        g_pReplay->DrawFade(selectFrames, 0, 8, kFadeDepth);
    } else if (selectSubState == SelectStep::FadeInAfterRun) {
        g_pReplay->DrawFade(selectFrames, 255, -8, kFadeDepth);
    }
}

void CTitle::DrawListPage(int row, int page, int entryCount, int pageCount, TitleListEntry* entries, DWORD magic)
{
    const DWORD colour = ScreenColour();
    // With 23 entries, page 2 stops after rows 0 to 2. Headers are read when their row is first
    // drawn, so opening a long list does not read every file at once.
    for (int r = 0; r < kRowsPerPage && page * kRowsPerPage + r < entryCount; ++r) {
        const int index = page * kRowsPerPage + r;
        ReadEntryHeader(entries, index, magic);
        const float y = 116.0f + kLineHeight * static_cast<float>(r);
        Text(68.0f, y, kTextDepth, colour, entries[index].name, Units(entries[index].name, kTitleNameUnits - 1));
        Text(348.0f, y, kTextDepth, colour, entries[index].author, Units(entries[index].author, kTitleNameUnits - 1));
    }
    Cursor(52.0f, 116.0f + kLineHeight * static_cast<float>(row), kTextDepth, !loadFailed, colour);
    if (pageCount >= 2 && !loadFailed) {
        g_pMenuWindow->DrawPageArrows(PageArrowFor(page, pageCount), 555.0f, 87.0f, kArrowDepths[0], kArrowDepths[1],
                                      kArrowDepths[2], g_pMenuWindow->blink);
    }
}

void CTitle::ReadEntryHeader(TitleListEntry* entries, int index, DWORD magic)
{
    TitleListEntry& entry = entries[index];
    if (entry.headerRead) {
        return;
    }
    // Set before the attempt, so a file that is missing or has another magic is tried once and not
    // on every drawn frame; its name and author then stay as the list was made.
    entry.headerRead = true;
    if (!MakeDungeonPath(entries, path, CPlayDungeon::kPathUnits, index)) {
        return;
    }
    BYTE header[4 + kNameBlockBytes];
    if (ReadFileBytes(path, 0, header, sizeof(header)) && LoadLE32(header) == magic) {
        LoadName(header + 4, entry.name);
        LoadName(header + 4 + 2 * kTitleNameUnits, entry.author);
    }
}

bool CTitle::MakeDungeonPath(const TitleListEntry* entries, WCHAR* buffer, int bufferUnits, int index)
{
    return JoinPath(buffer, bufferUnits, kDungeonFolder, entries[index].fileName);
}
