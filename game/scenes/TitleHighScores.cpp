// The high-score browser: the dungeons with rankings, the three rankings of one, the result sheet
// of a record and the replay that matches it.
#include <algorithm>
#include <cstring>

#include "Vemo.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/ReportAndThrow.h"
#include "presentation/MessageFormat.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"
#include "scenes/TitleSupport.h"

using namespace title;

namespace {


constexpr const WCHAR* kScoreFilePattern = u"SaveData\\Dungeon\\*.riloscr";
// Each label is padded to nine units so that the colons line up; DrawHighScores passes that length
// as a fixed 9.
constexpr const WCHAR* kRankingLabels[kRankingCount] = {u"ハイスコア　　 :", u"タイムアタック :", u"ターン数　　　 :"};
// Three units each, the single digits with a leading space, to match the fixed length of 3 in
// DrawHighScores.
constexpr const WCHAR* kPlaceLabels[kRankingLength] = {u" 1位", u" 2位", u" 3位", u" 4位", u" 5位",
                                                       u" 6位", u" 7位", u" 8位", u" 9位", u"10位"};

// Offsets in the first bytes of a replay file.
constexpr int kSummaryNameAt = 4;
// The two run seeds take 4 bytes each, at 34 and 38, and the item seed follows at 42. All of it
// must stay inside the kReplayHeadBytes that MatchReplayHeader reads.
constexpr int kHeadRunSeedsAt = 34;
constexpr int kHeadItemSeedAt = 42;

// Draws the one value a ranking is sorted by. Each number is right-aligned to the x at which its
// unit begins, so digits grow to the left and the units stay in their columns.
void DrawRecordValue(const ScoreRecord& record, int ranking, float y)
{
    const auto number = [&](float right, int text) {
        RightAligned(right, y, kTextDepth, kWhite, ScoreTextField(record, text), record.textLengths[text]);
    };
    switch (ranking) {
    case Ranking::HighScore: number(558.0f, ScoreTextScore); break;
    case Ranking::TimeAttack:
        if (record.hasHours) {
            number(390.0f, ScoreTextHours);
            Text(390.0f, y, kTextDepth, kWhite, u"時間");
        }
        // Minutes are also shown when only hours are present, so a time of 1 hour, 0 minutes and 5
        // seconds keeps its middle part. Seconds are drawn even when they are the only part.
        if (record.hasHours || record.hasMinutes) {
            number(474.0f, ScoreTextMinutes);
            Text(474.0f, y, kTextDepth, kWhite, u"分");
        }
        number(530.0f, ScoreTextSeconds);
        Text(530.0f, y, kTextDepth, kWhite, u"秒");
        break;
    default:
        number(474.0f, ScoreTextTurns);
        Text(474.0f, y, kTextDepth, kWhite, u"ターン");
        break;
    }
}

}  // namespace

void CTitle::EnterHighScores()
{
    delete[] scoreFileList;
    // Cleared at once, so that an exception while the list is rebuilt cannot lead to a second
    // delete.
    scoreFileList = nullptr;
    scoreFiles = {};
    highScoreScreen = HighScoreScreen::List;
    selectedEntry = rankingRow = recordMenuCursor = 0;
    ranking = Ranking::HighScore;
    const std::vector<std::u16string> files = ListFiles(kScoreFilePattern, kMaxCustomFiles, found);
    scoreFileList = MakeTitleList(files);
    PreparePages(scoreFiles, kBuiltInDungeonCount + static_cast<int>(files.size()), 588.0f);
}

void CTitle::SetHighScoreScreen(HighScoreScreen screen)
{
    highScoreScreen = screen;
    g_pMenuWindow->ResetRepeat();
}

// Goes forward into a screen and prepares what it shows. The way back uses SetHighScoreScreen
// instead, which keeps the loaded table, the ranking and the row; opening Rankings again would
// reload them and put the cursor back at the top.
void CTitle::OpenHighScoreScreen(HighScoreScreen screen)
{
    SetHighScoreScreen(screen);
    if (screen == HighScoreScreen::Rankings) {
        LoadRankings();
    } else if (screen == HighScoreScreen::RecordMenu) {
        recordMenuCursor = 0;
    }
}

