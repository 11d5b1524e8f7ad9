/*
 * Collects the visible sprites into a fixed array, sorts indices to them and draws them from back
 * to front. SetDrawList has to run before Draw, because it refills the entries and the order that
 * Draw walks. The entries stay where they were added; sorting permutes the order array alone. Draw
 * goes through that order twice, and the first pass stores in each enemy entry the value that the
 * second pass gives to its overlay.
 */
#include "frame/DrawSortObject.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ScreenConstants.h"
#include "heroine/Character.h"
#include "presentation/Effect.h"

#include <cstring>

namespace {

constexpr float kDepthBase = 0.75f;
// One world pixel further down lowers the depth by 1/65536, so a row of 64 pixels is worth 1/1024.
constexpr float kDepthScale = 65536.0f;
constexpr float kInFrontLines = 128.0f;  // two rows further forward
// Equals 960 pixels of depth line (15 * 64), so an overlay also lies in front of bodies standing
// up to that far below its owner.
constexpr float kOverlayDepthOffset = 15.0f / 1024.0f;
constexpr int kOpaque = 255;
constexpr int kHiddenEnemyPose = 5;
constexpr int kHiddenHeroinePose = 12;

}  // namespace

CDrawSortObject::CDrawSortObject()
{
    std::memset(entries, 0, sizeof(entries));
    std::memset(order, 0, sizeof(order));
    std::memset(scratch, 0, sizeof(scratch));
    count = 0;
}

CDrawSortObject::~CDrawSortObject() = default;

void CDrawSortObject::Clear()
{
    count = 0;
}

float CDrawSortObject::DepthOf(float line, bool inFront)
{
    // A larger line means a smaller depth, hence nearer to the viewer. inFront shifts just the
    // depth, by 128 / 65536; the sprite's screen position is unaffected.
    const float lowered = inFront ? line + kInFrontLines : line;
    return kDepthBase - (lowered + kChipHeight) / kDepthScale;
}

void CDrawSortObject::SetDrawList()
{
    count = 0;
    // The order of these four calls is the last tie-break of the sort, and it also decides who
    // gets a slot when the array fills up.
    AddFlyingItem();
    AddEnemies();
    AddHeroine();
    AddPopupSprite();
    Sort();
}

void CDrawSortObject::AddFlyingItem()
{
    if (!g_pEffect->IsSortedFlying()) {
        return;
    }
    // Needs no capacity check, because SetDrawList has just reset count and this is the first
    // entry.
    DrawSortEntry& entry = entries[count++];
    entry = {g_pEffect->flyingX - g_pMap->snappedCameraX, g_pEffect->flyingY - g_pMap->snappedCameraY,
             DepthOf(g_pEffect->flyingY, false), nullptr, 0, 0, kOpaque, DrawSortFlyingItem, 0};
}

// The map view shows the minimap alone; the look view hides the enemies while its force key is held.
void CDrawSortObject::AddEnemies()
{
    const CCharacter& heroine = *g_pCharacter;
    if (heroine.mapView != 0 || (heroine.lookView != 0 && heroine.hidesEnemies != 0)) {
        return;
    }
    for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        float x = enemy->pixelX - g_pMap->snappedCameraX;
        float y = enemy->pixelY - g_pMap->snappedCameraY;
        float line = enemy->pixelY;
        int alpha = kOpaque;
        bool onTop = false;
        // GetPose receives the position, depth line, alpha and top flag by pointer and can adjust
        // them, so the screen test and the entry below have to use the values as they stand after
        // the call. It also runs for enemies that are then skipped.
        const int pose = g_pEnemy->GetPose(enemy, &x, &y, &line, &alpha, &onTop, false);
        if (!g_pEnemy->IsOnScreen(enemy, x, y) || count >= kMaxEntries) {
            continue;
        }
        if (pose == kHiddenEnemyPose) {
            continue;
        }
        // The depth comes from line, not from y, so a sprite can be shifted on screen without
        // changing what it stands behind.
        entries[count++] = {x, y, DepthOf(line, enemy->inFront != 0), enemy, 0, pose, alpha, DrawSortEnemy,
                            static_cast<BYTE>(onTop ? 1 : 0)};
    }
}

void CDrawSortObject::AddHeroine()
{
    if (count >= kMaxEntries || !g_pCharacter->spriteShown) {
        return;
    }
    float x = g_pCharacter->pixelX - g_pMap->snappedCameraX;
    float y = g_pCharacter->pixelY - g_pMap->snappedCameraY;
    float line = g_pCharacter->pixelY;
    int alpha = kOpaque;
    bool onTop = false;
    const int pose = g_pCharacter->GetDrawPose(&x, &y, &line, &alpha, &onTop);
    if (pose == kHiddenHeroinePose) {
        return;
    }
    entries[count++] = {x, y, DepthOf(line, g_pCharacter->inFront != 0), nullptr, 0, pose, alpha, DrawSortHeroine,
                        static_cast<BYTE>(onTop ? 1 : 0)};
}

