// The game opened on its title in a temporary folder, driven frame by frame with scripted keys, and
// the save files a test lays out before it starts: dungeon files, score files, replays, a suspend save.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Vemo.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "platform/types.h"
#include "presentation/ScoreRecord.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"
#include "headless/HeadlessGame.h"
#include "support/RecordedReplay.h"
#include "support/TempFolder.h"

class TitleTest : public TempFolderTest {
protected:
    static constexpr int kDecide = 1 << 0;
    static constexpr int kCancel = 1 << 1;
    static constexpr int kTurn = 1 << 3;
    static constexpr int kUp = 1;
    static constexpr int kDown = 2;
    static constexpr int kLeft = 4;
    static constexpr int kRight = 8;
    static constexpr int kMenuFadeIn = 32;
    static constexpr int kStartDelay = 60;  // the fade-out before a run, a demo or a resume
    static constexpr int kFloorSelectFadeIn = 32;
    static constexpr int kFastForward = 1 << 7 | 1 << 10;  // step in place and force: 16 frames a frame
    static constexpr int kPlaybackFrameLimit = 20000;

    void TearDown() override
    {
        m_game.reset();
        TempFolderTest::TearDown();
    }

    // Starts the game on the files laid out so far and waits for the title menu's fade-in.
    void StartGame()
    {
        m_game = std::make_unique<HeadlessGame>(EngineDevice::Software);
        ASSERT_TRUE(m_game->engine.HasGameData()) << "the game data has not been built";
        ASSERT_EQ(g_gameMode, GAMEMODE_TITLE);
        Wait(kMenuFadeIn);
    }

    HeadlessGame& Game() { return *m_game; }
    CTitle& Title() { return *g_pTitle; }

    // Holds keys and directions for a number of frames.
    void Hold(int keys, int directions, int frames)
    {
        FakeKeyInput& input = m_game->engine.keys;
        input.script.resize(static_cast<std::size_t>(input.updates));
        input.script.insert(input.script.end(), static_cast<std::size_t>(frames), FakeKeyInput::Held{keys, directions});
        EXPECT_EQ(m_game->RunFrames(frames), frames) << "a frame failed";
    }
    void Press(int keys, int directions = 0)
    {
        Hold(keys, directions, 1);
        Hold(0, 0, 1);
    }
    void Wait(int frames) { Hold(0, 0, frames); }
    // Holds keys frame by frame until `done` holds; false when it still does not after the limit.
    template <class Done>
    bool HoldUntil(int keys, int frameLimit, Done done)
    {
        for (int frame = 0; frame < frameLimit && !done(); ++frame) {
            Hold(keys, 0, 1);
        }
        return done();
    }
    // On the floor selection of a replay started from a browser: plays its first floor to the end
    // at the fastest speed, one floor at a time, and leaves the selection that comes back with cancel.
    void PlayFirstFloorAndLeave()
    {
        ASSERT_EQ(g_pReplay->screen, ReplayScreenFloorSelect);
        g_pScore->playSettings[PlaySetting::AutoContinue] = 0;
        Wait(kFloorSelectFadeIn);
        Press(kDecide);
        Wait(kStartDelay);
        ASSERT_EQ(g_pReplay->screen, ReplayScreenPlayback);
        ASSERT_EQ(g_pMap->floorNumber, 1);
        ASSERT_TRUE(HoldUntil(kFastForward, kPlaybackFrameLimit, [] {
            return g_pReplay->screen == ReplayScreenFloorSelect && g_pReplay->selectState == FloorSelectChoose;
        })) << "the floor's playback did not come back to the floor selection";
        EXPECT_EQ(g_gameMode, GAMEMODE_REPLAY);
        Press(kCancel);
    }
    // Moves a menu cursor down by that many rows.
    void Down(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            Press(0, kDown);
        }
    }
    // From the title menu, opens the screen of that row (the cursor stays where it was left).
    void OpenFromMenu(int row)
    {
        Down((row - g_pTitle->menuCursor + 7) % 7);
        Press(kDecide);
    }

    std::vector<int>& Sounds() { return m_game->engine.sounds.played; }
    int LastSound() { return Sounds().empty() ? -1 : Sounds().back(); }
    bool NoErrorReported() { return m_game->engine.error.reports.empty() && !g_hasError; }

    static void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The replay of a real recorded run (see RecordReplay); call it before the game starts.
    static const RecordedReplay& Recorded()
    {
        const RecordedReplay& replay = RecordReplay();
        EXPECT_FALSE(replay.file.empty()) << "no replay could be recorded";
        return replay;
    }

    // A built-in dungeon's image as the data pack holds it (a dungeon file byte for byte).
    static std::vector<BYTE> DungeonImage(int index)
    {
        int size = 0;
        void* image = g_pFilePack->LoadData(0, kFirstDungeonEntry + index, &size, false, nullptr);
        std::vector<BYTE> bytes(static_cast<const BYTE*>(image), static_cast<const BYTE*>(image) + size);
        g_pFilePack->FreeData(image);
        return bytes;
    }

    // A run's record as the result sheet makes it.
    static ScoreRecord MakeRecord(const std::u16string& dungeon, DWORD seed0, DWORD seed1, DWORD itemSeed)
    {
        ScoreRecord record = {};
        std::copy(dungeon.begin(), dungeon.end(), record.dungeonName);
        record.dungeonNameLength = static_cast<int>(dungeon.size());
        record.runSeeds[0] = seed0;
        record.runSeeds[1] = seed1;
        record.itemSeed = itemSeed;
        record.endCause = 2;
        record.floorText[0] = u'1';
        record.floorText[1] = u'2';
        record.textLengths[ScoreTextFloor] = 2;
        record.scoreText[0] = u'9';
        record.textLengths[ScoreTextScore] = 1;
        record.secondsText[0] = u'7';
        record.textLengths[ScoreTextSeconds] = 1;
        return record;
    }

    // The start of a replay file of that record: magic, summary, head with the seeds, the record;
    // padded to the size given (a real replay is never shorter than 1650 bytes).
    static std::vector<BYTE> ReplayBytes(const ScoreRecord& record, std::size_t size = 2000)
    {
        std::vector<BYTE> bytes(std::max<std::size_t>(size, 450), 0);
        StoreLE32(bytes.data(), kReplayMagic);
        for (int i = 0; i < 9; ++i) {
            StoreLE16(bytes.data() + 4 + 2 * i, record.dungeonName[i]);
        }
        for (int i = 0; i < 3; ++i) {
            StoreLE16(bytes.data() + 22 + 2 * i, record.floorText[i]);
        }
        bytes[28] = static_cast<BYTE>(record.textLengths[ScoreTextFloor]);
        bytes[29] = record.endCause == 0 ? 1 : 0;
        StoreLE32(bytes.data() + 34, record.runSeeds[0]);
        StoreLE32(bytes.data() + 38, record.runSeeds[1]);
        StoreLE32(bytes.data() + 42, record.itemSeed);
        WriteScoreRecord(record, bytes.data() + 62);
        bytes.resize(size);
        return bytes;
    }

private:
    std::unique_ptr<HeadlessGame> m_game;
};