void CTitle::UpdateHighScores()
{
    // Only the two list screens advance the blink, and not on a frame that changes the screen, the
    // ranking or the list position.
    bool blinks = highScoreScreen == HighScoreScreen::List || highScoreScreen == HighScoreScreen::Rankings;
    const int shownCount = shownTable.count[ranking];
    switch (highScoreScreen) {
    case HighScoreScreen::List:
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            Enter(TitleMenu);
            blinks = false;
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            OpenHighScoreScreen(HighScoreScreen::Rankings);
            blinks = false;
        } else {
            blinks = !MoveInList(scoreFiles);
        }
        break;
    case HighScoreScreen::Rankings:
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            SetHighScoreScreen(HighScoreScreen::List);
            // An empty ranking has no record to open, so decide does nothing there and the page
            // keys are still read.
            blinks = false;
        } else if (Pressed(KeyDecide) && shownCount > 0) {
            Sound(SoundDecide);
            // The sheet, its menu and the replay search all work on this copy, not on the table.
            shownRecord = shownTable.rankings[ranking][rankingRow];
            SetHighScoreScreen(HighScoreScreen::RecordSheet);
            blinks = false;
        } else if (const int step = CMenuWindow::ReadPageKeys(); step != 0) {
            Sound(SoundCursor);
            g_pMenuWindow->ResetRepeat();
            // Adding the count keeps the sum from going negative: with three rankings, a step of
            // -1 from 0 gives (0 - 1 + 3) % 3 = 2.
            ranking = (ranking + step + kRankingCount) % kRankingCount;
            // The new ranking may be shorter: row 7 becomes row 2 when it holds three records, and
            // an empty one gives row 0, not -1.
            rankingRow = std::min(rankingRow, std::max(shownTable.count[ranking] - 1, 0));
            blinks = false;
        } else if (shownCount >= 2) {
            rankingRow = CMenuWindow::WrapCursor(rankingRow, g_pMenuWindow->ReadVerticalRepeat(), shownCount, true);
        }
        break;
    case HighScoreScreen::RecordSheet:
        if (UpdateLoadFailure()) {
            break;
        }
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            SetHighScoreScreen(HighScoreScreen::Rankings);
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            OpenHighScoreScreen(HighScoreScreen::RecordMenu);
        }
        break;
    case HighScoreScreen::RecordMenu:
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            SetHighScoreScreen(HighScoreScreen::RecordSheet);
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            g_pMenuWindow->ResetRepeat();
            // The rows are the replay and the way back. PlayRecordReplay returns false only when
            // no file matches; a matching file that would not start has already put up its own
            // notice over the record sheet, so the screen must not be changed here.
            if (recordMenuCursor != 0) {
                SetHighScoreScreen(HighScoreScreen::RecordSheet);
            } else if (!PlayRecordReplay(shownRecord)) {
                SetHighScoreScreen(HighScoreScreen::NotFound);
            }
        } else {
            recordMenuCursor = CMenuWindow::WrapCursor(recordMenuCursor, g_pMenuWindow->ReadVerticalRepeat(), 2, true);
        }
        break;
    case HighScoreScreen::NotFound:
        if (Pressed(KeyDecide) || Pressed(KeyCancel)) {
            Sound(Pressed(KeyDecide) ? SoundDecide : SoundCancel);
            SetHighScoreScreen(HighScoreScreen::RecordSheet);
        }
        break;
    default:
        break;
    }
    if (blinks) {
        g_pMenuWindow->AdvanceBlink();
    }
}

