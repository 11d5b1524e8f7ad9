// Popups: short animations at map cells, each in one of six slots.
#include "presentation/Effect.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Texture.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"

#include <algorithm>

namespace {

// Indexed by popup kind. The update that brings a popup's frame up to this number frees its slot,
// so a lifetime of 20 has 19 as its last drawn frame.
constexpr int kPopupLifetimes[PopupKindCount] = {20, 36, 48, 48, 16, 20, 75};
constexpr float kRingDepth = 0.484375f;
constexpr int kMimicIcon = 1;
// Entry n is n(n+1)/2, so each frame falls one pixel further than the one before. The fixed drop
// of 66 used after the table is the next number in the series.
constexpr int kFallDrops[11] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55};
constexpr float kWholeU[4] = {0, 1, 0, 1};
constexpr float kWholeV[4] = {0, 0, 1, 1};

// The clamp matters because callers pass fade formulas that can leave the byte range. An alpha of
// 256 would lose its top bit in the shift and come out fully transparent instead of opaque.
D3DCOLOR WhiteWithAlpha(int alpha)
{
    return static_cast<D3DCOLOR>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFF;
}

// Sideways sway of the rising sprite's top edge.
float RiseSway(int frame)
{
    if (frame < 6 || frame >= 42) {
        return 0.0f;
    }
    // The sway runs 0 to -8 over frames 6 to 14, jumps no further than -9 at 15 and returns to -1
    // at 23. Frames 24 to 41 mirror this to the other side, peaking at 9 on frame 33.
    if (frame <= 14) {
        return static_cast<float>(-(frame - 6));
    }
    if (frame <= 23) {
        return static_cast<float>(-(24 - frame));
    }
    if (frame <= 32) {
        return static_cast<float>(frame - 24);
    }
    return static_cast<float>(42 - frame);
}

// Grows 8 pixels a frame to the full 64 at frame 8, holds until frame 40, then shrinks at the same
// rate, so frame 44 gives 32 and frame 48 gives 0.
int RiseHeight(int frame)
{
    if (frame < 8) {
        return 8 * frame;
    }
    return frame < 40 ? 64 : 64 - 8 * (frame - 40);
}

}  // namespace

// A request is dropped silently when animations are skipped, effects are off, the slots are full
// or the kind is unknown. The kind check also protects the lifetime table, which UpdatePopups
// indexes without testing.
void CEffect::AddPopup(int kind, int value, int cellX, int cellY)
{
    if (IsAnimationSkipped() || !enabled || popupCount >= kPopupSlots || kind < 0 || kind >= PopupKindCount) {
        return;
    }
    for (EffectPopup& popup : popups) {
        if (!popup.active) {
            popup = {kind, value, cellX, cellY, 0, 1};
            // popupCount must change together with the active flag, here and in UpdatePopups, or
            // the full-slots test above goes wrong.
            ++popupCount;
            return;
        }
    }
}

void CEffect::UpdatePopups()
{
    for (EffectPopup& popup : popups) {
        if (popup.active && ++popup.frame >= kPopupLifetimes[popup.kind]) {
            popup.active = 0;
            --popupCount;
        }
    }
}

void CEffect::DrawPopups()
{
    for (const EffectPopup& popup : popups) {
        if (!popup.active) {
            continue;
        }
        // The camera is subtracted on every draw, so a popup stays on its map cell while the view
        // scrolls.
        const float x = static_cast<float>(popup.cellX * 64) - CameraX();
        const float y = static_cast<float>(popup.cellY * 64) - CameraY();
        switch (popup.kind) {
        case PopupGrowingIcon:
            DrawGrowingIcon(x, y, popup.value, popup.frame);
            break;
        case PopupRings:
            DrawRings(x, y, popup.frame);
            break;
        case PopupFlippingSprite:
            DrawFlippingSprite(x, y, popup.frame);
            break;
        case PopupOpenClose:
            DrawOpenClose(x, y, popup.frame);
            break;
        // This kind ignores the popup's own cell and value; the cells come from the item object.
        case PopupMimicReveal:
            DrawMimicIcons(popup.frame);
            break;
        case PopupFallingSprite:
            DrawFallingSprite(x, y, popup.frame);
            break;
        default:  // the rising sprite is drawn by the draw sort
            break;
        }
    }
}

