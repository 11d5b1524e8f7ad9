// The replay browser: the saved replays by dungeon and result, and for one of them its playback, its
// result sheet or its removal to the replay backup.
#include <algorithm>

#include "Vemo.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Title.h"
#include "scenes/TitleSupport.h"

using namespace title;

namespace {


// Offsets in the replay file: the four bytes of the magic, then the 26 summary bytes at 4 to 29,
// and the score record from byte 62.
constexpr int kSummaryAt = 4;
constexpr int kSummaryBytes = 26;
constexpr int kRecordAt = 62;

// Unpacks the 26 summary bytes: nine name units in 0 to 17, three floor text units in 18 to 23,
// the text length in 24 and the cleared flag in 25.
void DecodeSummary(const BYTE* bytes, ReplaySummary& summary)
{
    LoadName(bytes, summary.dungeonName);
    for (int i = 0; i < 3; ++i) {
        summary.floorText[i] = static_cast<WCHAR>(LoadLE16(bytes + 18 + 2 * i));
    }
    // The stored length is drawn from: it never reaches past the two units of the text.
    summary.floorTextLength = static_cast<BYTE>(Units(summary.floorText, std::min<int>(bytes[24], 2)));
    summary.cleared = bytes[25];
}

// A summary that could not be read stays zero and lists as an empty line.
bool IsBlank(const ReplaySummary& summary)
{
    return summary.dungeonName[0] == 0 && summary.floorTextLength == 0 && summary.cleared == 0;
}

// One line of the list: the dungeon name, and "クリア" or the floor the run ended on.
void DrawReplayRow(const ReplaySummary& summary, float y, DWORD colour)
{
    if (IsBlank(summary)) {
        return;
    }
    // The name comes from the file and may lack an ending zero, so its length is limited here.
    Text(66.0f, y, kTextDepth, colour, summary.dungeonName, Units(summary.dungeonName, kTitleNameUnits - 1));
    if (summary.cleared != 0) {
        Text(318.0f, y, kTextDepth, colour, u"クリア");
    } else {
        // The floor number ends at 388, where the F begins, so one and two digits both sit right
        // against it.
        RightAligned(388.0f, y, kTextDepth, colour, summary.floorText, summary.floorTextLength);
        Text(388.0f, y, kTextDepth, colour, u"F");
    }
}

}  // namespace

// Builds the list afresh on every entry. The paging state is cleared before RecountReplays, which
// takes over whatever row and page it finds.
void CTitle::EnterReplays()
{
    replayList.clear();
    replays = {};
    replayScreen = ReplayBrowserScreen::List;
    fileMenuCursor = 0;
    confirmCursor = YesNo::Yes;
    const std::vector<std::u16string> files = ListFiles(kReplayPattern, kMaxReplayFiles, found);
    // With no replays there is nothing to browse, so control goes back to the menu before any
    // paging is set up.
    if (files.empty()) {
        Enter(TitleMenu);
        return;
    }
    RecountReplays(static_cast<int>(files.size()));
    replayList.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::copy(files[i].begin(), files[i].end(), replayList[i].fileName);
    }
}

// Refreshes the page count and page box for a new number of entries while keeping the selection
// where it is, which lets the cursor stay in place after a deletion.
void CTitle::RecountReplays(int count)
{
    const int row = replays.row;
    const int page = replays.page;
    PreparePages(replays, count, 432.0f);
    replays.row = row;
    replays.page = page;
    // Moves a selection that fell off the end to the last entry. If a page held 10 rows, page 1
    // row 0 with 10 entries left would be entry 10, so it becomes page 0 row 9.
    if (page * kRowsPerPage + row >= count) {
        replays.page = replays.pageCount - 1;
        replays.row = std::max((count - 1) % kRowsPerPage, 0);
    }
}