void CTitle::LoadRankings()
{
    rankingRow = 0;
    ranking = Ranking::HighScore;
    selectedEntry = scoreFiles.page * kRowsPerPage + scoreFiles.row;
    // Cleared first, so that when no path can be made for the entry the rankings come up empty
    // instead of showing the previous dungeon's.
    shownTable = {};
    shownHeader = {};
    if (selectedEntry >= kBuiltInDungeonCount) {
        if (MakeDungeonPath(scoreFileList, path, CPlayDungeon::kPathUnits, selectedEntry)) {
            g_pScore->LoadCustom(path, shownTable, shownHeader, false);
        }
    } else {
        const TitleListEntry& entry = scoreFileList[selectedEntry];
        // A built-in dungeon has no score file to supply a header, so its names are written in the
        // layout LoadName reads below: the name at byte 0, the author at byte 18.
        for (int i = 0; i < kTitleNameUnits; ++i) {
            StoreLE16(shownHeader.identity + 2 * i, entry.name[i]);
            StoreLE16(shownHeader.identity + 2 * (kTitleNameUnits + i), entry.author[i]);
        }
        shownTable = g_pScore->builtIn[selectedEntry];
    }
    // Whatever a file held, the rows drawn stay inside their fields.
    for (int r = 0; r < kRankingCount; ++r) {
        // The count also bounds the cursor row and the rows drawn later, so it must be limited
        // before anything indexes the rankings with it.
        shownTable.count[r] = std::clamp(shownTable.count[r], 0, kRankingLength);
        for (int i = 0; i < shownTable.count[r]; ++i) {
            SanitizeScoreRecord(shownTable.rankings[r][i]);
        }
    }
    LoadName(shownHeader.identity, shownDungeonName);
    const int width = g_pTextShadow->MeasureWidth(shownDungeonName, Units(shownDungeonName, kTitleNameUnits - 1));
    // A negative width means the text could not be measured and is reported as a memory error,
    // before it can reach the frame's size.
    if (width < 0) {
        ReportAndThrow("Title", __LINE__, Vemo::ErrorMemory);
    }
    rankingsFrame[0] = 52.0f;
    rankingsFrame[1] = 28.0f;
    // The name is drawn from x = 320, so this leaves 30 to its right, the same margin as between
    // the left edge at 52 and the label at 82. A width of 100 gives 450.
    rankingsFrame[2] = 350.0f + static_cast<float>(width);
    rankingsFrame[3] = 96.0f;
}

