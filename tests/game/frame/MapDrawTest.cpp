// The floor map's drawing on the software device: the lit area and the dark outside it, wall and
// water edges, stairs, cells beyond the grid, the water's drift, the camera and the lit rectangles,
// screenshots of generated floors, and one of them pinned pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "FloorDrawTestArt.h"
#include "FloorDrawTestWorld.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"
#include "scenes/Score.h"
#include "platform/d3d9.h"
#include "support/TempFolder.h"

namespace {

using Shot = std::vector<DWORD>;

constexpr DWORD kClearColour = 0x212121;
constexpr DWORD kDark = 0x68;

int Channel(DWORD colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

DWORD Rgb(DWORD argb)
{
    return argb & 0x00FFFFFF;
}

DWORD Darkened(DWORD colour)
{
    DWORD result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        result |= static_cast<DWORD>(Channel(colour, shift) * static_cast<int>(kDark) / 255) << shift;
    }
    return result;
}

// The test pack's plain texel (grey 0x80, alpha 0x80), darkened or not, blended over a colour.
DWORD TrapTexelOver(DWORD below, bool dark)
{
    constexpr int kTexel = 0x80;
    constexpr int kAlpha = 0x80;
    const int texel = dark ? kTexel * static_cast<int>(kDark) / 255 : kTexel;
    DWORD result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = (texel * kAlpha + Channel(below, shift) * (255 - kAlpha) + 127) / 255;
        result |= static_cast<DWORD>(channel) << shift;
    }
    return result;
}

// The device rounds its products; allow one step a channel.
::testing::AssertionResult Near(DWORD actual, DWORD expected)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > 1) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class MapDrawTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world = std::make_unique<FloorDrawTestWorld>(FloorDrawTestWorld::Pack::TestArt);
        map = g_pMap;
        sheet = PaintMapSheet();
        const std::vector<BYTE> image = world->DungeonImage(0);
        ASSERT_TRUE(g_pPlayDungeon->LoadDungeon(image.data(), static_cast<DWORD>(image.size())));
        g_pPlayDungeon->SetFloor(1);
        g_pPlayDungeon->ResetAll(true, false);
        MakeFloor();
    }

    void TearDown() override
    {
        world.reset();
        TempFolderTest::TearDown();
    }

    // Wall everywhere but one room (10, 10)-(20, 16), a corridor from its right side at row 12 to
    // x 30, and a pool of water (14, 11)-(16, 13) inside the room.
    void MakeFloor()
    {
        std::memset(map->tileKinds, TileWall, sizeof(map->tileKinds));
        map->ClearRooms();
        Carve(10, 10, 20, 16, TileFloor);
        Carve(20, 12, 30, 13, TileFloor);
        Carve(14, 11, 16, 13, TileWater);
        map->AddRoom(10, 10, 20, 16);
        map->Autotile(0, 0, kMapWidth, kMapHeight);
        map->UpdateRoomPixelRects();
    }

    void Carve(int x0, int y0, int x1, int y1, BYTE kind)
    {
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                map->tileKinds[CellIndex(x, y)] = kind;
            }
        }
    }

    Shot RenderMap()
    {
        world->BeginScene();
        map->Draw();
        world->EndScene();
        return world->ReadBackBuffer();
    }

    // The screen pixel at (dx, dy) inside cell (x, y).
    DWORD At(const Shot& shot, int x, int y, int dx, int dy) const
    {
        const int sx = (x - map->visibleCells.x0) * 64 + static_cast<int>(map->screenOffsetX) + dx;
        const int sy = (y - map->visibleCells.y0) * 64 + static_cast<int>(map->screenOffsetY) + dy;
        return shot[static_cast<std::size_t>(sy) * FloorDrawTestWorld::kScreenWidth + sx];
    }

    DWORD SheetAt(int x, int y) { return Rgb(sheet.At(x, y)); }

    std::unique_ptr<FloorDrawTestWorld> world;
    CMap* map = nullptr;
    Image sheet;
};

