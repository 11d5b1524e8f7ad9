// The minimap in play: what she has around her is known as soon as she is put somewhere (a floor's
// start, a warp) with her marker and the enemies' marks inside its frame, her marker in both of its
// blink phases, and the marks of cells an item or a trap leaves or comes onto. Screenshots of these are
// kept beside the build for a person to look at; the floor's start and the warp are also compared with
// their golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/CellRect.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "platform/d3d9.h"
#include "scenes/Score.h"
#include "support/BackBufferPixel.h"
#include "support/GoldenScreen.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr DWORD kFloorBlock = 0x580000FF;
constexpr DWORD kItemBlock = 0xFF28C828;
constexpr DWORD kMarkerBlinkColour = 0x9A8C14;  // as the back buffer holds it, without alpha
constexpr int kBlinkFrames = 48;
constexpr int kActionLimit = 2000;
constexpr int kRiceBall = 6;
constexpr int kRiceBallKind = 0;

// She stands in the right room; the other room is one column of three cells far to the left (so
// that on the screenshot its minimap cells do not lie over her sprite).
const std::vector<std::string> kTwoRooms = {
    "##############################",
    "#r######################rrrrr#",
    "#r######################rr@rr#",
    "#r######################rrrrr#",
    "##############################",
};

// A long room; she stands at (2, 2).
const std::vector<std::string> kLongRoom = {
    "################",
    "#rrrrrrrrrrrrrr#",
    "#r@rrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrr#",
    "################",
};

class MiniMapInPlayTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 1;
        m_folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override
    {
        W::ClearEnemyGrid();
        TempFolderTest::TearDown();
    }

    static CCharacter& H() { return *g_pCharacter; }

    bool HasGameData() { return world.Floor().Game().engine.HasGameData(); }

    // Renders the scene and keeps it as a PNG file of that name.
    void Shot(const char* name)
    {
        g_pGameMain->Render();
        EXPECT_TRUE(world.Floor().Game().SaveScreenshot((m_folder / name).string().c_str())) << name;
    }

    // The top-left inner pixel of the cell's minimap block: blue for a bare floor, green for an item.
    static DWORD BlockPixel(int x, int y)
    {
        D3DLOCKED_RECT locked{};
        if (g_pMiniMap->texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
            return 0;
        }
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(4 * y + 1) * locked.Pitch;
        const DWORD pixel = reinterpret_cast<const DWORD*>(row)[4 * x + 1];
        g_pMiniMap->texture->UnlockRect(0);
        return pixel;
    }

    // Her sight is explored, and her marker and the enemies' marks lie inside the minimap's frame.
    static void ExpectSurroundingsKnownAndMarkersFramed()
    {
        const CMiniMap& mini = *g_pMiniMap;
        const CellRect sight = H().GetSightRect(H().cellX, H().cellY);
        for (int x = sight.x0; x < sight.x1; ++x) {
            for (int y = sight.y0; y < sight.y1; ++y) {
                ASSERT_TRUE(mini.IsExplored(x, y)) << x << ", " << y;
            }
        }
        const auto expectFramed = [&mini](int x, int y, const char* what) {
            const float left = mini.originX + 8.0f * static_cast<float>(x);
            const float top = mini.originY + 8.0f * static_cast<float>(y);
            EXPECT_GE(left, mini.screenLeft) << what;
            EXPECT_LE(left + 8.0f, mini.screenRight) << what;
            EXPECT_GE(top, mini.screenTop) << what;
            EXPECT_LE(top + 8.0f, mini.screenBottom) << what;
        };
        float markerX = 0.0f;
        float markerY = 0.0f;
        H().GetMiniMapPos(&markerX, &markerY);
        EXPECT_EQ(markerX, mini.originX + 8.0f * static_cast<float>(H().cellX));
        EXPECT_EQ(markerY, mini.originY + 8.0f * static_cast<float>(H().cellY));
        expectFramed(H().cellX, H().cellY, "her marker");
        for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
            if (H().litRect.Contains(enemy->x, enemy->y) && enemy->dead == 0) {
                expectFramed(enemy->x, enemy->y, "an enemy's mark");
            }
        }
    }

    // How many pixels of her marker's 8 by 8 square have the odd phase's colour.
    static int MarkerBlinkPixels()
    {
        float x = 0.0f;
        float y = 0.0f;
        H().GetMiniMapPos(&x, &y);
        const int left = static_cast<int>(x);
        const int top = static_cast<int>(y);
        return CountBackBufferColour(left, top, left + 8, top + 8, kMarkerBlinkColour);
    }

    // Puts an item on the floor the way the game does, with its minimap mark.
    static void DropItem(int x, int y)
    {
        ItemData item = W::MakeKnownItem(kRiceBall, kRiceBallKind);
        g_pItem->UpdateName(&item);
        ASSERT_TRUE(g_pItem->DropAt(x, y, &item, true, false));
    }

    static std::vector<std::pair<int, int>> FloorItemCells()
    {
        std::vector<std::pair<int, int>> cells;
        for (const ItemData* item = g_pItem->FloorHead(); item != nullptr; item = item->next) {
            cells.emplace_back(item->cellX, item->cellY);
        }
        return cells;
    }

    HeroineTestWorld world;
    std::filesystem::path m_folder;
};

}  // namespace