// The replay folder is searched by path; the current folder stays as it is.
bool CTitle::PlayRecordReplay(const ScoreRecord& record)
{
    ScoreRecord wanted = record;
    SanitizeScoreRecord(wanted);
    HANDLE find = FindFirstFileW(kReplayPattern, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool matched = false;
    // The first match ends the scan before FindNextFileW can overwrite the record, so found still
    // names the matching file after the loop.
    do {
        matched = MatchReplayHeader(found, wanted);
    } while (!matched && FindNextFileW(find, &found));
    FindClose(find);
    // A file that matches but will not start still counts as found: the result stays true, and the
    // caller does not replace this notice with the one for a missing replay.
    if (matched && !StartFoundReplay(found.cFileName, false)) {
        SetHighScoreScreen(HighScoreScreen::RecordSheet);
        ShowLoadFailure();
    }
    return matched;
}

// Compares the file's magic, both run seeds, the item seed and the dungeon name with the record; a
// single difference rules the file out. The path is built in a local buffer, so the path member is
// not touched while the folder is searched.
bool CTitle::MatchReplayHeader(const WIN32_FIND_DATAW& file, const ScoreRecord& record)
{
    std::memset(replayHead, 0, sizeof(replayHead));
    WCHAR filePath[CPlayDungeon::kPathUnits];
    if (!JoinPath(filePath, CPlayDungeon::kPathUnits, kReplayFolder, file.cFileName) ||
        !ReadFileBytes(filePath, 0, replayHead, kReplayHeadBytes)) {
        return false;
    }
    WCHAR name[kTitleNameUnits];
    LoadName(replayHead + kSummaryNameAt, name);
    return LoadLE32(replayHead) == kReplayMagic && LoadLE32(replayHead + kHeadRunSeedsAt) == record.runSeeds[0] &&
           LoadLE32(replayHead + kHeadRunSeedsAt + 4) == record.runSeeds[1] &&
           LoadLE32(replayHead + kHeadItemSeedAt) == record.itemSeed &&
           SameText(name, record.dungeonName, kTitleNameUnits);
}

bool CTitle::StartFoundReplay(const WCHAR* fileName, bool returnToReplayBrowser)
{
    // Noted before playback starts, because ReturnFromReplay picks the screen to go back to by it.
    returnToReplays = returnToReplayBrowser;
    if (!JoinPath(path, CPlayDungeon::kPathUnits, kReplayFolder, fileName) ||
        !g_pReplay->StartPlayback(path, true, nullptr, 0, false)) {
        return false;
    }
    g_gameMode = GAMEMODE_REPLAY;
    return true;
}

// Playback does not change the title state, so only the screen within the browser is chosen here:
// the replay list, or the sheet of the record whose replay was played.
void CTitle::ReturnFromReplay()
{
    g_pReplay->StopPlayback();
    g_gameMode = GAMEMODE_TITLE;
    if (returnToReplays) {
        SetReplayScreen(ReplayBrowserScreen::List);
    } else {
        SetHighScoreScreen(HighScoreScreen::RecordSheet);
    }
}

void CTitle::DrawHighScores()
{
    g_pReplay->DrawTiledBackground();
    switch (highScoreScreen) {
    case HighScoreScreen::List:
        Frame(38.0f, 28.0f, 238.0f, 96.0f, kFrameDepth, kWhite);
        Text(68.0f, 48.0f, kTextDepth, kWhite, u"ハイスコア");
        DrawPageNumber(scoreFiles);
        Frame(38.0f, 96.0f, 602.0f, 452.0f, kFrameDepth, kWhite);
        DrawListPage(scoreFiles.row, scoreFiles.page, scoreFiles.entryCount, scoreFiles.pageCount, scoreFileList,
                     kScoreSectionMagic);
        break;
    case HighScoreScreen::Rankings: {
        Frame(rankingsFrame[0], rankingsFrame[1], rankingsFrame[2], rankingsFrame[3], kFrameDepth, kWhite);
        Text(82.0f, 48.0f, kTextDepth, kWhite, kRankingLabels[ranking], 9);
        Text(320.0f, 48.0f, kTextDepth, kWhite, shownDungeonName, Units(shownDungeonName, kTitleNameUnits - 1));
        Frame(52.0f, 96.0f, 588.0f, 452.0f, kFrameDepth, kWhite);
        const int count = shownTable.count[ranking];
        if (count == 0) {
            Text(82.0f, 116.0f, kTextDepth, kWhite, u"なし");
        }
        for (int i = 0; i < count; ++i) {
            const ScoreRecord& record = shownTable.rankings[ranking][i];
            const float y = 116.0f + kLineHeight * static_cast<float>(i);
            Text(82.0f, y, kTextDepth, kWhite, kPlaceLabels[i], 3);
            // An end cause of 0 is a cleared dungeon and has its own word; other runs show the
            // floor they ended on.
            if (record.endCause == 0) {
                Text(194.0f, y, kTextDepth, kWhite, u"クリア");
            } else {
                RightAligned(264.0f, y, kTextDepth, kWhite, record.floorText, record.textLengths[ScoreTextFloor]);
                Text(264.0f, y, kTextDepth, kWhite, u"F");
            }
            DrawRecordValue(record, ranking, y);
        }
        if (count > 0) {
            Cursor(66.0f, 116.0f + kLineHeight * static_cast<float>(rankingRow), kTextDepth, true, kWhite);
        }
        // The ranking serves as the page number here, so the arrows stand for the change between
        // rankings.
        g_pMenuWindow->DrawPageArrows(PageArrowFor(ranking, kRankingCount), 541.0f, 87.0f, kArrowDepths[0], kArrowDepths[1],
                                      kArrowDepths[2], g_pMenuWindow->blink);
        break;
    }
    case HighScoreScreen::RecordSheet:
        // Dimmed while the failure notice is up, since this is the screen it appears over.
        g_pMessageWindow->DrawScoreRecord(shownRecord, ScreenColour());
        break;
    case HighScoreScreen::RecordMenu:
        g_pMessageWindow->DrawScoreRecord(shownRecord, kDimmed);
        Frame(234.0f, 190.0f, 406.0f, 290.0f, kFrameDepth, kWhite);
        Text(264.0f, 210.0f, kTextDepth, kWhite, u"リプレイ\n戻る", -1, kLineHeight);
        Cursor(248.0f, 210.0f + kLineHeight * static_cast<float>(recordMenuCursor), kTextDepth, true, kWhite);
        break;
    // NotFound: the message lies over the dimmed sheet, which is where decide and cancel lead back
    // to.
    default:
        g_pMessageWindow->DrawScoreRecord(shownRecord, kDimmed);
        Frame(38.0f, 206.0f, 602.0f, 274.0f, kFrameDepth, kWhite);
        Text(68.0f, 226.0f, kTextDepth, kWhite, u"リプレイデータが見つかりませんでした");
        break;
    }
}