// From (17, 13) the view spans cells 12..22 by 9..16, the first column and row cut.
TEST_F(MapDrawTest, TheLitRoomIsBrightWhileOutsideFloorsAreDarkAndWallsNotDrawn)
{
    world->ViewFrom(17, 13);
    const Shot shot = RenderMap();
    // Room floor, lit.
    EXPECT_EQ(At(shot, 13, 14, 20, 20), SheetAt(64 + 20, 20));
    // The wall below the room lies inside the lit margin: drawn as wall.
    EXPECT_EQ(At(shot, 13, 16, 20, 30), SheetAt(20, 30));
    // The corridor beyond the margin: dark grey.
    EXPECT_TRUE(Near(At(shot, 21, 12, 20, 20), Darkened(SheetAt(64 + 20, 20))));
    // A wall beyond the margin with no open side: not drawn.
    EXPECT_EQ(At(shot, 21, 15, 20, 20), kClearColour);
    // The wall under the corridor has an open side above: its edge is drawn, dark.
    EXPECT_TRUE(Near(At(shot, 21, 13, 20, 4), Darkened(SheetAt(384 + 20, 64 + 4))));
}

TEST_F(MapDrawTest, EdgesFollowTheMasksOfWallsAndWater)
{
    world->ViewFrom(17, 13);
    const Shot shot = RenderMap();
    // The wall above the room: its bottom band (piece 4) borders the floor.
    EXPECT_EQ(At(shot, 14, 9, 20, 60), SheetAt(384 + 20, 72 + 4));
    // The pool's left cells have floor on their left (piece 2), its top cells above (piece 0).
    EXPECT_EQ(At(shot, 14, 12, 3, 30), SheetAt(440 + 3, 112 + 30));
    EXPECT_EQ(At(shot, 14, 11, 30, 3), SheetAt(384 + 30, 184 + 3));
    // Between the two water columns there is no edge: plain water.
    const int u = static_cast<int>(map->waterOriginX);
    const int v = static_cast<int>(map->waterOriginY);
    EXPECT_EQ(At(shot, 14, 12, 60, 30), SheetAt(u + 60, v + 30));
}

TEST_F(MapDrawTest, ABlindHeroineSeesOnlyDarkFloorsAndWallEdges)
{
    g_pCharacter->conditions = 1u << ConditionBlind;
    world->ViewFrom(17, 13);
    const Shot shot = RenderMap();
    g_pCharacter->conditions = 0;
    EXPECT_EQ(map->litRectCount, 1);
    EXPECT_EQ(map->litRects[0].x0, map->litRects[0].x1);
    EXPECT_TRUE(Near(At(shot, 17, 13, 20, 20), Darkened(SheetAt(64 + 20, 20))));
    EXPECT_TRUE(Near(At(shot, 13, 16, 20, 4), Darkened(SheetAt(384 + 20, 64 + 4))));
    EXPECT_EQ(At(shot, 13, 16, 20, 30), kClearColour);
}

TEST_F(MapDrawTest, StairsLookLikeFloorUntilTheirCellIsExplored)
{
    map->tileKinds[CellIndex(13, 14)] = TileStairs;
    map->SelectRoomAt(17, 13, false);
    map->SetCamera(17 * 64.0f, 13 * 64.0f, 17 * 64.0f, 13 * 64.0f, LitMode::InRoom, 0.0f, 17, 13, 4, true, false);
    EXPECT_EQ(At(RenderMap(), 13, 14, 30, 30), SheetAt(64 + 30, 30));
    g_pMiniMap->Reveal(13, 14, 14, 15);
    EXPECT_EQ(At(RenderMap(), 13, 14, 30, 30), SheetAt(448 + 30, 64 + 30));
}

