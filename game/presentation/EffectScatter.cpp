// The item scatter: the heroine's items flying out to their cells when she trips, or items fading
// away at a cell where they could not be put.
#include "presentation/Effect.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"

#include <cmath>

namespace {

constexpr int kTripScatter = 0;
constexpr int kFadeScatter = 1;
// The flight is divided into twelfths, so the last drawn frame is 11/12 of the way; the landing
// itself is not drawn here.
constexpr int kTripLastFrame = 11;
constexpr int kFadeLastFrame = 7;
constexpr float kScatterDepth = 0.888671875f;
constexpr float kDepthStep = 1.0f / 65536.0f;

}  // namespace

// A fade on an unlit cell is ignored. Starting one while another scatter is active keeps the
// earlier entries but restarts the shared frame, so they all fade again from full alpha.
void CEffect::StartScatter(int mode, int cellX, int cellY, int category, int kind)
{
    if (mode == kFadeScatter && !g_pMap->IsLit(cellX, cellY)) {
        return;
    }
    if (!scatterActive) {
        scatterCount = 0;
    }
    scatterMode = mode;
    scatterFrame = 0;
    scatterActive = 1;
    scatterByUpdate = mode != kTripScatter ? 1 : 0;
    // When the list is full the new item is dropped, though the restart above still happens.
    if (mode == kFadeScatter && scatterCount < kScatterEntries) {
        scatterEntries[scatterCount++] = {cellX, cellY, category, kind};
    }
}

// Returns true while the scatter is still running, the opposite of MoveSparkle and MoveSplash. An
// unknown mode gets a last frame of -1 and so ends on its first move.
bool CEffect::MoveScatter()
{
    if (!scatterActive) {
        return false;
    }
    ++scatterFrame;
    const int lastFrame = scatterMode == kTripScatter ? kTripLastFrame : scatterMode == kFadeScatter ? kFadeLastFrame : -1;
    if (scatterFrame > lastFrame) {
        scatterActive = 0;
    }
    return scatterActive != 0;
}

void CEffect::DrawScatter()
{
    if (!scatterActive) {
        return;
    }
    if (scatterMode == kTripScatter) {
        const CCharacter& heroine = *g_pCharacter;
        const float fromX = static_cast<float>(heroine.cellX * 64);
        const float fromY = static_cast<float>(heroine.cellY * 64);
        const float f = static_cast<float>(scatterFrame);
        // A trip draws the heroine's own scatter list, not scatterEntries, so her cell and that
        // list must hold still during the flight.
        for (int i = 0; i < heroine.scatterCount && i < CCharacter::kMaxScatter; ++i) {
            const CCharacter::ScatterEntry& entry = heroine.scatter[i];
            if (!heroine.IsValidSlot(entry.slot)) {
                continue;
            }
            const ItemData& item = heroine.items[entry.slot];
            IDirect3DBaseTexture9* texture = SetItemIcon(item.category, item.kind);
            if (texture == nullptr) {
                continue;
            }
            // Truncation keeps icons on whole pixels. From cell 2 to cell 5 is 192 pixels, or 16 a
            // frame, so frame 11 draws at 128 + 176 = 304. Unlike the fade below, no camera offset
            // is subtracted before the call.
            const float x = std::trunc(fromX + (static_cast<float>(entry.x * 64) - fromX) / 12.0f * f);
            const float y = std::trunc(fromY + (static_cast<float>(entry.y * 64) - fromY) / 12.0f * f);
            DrawSpriteInLight(texture, x, y, 64.0f, kScatterDepth - static_cast<float>(i) * kDepthStep);
        }
        return;
    }
    // Alpha falls from 255 at frame 0 to 31 at frame 7, the last one drawn, so it needs no clamp.
    const D3DCOLOR colour = static_cast<D3DCOLOR>((255 * (8 - scatterFrame)) / 8) << 24 | 0x00FFFFFF;
    for (int i = 0; i < scatterCount; ++i) {
        const EffectScatterEntry& entry = scatterEntries[i];
        if (!g_pMap->IsLit(entry.cellX, entry.cellY)) {
            continue;
        }
        if (IDirect3DBaseTexture9* texture = SetItemIcon(entry.category, entry.kind)) {
            const float x = static_cast<float>(entry.cellX * 64) - CameraX();
            const float y = static_cast<float>(entry.cellY * 64) - CameraY();
            SetQuadRect(x, y, x + 64, y + 64, kScatterDepth, colour);
            DrawQuad(texture);
        }
    }
}