// Changes the screen and leaves the cursors alone. Going back uses this directly, so the file menu
// still stands on the line that was chosen.
void CTitle::SetReplayScreen(ReplayBrowserScreen screen)
{
    replayScreen = screen;
    g_pMenuWindow->ResetRepeat();
}

// Used for going forward: beyond the change itself it prepares what the new screen shows, either a
// cursor at its starting line or the result read from the file.
void CTitle::OpenReplayScreen(ReplayBrowserScreen screen)
{
    SetReplayScreen(screen);
    switch (screen) {
    case ReplayBrowserScreen::FileMenu: fileMenuCursor = 0; break;
    case ReplayBrowserScreen::ResultSheet: LoadReplayResult(); break;
    // Starts on No, so pressing decide twice in a row does not delete the replay.
    case ReplayBrowserScreen::DeleteConfirmation: confirmCursor = YesNo::No; break;
    default: break;
    }
}

// Handles one frame of the current screen. Cancel is tested before decide wherever the two lead to
// different places, so cancel wins when both arrive in the same frame.
void CTitle::UpdateReplays()
{
    // Set on list frames that neither leave the list nor turn the page. A page turn has just reset
    // the blink, and advancing it in the same frame would undo part of that.
    bool blinks = false;
    switch (replayScreen) {
    case ReplayBrowserScreen::List:
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            Enter(TitleMenu);
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            OpenReplayScreen(ReplayBrowserScreen::FileMenu);
        } else {
            blinks = !MoveInList(replays);
        }
        break;
    case ReplayBrowserScreen::FileMenu:
        // A failed playback is reported on top of the file menu, so the notice is dealt with
        // before the menu reads any key.
        if (UpdateLoadFailure()) {
            break;
        }
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            SetReplayScreen(ReplayBrowserScreen::List);
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            g_pMenuWindow->ResetRepeat();
            if (fileMenuCursor == 0) {
                if (!PlaySelectedReplay()) {
                    ShowLoadFailure();
                }
            } else {
                OpenReplayScreen(fileMenuCursor == 1 ? ReplayBrowserScreen::ResultSheet
                                                     : ReplayBrowserScreen::DeleteConfirmation);
            }
        } else {
            fileMenuCursor = CMenuWindow::WrapCursor(fileMenuCursor, g_pMenuWindow->ReadVerticalRepeat(), 3, true);
        }
        break;
    case ReplayBrowserScreen::ResultSheet:
        if (Pressed(KeyDecide) || Pressed(KeyCancel)) {
            // Either key closes the sheet; if both are pressed, the decide sound is played.
            Sound(Pressed(KeyDecide) ? SoundDecide : SoundCancel);
            SetReplayScreen(ReplayBrowserScreen::FileMenu);
        }
        break;
    case ReplayBrowserScreen::DeleteConfirmation:
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            SetReplayScreen(ReplayBrowserScreen::FileMenu);
        } else if (Pressed(KeyDecide)) {
            g_pMenuWindow->ResetRepeat();
            if (confirmCursor != YesNo::Yes) {
                Sound(SoundDecide);
                // Deleting takes two keys: with Yes selected, KeyTurn must be held while decide is
                // pressed. Without it the refusal sounds and the question stays open.
                SetReplayScreen(ReplayBrowserScreen::FileMenu);
            } else if (!g_pKeyInput->IsPressed(KeyTurn)) {
                Sound(SoundRefused);
            } else {
                Sound(SoundDecide);
                // Three outcomes: a failure opens its own notice, removing the last replay leaves
                // for the menu because no list remains, and otherwise the shortened list is shown.
                if (!DeleteSelectedReplay()) {
                    OpenReplayScreen(ReplayBrowserScreen::DeleteFailed);
                } else if (replayList.empty()) {
                    Enter(TitleMenu);
                } else {
                    SetReplayScreen(ReplayBrowserScreen::List);
                }
            }
        } else {
            confirmCursor = g_pMenuWindow->MoveYesNoCursor(confirmCursor);
        }
        break;
    case ReplayBrowserScreen::DeleteFailed:
        if (Pressed(KeyDecide) || Pressed(KeyCancel)) {
            Sound(Pressed(KeyDecide) ? SoundDecide : SoundCancel);
            SetReplayScreen(ReplayBrowserScreen::List);
        }
        break;
    default:
        break;
    }
    if (blinks) {
        g_pMenuWindow->AdvanceBlink();
    }
}