// From (1, 1) the view starts four columns and three rows off the grid.
TEST_F(MapDrawTest, CellsBeyondTheGridAreWallsWithoutEdges)
{
    Carve(1, 1, 4, 2, TileFloor);
    map->Autotile(0, 0, kMapWidth, kMapHeight);
    world->ViewFrom(1, 1);
    ASSERT_EQ(map->visibleCells.x0, -4);
    const Shot shot = RenderMap();
    EXPECT_EQ(At(shot, -2, 1, 30, 30), kClearColour);
    EXPECT_EQ(At(shot, -1, 1, 62, 30), kClearColour);
    // The grid's own border wall next to the lit cell is drawn, with its edge toward the floor.
    EXPECT_EQ(At(shot, 0, 1, 62, 30), SheetAt(392 + 6, 80 + 30));
    EXPECT_EQ(At(shot, 0, 1, 20, 30), SheetAt(20, 30));
}

// The test pack's trap sheets are plain half-transparent grey: a trap drawn as the cell's base shows
// over the cleared screen, one put down from an item over the floor under it.
TEST_F(MapDrawTest, RevealedTrapsAreDrawnOnTheirCellsInTheLightOrOnceExplored)
{
    world->ViewFrom(17, 13);
    const DWORD floorLit = SheetAt(64 + 30, 30);
    const DWORD floorDark = Darkened(floorLit);
    const DWORD baseLit = TrapTexelOver(kClearColour, false);
    const DWORD baseDark = TrapTexelOver(kClearColour, true);
    struct Case {
        const char* name;
        TrapCell trap;
        int x, y;
        bool explored;
        DWORD expected;
    };
    const Case cases[] = {
        {"in the light", {5, 1, 0, 0}, 13, 14, false, baseLit},
        {"hidden", {5, 0, 0, 0}, 13, 14, false, floorLit},
        {"outside the light, unexplored: not drawn", {5, 1, 0, 0}, 21, 12, false, floorDark},
        {"outside the light, explored: dark", {5, 1, 0, 0}, 21, 12, true, baseDark},
        {"put down from an item, in the light: on top", {5, 1, 0, 1}, 13, 14, false, TrapTexelOver(floorLit, false)},
        {"put down from an item, outside the light, explored", {5, 1, 0, 1}, 21, 12, true,
         TrapTexelOver(floorDark, true)},
        {"put down from an item, outside the light, unexplored", {5, 1, 0, 1}, 21, 12, false, floorDark},
    };
    for (const Case& c : cases) {
        g_pMiniMap->ResetFloor();
        if (c.explored) {
            g_pMiniMap->Reveal(c.x, c.y, c.x + 1, c.y + 1);
        }
        world->BeginScene();
        map->DrawTile(c.trap, c.x, c.y, TileFloor, 0, 0.90625f, false, false, 0.8984375f);
        world->EndScene();
        EXPECT_TRUE(Near(At(world->ReadBackBuffer(), c.x, c.y, 30, 30), c.expected)) << c.name;
    }
}