TEST_F(MiniMapInPlayTest, HerSurroundingsAreKnownRightAfterAFloorStartsAndAfterAWarp)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    struct Case {
        const char* name;
        const char* screenshot;
        std::function<void()> put;  // puts her somewhere, the way play does
    };
    const Case cases[] = {
        {"a generated floor's start", "minimap-floor-start.png", [this] { world.StartOnGeneratedFloor(20261217, 7); }},
        {"a warp to the other room", "minimap-after-warp.png",
         [this] {
             world.StartOnMap(kTwoRooms);
             g_pTrap->Clear();
             ASSERT_FALSE(g_pMiniMap->IsExplored(1, 2));
             g_pTrap->SetCell(H().cellX, H().cellY, TrapWarp, true, false);
             H().TreadTrapUnderfoot();
             world.RunUntilCommand(kActionLimit);
             ASSERT_EQ(H().cellX, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.put();
        ASSERT_EQ(H().actionState, StateCommand);
        ExpectSurroundingsKnownAndMarkersFramed();
        Shot(c.screenshot);
        EXPECT_TRUE(ScreenMatchesGolden(std::string("play/") + c.screenshot));
    }
}

TEST_F(MiniMapInPlayTest, HerMarkerShowsInBothBlinkPhases)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    world.StartOnMap(kLongRoom);
    struct Case {
        const char* name;
        const char* screenshot;
        int phase;  // frameCount / 48 modulo 2
        bool blinkColour;
    };
    const Case cases[] = {
        {"odd phase: the untextured quad", "minimap-marker-odd.png", 1, true},
        {"even phase: the marker sheet", "minimap-marker-even.png", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int frame = 0; frame < 2 * kBlinkFrames && (H().frameCount / kBlinkFrames) % 2 != c.phase; ++frame) {
            world.Run(1);
        }
        ASSERT_EQ((H().frameCount / kBlinkFrames) % 2, c.phase);
        Shot(c.screenshot);
        EXPECT_EQ(MarkerBlinkPixels(), c.blinkColour ? 64 : 0);
    }
}

TEST_F(MiniMapInPlayTest, ItemMarksFollowTheItemsOnExploredCells)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    constexpr int kRight = 6;
    struct Case {
        const char* name;
        bool itemUnderHer;   // a rice ball lies on her cell before the action
        bool itemCarried;    // she carries one in slot 0
        std::function<void()> act;
        bool markUnderHer;   // after the action
        bool markElsewhere;  // after the action some other cell of the room holds an item with its mark
    };
    const Case cases[] = {
        {"picked up", true, false, [] { H().PickUp(); }, false, false},
        {"thrown from the floor", true, false, [] { H().Throw(0, true); }, false, true},
        {"eaten from the floor", true, false, [] { H().Eat(0, true); }, false, false},
        {"put down", false, true, [] { H().PutItem(0); }, true, false},
        {"thrown from her hands", false, true, [] { H().Throw(0, false); }, false, true},
        {"left by a dying enemy", false, false,
         [] {
             EnemyData* enemy = g_pEnemy->Create(0, 8, 2, WakeAwake, {.facingGiven = true, .facing = 0});
             ASSERT_NE(enemy, nullptr);
             enemy->carriesItem = 1;
             g_pItem->InitItem(&enemy->carriedItem, kRiceBall, kRiceBallKind, {.rebuildName = true}, 0, nullptr);
             g_pEnemy->DropOnDeath(enemy, nullptr);
             for (int frame = 0; frame < kActionLimit && !g_pEnemy->UpdateDropFlight(); ++frame) {
             }
             ASSERT_EQ(g_pEnemy->dropPending, 0);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.StartOnEmptyMap(kLongRoom);
        const int x = H().cellX;
        const int y = H().cellY;
        if (c.itemUnderHer) {
            DropItem(x, y);
        }
        if (c.itemCarried) {
            const ItemData item = W::MakeKnownItem(kRiceBall, kRiceBallKind);
            H().AddItem(&item);
        }
        EXPECT_EQ(BlockPixel(x, y), c.itemUnderHer ? kItemBlock : kFloorBlock);
        H().facing = kRight;
        c.act();
        world.RunUntilCommand(kActionLimit);
        ASSERT_EQ(H().actionState, StateCommand);
        EXPECT_EQ(g_pItem->GetFloorItem(x, y) != nullptr, c.markUnderHer);
        EXPECT_EQ(BlockPixel(x, y), c.markUnderHer ? kItemBlock : kFloorBlock);
        int elsewhere = 0;
        for (const auto& [ix, iy] : FloorItemCells()) {
            if (ix != x || iy != y) {
                ++elsewhere;
                EXPECT_EQ(BlockPixel(ix, iy), kItemBlock) << ix << ", " << iy;
            }
        }
        EXPECT_EQ(elsewhere, c.markElsewhere ? 1 : 0);
    }
    Shot("minimap-after-pickup-and-drops.png");
}

TEST_F(MiniMapInPlayTest, APickUpClearsTheMarkOnScreen)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    world.StartOnEmptyMap(kLongRoom);
    // An item one step to her right, picked up by walking onto it.
    DropItem(H().cellX + 1, H().cellY);
    Shot("minimap-before-pickup.png");
    world.Hold(0, W::kRight, 1);
    world.RunUntilCommand(kActionLimit);
    ASSERT_EQ(H().itemCount, 1);
    ASSERT_EQ(g_pItem->GetFloorItem(H().cellX, H().cellY), nullptr);
    Shot("minimap-after-pickup.png");
    EXPECT_EQ(BlockPixel(H().cellX, H().cellY), kFloorBlock);
    // No green of an item mark anywhere in the minimap's frame.
    const CMiniMap& mini = *g_pMiniMap;
    EXPECT_EQ(CountBackBufferColour(static_cast<int>(mini.screenLeft), static_cast<int>(mini.screenTop),
                                    static_cast<int>(mini.screenRight), static_cast<int>(mini.screenBottom), 0x28C828),
              0);
}

TEST_F(MiniMapInPlayTest, ATrapFoundOrRemovedOnAnExploredCellChangesItsMark)
{
    if (!HasGameData()) {
        GTEST_SKIP() << "the game data has not been built";
    }
    constexpr DWORD kTrapBlock = 0xFFC0C0C0;
    world.StartOnEmptyMap(kLongRoom);
    const int x = H().cellX + 3;
    const int y = H().cellY;
    g_pTrap->SetCell(x, y, TrapWarp, false, false);
    EXPECT_EQ(BlockPixel(x, y), kFloorBlock);  // hidden
    ASSERT_TRUE(g_pTrap->Reveal(x, y, false));
    EXPECT_EQ(BlockPixel(x, y), kTrapBlock);
    g_pTrap->Remove(x, y, true, false);
    EXPECT_EQ(BlockPixel(x, y), kFloorBlock);
}
