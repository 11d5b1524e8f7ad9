/*
 * Puts a small two-floor recording straight into the global replay, without playing a run, and
 * packs it into file bytes on request. SetUp builds the folder, the game and then the recording;
 * the game must come first because the recording goes through its globals. Tests depend on the
 * exact numbers used here.
 */
#include "ReplayFixture.h"

#include <cstring>

#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"

void ReplayFixture::SetUp()
{
    folder = std::make_unique<TemporaryFolder>("quill-replay-file");
    game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
    if (!game->engine.HasGameData()) {
        // Skipping returns from SetUp, so the recording is not filled.
        GTEST_SKIP() << "the game data was not built";
    }
    FillRecording();
}

void ReplayFixture::TearDown()
{
    game.reset();
    folder.reset();
}

void ReplayFixture::FillRecording()
{
    CReplay& replay = *g_pReplay;
    replay.playingBack = false;
    replay.Reset();
    replay.dungeonImage.assign(300, 0x5A);
    // Must equal the image's length; the floor table's place is computed from it.
    replay.head.imageSize = 300;
    for (int floor = 1; floor <= 2; ++floor) {
        // RecordCommand and AddReseed are given no floor, so the map's floor number must be set
        // before them.
        g_pMap->floorNumber = floor;
        ReplayFloorRecord& record = replay.floorRecords[floor];
        record.values[StartLevel] = floor;
        record.values[StartHp] = 20;
        record.values[StartItemCount] = 1;
        record.items[0].category = ItemWeapon;
        record.items[0].kind = 3;
        record.items[0].equipped = 1;
        record.seed0 = 100u + static_cast<unsigned>(floor);
        for (int i = 0; i < 5; ++i) {
            replay.RecordCommand(CommandMove, static_cast<BYTE>(i), 1, 0);
        }
        replay.AddReseed(7u * static_cast<unsigned>(floor), 9);
        replay.head.lastFloor = static_cast<DWORD>(floor);
    }
    const char16_t name[] = u"テスト";
    // Copies the terminator too, 4 units in all, while the length below counts 3.
    std::memcpy(replay.result.dungeonName, name, sizeof name);
    replay.result.dungeonNameLength = 3;
    replay.result.floorText[0] = u'2';
    replay.result.textLengths[ScoreTextFloor] = 1;
}

std::vector<unsigned char> ReplayFixture::FileImage()
{
    std::vector<BYTE> image;
    EXPECT_TRUE(g_pReplay->BuildFileImage(image));
    return image;
}
