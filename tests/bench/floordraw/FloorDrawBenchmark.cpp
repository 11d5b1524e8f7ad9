// A full floor view on the software device, on one core: the map's cells with wall and water edges
// and the animated water around a room of a watery floor, lit and dark, 40 sprites drawn through the
// lit area as the enemies' are, the draw sort and the minimap of the whole floor. Reports the median
// time of one frame over 1000 frames (the goal is at most 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FloorDrawTestWorld.h"
#include "common/FloorData.h"
#include "frame/DrawSortObject.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "scenes/Score.h"

#include "support/TemporaryFolder.h"

namespace {

constexpr int kSprites = 40;
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kDark = 0xFF686868;

struct Sprite {
    float x, y, depth;
};

// Sprites scattered over the screen, some across the lit area's edges.
std::vector<Sprite> ScatterSprites()
{
    std::vector<Sprite> sprites;
    unsigned int state = 12345;
    for (int i = 0; i < kSprites; ++i) {
        state = state * 1103515245u + 12345u;
        const float x = static_cast<float>((state >> 8) % 600);
        state = state * 1103515245u + 12345u;
        const float y = static_cast<float>((state >> 8) % 440);
        sprites.push_back({x, y, CDrawSortObject::DepthOf(y + g_pMap->snappedCameraY, false)});
    }
    return sprites;
}

// As the enemies draw theirs: whole inside the lit area, cut along it across its edge, dark outside.
void DrawSprite(const Sprite& sprite, IDirect3DBaseTexture9* texture, const float (&u)[4], const float (&v)[4])
{
    CMap& map = *g_pMap;
    SpriteVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {sprite.x + ((i & 1) != 0 ? 64.0f : 0.0f) - 0.5f, sprite.y + (i >= 2 ? 64.0f : 0.0f) - 0.5f,
                   sprite.depth, 1.0f, kWhite, u[i], v[i]};
    }
    const PixelRect& lit = map.litRects[0];
    const float x1 = sprite.x + 64.0f;
    const float y1 = sprite.y + 64.0f;
    if (sprite.x >= lit.x0 && x1 <= lit.x1 && sprite.y >= lit.y0 && y1 <= lit.y1) {
        DrawSpriteQuad(texture, quad);
    } else if (sprite.x < lit.x1 && x1 > lit.x0 && sprite.y < lit.y1 && y1 > lit.y0) {
        map.DrawQuadLit(texture, quad, sprite.x, sprite.y, x1, y1, 0, kWhite, kDark);
    } else {
        for (SpriteVertex& vertex : quad) {
            vertex.colour = kDark;
        }
        DrawSpriteQuad(texture, quad);
    }
}

void DrawFloorView(benchmark::State& state)
{
    TemporaryFolder folder;
    FloorDrawTestWorld world(FloorDrawTestWorld::Pack::Built);
    const std::vector<BYTE> image = world.DungeonImage(2);
    g_pPlayDungeon->LoadDungeon(image.data(), static_cast<DWORD>(image.size()));
    g_pFloorData->floors[1].waterLevel = 7;
    g_pPlayDungeon->SetFloor(1);
    world.BuildFloor(31, 41);
    g_pMiniMap->Reveal(0, 0, kMapWidth, kMapHeight);
    g_pMiniMap->Refresh(0, 0, kMapWidth, kMapHeight, false, true);
    world.ViewFrom(g_pCharacter->startCellX, g_pCharacter->startCellY);
    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = 1;
    const std::vector<Sprite> sprites = ScatterSprites();
    IDirect3DBaseTexture9* sheet = g_pMap->tileSheet->GetTexture();
    float u[4];
    float v[4];
    g_pMap->tileSheet->SetRect(320, 0, 384, 64, u, v);

    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        g_pMap->UpdateWater();
        g_pDrawSort->SetDrawList();
        world.BeginScene();
        g_pMap->Draw();
        for (const Sprite& sprite : sprites) {
            DrawSprite(sprite, sheet, u, v);
        }
        g_pDrawSort->Draw();
        g_pMiniMap->Draw(false);
        world.EndScene();
        const auto end = std::chrono::steady_clock::now();
        const std::chrono::duration<double> elapsed = end - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    state.counters["median_us"] = median;
    std::printf("full floor view (%s art, water, lit room, %d sprites, minimap): median %.0f us a frame over %zu "
                "frames (goal: at most 2000 us)\n",
                world.UsesBuiltArt() ? "built" : "test", kSprites, median, micros.size());
}

}  // namespace

BENCHMARK(DrawFloorView)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