void CEffect::DrawGrowingIcon(float x, float y, int icon, int frame)
{
    // The icon is the unchecked value given to AddPopup and indexes the four icon cells.
    if (icon < 0 || icon >= 4) {
        return;
    }
    // The square grows from the cell's centre to 80 pixels a side at frame 8, reaching 8 pixels
    // past each cell edge. It fades from frame 11 in steps of 25, leaving 30 at frame 19.
    const float half = frame < 8 ? static_cast<float>(5 * frame) : 40.0f;
    const int alpha = frame <= 9 ? 255 : 255 - 25 * (frame - 10);
    SetQuadRect(x + 32 - half, y + 32 - half, x + 32 + half, y + 32 + half, kEffectDepth, WhiteWithAlpha(alpha));
    SetQuadUV(popupIconCells[icon]);
    DrawQuad(TextureOf(TexPopupIcons));
}

// A flat ring widening over the cell and a round ring growing after it, both only in the light.
void CEffect::DrawRings(float x, float y, int frame)
{
    const float cx = x + 32;
    const float cy = y + 32;
    // The flat ring is twice as wide as high, reaching 240 by 120 at frame 15, where its alpha is
    // down to 31.
    if (frame >= 1 && frame <= 15) {
        const int w = 16 * frame;
        const int h = 8 * frame;
        const int left = static_cast<int>(cx - static_cast<float>(w / 2));
        const int top = static_cast<int>(cy - static_cast<float>(h / 2));
        SetQuadUV(kWholeU, kWholeV);
        DrawQuadInLight(TextureOf(TexFlatRing), left, top, left + w, top + h, kEffectDepth,
                        WhiteWithAlpha(frame <= 7 ? 255 : 255 - 32 * (frame - 8)));
    }
    // The round ring starts at frame 5 with a side of 6, so both rings show until frame 15. At
    // frame 35 it is 186 wide with alpha 13.
    if (frame >= 5 && frame <= 35) {
        const int side = 6 * (frame - 4);
        const int left = static_cast<int>(cx - static_cast<float>(side / 2));
        const int top = static_cast<int>(cy - static_cast<float>(side / 2));
        SetQuadUV(kWholeU, ringV);
        DrawQuadInLight(TextureOf(TexRoundRing), left, top, left + side, top + side, kRingDepth,
                        WhiteWithAlpha(frame <= 23 ? 255 : 255 - 22 * (frame - 24)));
    }
}

void CEffect::DrawFlippingSprite(float x, float y, int frame)
{
    const float scale = frame < 16 ? static_cast<float>(frame) / 16.0f : 1.0f;
    // Halving before the cast keeps the side even, so the sprite centres on a whole pixel. Frame 5
    // gives 20; frame 0 gives nothing to draw. The bottom edge stays on the cell's base while it
    // grows.
    const int side = 2 * static_cast<int>(scale * 64.0f / 2.0f);
    if (side == 0) {
        return;
    }
    // The factor is 255 / 16, so the fade starts from full alpha and reaches 0 at frame 48.
    const int alpha = frame <= 32 ? 255 : static_cast<int>(static_cast<float>(16 - (frame - 32)) * 15.9375f);
    const float left = x + 32 - static_cast<float>(side / 2);
    SetQuadRect(left, y + 64 - static_cast<float>(side), left + static_cast<float>(side), y + 64, kEffectDepth,
                WhiteWithAlpha(alpha));
    SetQuadUV(growingCell);
    if (frame % 16 >= 8) {
        MirrorQuadU();
    }
    DrawQuad(TextureOf(TexSplash));
}

