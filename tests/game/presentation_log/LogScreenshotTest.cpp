#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "LogTestSupport.h"
#include "Vemo.h"
#include "common/FloorData.h"
#include "frame/GameMain.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageEventKind.h"
#include "support/BackBufferPixel.h"
#include "support/GoldenScreen.h"
#include "support/TempFolder.h"

namespace {

// Screenshots of the log, its history, a popup row, the prompt, the floor title card and the result
// sheet over a generated floor, kept beside the build for a person to look at and compared with their
// golden pictures; each test also checks that text was drawn where the element stands.
class LogScreenshotTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
        world.StartOnGeneratedFloor(20261217, 7);
        NameTheDungeon(u"テスト迷宮");
        g_pMessageWindow->Reset(false, false);
    }

    static void NameTheDungeon(const std::u16string& name)
    {
        CFloorData& floorData = *g_pFloorData;
        std::fill(std::begin(floorData.nameBlock), std::end(floorData.nameBlock), 0);
        name.copy(floorData.nameBlock, 8);
        floorData.nameLength = static_cast<int>(name.size());
        g_pPlayDungeon->nameWidth = g_pTextLarge->MeasureWidth(floorData.nameBlock, floorData.nameLength);
    }

    void Shoot(const char* name, bool compareWithGolden = true)
    {
        g_pGameMain->Render();
        ASSERT_TRUE(world.Floor().Game().SaveScreenshot((m_folder / name).string().c_str()));
        if (compareWithGolden) {
            EXPECT_TRUE(ScreenMatchesGolden(std::string("log/") + name));
        }
    }


    HeroineTestWorld world;
    const std::filesystem::path m_folder = ScreenshotFolder();
    const ItemData shield = NamedItem(u"木の盾", 2);
    const EnemyData slime = EnemyOfKind(0);
};

TEST_F(LogScreenshotTest, TheLogShowsTwoLinesWithAHighlightedName)
{
    g_pMessageWindow->ShowItemEvent(ItemPickedUp, &shield);
    g_pMessageWindow->ShowBattleEvent(BattleDamage, &slime, nullptr, 12, true);
    Shoot("log-two-lines.png");
    EXPECT_GT(CountBrightBackBufferPixels(40, 380, 600, 442), 100);
    EXPECT_GT(CountBackBufferColour(40, 380, 140, 412, 0xFFFF40), 20);  // the yellow name
    EXPECT_EQ(CountBrightBackBufferPixels(40, 446, 600, 476), 0);            // nothing outside the band

    g_pCharacter->lowHp = 1;
    Shoot("log-low-hp.png");
    g_pCharacter->lowHp = 0;
}

TEST_F(LogScreenshotTest, TheHistoryShowsTheNewestTenLinesWithItsKnob)
{
    for (int i = 1; i <= 25; ++i) {
        g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, i, 0);
    }
    // As the heroine opens her menu: the log hides.
    g_pMessageWindow->Hide();
    g_pCharacter->actionState = StateMenu;
    g_pMenuWindow->Open(MenuMain, false);
    g_pMenuWindow->Open(MenuHistory, false);
    Shoot("log-history.png", false);  // the menus' history screenshot is this screen, with its golden picture
    EXPECT_GT(CountBrightBackBufferPixels(40, 100, 600, 420), 300);
    g_pCharacter->actionState = StateCommand;
}

TEST_F(LogScreenshotTest, APopupRowAndThePromptAreDrawnOverTheFloor)
{
    g_pMessageWindow->AddPopupRow(2, 3, false);
    g_pMessageWindow->AddPopupRow(4, 5, false);
    for (int frame = 0; frame < 45; ++frame) {
        g_pMessageWindow->Update();
    }
    ASSERT_EQ(g_pMessageWindow->rowPhase, PopupRowPhase::Holding);
    g_pMessageWindow->ShowHeroineEvent(HeroineAskPayment, 1200, 0);
    g_pMessageWindow->OpenPrompt(YesNo::Yes);
    Shoot("log-popup-row-and-prompt.png");
    EXPECT_GT(CountBackBufferColour(58, 60, 300, 124, 0xFFFF40), 20);  // the names as the player knew them
    EXPECT_GT(CountBrightBackBufferPixels(50, 280, 150, 340), 30);          // はい / いいえ
    for (int frame = 0; frame < 60; ++frame) {
        g_pMessageWindow->Update();
    }
    Shoot("log-popup-row-identified.png");
    EXPECT_GT(CountBrightBackBufferPixels(58, 60, 300, 124), 30);
    g_pMessageWindow->ClosePrompt();
}

TEST_F(LogScreenshotTest, TheFloorTitleCardShowsTheDungeonAndTheFloor)
{
    g_pMessageWindow->SetFloorLabel(12);
    g_pCharacter->actionState = StateFloorEntry;
    g_pCharacter->floorEntryPhase = FloorEntryPhase::CardShown;
    Shoot("floor-title-card.png");
    EXPECT_GT(CountBrightBackBufferPixels(0, 164, 640, 228), 100);
    EXPECT_GT(CountBrightBackBufferPixels(256, 252, 384, 316), 50);
    EXPECT_EQ(BackBufferPixel(10, 10), 0u);  // the black backdrop
    g_pCharacter->actionState = StateCommand;
}

TEST_F(LogScreenshotTest, TheResultSheetShowsTheRun)
{
    CCharacter& heroine = *g_pCharacter;
    ItemData sword = HeroineTestWorld::MakeKnownItem(ItemWeapon, 3);
    sword.equipped = 1;
    heroine.AddItem(&sword);
    heroine.exp = 4321;
    heroine.gold = 777;
    g_pMap->floorNumber = 4;
    g_pMap->runClock = {0, 12, 34, 5};
    heroine.actionState = StateResult;
    heroine.resultStep = 1;
    g_pMessageWindow->MakeResult(EndCauseMonster, 34);
    Shoot("result-sheet.png");
    EXPECT_GT(CountBrightBackBufferPixels(40, 50, 400, 110), 100);   // dungeon, floor and cause
    EXPECT_GT(CountBrightBackBufferPixels(40, 146, 600, 300), 300);  // the numbers
    EXPECT_GT(CountBrightBackBufferPixels(124, 338, 400, 434), 20);  // the equipment or なし
    heroine.actionState = StateCommand;
}

}  // namespace
