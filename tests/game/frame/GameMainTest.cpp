/*
 * Checks the game object on a fake device: how its parts are published, when frames are counted,
 * and what a frame does to the device and its error state. Each test makes its own HeadlessGame,
 * then calls Render or RunFrames and reads what the fake engine recorded. The last test instead
 * calls WinMain directly and expects that nothing was created, so it relies on the earlier games
 * having cleared their globals.
 */
#include "frame/GameMain.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/WinMain.h"
#include "platform/window.h"
#include "headless/HeadlessGame.h"

namespace {

const void* PointerOf(const void* part) { return part; }

TEST(GameMainTest, PartsArePublishedInTheirConstructionOrderAndClearedWithTheObject)
{
    {
        // The inner scope destroys the game before the checks for null pointers below it.
        HeadlessGame game(EngineDevice::Fake);
        ASSERT_NE(g_pGameMain, nullptr);
        // Listed in the expected construction order. Members are constructed in the order they are
        // declared and lie at rising addresses, so comparing neighbours checks that order; a new
        // part belongs at its matching place here.
        const void* parts[] = {g_pMap,     g_pCharacter, g_pEnemy,     g_pDrawSort,      g_pMessageWindow,
                               g_pMiniMap, g_pEffect,    g_pMenuWindow, g_pItem,         g_pKeyboardInput,
                               g_pTrap,    g_pShader,    g_pScroll,    g_pEnemySec,      g_pDungeon,
                               g_pPlayDungeon, g_pReplay, g_pInterruption, g_pTitle,     g_pScore};
        const auto* objectStart = reinterpret_cast<const std::uint8_t*>(g_pGameMain);
        const auto* objectEnd = objectStart + sizeof(CGameMain);
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            const auto* part = static_cast<const std::uint8_t*>(PointerOf(parts[i]));
            ASSERT_NE(part, nullptr) << "part " << i;
            EXPECT_TRUE(part >= objectStart && part < objectEnd) << "part " << i << " lies outside the game object";
            if (i > 0) {
                EXPECT_LT(static_cast<const void*>(parts[i - 1]), static_cast<const void*>(part)) << "part " << i;
            }
        }
        EXPECT_EQ(g_frameCount, 0);
    }
    EXPECT_EQ(g_pMap, nullptr);
    EXPECT_EQ(g_pScore, nullptr);
    EXPECT_EQ(g_pGameMain, nullptr);
}

// Three active frames and two inactive ones give 5 presents but a frame count of 3. The active
// flag is set back before the checks so that it does not leak into later tests.
TEST(GameMainTest, FramesCountOnlyWhileTheWindowIsActiveButRenderAlways)
{
    HeadlessGame game(EngineDevice::Fake);
    game.engine.error.reports.clear();
    g_hasError = false;
    game.RunFrames(3);
    EXPECT_EQ(g_frameCount, 3);
    g_isActive = false;
    game.RunFrames(2);
    g_isActive = true;
    EXPECT_EQ(g_frameCount, 3);
    EXPECT_EQ(game.engine.device.presents, 5);
}

TEST(GameMainTest, PresentResultsDecideBetweenLostDeviceAndInternalError)
{
    HeadlessGame game(EngineDevice::Fake);
    g_hasError = false;
    game.engine.error.reports.clear();
    // Each Render takes the next result: the first marks the device as lost and clears to black
    // without a report, the second leads to a report with code 15. The lost flag is reset by hand
    // in between, so the second frame starts from a usable device.
    game.engine.device.presentResults = {D3DERR_DEVICELOST, D3DERR_DRIVERINTERNALERROR};
    g_pGameMain->Render();
    EXPECT_TRUE(g_isDeviceLost);
    EXPECT_EQ(game.engine.device.clears.back(), 0xFF000000u);
    EXPECT_TRUE(game.engine.error.reports.empty());
    g_isDeviceLost = false;
    g_pGameMain->Render();
    ASSERT_EQ(game.engine.error.reports.size(), 1u);
    EXPECT_EQ(game.engine.error.reports[0].code, 15);
    EXPECT_EQ(game.engine.error.reports[0].file, "GameMain");
}

// The first clear in the list is the one that opens the frame. The stale format is a marker value:
// if it were still there afterwards, a draw could skip setting its format on the strength of the
// previous frame.
TEST(GameMainTest, RenderClearsDarkGreyAndBlendsBySourceAlpha)
{
    HeadlessGame game(EngineDevice::Fake);
    constexpr DWORD kStaleFormat = 0x1234;
    g_currentFVF = kStaleFormat;
    g_pGameMain->Render();
    EXPECT_EQ(game.engine.device.clears.front(), 0xFF212121u);
    EXPECT_EQ(game.engine.device.renderStates[D3DRS_ALPHABLENDENABLE], static_cast<DWORD>(TRUE));
    EXPECT_EQ(game.engine.device.renderStates[D3DRS_SRCBLEND], static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(game.engine.device.renderStates[D3DRS_DESTBLEND], static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    // The format cache was reset before the title drew, so it holds nothing from before the frame.
    EXPECT_NE(g_currentFVF, kStaleFormat);
}

TEST(WinMainTest, ACommandLineEndsTheProgramBeforeAnythingIsCreated)
{
    EXPECT_EQ(WinMain(nullptr, nullptr, "-window", SW_SHOWNORMAL), 0);
    EXPECT_EQ(g_pError, nullptr);
    EXPECT_EQ(g_pGameMain, nullptr);
    EXPECT_EQ(FindWindowA("QuillmoorClass", nullptr), nullptr);
    EXPECT_FALSE(g_loopStarted);
}

}  // namespace