// Two halves of the sprite part from the middle outwards, then close again.
void CEffect::DrawOpenClose(float x, float y, int frame)
{
    const CTexture* sheet = textures[TexSplash];
    int w = 8 * frame;
    // While opening, the left edge stays fixed; while closing, the right edge does. Frame 12 gives
    // 96, which becomes a shift of 32 and a width of 32, still ending at x + 64. Frame 16 leaves
    // no width.
    if (w >= 64) {
        x += static_cast<float>(w - 64);
        w = 128 - w;
    }
    if (w <= 0 || sheet == nullptr || sheet->GetTexture() == nullptr) {
        return;
    }
    const float half = static_cast<float>(w / 2);
    float u[4];
    SetQuadRect(x, y, x + half, y + 64, kEffectDepth, WhiteWithAlpha(255));
    // Each half shows the outer columns of its side of the sprite, so the picture is whole only at
    // the full width of 64.
    sheet->SetRectU(64, 64 + half, u);
    SetQuadUV(u, splitV);
    DrawQuad(sheet->GetTexture());
    SetQuadRect(x + half, y, x + 2 * half, y + 64, kEffectDepth, WhiteWithAlpha(255));
    sheet->SetRectU(128 - half, 128, u);
    SetQuadUV(u, splitV);
    DrawQuad(sheet->GetTexture());
}

void CEffect::DrawMimicIcons(int frame)
{
    // The clamp keeps the loop inside the reveal arrays, which are read afresh on every frame.
    const int count = std::clamp(g_pItem->revealCount, 0, CItem::kMaxMimics);
    for (int i = 0; i < count; ++i) {
        if (g_pItem->revealLit[i]) {
            DrawGrowingIcon(static_cast<float>(g_pItem->revealX[i] * 64) - CameraX(),
                            static_cast<float>(g_pItem->revealY[i] * 64) - CameraY(), kMimicIcon, frame);
        }
    }
}

void CEffect::DrawFallingSprite(float x, float y, int frame)
{
    int drop = 0;
    int alpha = 255;
    // Fades in while hanging 58 pixels above the cell, opaque from frame 32. It falls from frame
    // 48, then rests 8 pixels below the cell's top and fades by 16 a frame from 59.
    if (frame < 48) {
        alpha = std::min(8 * frame, 255);
    } else if (frame <= 58) {
        drop = kFallDrops[frame - 48];
    } else {
        drop = 66;
        alpha = 256 - 16 * (frame - 59);
    }
    const float top = y - 58 + static_cast<float>(drop);
    SetQuadRect(x, top, x + 64, top + 64, kEffectDepth, WhiteWithAlpha(alpha));
    SetQuadUV(kWholeU, kWholeV);
    DrawQuad(TextureOf(TexFalling));
}

// The rising sprite in two parts: the upper swaying part and, once it is taller than 48 pixels,
// an upright lower part.
void CEffect::DrawPopupRise(int slot, float depth)
{
    // The slot comes from the caller, so range, activity and kind are all tested before it is
    // used.
    if (slot < 0 || slot >= kPopupSlots || !popups[slot].active || popups[slot].kind != PopupRisingSprite) {
        return;
    }
    const CTexture* sheet = g_pMap->tileSheet;
    if (sheet == nullptr || sheet->GetTexture() == nullptr) {
        return;
    }
    const EffectPopup& popup = popups[slot];
    const float x = static_cast<float>(popup.cellX * 64) - CameraX();
    const float y = static_cast<float>(popup.cellY * 64) - CameraY();
    const int h = RiseHeight(popup.frame);
    const int upper = std::min(h, 48);
    const float top = y + 64 - static_cast<float>(h);
    float v[4];
    SetQuadRect(x, top, x + 64, top + static_cast<float>(upper), depth, WhiteWithAlpha(255));
    const float sway = RiseSway(popup.frame);
    // Only two corners move, which slants the quad. This must follow SetQuadRect, which sets the
    // corners, and precede the draw.
    quad[0].x += sway;
    quad[1].x += sway;
    sheet->SetRectV(192, static_cast<float>(192 + upper), v);
    SetQuadUV(risingU, v);
    DrawQuad(sheet->GetTexture());
    const int lower = h - 48;
    if (lower > 0) {
        SetQuadRect(x, y + 64 - static_cast<float>(lower), x + 64, y + 64, depth, WhiteWithAlpha(255));
        // The lower part continues the texture where the upper part stops, at 192 + 48 = 240. A
        // height of 56 draws rows 192 to 240 above and 240 to 248 below.
        sheet->SetRectV(240, static_cast<float>(240 + lower), v);
        SetQuadUV(risingU, v);
        DrawQuad(sheet->GetTexture());
    }
}
