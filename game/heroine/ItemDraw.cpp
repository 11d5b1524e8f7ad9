// Drawing of floor items and hidden mimics.
#include "heroine/Item.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"

namespace {

constexpr float kIconPixels = 64.0f;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
constexpr DWORD kLit = 0xFFFFFFFF;
constexpr DWORD kDark = 0xFF686868;
constexpr DWORD kLitWater = 0x60FFFFFF;
constexpr DWORD kDarkWater = 0x60686868;
constexpr BYTE kModifierSquash = 1;
constexpr BYTE kModifierSink = 3;

// Both comparisons are strict, so an icon that only touches an edge is left out. With the camera
// at x 100, an icon at 36 ends at 100 and is skipped, while one at 37 shows one column of pixels.
bool OverlapsView(const CMap& map, float pixelX, float pixelY)
{
    const float cameraX = map.snappedCameraX;
    const float cameraY = map.snappedCameraY;
    return pixelX + kIconPixels > cameraX && pixelX < cameraX + kScreenWidth && pixelY + kIconPixels > cameraY &&
           pixelY < cameraY + kScreenHeight;
}

// The item that fell on the trap being set off, squashed or sinking with the trap's effect, always lit.
void DrawFallenItem(const CItem& items)
{
    const CCharacter& heroine = *g_pCharacter;
    const int category = heroine.fallenCategory;
    const float pixelX = static_cast<float>(heroine.trapX) * kIconPixels;
    const float pixelY = static_cast<float>(heroine.trapY) * kIconPixels;
    // The category is checked before it indexes the icon tables, so a value out of range simply
    // draws nothing.
    if (category < 0 || category >= CItem::kCategories || !OverlapsView(*g_pMap, pixelX, pixelY)) {
        return;
    }
    // The half pixel lines texels up with pixel centres, as Direct3D 9 needs for 2D quads.
    float left = pixelX - g_pMap->snappedCameraX - 0.5f;
    float top = pixelY - g_pMap->snappedCameraY - 0.5f;
    float right = left + kIconPixels;
    float bottom = top + kIconPixels;
    if (heroine.fallenModifier == kModifierSquash) {
        heroine.GetBindSquashOffset(&left, &top, &right);
    } else if (heroine.fallenModifier == kModifierSink) {
        heroine.GetSinkOffset(&left, &top, &right, &bottom);
    }
    // The corners run top left, top right, bottom left, bottom right, the same order as the icon's
    // texture coordinates.
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    SpriteVertex fallen[4];
    for (int i = 0; i < 4; ++i) {
        fallen[i] = {xs[i], ys[i], items.quad[0].z, 1.0f, kLit, items.iconU[category][i], items.iconV[category][i]};
    }
    DrawSpriteQuad(items.sheet->GetTexture(), fallen);
}

}  // namespace

void CItem::Draw()
{
    if (sheet == nullptr || sheet->GetTexture() == nullptr) {
        return;
    }
    for (const ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        if (!item->hidden) {
            DrawIcon(item->category, item->pixelX, item->pixelY, item->cellX, item->cellY);
        }
    }
    // Mimics are drawn through the same path as real items, with look as the category, so lighting
    // and water treat them alike.
    for (int i = 0; i < mimicCount; ++i) {
        const MimicEntry& mimic = mimics[i];
        DrawIcon(mimic.look, static_cast<float>(mimic.x) * kIconPixels, static_cast<float>(mimic.y) * kIconPixels,
                 mimic.x, mimic.y);
    }
    if (g_pCharacter != nullptr && g_pCharacter->IsTrapInRect()) {
        DrawFallenItem(*this);
    }
}

// One icon at a cell, lit or dark by the map's lit area, only where it overlaps the view.
void CItem::DrawIcon(int category, float pixelX, float pixelY, int cellX, int cellY)
{
    if (category < 0 || category >= kCategories) {
        return;
    }
    CMap& map = *g_pMap;
    if (!OverlapsView(map, pixelX, pixelY)) {
        return;
    }
    const float cameraX = map.snappedCameraX;
    const float cameraY = map.snappedCameraY;
    // Over water the colours keep their brightness but drop to alpha 0x60, about 38 percent, so
    // the icon looks submerged.
    const bool water = map.TileAt(cellX, cellY) == TileWater;
    const DWORD lit = water ? kLitWater : kLit;
    DWORD dark = water ? kDarkWater : kDark;
    // A dark colour of 0 has no alpha either, so on an unexplored cell the unlit part of the icon
    // doesn't give the item away.
    if (!g_pMiniMap->IsExplored(cellX, cellY)) {
        dark = 0;
    }
    // The map's quad is shared working storage: each call overwrites its texture coordinates, so
    // they must be set before every DrawQuad.
    for (int i = 0; i < 4; ++i) {
        map.quad[i].u = iconU[category][i];
        map.quad[i].v = iconV[category][i];
    }
    const float x0 = pixelX - cameraX;
    const float y0 = pixelY - cameraY;
    map.DrawQuad(sheet->GetTexture(), x0, y0, x0 + kIconPixels, y0 + kIconPixels, quad[0].z, lit, dark);
}
