// The minimap: the blocks written for each kind of cell, the white edges of walls and water toward
// explored land, the queue of single cells, forced and unforced redraws, the explored snapshot of a
// step, the shown rectangle, and drawing it over the scene.
#include "frame/MiniMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "FloorDrawTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "scenes/Score.h"
#include "headless/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

using Block = std::array<DWORD, 16>;  // rows from the top

constexpr DWORD B = 0x580000FF;
constexpr DWORD G = 0xFF28C828;
constexpr DWORD R = 0xFFA00000;
constexpr DWORD L = 0xFFE0E0E0;
constexpr DWORD W = 0x60FFFFFF;
constexpr DWORD O = 0;

class MiniMapTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world = std::make_unique<FloorDrawTestWorld>(FloorDrawTestWorld::Pack::TestArt);
        map = g_pMap;
        mini = g_pMiniMap;
        const std::vector<BYTE> image = world->DungeonImage(0);
        ASSERT_TRUE(g_pPlayDungeon->LoadDungeon(image.data(), static_cast<DWORD>(image.size())));
        g_pPlayDungeon->SetFloor(1);
        g_pPlayDungeon->ResetAll(true, false);
        ASSERT_TRUE(mini->textureReady);
        // Wall everywhere but a room (10, 10)-(20, 16) with a pool (14, 12)-(16, 14).
        std::memset(map->tileKinds, TileWall, sizeof(map->tileKinds));
        Carve(10, 10, 20, 16, TileFloor);
        Carve(14, 12, 16, 14, TileWater);
        map->Autotile(0, 0, kMapWidth, kMapHeight);
    }

    void TearDown() override
    {
        world.reset();
        TempFolderTest::TearDown();
    }

    void Carve(int x0, int y0, int x1, int y1, BYTE kind)
    {
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                map->tileKinds[CellIndex(x, y)] = kind;
            }
        }
    }

    void RevealAndDraw(int x0, int y0, int x1, int y1)
    {
        mini->Reveal(x0, y0, x1, y1);
        mini->Refresh(x0 - 1, y0 - 1, x1 + 1, y1 + 1, false, true);
    }

    template <class Visit>
    void WithTexture(Visit visit)
    {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(mini->texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        visit(locked);
        mini->texture->UnlockRect(0);
    }

    Block BlockAt(int x, int y)
    {
        Block block{};
        WithTexture([&](const D3DLOCKED_RECT& locked) {
            for (int row = 0; row < 4; ++row) {
                const DWORD* line = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                                   (4 * y + row) * locked.Pitch);
                std::memcpy(&block[row * 4], line + 4 * x, 4 * sizeof(DWORD));
            }
        });
        return block;
    }

    void PokeBlock(int x, int y, DWORD colour)
    {
        WithTexture([&](const D3DLOCKED_RECT& locked) {
            for (int row = 0; row < 4; ++row) {
                DWORD* line = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + (4 * y + row) * locked.Pitch);
                std::fill(line + 4 * x, line + 4 * x + 4, colour);
            }
        });
    }

    std::unique_ptr<FloorDrawTestWorld> world;
    CMap* map = nullptr;
    CMiniMap* mini = nullptr;
};

