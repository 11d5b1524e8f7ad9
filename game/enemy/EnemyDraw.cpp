// Drawing an enemy's sprite: its picture for the pose, facing and walk frame, its colour, and how
// much of it the light shows; its condition overlay; whether the draw sort keeps it at all.
#include "enemy/Enemy.h"

#include <algorithm>
#include <array>

#include "common/EnemyFamilies.h"
#include "common/EnemySpriteLayout.h"
#include "enemy/EnemySec.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ScreenConstants.h"
#include "frame/Shader.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "presentation/Effect.h"

namespace {

// Builds one textured quad per enemy in the shared spriteQuad and draws it lit, dim or cut along
// the edges of the lit rectangles. Draw runs the steps in a fixed order: SetSpriteCell fills the
// texture coordinates, SetSpriteCorners the positions and the colour, and DrawInLight then picks
// how to show the finished quad. A dim colour of 0 means that unlit parts are left out altogether.
// The sprite class that Draw returns decides, here and in DrawConditionOverlay, whether the light
// is tested by pixels or by the enemy's cell.
constexpr float kSpriteSide = 64.0f;
// The colours carry no alpha of their own; WithAlpha puts it into the top byte.
constexpr D3DCOLOR kWhite = 0x00FFFFFF;
constexpr D3DCOLOR kGrey = 0x00808080;
constexpr D3DCOLOR kAlphaMask = 0xFF000000;

// The middle frame comes twice in each cycle, between the two outer ones, so the walk swings back
// and forth.
constexpr std::array<int, 4> kWalkFrames = {1, 0, 1, 2};

struct SpriteArea {
    float x0, y0, x1, y1;
};

bool Overlaps(const PixelRect& light, const SpriteArea& a)
{
    return a.x0 < light.x1 && a.x1 > light.x0 && a.y0 < light.y1 && a.y1 > light.y0;
}

// Touching edges count as inside here but not as overlapping in Overlaps, so a sprite that exactly
// fills a lit rectangle is drawn whole and one that only borders on it is not lit by it.
bool Contains(const PixelRect& light, const SpriteArea& a)
{
    return a.x0 >= light.x0 && a.x1 <= light.x1 && a.y0 >= light.y0 && a.y1 <= light.y1;
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// the line between two adjoining rectangles lies in just one of them.
bool ContainsPoint(const PixelRect& light, float x, float y)
{
    return x >= light.x0 && x < light.x1 && y >= light.y0 && y < light.y1;
}

// The second rectangle counts only while this is true, so test it before reading litRects[1].
bool HasSecondLight()
{
    return g_pMap->litRectCount >= 2;
}

D3DCOLOR WithAlpha(D3DCOLOR colour, int alpha)
{
    return (static_cast<D3DCOLOR>(std::clamp(alpha, 0, 255)) << 24) | (colour & ~kAlphaMask);
}

// The frame comes from the heroine's tick and not from a counter of the enemy, so enemies of one
// speed class step in time. With a period of 8, tick 20 gives 20 / 8 = 2 and so frame 1.
int WalkFrame(const EnemyData* enemy)
{
    const int period = kWalkFramePeriod[enemy->speedClass];
    return kWalkFrames[static_cast<std::size_t>(g_pCharacter->tick / period % 4)];
}

// Linear interpolation of a texture coordinate along a sprite edge; an edge of no length yields
// the starting value instead of a division by zero.
float Between(float from, float to, float start, float end, float at)
{
    return end == start ? from : from + (to - from) * (at - start) / (end - start);
}

// The sprite cut along every edge of both lit rectangles that crosses it: each piece inside either
// rectangle is drawn lit, the others dim (or not at all when the dim colour is 0).
void DrawBetweenLights(IDirect3DBaseTexture9* texture, const SpriteVertex (&sprite)[4], const SpriteArea& a,
                       D3DCOLOR lit, D3DCOLOR dim)
{
    // Six places suffice: the sprite's own two edges plus at most two from each of the two
    // rectangles. Only the filled part may be sorted, or the zeros behind it would become cuts.
    std::array<float, 6> xs{a.x0, a.x1};
    std::array<float, 6> ys{a.y0, a.y1};
    int columns = 2;
    int rows = 2;
    for (int r = 0; r < 2; ++r) {
        const PixelRect& light = g_pMap->litRects[r];
        for (const float x : {light.x0, light.x1}) {
            // The strict test leaves out edges that lie on the sprite's border. A sprite from 100
            // to 164 and a light ending at 132 give the columns 100, 132 and 164, so two strips.
            if (x > a.x0 && x < a.x1) {
                xs[static_cast<std::size_t>(columns++)] = x;
            }
        }
        for (const float y : {light.y0, light.y1}) {
            if (y > a.y0 && y < a.y1) {
                ys[static_cast<std::size_t>(rows++)] = y;
            }
        }
    }
    std::sort(xs.begin(), xs.begin() + columns);
    std::sort(ys.begin(), ys.begin() + rows);
    SpriteVertex piece[4];
    for (int c = 0; c + 1 < columns; ++c) {
        for (int r = 0; r + 1 < rows; ++r) {
            const SpriteArea part{xs[static_cast<std::size_t>(c)], ys[static_cast<std::size_t>(r)],
                                  xs[static_cast<std::size_t>(c + 1)], ys[static_cast<std::size_t>(r + 1)]};
            // Both lights may cut at the same place, which leaves a piece without width or height.
            if (part.x0 >= part.x1 || part.y0 >= part.y1) {
                continue;
            }
            // No light edge runs through a piece, as each one that crosses the sprite became a
            // cut, so a piece lies wholly inside a rectangle or wholly outside it.
            const bool inside = Contains(g_pMap->litRects[0], part) || Contains(g_pMap->litRects[1], part);
            const D3DCOLOR colour = inside ? lit : dim;
            if (colour == 0) {
                continue;
            }
            // Corners 0 and 1 are the top left and right, corner 2 the bottom left. In a mirrored
            // sprite u runs the other way, and the interpolation follows it unchanged.
            const float uLeft = Between(sprite[0].u, sprite[1].u, a.x0, a.x1, part.x0);
            const float uRight = Between(sprite[0].u, sprite[1].u, a.x0, a.x1, part.x1);
            const float vTop = Between(sprite[0].v, sprite[2].v, a.y0, a.y1, part.y0);
            const float vBottom = Between(sprite[0].v, sprite[2].v, a.y0, a.y1, part.y1);
            SetSpriteQuad(piece, {part.x0, part.y0, part.x1, part.y1}, sprite[0].z, colour,
                          {uLeft, uRight, uLeft, uRight}, {vTop, vTop, vBottom, vBottom});
            DrawSpriteQuad(texture, piece);
        }
    }
}

}  // namespace

D3DCOLOR CEnemy::GetTint(EnemyData* enemy)
{
    return WithAlpha(g_pMap->IsLit(enemy->x, enemy->y) ? kWhite : kGrey, enemy->alpha);
}

D3DCOLOR CEnemy::DimColour(D3DCOLOR colour)
{
    // The dim form keeps the alpha and swaps the colour for grey. It can't be 0 by accident, since
    // the grey bits are set even at alpha 0.
    return g_pCharacter->floorVisible != 0 ? (colour & kAlphaMask) | kGrey : 0;
}

// True when the sprite has to be measured against the lit rectangles; false lets its cell decide
// for the whole picture, so a hurt or attack picture on a lit cell isn't cut where it reaches past
// the cell.
bool CEnemy::NeedsClip(EnemyData* enemy, int spriteClass)
{
    if (enemy->popupsOutsideLight != 0 || spriteClass == EnemySpriteWalk || spriteClass == EnemySpriteSleep ||
        spriteClass == EnemySpriteHeld || !g_pMap->IsLit(enemy->x, enemy->y)) {
        return true;
    }
    if (spriteClass == EnemySpriteAction && enemy->actionState == EnemyStrikingMonster) {
        // The lunge at another enemy reaches into the cell ahead, so that cell has to be lit too
        // before the cut can be left out.
        const int facing = enemy->facing & 7;
        return !g_pMap->IsLit(enemy->x + kDirectionDx[facing], enemy->y + kDirectionDy[facing]);
    }
    return false;
}

bool CEnemy::IsOnScreen(EnemyData* enemy, float screenX, float screenY)
{
    const SpriteArea area{screenX, screenY, screenX + kSpriteSide, screenY + kSpriteSide};
    // A sprite that only touches the screen's edge is dropped: at screenX -64 its right side is 0
    // and it is off, at -63 one column still shows.
    const bool onScreen = area.x0 < kScreenWidth && area.x1 > 0.0f && area.y0 < kScreenHeight && area.y1 > 0.0f;
    if (!onScreen || enemy->shown == 0 || !IsVisible(enemy)) {
        return false;
    }
    return g_pCharacter->floorVisible != 0 || Overlaps(g_pMap->litRects[0], area) ||
           (HasSecondLight() && Overlaps(g_pMap->litRects[1], area));
}

// The texture and the four corners' texture coordinates of the pose's picture; false when the kind's
// texture is missing.
bool CEnemy::SetSpriteCell(EnemyData* enemy, int pose, IDirect3DTexture9** texture)
{
    const int kind = GetShownKind(enemy);
    const int layout = EnemyFamilySpriteLayout(FamilyOfKind(kind));
    const EnemySpriteLayout& record = EnemySpriteLayoutRecord(layout);
    int facing = enemy->facing & 7;
    // Mirrored layouts hold pictures for facings 0 to 4 only. Facing 6 (right) uses 8 - 6 = 2
    // (left) and is flipped below; the sleeping picture doesn't depend on the facing and is left
    // alone.
    const bool mirrored = record.mirrored != 0 && facing >= 5 && pose != EnemyPoseAsleep;
    if (mirrored) {
        facing = 8 - facing;
    }
    const bool small = pose == EnemyPoseWalk || pose == EnemyPoseStill || pose == EnemyPoseAsleep;
    int cell = 0;
    // Small sheets hold three walk frames per facing, so facing 2 in frame 2 is cell 8, and
    // standing still is the middle one, cell 7. Big sheets hold wind-up and strike side by side,
    // so the strike at facing 2 is cell 5. Hurt, dying and held share one picture per facing.
    switch (pose) {
    case EnemyPoseWalk: cell = 3 * facing + WalkFrame(enemy); break;
    case EnemyPoseStill: cell = 3 * facing + 1; break;
    case EnemyPoseAsleep: cell = kSmallSleepCell; break;
    case EnemyPoseAttackWindUp:
    case EnemyPoseAttackStrike: cell = 2 * facing + pose - EnemyPoseAttackWindUp; break;
    case EnemyPoseSpecialWindUp:
    case EnemyPoseSpecialStrike: cell = kBigSpecialCells + 2 * facing + pose - EnemyPoseSpecialWindUp; break;
    default: cell = kBigHurtCells + facing; break;
    }
    const EnemySpriteCell source =
        small ? EnemySmallCell(record.smallLayout, cell) : EnemyBigCell(record.bigLayout, cell);
    const int index = EnemyTextureBase(kind) + source.textureOffset;
    const CTexture* sheet = index >= 0 && index < kTextureCount ? textures[index] : nullptr;
    if (sheet == nullptr || sheet->GetTexture() == nullptr) {
        return false;
    }
    *texture = sheet->GetTexture();
    const float* u = small ? smallCellU[record.smallLayout][cell] : bigCellU[record.bigLayout][cell];
    const float* v = small ? smallCellV[record.smallLayout][cell] : bigCellV[record.bigLayout][cell];
    for (int i = 0; i < 4; ++i) {
        // i ^ 1 swaps corners 0 with 1 and 2 with 3, which flips the picture left to right; v
        // stays as it is.
        spriteQuad[i].u = u[mirrored ? i ^ 1 : i];
        spriteQuad[i].v = v[i];
    }
    return true;
}

// The colour the draw sort asked for, made fainter for an invisible enemy seen through true sight,
// for an item or shot flying through a kind they pass, and by the heroine's fade.
D3DCOLOR CEnemy::SpriteColour(EnemyData* enemy, D3DCOLOR colour)
{
    // The reductions multiply: 255 becomes 127 for an invisible enemy, and 127 * 3 / 4 = 95 if
    // something passes through it as well.
    int alpha = static_cast<int>(colour >> 24);
    if (HasCondition(enemy, ConditionInvisible)) {
        alpha /= 2;
    }
    const CEffect& effect = *g_pEffect;
    if ((HasTrait(enemy, TraitThrownPasses) && effect.IsItemPassing(enemy->pixelX, enemy->pixelY, enemy->x, enemy->y)) ||
        (HasTrait(enemy, TraitTracesPass) && effect.IsShotPassing(enemy->pixelX, enemy->pixelY, enemy->x, enemy->y))) {
        alpha = alpha * 3 / 4;
    }
    if (enemy->fadeScaled != 0) {
        alpha = static_cast<int>(static_cast<float>(alpha) * g_pCharacter->spriteAlpha);
    }
    return WithAlpha(colour, alpha);
}

void CEnemy::SetSpriteCorners(EnemyData* enemy, float x, float y, float depth, D3DCOLOR colour)
{
    // Direct3D 9 puts pixel centres on whole coordinates, so the half pixel shift lines texels up
    // with pixels; rhw 1 below marks corners already in screen space.
    float left = x - 0.5f;
    float top = y - 0.5f;
    float right = x + kSpriteSide - 0.5f;
    float bottom = y + kSpriteSide - 0.5f;
    switch (enemy->displayMode) {
    case EnemyDisplayHeroineFlight: g_pCharacter->GetBindSquashOffset(&left, &top, &right); break;
    case EnemyDisplaySinking: g_pCharacter->GetSinkOffset(&left, &top, &right, &bottom); break;
    case EnemyDisplayEating: g_pEnemySec->EatOffsets(&left, &top, &right, &bottom); break;
    default: break;
    }
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        spriteQuad[i].x = xs[i];
        spriteQuad[i].y = ys[i];
        spriteQuad[i].z = depth;
        spriteQuad[i].rhw = 1.0f;
        spriteQuad[i].colour = colour;
    }
}