// Reads the summary the first time its row is drawn, so opening the browser does not have to open
// every replay file.
void CTitle::ReadReplaySummary(int index)
{
    ReplayListEntry& entry = replayList[static_cast<std::size_t>(index)];
    if (entry.summaryRead) {
        return;
    }
    // Set before the attempt, so an unreadable file is tried once and not again on each frame.
    entry.summaryRead = true;
    BYTE bytes[kSummaryAt + kSummaryBytes];
    // The conditions run in order: the path must fit, all 30 bytes must be read, and the magic
    // must match before anything is decoded.
    if (JoinPath(path, CPlayDungeon::kPathUnits, kReplayFolder, entry.fileName) &&
        ReadFileBytes(path, 0, bytes, sizeof(bytes)) && LoadLE32(bytes) == kReplayMagic) {
        DecodeSummary(bytes + kSummaryAt, entry.summary);
    }
}

void CTitle::LoadReplayResult()
{
    // Cleared first, so a replay that cannot be read shows an empty record and not the one viewed
    // before.
    shownRecord = {};
    // Turns page and row into a position in the whole list; the test below guards the access to
    // the vector.
    const int index = replays.page * kRowsPerPage + replays.row;
    if (index < 0 || index >= static_cast<int>(replayList.size())) {
        return;
    }
    BYTE magic[4];
    BYTE record[kScoreRecordSize];
    // The magic is checked before the record is read from offset 62, so a file of another kind
    // leaves the cleared record untouched.
    if (JoinPath(path, CPlayDungeon::kPathUnits, kReplayFolder, replayList[static_cast<std::size_t>(index)].fileName) &&
        ReadFileBytes(path, 0, magic, sizeof(magic)) && LoadLE32(magic) == kReplayMagic &&
        ReadFileBytes(path, kRecordAt, record, sizeof(record))) {
        ReadScoreRecord(record, shownRecord);
        // The values come straight from a file, so they are passed through this before
        // DrawScoreRecord shows them.
        SanitizeScoreRecord(shownRecord);
    }
}

// The file is moved first and the entry erased afterwards, so after a failure the list still
// matches the folder.
bool CTitle::DeleteSelectedReplay()
{
    const int index = replays.page * kRowsPerPage + replays.row;
    if (index < 0 || index >= static_cast<int>(replayList.size()) ||
        !JoinPath(path, CPlayDungeon::kPathUnits, kReplayFolder,
                  replayList[static_cast<std::size_t>(index)].fileName) ||
        !g_pReplay->RemoveFile(path, true)) {
        return false;
    }
    replayList.erase(replayList.begin() + index);
    // An emptied list is not recounted; UpdateReplays sees it and returns to the menu.
    if (!replayList.empty()) {
        RecountReplays(static_cast<int>(replayList.size()));
    }
    return true;
}

// Returns false for a selection outside the list as well as for a failed start, and the caller
// shows the same notice for both.
bool CTitle::PlaySelectedReplay()
{
    const int index = replays.page * kRowsPerPage + replays.row;
    if (index < 0 || index >= static_cast<int>(replayList.size())) {
        return false;
    }
    return StartFoundReplay(replayList[static_cast<std::size_t>(index)].fileName, true);
}

