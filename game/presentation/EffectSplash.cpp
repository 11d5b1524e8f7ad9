// The splash: three layers over a cell, the first revealed through the second pixel program (or a
// plain fade-in where that cannot run), with the cells in front of it drawn again over it.
#include "presentation/Effect.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Shader.h"
#include "frame/Texture.h"
#include "frame/TileKind.h"
#include "heroine/Trap.h"
#include "platform/d3d9.h"

#include <algorithm>

namespace {

// Frame numbers counted from the start. The rise ends before fadeStart in both rows, so the fade
// factor is still 1 during the whole rise.
struct SplashTiming {
    int rise;
    int fadeStart;
    int duration;
};
constexpr SplashTiming kSplashTimings[2] = {{70, 100, 128}, {40, 50, 66}};

struct LayerPlace {
    float x, y, w, h;  // from the splash's top-left corner
};
// The middle entry is inset by 3 on every side, which keeps it centred within the other two.
constexpr LayerPlace kLayerPlaces[3] = {{0, 0, 96, 74}, {3, 3, 90, 68}, {0, 0, 96, 74}};

constexpr float kCentreX = 48.0f;
constexpr float kCentreY = 37.0f;
constexpr float kLayerDepth = 0.89453125f;
constexpr float kDepthStep = 1.0f / 65536.0f;
// Lower than both layer depths, with the trap depth lower again, so the redrawn cells and their
// traps sort apart from the splash. Keep this order when changing any of them.
constexpr float kCellDepth = 0.892578125f;
constexpr float kCellTrapDepth = 0.8924560546875f;
constexpr float kRevealScale = 1.745098f;
constexpr int kSplashMode = 0;

D3DCOLOR WhiteWithAlpha(int alpha)
{
    return static_cast<D3DCOLOR>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFF;
}

}  // namespace

// The type check protects the timing table, which is indexed without a test later. A new start
// replaces a splash already running.
void CEffect::StartSplash(int mode, int cellX, int cellY, float offsetX, float offsetY, int type)
{
    // Only mode 0 is drawn and ended; anything else would never end its caller's wait.
    if (mode != kSplashMode || type < 0 || type > 1) {
        return;
    }
    splashActive = 1;
    splashMode = mode;
    splashFrame = 0;
    splashCellX = cellX;
    splashCellY = cellY;
    splashOffsetX = offsetX;
    splashOffsetY = offsetY;
    splashType = type;
    // Decided once at the start, so the redraw rule stays the same for the whole splash. The grid
    // test must come first, before the tile is read.
    splashOnWater = IsInGrid(cellX, cellY) && g_pMap->TileAt(cellX, cellY) == TileWater ? 1 : 0;
}

// Returns true when the splash has ended or none is active. Type 1 ends on its 66th move.
bool CEffect::MoveSplash()
{
    if (!splashActive) {
        return true;
    }
    if (++splashFrame >= kSplashTimings[splashType].duration) {
        splashActive = 0;
        return true;
    }
    return false;
}

void CEffect::DrawSplash()
{
    if (!splashActive || splashMode != kSplashMode) {
        return;
    }
    const SplashTiming& timing = kSplashTimings[splashType];
    const int f = splashFrame;
    const float rise = static_cast<float>(timing.rise);
    // For type 0 the fade is 1 up to frame 100, 14/28 or one half at frame 114, and would reach 0
    // at 128, where the splash ends.
    const float fade = f > timing.fadeStart ? static_cast<float>(timing.duration - f) /
                                                  static_cast<float>(timing.duration - timing.fadeStart)
                                            : 1.0f;
    const float x = static_cast<float>(splashCellX * 64) + splashOffsetX - kCentreX - CameraX();
    const float y = static_cast<float>(splashCellY * 64) + splashOffsetY - kCentreY - CameraY();
    // This layer never passes half alpha: type 0 has 0.25 at frame 35 and 0.5 from frame 70,
    // before the fade is applied.
    const float a = f < timing.rise ? 0.5f * static_cast<float>(f) / rise : 0.5f;
    DrawSplashLayer(1, x, y, kLayerDepth, WhiteWithAlpha(static_cast<int>(a * fade * 255.0f)), false, 0, 0);
    if (f < timing.rise && g_pShader->IsEffect2Usable()) {
        float first = 1.0f;
        // The second value falls faster than the rise and wraps once below zero. For type 0 it is
        // about 0.003 at frame 40, then -0.022 at frame 41, which becomes 0.978 while the first
        // value drops by 1/255 to mark the second pass.
        float second = 1.0f - static_cast<float>(f) / rise * kRevealScale;
        if (second < 0.0f) {
            second += 1.0f;
            first -= 1.0f / 255.0f;
        }
        DrawSplashLayer(0, x, y, kLayerDepth - kDepthStep, WhiteWithAlpha(255), true, first, second);
    } else {
        // Serves both as the fade-in without the shader and as the picture after the rise. At the
        // frame where the rise ends the level is 1 either way, so there is no jump.
        const float level = f < timing.rise ? static_cast<float>(f) / rise : fade;
        DrawSplashLayer(2, x, y, kLayerDepth - kDepthStep, WhiteWithAlpha(static_cast<int>(255.0f * level)), false, 0,
                        0);
    }
    // Must come after the layers, since it draws over them.
    RedrawCellsInFront();
}

void CEffect::DrawSplashLayer(int layer, float x, float y, float depth, D3DCOLOR colour, bool throughShader,
                              float first, float second)
{
    const LayerPlace& place = kLayerPlaces[layer];
    const float left = x + place.x;
    const float top = y + place.y;
    IDirect3DTexture9* texture = textures[TexSplash]->GetTexture();
    // A layer is left out when its texture is absent or its rectangle fails the light test.
    if (texture == nullptr || !IsScreenRectLit(left, top, place.w, place.h)) {
        return;
    }
    SetQuadRect(left, top, left + place.w, top + place.h, depth, colour);
    SetQuadUV(splashLayers[layer]);
    if (!throughShader) {
        DrawClippedToLight(texture, left, top, place.w, place.h, colour);
    } else if (g_pShader->BeginRevealed(texture, first, second)) {
        DrawClippedToLight(texture, left, top, place.w, place.h, colour);
        g_pShader->EndRevealed();
    }
}

// Walls, obstacles and blocking tiles in front of a splash on land hide its lower part; on water
// every cell in front is drawn again, water marked as such.
void CEffect::RedrawCellsInFront()
{
    // Covers three columns in the splash's own row and the row below, six cells at most. The grid
    // test skips those past the map's edge before their light or tile is read.
    for (int x = splashCellX - 1; x <= splashCellX + 1; ++x) {
        for (int y = splashCellY; y <= splashCellY + 1; ++y) {
            if (!IsInGrid(x, y) || !g_pMap->IsLit(x, y)) {
                continue;
            }
            const BYTE kind = g_pMap->TileAt(x, y);
            const bool wallLike = kind == TileWall || kind == TileObstacle || kind == TileBlocking;
            if (!splashOnWater && !wallLike) {
                continue;
            }
            g_pMap->DrawTile(g_pTrap->GetCell(x, y), x, y, kind, g_pMap->edgeMasks[CellIndex(x, y)], kCellDepth,
                             !splashOnWater, kind == TileWater, kCellTrapDepth);
        }
    }
}