void CEnemy::SetSpriteColour(D3DCOLOR colour)
{
    for (SpriteVertex& vertex : spriteQuad) {
        vertex.colour = colour;
    }
}

// Draws the prepared quad as much as the light shows it; true when any of it was drawn lit.
bool CEnemy::DrawInLight(EnemyData* enemy, IDirect3DTexture9* texture, int spriteClass, float x, float y,
                         D3DCOLOR colour, bool forceLit)
{
    const D3DCOLOR dim = DimColour(colour);
    // The bent display modes move the corners away from the plain 64 by 64 area that the cuts are
    // computed from, so they too are judged by the cell alone.
    if (!NeedsClip(enemy, spriteClass) || enemy->displayMode != EnemyDisplayNormal) {
        if (forceLit || g_pMap->IsLit(enemy->x, enemy->y)) {
            DrawSpriteQuad(texture, spriteQuad);
            return true;
        }
        if (dim != 0) {
            SetSpriteColour(dim);
            DrawSpriteQuad(texture, spriteQuad);
        }
        return false;
    }
    const SpriteArea area{x, y, x + kSpriteSide, y + kSpriteSide};
    const PixelRect* lights = g_pMap->litRects;
    if (forceLit || Contains(lights[0], area) || (HasSecondLight() && Contains(lights[1], area))) {
        DrawSpriteQuad(texture, spriteQuad);
        return true;
    }
    const bool first = Overlaps(lights[0], area);
    const bool second = HasSecondLight() && Overlaps(lights[1], area);
    // Being inside neither light alone doesn't mean partly dark: where the two meet, the pieces
    // together may light the whole sprite.
    if (first && second) {
        DrawBetweenLights(texture, spriteQuad, area, colour, dim);
    } else if (first || second) {
        g_pMap->DrawQuadLit(texture, spriteQuad, area.x0, area.y0, area.x1, area.y1, first ? 0 : 1, colour, dim);
    } else {
        if (dim != 0) {
            SetSpriteColour(dim);
            DrawSpriteQuad(texture, spriteQuad);
        }
        return false;
    }
    return true;
}