TEST_F(MiniMapTest, EachKindOfCellHasItsBlock)
{
    map->tileKinds[CellIndex(11, 11)] = TileObstacle;
    map->tileKinds[CellIndex(12, 11)] = TileHeatedFloor;
    map->tileKinds[CellIndex(13, 11)] = TileBlocking;
    map->tileKinds[CellIndex(16, 11)] = TileStairs;
    map->tileKinds[CellIndex(17, 11)] = TileBrokenWall;
    RevealAndDraw(10, 10, 20, 16);
    struct Case {
        const char* name;
        int x, y;
        Block block;
    };
    const Case cases[] = {
        {"floor", 11, 14, {B, B, B, B, B, B, B, B, B, B, B, B, B, B, B, B}},
        {"broken wall", 17, 11, {B, B, B, B, B, B, B, B, B, B, B, B, B, B, B, B}},
        {"obstacle", 11, 11, {B, L, L, B, L, B, B, L, L, B, B, L, B, L, L, B}},
        {"heated floor", 12, 11, {R, R, R, R, R, B, B, R, R, B, B, R, R, R, R, R}},
        {"blocking tile", 13, 11, {L, L, L, L, L, B, B, L, L, B, B, L, L, L, L, L}},
        {"stairs", 16, 11, {G, G, G, G, G, B, B, G, G, B, B, G, G, G, G, G}},
        // Water with land on the left and above: the middle of those sides white, the corner blue.
        {"water's top-left", 14, 12, {B, W, W, O, W, O, O, O, W, O, O, O, O, O, O, O}},
        // The wall above the room's first column: its bottom row toward the floor.
        {"wall above the room", 10, 9, {O, O, O, O, O, O, O, O, O, O, O, O, W, W, W, W}},
        // The corner wall sees land only diagonally: one pixel.
        {"corner wall", 9, 9, {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, W}},
        {"unexplored wall far away", 30, 30, {O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockAt(c.x, c.y), c.block) << c.name;
    }
}

TEST_F(MiniMapTest, EdgesFollowOnlyTheExploredNeighbours)
{
    // The floor cell beyond the room's corner, explored alone: the corner wall lights one pixel,
    // the wall above it its bottom row.
    RevealAndDraw(10, 10, 11, 11);
    EXPECT_EQ(BlockAt(9, 9), (Block{O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, W}));
    EXPECT_EQ(BlockAt(10, 9), (Block{O, O, O, O, O, O, O, O, O, O, O, O, W, W, W, W}));
    EXPECT_EQ(BlockAt(11, 9), (Block{O, O, O, O, O, O, O, O, O, O, O, O, O, O, O, O}));
    // Exploring the next cell along gives the next wall its edge.
    RevealAndDraw(11, 10, 12, 11);
    EXPECT_EQ(BlockAt(11, 9), (Block{O, O, O, O, O, O, O, O, O, O, O, O, W, W, W, W}));
    EXPECT_TRUE(mini->IsExplored(11, 10));
    EXPECT_FALSE(mini->IsExplored(12, 10));
    // Water with land left and above, only the left explored: the left side and the corner.
    RevealAndDraw(13, 12, 14, 13);
    EXPECT_EQ(BlockAt(14, 12), (Block{B, O, O, O, W, O, O, O, W, O, O, O, O, O, O, O}));
}

TEST_F(MiniMapTest, AnUnforcedRefreshTouchesOnlyNewOrChangedCellsAndAForcedOneRedrawsAll)
{
    RevealAndDraw(10, 10, 20, 16);
    PokeBlock(11, 14, 0xFF123456);
    mini->Refresh(10, 10, 20, 16, false, false);
    EXPECT_EQ(BlockAt(11, 14)[0], 0xFF123456u);
    mini->Refresh(10, 10, 20, 16, true, false);
    EXPECT_EQ(BlockAt(11, 14)[0], B);
    // A forced refresh clears the block first: the wall's old pixels go away.
    PokeBlock(10, 9, 0xFF123456);
    mini->Refresh(10, 9, 11, 10, true, true);
    EXPECT_EQ(BlockAt(10, 9), (Block{O, O, O, O, O, O, O, O, O, O, O, O, W, W, W, W}));
}

TEST_F(MiniMapTest, QueuedCellsAreDrawnInBatchesAndOnlyOnceDrawn)
{
    RevealAndDraw(10, 10, 20, 16);
    PokeBlock(11, 14, 0xFF123456);
    mini->ClearQueue();
    mini->MarkCell(30, 30);  // not drawn yet: never queued
    mini->MarkCell(-1, 5);
    EXPECT_EQ(mini->queueCount, 0);
    mini->MarkCell(11, 14);
    EXPECT_EQ(mini->queueCount, 1);
    EXPECT_EQ(BlockAt(11, 14)[0], 0xFF123456u);
    mini->Flush();
    EXPECT_EQ(mini->queueCount, 0);
    EXPECT_EQ(BlockAt(11, 14)[0], B);

    // The 256th cell flushes the queue at once.
    PokeBlock(12, 14, 0xFF123456);
    mini->MarkCell(12, 14);
    for (int i = 1; i < CMiniMap::kQueueSize; ++i) {
        mini->MarkCell(11, 14);
    }
    EXPECT_EQ(mini->queueCount, 0);
    EXPECT_EQ(BlockAt(12, 14)[0], B);
}

TEST_F(MiniMapTest, MidStepTheSnapshotAnswers)
{
    RevealAndDraw(10, 10, 12, 12);
    mini->SnapshotExplored();
    RevealAndDraw(12, 10, 13, 12);
    g_pCharacter->actionIsStep = true;
    EXPECT_TRUE(mini->IsExplored(10, 10));
    EXPECT_FALSE(mini->IsExplored(12, 10));
    g_pCharacter->actionIsStep = false;
    EXPECT_TRUE(mini->IsExplored(12, 10));
    EXPECT_FALSE(mini->IsExplored(-1, 0));
    EXPECT_FALSE(mini->IsExplored(58, 0));
}

TEST_F(MiniMapTest, TheShownRectangleFramesTheKnownCells)
{
    RevealAndDraw(10, 10, 20, 16);
    // Cells 9..21 by 9..17 known: 96 by 64 pixels, centred on (220, 240).
    EXPECT_EQ(mini->minX, 9);
    EXPECT_EQ(mini->maxX, 21);
    EXPECT_EQ(mini->screenLeft, 220.0f - 48.0f);
    EXPECT_EQ(mini->screenRight, 220.0f + 48.0f);
    EXPECT_EQ(mini->screenTop, 240.0f - 32.0f);
    EXPECT_EQ(mini->originX, mini->screenLeft - 9 * 8);
    EXPECT_EQ(mini->u[1], 4 * 21 / 256.0f);

    mini->Reveal(0, 0, kMapWidth, kMapHeight);
    EXPECT_TRUE(mini->IsAllExplored());
    mini->Refresh(0, 0, kMapWidth, kMapHeight, false, true);
    EXPECT_EQ(mini->screenLeft, 88.0f);
    EXPECT_EQ(mini->screenRight, 552.0f);
    EXPECT_EQ(mini->screenTop, 56.0f);
    EXPECT_EQ(mini->screenBottom, 360.0f);

    mini->ResetFloor();
    EXPECT_FALSE(mini->IsExplored(11, 11));
    EXPECT_EQ(BlockAt(11, 14)[0], O);
    mini->SetFullBounds();
    EXPECT_EQ(mini->screenLeft, 88.0f);
    EXPECT_EQ(mini->screenBottom, 360.0f);
}

TEST_F(MiniMapTest, TheOverlayBlendsOverTheSceneAndTheFullViewDoesNot)
{
    RevealAndDraw(10, 10, 20, 16);
    const int floorX = static_cast<int>(mini->originX) + 11 * 8 + 4;
    const int floorY = static_cast<int>(mini->originY) + 14 * 8 + 4;
    const int emptyX = static_cast<int>(mini->originX) + 9 * 8 + 1;  // a corner wall's transparent pixel
    const int emptyY = static_cast<int>(mini->originY) + 9 * 8 + 1;
    auto render = [&](bool fullView) {
        world->BeginScene();
        mini->Draw(fullView);
        world->EndScene();
        return world->ReadBackBuffer();
    };
    auto at = [](const std::vector<DWORD>& shot, int x, int y) { return shot[static_cast<std::size_t>(y) * 640 + x]; };

    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 0;
    EXPECT_EQ(at(render(false), floorX, floorY), 0x212121u);  // the minimap is switched off
    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 1;
    const std::vector<DWORD> overlay = render(false);
    EXPECT_EQ(at(overlay, emptyX, emptyY), 0x212121u);
    // Translucent blue over the dark grey.
    const DWORD blended = at(overlay, floorX, floorY);
    EXPECT_GT(blended & 0xFF, 0x21u);
    EXPECT_LT(blended & 0xFF, 0xFFu);
    const std::vector<DWORD> full = render(true);
    EXPECT_EQ(at(full, emptyX, emptyY), 0u);
    EXPECT_EQ(at(full, floorX, floorY), 0x0000FFu);
    DWORD alphaBlend = 0;
    g_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &alphaBlend);
    EXPECT_EQ(alphaBlend, static_cast<DWORD>(TRUE));
}

// Without a texture (the device cannot make one) nothing is drawn, but the layers are kept.
TEST(MiniMapWithoutTextureTest, KeepsItsLayers)
{
    HeadlessGame game(EngineDevice::Fake);
    CMiniMap& mini = *g_pMiniMap;
    EXPECT_FALSE(mini.textureReady);
    EXPECT_EQ(mini.texture, nullptr);
    mini.Reveal(3, 3, 5, 5);
    mini.Refresh(0, 0, 10, 10, true, true);
    mini.MarkCell(3, 3);
    mini.Flush();
    mini.Draw(true);
    mini.DrawGuideLines();
    EXPECT_TRUE(mini.IsExplored(4, 4));
    EXPECT_EQ(mini.drawn[CellIndex(4, 4)], 0);
    mini.ResetFloor();
    EXPECT_FALSE(mini.IsExplored(4, 4));
}

}  // namespace
