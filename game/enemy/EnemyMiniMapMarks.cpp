// The dots of the hidden mimics and of the enemies the heroine sees, over the minimap.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/MiniMap.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"

namespace {

constexpr int kEnemyDot = 0;
constexpr int kMimicDot = 1;
constexpr int kSensedMimicDot = 2;
constexpr float kEnemyDotDepth = 0.26171875f;
constexpr float kMimicDotDepth = 0.2626953125f;
constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFF;

}  // namespace

void CEnemy::DrawMiniMapDot(int x, int y, int dotCell, float depth)
{
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines the texels
    // up with the pixels.
    const float left = g_pMiniMap->originX + kMiniMapCellSize * static_cast<float>(x) - 0.5f;
    const float top = g_pMiniMap->originY + kMiniMapCellSize * static_cast<float>(y) - 0.5f;
    SpriteVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the right edge and bit 1 the bottom edge, so the corners run top left,
        // top right, bottom left, bottom right.
        quad[i] = {left + ((i & 1) != 0 ? kMiniMapCellSize : 0.0f), top + ((i & 2) != 0 ? kMiniMapCellSize : 0.0f),
                   depth, 1.0f, kOpaqueWhite, dotCellU[dotCell][i], dotCellV[dotCell][i]};
    }
    DrawSpriteQuad(sheetTexture->GetTexture(), quad);
}

void CEnemy::DrawMiniMapMarks(bool force)
{
    CCharacter& heroine = *g_pCharacter;
    // The force flag overrides the heroine's minimap switch, but not the need for both textures.
    if ((!heroine.IsMiniMapOn() && !force) || g_pMiniMap->texture == nullptr || sheetTexture == nullptr) {
        return;
    }
    const bool senses = heroine.senseEnemies != 0;
    // Unexplored mimics are marked when the floor is visible and enemies are sensed. Sensing alone
    // just changes the dot on explored cells.
    const bool anyMimic = heroine.floorVisible != 0 && senses;
    const CItem& items = *g_pItem;
    for (int i = 0; i < items.mimicCount && i < CItem::kMaxMimics; ++i) {
        const MimicEntry& mimic = items.mimics[i];
        if (anyMimic || g_pMiniMap->IsExplored(mimic.x, mimic.y)) {
            DrawMiniMapDot(mimic.x, mimic.y, senses ? kSensedMimicDot : kMimicDot, kMimicDotDepth);
        }
    }
    // With both map view flags set, the mimic dots above are still drawn but the enemy dots are
    // left out.
    if (heroine.mapView != 0 && heroine.mapViewForce != 0) {
        return;
    }
    const CellRect& lit = heroine.litRect;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (lit.Contains(enemy->x, enemy->y) && IsVisible(enemy) && enemy->dead == 0) {
            DrawMiniMapDot(enemy->x, enemy->y, kEnemyDot, kEnemyDotDepth);
        }
    }
}