int CEnemy::Draw(EnemyData* enemy, int pose, float x, float y, float depth, D3DCOLOR colour, bool forceLit)
{
    const int spriteClass = SpriteClassOf(pose);
    const CCharacter& heroine = *g_pCharacter;
    if ((HasCondition(enemy, ConditionInvisible) && heroine.trueSight == 0) || pose == EnemyPoseHidden) {
        return spriteClass;
    }
    IDirect3DTexture9* texture = nullptr;
    if (!SetSpriteCell(enemy, pose, &texture)) {
        return spriteClass;
    }
    // The bob changes y before the corners are set, so the light test below uses the moved
    // position as well.
    if (pose == EnemyPoseWalk) {
        AddBobOffset(enemy, WalkFrame(enemy), &y);
    }
    const D3DCOLOR shade = SpriteColour(enemy, colour);
    SetSpriteCorners(enemy, x, y, depth, shade);
    // EndFrozen may only follow a BeginFrozen that succeeded, hence the stored result; if it
    // fails, the sprite is drawn without the effect.
    const bool frozen = HasCondition(enemy, ConditionFrozen) && g_pShader->BeginFrozen(texture);
    const bool lit = DrawInLight(enemy, texture, spriteClass, x, y, shade, forceLit);
    if (frozen) {
        g_pShader->EndFrozen();
    }
    if (lit && enemy->specialMark == 1) {
        g_pEnemySec->DrawNotes(x, y, depth, shade);
    } else if (lit && enemy->specialMark == 2) {
        g_pEnemySec->DrawCallForHelp(x, y, depth, shade);
    }
    if (heroine.lookView != 0 && heroine.mapView == 0) {
        g_pEnemySec->DrawLevelBadge(enemy, depth, shade);
    }
    return spriteClass;
}

void CEnemy::DrawConditionOverlay(EnemyData* enemy, float x, float y, float depth, int spriteClass)
{
    if (spriteClass == EnemySpriteDying || enemy->displayMode == EnemyDisplaySinking ||
        enemy->shownConditions == 0 || enemy->shownConditionCount == 0 || y < 0.0f) {
        return;
    }
    bool lit = false;
    // A sprite that may be cut is tested at one point, the middle of its top edge where the
    // overlay belongs: x 128 and y 64 test (160, 64). An overlay is therefore drawn whole, lit or
    // dim, and not cut itself.
    if (NeedsClip(enemy, spriteClass)) {
        const float centreX = x + kSpriteSide / 2;
        lit = ContainsPoint(g_pMap->litRects[0], centreX, y) ||
              (HasSecondLight() && ContainsPoint(g_pMap->litRects[1], centreX, y));
    } else {
        lit = g_pMap->IsLit(enemy->x, enemy->y);
    }
    if (!lit && g_pCharacter->floorVisible == 0) {
        return;
    }
    g_pEffect->DrawCondition(x, y, depth, enemy->shownConditions, enemy->shownConditionCount, !lit);
}