void CDrawSortObject::AddPopupSprite()
{
    // Looks at the first popup alone, which is why Draw passes index 0 to DrawPopupRise.
    if (g_pEffect->popupCount < 1 || g_pEffect->popups[0].kind != PopupRisingSprite || count >= kMaxEntries) {
        return;
    }
    const EffectPopup& popup = g_pEffect->popups[0];
    const float cellX = static_cast<float>(popup.cellX * kChipWidth);
    const float cellY = static_cast<float>(popup.cellY * kChipHeight);
    // The final 1 is onTop: at equal depth the popup is drawn after sprites that are not on top.
    entries[count++] = {cellX - g_pMap->snappedCameraX, cellY - g_pMap->snappedCameraY, DepthOf(cellY, false),
                        nullptr, 0, 0, kOpaque, DrawSortPopupSprite, 1};
}

// ---------------------------------------------------------------------------------------------
// Sorting

void CDrawSortObject::Sort()
{
    for (int i = 0; i < count; ++i) {
        // Starting from the order of insertion is what lets full ties keep it through the stable
        // merge.
        order[i] = i;
    }
    if (count > 1) {
        MergeSort(0, count - 1);
    }
}

// Whether the left entry is drawn before the right one; ties keep the left one first.
bool CDrawSortObject::ComesFirst(int left, int right) const
{
    const DrawSortEntry& l = entries[left];
    const DrawSortEntry& r = entries[right];
    // Exact float comparison works here because sprites with the same line and the same inFront go
    // through identical arithmetic in DepthOf.
    if (l.depth != r.depth) {
        return l.depth > r.depth;
    }
    if (l.onTop != r.onTop) {
        return l.onTop == 0;
    }
    // The <= makes the sort stable: with equal x the left entry, added earlier, wins. A plain <
    // would swap such pairs.
    return l.x <= r.x;
}

// Both bounds are inclusive. A range 0..4 splits into 0..2 and 3..4, and the merge goes through
// scratch before being copied back.
void CDrawSortObject::MergeSort(int first, int last)
{
    if (first >= last) {
        return;
    }
    const int middle = (first + last) / 2;
    MergeSort(first, middle);
    MergeSort(middle + 1, last);
    int left = first;
    int right = middle + 1;
    int out = first;
    while (left <= middle && right <= last) {
        scratch[out++] = ComesFirst(order[left], order[right]) ? order[left++] : order[right++];
    }
    while (left <= middle) {
        scratch[out++] = order[left++];
    }
    while (right <= last) {
        scratch[out++] = order[right++];
    }
    std::memcpy(order + first, scratch + first, sizeof(int) * static_cast<std::size_t>(last - first + 1));
}

// ---------------------------------------------------------------------------------------------
// Drawing: the bodies, then the overlays over all of them.

void CDrawSortObject::Draw()
{
    for (int i = 0; i < count; ++i) {
        // Not const, since the enemy case stores drawValue for the overlay pass.
        DrawSortEntry& entry = entries[order[i]];
        switch (entry.kind) {
        case DrawSortHeroine:
            g_pCharacter->SetSpriteQuad(entry.pose, entry.x, entry.y, entry.depth, entry.alpha);
            g_pEffect->DrawSparkle(entry.depth);
            break;
        case DrawSortEnemy: {
            // White with the alpha in the top byte: 255 gives 0xFFFFFFFF and 128 gives 0x80FFFFFF.
            const D3DCOLOR colour = (static_cast<DWORD>(entry.alpha) << 24) + 0xFFFFFF;
            entry.drawValue = g_pEnemy->Draw(entry.enemy, entry.pose, entry.x, entry.y, entry.depth, colour, false);
            break;
        }
        case DrawSortFlyingItem:
            g_pEffect->DrawSortedFlying(entry.depth);
            break;
        case DrawSortPopupSprite:
            g_pEffect->DrawPopupRise(0, entry.depth);
            break;
        default:
            break;
        }
    }
    // A separate pass, so that no body is drawn after an overlay.
    for (int i = 0; i < count; ++i) {
        const DrawSortEntry& entry = entries[order[i]];
        const float depth = entry.depth - kOverlayDepthOffset;
        // A dying heroine keeps her body sprite but gets no attached effect.
        if (entry.kind == DrawSortHeroine && g_pCharacter->actionState != StateDying) {
            g_pCharacter->DrawAttachedEffect(entry.x, entry.y, depth);
        } else if (entry.kind == DrawSortEnemy) {
            g_pEnemy->DrawConditionOverlay(entry.enemy, entry.x, entry.y, depth, entry.drawValue);
        }
    }
}