void CTitle::DrawReplays()
{
    g_pReplay->DrawTiledBackground();
    // The result sheet takes the place of the list and its windows, so nothing else is drawn
    // behind it.
    if (replayScreen == ReplayBrowserScreen::ResultSheet) {
        g_pMessageWindow->DrawScoreRecord(shownRecord, kWhite);
        return;
    }
    const bool listActive = replayScreen == ReplayBrowserScreen::List;
    // The list is dimmed when another window lies in front, which includes the load failure
    // notice. With just the file menu open it keeps its full colour.
    const bool behindWindow = replayScreen == ReplayBrowserScreen::DeleteConfirmation ||
                              replayScreen == ReplayBrowserScreen::DeleteFailed || loadFailed;
    const DWORD listColour = behindWindow ? kDimmed : kWhite;

    Frame(36.0f, 28.0f, 208.0f, 96.0f, kFrameDepth, listColour);
    Text(66.0f, 48.0f, kTextDepth, listColour, u"リプレイ");
    DrawPageNumber(replays, listColour);
    Frame(36.0f, 96.0f, 432.0f, 452.0f, kFrameDepth, listColour);
    // Ends at the last row of the page or the last entry, whichever comes first. Summaries are
    // read here, so unread files are opened as their page comes up.
    for (int r = 0; r < kRowsPerPage && replays.page * kRowsPerPage + r < static_cast<int>(replayList.size()); ++r) {
        const int index = replays.page * kRowsPerPage + r;
        ReadReplaySummary(index);
        DrawReplayRow(replayList[static_cast<std::size_t>(index)].summary, 116.0f + kLineHeight * static_cast<float>(r),
                      listColour);
    }
    Cursor(50.0f, 116.0f + kLineHeight * static_cast<float>(replays.row), kTextDepth, listActive, listColour);
    if (listActive && replays.pageCount >= 2) {
        g_pMenuWindow->DrawPageArrows(PageArrowFor(replays.page, replays.pageCount), 385.0f, 87.0f, kArrowDepths[0],
                                      kArrowDepths[1], kArrowDepths[2], g_pMenuWindow->blink);
    }
    // The list screen ends here; everything below belongs to the file menu and the windows opened
    // from it.
    if (listActive) {
        return;
    }
    Frame(432.0f, 96.0f, 604.0f, 228.0f, kFrameDepth, listColour);
    Text(462.0f, 116.0f, kTextDepth, listColour, u"階層選択\nリザルト\n削除", -1, kLineHeight);
    Cursor(446.0f, 116.0f + kLineHeight * static_cast<float>(fileMenuCursor), kTextDepth,
           replayScreen == ReplayBrowserScreen::FileMenu && !loadFailed, listColour);
    if (replayScreen == ReplayBrowserScreen::DeleteConfirmation) {
        Frame(80.0f, 108.0f, 560.0f, 272.0f, kFrontFrameDepth, kWhite);
        Text(110.0f, 128.0f, kFrontTextDepth, kWhite,
             u"リプレイデータを削除しますか？\n削除する場合は\n向き変更キーを押しながら\n「はい」を選択してください", -1,
             kLineHeight);
        Frame(248.0f, 272.0f, 392.0f, 372.0f, kFrontFrameDepth, kWhite);
        // Grey until KeyTurn is held, matching the condition under which UpdateReplays accepts
        // Yes.
        Text(278.0f, 292.0f, kFrontTextDepth, g_pKeyInput->IsPressed(KeyTurn) ? kWhite : kRefused, u"はい");
        Text(278.0f, 324.0f, kFrontTextDepth, kWhite, u"いいえ");
        Cursor(262.0f, 292.0f + kLineHeight * static_cast<float>(LineOf(confirmCursor)), kFrontTextDepth, true, kWhite);
    } else if (replayScreen == ReplayBrowserScreen::DeleteFailed) {
        Frame(108.0f, 206.0f, 532.0f, 274.0f, kFrontFrameDepth, kWhite);
        Text(138.0f, 226.0f, kFrontTextDepth, kWhite, u"データの削除に失敗しました");
    }
}