// Untextured white quads of 64 pixels at (100, 100), cut along lit rectangles.
TEST_F(MapDrawTest, QuadsAreCutAlongTheLitRectangles)
{
    struct Case {
        const char* name;
        PixelRect rect0;
        PixelRect rect1;
        int count;
        bool blind;
        DWORD dark;
        DWORD topLeft, topRight, bottomLeft, bottomRight;  // colours at the quad's four quarters
    };
    const PixelRect away{400, 400, 500, 450};
    const Case cases[] = {
        {"inside", {90, 90, 200, 200}, away, 1, false, 0xFF686868, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {"outside", away, away, 1, false, 0xFF686868, 0x686868, 0x686868, 0x686868, 0x686868},
        {"outside, not drawn", away, away, 1, false, 0, kClearColour, kClearColour, kClearColour, kClearColour},
        {"corner", {132, 80, 300, 132}, away, 1, false, 0xFF686868, 0x686868, 0xFFFFFF, 0x686868, 0x686868},
        {"band", {80, 140, 300, 160}, away, 1, false, 0, kClearColour, kClearColour, 0xFFFFFF, 0xFFFFFF},
        {"blind", {90, 90, 200, 200}, away, 1, true, 0xFF686868, 0x686868, 0x686868, 0x686868, 0x686868},
        {"second rectangle", away, {90, 90, 200, 200}, 2, false, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {"second, split", away, {90, 90, 132, 300}, 2, false, 0, 0xFFFFFF, kClearColour, 0xFFFFFF, kClearColour},
        {"second unused", away, {90, 90, 200, 200}, 1, false, 0, kClearColour, kClearColour, kClearColour,
         kClearColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->litRects[0] = c.rect0;
        map->litRects[1] = c.rect1;
        map->litRectCount = c.count;
        g_pCharacter->conditions = c.blind ? 1u << ConditionBlind : 0;
        world->BeginScene();
        map->DrawQuad(nullptr, 100, 100, 164, 164, 0.5f, 0xFFFFFFFF, c.dark);
        world->EndScene();
        const Shot shot = world->ReadBackBuffer();
        auto pixel = [&shot](int x, int y) { return shot[static_cast<std::size_t>(y) * 640 + x]; };
        EXPECT_EQ(pixel(110, 110), c.topLeft);
        EXPECT_EQ(pixel(150, 110), c.topRight);
        EXPECT_EQ(pixel(110, 150), c.bottomLeft);
        EXPECT_EQ(pixel(150, 150), c.bottomRight);
        // The cut falls exactly on the rectangle's edge.
        if (std::string(c.name) == "corner") {
            EXPECT_EQ(pixel(131, 131), 0x686868u);
            EXPECT_EQ(pixel(132, 131), 0xFFFFFFu);
            EXPECT_EQ(pixel(132, 132), 0x686868u);
        }
    }
    g_pCharacter->conditions = 0;
}

TEST_F(MapDrawTest, TextureCoordinatesAreInterpolatedAtACut)
{
    map->litRects[0] = {132, 0, 640, 480};
    map->litRectCount = 1;
    const float u[4] = {64 / 512.0f, 128 / 512.0f, 64 / 512.0f, 128 / 512.0f};
    const float v[4] = {0, 0, 64 / 256.0f, 64 / 256.0f};
    for (int i = 0; i < 4; ++i) {
        map->quad[i].u = u[i];
        map->quad[i].v = v[i];
    }
    world->BeginScene();
    map->DrawQuad(map->tileSheet->GetTexture(), 100, 100, 164, 164, 0.5f, 0xFFFFFFFF, 0xFF686868);
    world->EndScene();
    const Shot shot = world->ReadBackBuffer();
    for (int x : {100, 131, 132, 163}) {
        const DWORD texel = SheetAt(64 + x - 100, 10);
        const DWORD expected = x < 132 ? Darkened(texel) : texel;
        EXPECT_TRUE(Near(shot[110 * 640 + x], expected)) << "x " << x;
    }
}

TEST_F(MapDrawTest, TheVisibleRangeFollowsTheCamera)
{
    struct Case {
        float cameraX, cameraY;
        CellRect cells;
        float offsetX, offsetY, snappedX, snappedY;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 10, 8}, 0, 0, 0, 0},
        {64, 128, {1, 2, 11, 10}, 0, 0, 64, 128},
        {100.7f, 30, {1, 0, 12, 8}, -36, -30, 100, 30},
        {-10, -70, {-1, -2, 10, 7}, -54, -58, -10, -70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraX);
        map->cameraX = c.cameraX;
        map->cameraY = c.cameraY;
        map->UpdateVisibleRange();
        EXPECT_EQ(map->visibleCells, c.cells);
        EXPECT_EQ(map->screenOffsetX, c.offsetX);
        EXPECT_EQ(map->screenOffsetY, c.offsetY);
        EXPECT_EQ(map->snappedCameraX, c.snappedX);
        EXPECT_EQ(map->snappedCameraY, c.snappedY);
    }
}

TEST_F(MapDrawTest, TheCameraLightsTheRoomOrTheCellsAroundTheHeroine)
{
    map->SelectRoomAt(17, 13, false);
    map->SetCamera(17 * 64.0f, 13 * 64.0f, 17 * 64.0f, 13 * 64.0f, LitMode::InRoom, 0.0f, 17, 13, 4, true, false);
    const float cx = map->snappedCameraX;
    const float cy = map->snappedCameraY;
    EXPECT_EQ(cx, 17 * 64 + 32 - 320);
    EXPECT_EQ(map->litRectCount, 1);
    EXPECT_EQ(map->litRects[0].x0, 9 * 64 - cx);
    EXPECT_EQ(map->litRects[0].y1, 17 * 64 - cy);
    // The room widened by the margin, clipped to the view around the heroine.
    EXPECT_EQ(map->litCells, (CellRect{12, 9, 21, 17}));

    // A diagonal step in a corridor: the cell's light clipped to each corridor rectangle.
    map->SetLitRects(24, 12, 25, 13);
    map->SetCamera(24 * 64.0f + 20, 12 * 64.0f + 20, 24 * 64.0f, 12 * 64.0f, LitMode::Outside, 0.0f, 24, 12, 5, true,
                   true);
    const float sx = map->snappedCameraX;
    const float sy = map->snappedCameraY;
    ASSERT_EQ(map->litRectCount, 2);
    EXPECT_EQ(map->litRects[0].x0, 23 * 64 - sx);
    EXPECT_EQ(map->litRects[0].x1, 26 * 64 - sx);
    EXPECT_EQ(map->litRects[1].x0, 24 * 64 - sx);
    EXPECT_EQ(map->litRects[1].y0, 12 * 64 - sy);
    EXPECT_EQ(map->litRects[1].x1, 26 * 64 - sx);
    EXPECT_EQ(map->litCells, (CellRect{23, 11, 26, 14}));

    // Not stepping: one rectangle, the cell widened by the margin.
    map->SetCamera(24 * 64.0f, 12 * 64.0f, 24 * 64.0f, 12 * 64.0f, LitMode::Outside, 0.0f, 24, 12, 5, true, false);
    EXPECT_EQ(map->litRectCount, 1);
    EXPECT_EQ(map->litRects[0].y1, 14 * 64 - map->snappedCameraY);
}

TEST_F(MapDrawTest, LeavingARoomShrinksTheLightFromTheRoomToTheCellEntered)
{
    map->SelectRoomAt(19, 12, false);
    map->SetLitRects(19, 12, 20, 12);
    map->SetLitArea(19, 12, 20, 12, LitMode::LeavingRoom);
    // From the room (clipped to the view around the cell left) to the box around the cell entered.
    EXPECT_EQ(map->slideStart.x0, 14 * 64);
    EXPECT_EQ(map->slideStart.x1, 21 * 64);
    EXPECT_EQ(map->slideEnd.x0, 19 * 64);
    EXPECT_EQ(map->slideEnd.y0, 11 * 64);
    EXPECT_EQ(map->slideEnd.x1, 21 * 64);
    map->SetCamera(19 * 64.0f + 32, 12 * 64.0f, 20 * 64.0f, 12 * 64.0f, LitMode::LeavingRoom, 0.5f, 20, 12, 6, false,
                   true);
    ASSERT_EQ(map->litRectCount, 2);
    EXPECT_EQ(map->litRects[0].x0, (14 + 19) * 32 - map->snappedCameraX);
    // The second rectangle is the entered cell's light, clipped to the second corridor rectangle.
    EXPECT_EQ(map->litRects[1].x0, 19 * 64 - map->snappedCameraX);
    EXPECT_EQ(map->litRects[1].x1, 22 * 64 - map->snappedCameraX);

    // Entering grows it the other way.
    map->SetLitArea(20, 12, 19, 12, LitMode::EnteringRoom);
    EXPECT_EQ(map->slideStart.x0, 19 * 64);
    EXPECT_EQ(map->slideStart.y0, 11 * 64);
    EXPECT_EQ(map->slideStart.x1, 21 * 64);
    EXPECT_EQ(map->slideStart.y1, 14 * 64);
    EXPECT_EQ(map->slideEnd.x0, 14 * 64);
}

TEST_F(MapDrawTest, TheWaterDriftsAndItsPieceIsRecomputedOnlyWhenItMoves)
{
    map->hasWater = true;
    map->waterCounter = 0;
    map->UpdateWaterRect(true);
    EXPECT_EQ(map->waterOriginX, 192);
    EXPECT_EQ(map->waterOriginY, 128);
    map->waterU[0] = -1.0f;  // a stale value stays while the piece does not move
    for (int frame = 1; frame < 16; ++frame) {
        map->UpdateWater();
    }
    EXPECT_EQ(map->waterU[0], -1.0f);
    map->UpdateWater();  // frame 16: one pixel up and left
    EXPECT_EQ(map->waterOriginX, 191);
    EXPECT_EQ(map->waterOriginY, 127);
    EXPECT_EQ(map->waterU[0], 191 / 512.0f);
    for (int frame = 17; frame <= 32; ++frame) {
        map->UpdateWater();
    }
    EXPECT_EQ(map->waterOriginX, 62);  // the next column of the sheet
    EXPECT_EQ(map->waterOriginY, 126);
    map->waterCounter = 1023;
    map->UpdateWater();  // every 1024 frames it starts over
    EXPECT_EQ(map->waterOriginX, 192);
    EXPECT_EQ(map->waterOriginY, 128);

    map->hasWater = false;
    map->UpdateWater();
    EXPECT_EQ(map->waterCounter, 1024u);
}

// ---------------------------------------------------------------------------------------------
// Generated floors

constexpr char kGoldenFixture[] = "/tests/game/frame/fixtures/floor-draw-golden.png";

class MapDrawScreenshotTest : public TempFolderTest {};

// Brighter inside the lit area than for a blind heroine, the same outside it.
void ExpectLitAreaBrighter(FloorDrawTestWorld& world, int x, int y)
{
    world.ViewFrom(x, y);
    world.Render(false);
    const Shot seen = world.ReadBackBuffer();
    g_pCharacter->conditions = 1u << ConditionBlind;
    world.ViewFrom(x, y);
    world.Render(false);
    const Shot blind = world.ReadBackBuffer();
    g_pCharacter->conditions = 0;
    world.ViewFrom(x, y);
    const PixelRect lit = g_pMap->litRects[0];
    int brighter = 0;
    for (int sy = 2; sy < 480; sy += 8) {
        for (int sx = 2; sx < 640; sx += 8) {
            const DWORD a = seen[static_cast<std::size_t>(sy) * 640 + sx];
            const DWORD b = blind[static_cast<std::size_t>(sy) * 640 + sx];
            const bool inside = sx >= lit.x0 && sx < lit.x1 && sy >= lit.y0 && sy < lit.y1;
            if (!inside) {
                ASSERT_EQ(a, b) << sx << "," << sy;
            } else if (a != b) {
                ASSERT_GE(Channel(a, 8), Channel(b, 8)) << sx << "," << sy;
                ++brighter;
            }
        }
    }
    EXPECT_GT(brighter, 0);
}

TEST_F(MapDrawScreenshotTest, GeneratedFloorsInRoomsAndCorridors)
{
    FloorDrawTestWorld world(FloorDrawTestWorld::Pack::Built);
    std::cout << "art: " << (world.UsesBuiltArt() ? "built" : "test") << ", dungeons: "
              << (world.UsesBuiltDungeons() ? "built" : "test") << ", screenshots in " << ScreenshotFolder() << "\n";
    const DWORD seeds[] = {1234, 98765};
    for (int dungeon = 0; dungeon < kBuiltInDungeonCount; ++dungeon) {
        for (DWORD seed : seeds) {
            SCOPED_TRACE(dungeon);
            world.StartRun(dungeon, seed, seed * 3);
            const std::string name = std::to_string(dungeon) + "-" + std::to_string(seed);
            const int startX = g_pCharacter->startCellX;
            const int startY = g_pCharacter->startCellY;
            ExpectLitAreaBrighter(world, startX, startY);
            world.ViewFrom(startX, startY);
            world.Render(true);
            EXPECT_TRUE(world.SaveScreenshot(ScreenshotFolder() + "/room-" + name + ".png"));
            int x = 0;
            int y = 0;
            if (FloorDrawTestWorld::FindCorridorCell(x, y)) {
                ExpectLitAreaBrighter(world, x, y);
                world.ViewFrom(x, y);
                world.Render(false);
                EXPECT_TRUE(world.SaveScreenshot(ScreenshotFolder() + "/corridor-" + name + ".png"));
                world.Render(true);
                EXPECT_TRUE(world.SaveScreenshot(ScreenshotFolder() + "/corridor-minimap-" + name + ".png"));
            }
        }
        // The same dungeon's first floor with all the water it may have.
        g_pFloorData->floors[1].waterLevel = 7;
        g_pPlayDungeon->SetFloor(1);
        world.BuildFloor(555 + static_cast<DWORD>(dungeon), 777);
        ExpectLitAreaBrighter(world, g_pCharacter->startCellX, g_pCharacter->startCellY);
        world.Render(true);
        EXPECT_TRUE(world.SaveScreenshot(ScreenshotFolder() + "/water-" + std::to_string(dungeon) + ".png"));
    }
    EXPECT_TRUE(world.Engine().error.reports.empty());
}

// The run's first floor with water everywhere it may go, seen from the start with the minimap.
Shot RenderGoldenScene(FloorDrawTestWorld& world)
{
    const std::vector<BYTE> image = world.DungeonImage(2);
    EXPECT_TRUE(g_pPlayDungeon->LoadDungeon(image.data(), static_cast<DWORD>(image.size())));
    g_pFloorData->floors[1].waterLevel = 7;
    g_pPlayDungeon->SetFloor(1);
    world.BuildFloor(31, 41);
    int x = 0;
    int y = 0;
    if (FloorDrawTestWorld::FindCorridorCell(x, y)) {
        world.ViewFrom(x, y);
    }
    world.ViewFrom(g_pCharacter->startCellX, g_pCharacter->startCellY);
    for (int frame = 0; frame < 40; ++frame) {
        g_pMap->UpdateWater();
    }
    // Only the map and the minimap: what the other parts draw is pinned by their own tests.
    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 1;
    world.BeginScene();
    g_pMap->Draw();
    g_pMiniMap->Draw(false);
    world.EndScene();
    return world.ReadBackBuffer();
}

TEST_F(MapDrawScreenshotTest, AFloorMatchesItsGoldenImage)
{
    FloorDrawTestWorld world(FloorDrawTestWorld::Pack::TestArt);
    const Shot shot = RenderGoldenScene(world);
    const std::string path = std::string(QUILL_SOURCE_DIR) + kGoldenFixture;
    const char* regenerate = std::getenv("QUILL_REGENERATE_FIXTURES");
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        ASSERT_TRUE(world.SaveScreenshot(path));
        GTEST_SKIP() << "rewrote " << path;
    }
    world.SaveScreenshot(ScreenshotFolder() + "/golden-actual.png");
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << "missing fixture " << path;
    const std::vector<BYTE> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const Image golden = DecodePng(g_pDevice, png);
    ASSERT_EQ(golden.width, FloorDrawTestWorld::kScreenWidth);
    ASSERT_EQ(golden.height, FloorDrawTestWorld::kScreenHeight);
    int differing = 0;
    int first = -1;
    for (std::size_t i = 0; i < shot.size(); ++i) {
        if (shot[i] != Rgb(golden.pixels[i])) {
            ++differing;
            first = first < 0 ? static_cast<int>(i) : first;
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first % 640 << "," << first / 640
                            << "; see golden-actual.png in the screenshot folder";
}

}  // namespace
