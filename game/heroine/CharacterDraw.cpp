// The heroine's drawing: her sprite by pose, the idle overlays, the minimap marker and the status line.
#include "heroine/Character.h"

#include "Vemo.h"
#include "platform/d3d9.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Shader.h"
#include "frame/Texture.h"
#include "heroine/HeroinePose.h"
#include "heroine/Scroll.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"

namespace {

// The negative values lie outside the slots of textures[], so a SpriteCell can also name a sheet
// that another object owns. SetSpriteQuad tests for the three borrowed sheets before it indexes
// textures[]. kNoSheet is only a starting value there: each case that leaves the switch has
// replaced it.
constexpr int kNoSheet = -1;
constexpr int kMapSheet = -2;
constexpr int kTrapSheet = -3;
constexpr int kEffectSheet = -4;

constexpr float kOverlayDepth = 0.5f;
constexpr float kMarkerDepth = 0.261719f;
constexpr float kStatusY = 6.0f;
constexpr float kStatusDepth = 0.207031f;
constexpr float kGoldPanelY = 38.0f;
constexpr float kGoldPanelFixedX = 514.0f;
constexpr float kGoldUnitOffset = 88.0f;
// Both tables run parallel to texts[] in DrawStatusLine, so a field that is added or moved has to
// change in all three places and in the index tests for fields 5 and 9.
constexpr float kStatusFieldX[CCharacter::kStatusFieldCount] = {41, 73, 167, 199, 307, 339, 385, 403, 525, 557};
constexpr int kStatusFieldChars[CCharacter::kStatusFieldCount] = {2, 1, 2, 2, 2, 3, 1, 3, 1, 3};
constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;
constexpr DWORD kLabelColour = 0xFFC8FFDC;
constexpr DWORD kLowHpColour = 0xFFF47379;
constexpr DWORD kEmptyBellyColour = 0xFFC86464;
constexpr DWORD kMarkerBlinkColour = 0xFF9A8C14;

// The walking frame's column, by the tick divided by the speed's period.
constexpr int kWalkColumns[4] = {1, 0, 1, 2};

// Where a pose moves the sprite, by facing.
constexpr float kRecoilX[8] = {0, 6, 10, 6, 0, -6, -10, -6};
// Opposite facings recoil in opposite directions: facing 1 moves by (6, 6) and facing 5 by (-6,
// -6).
constexpr float kRecoilY[8] = {6, 6, 0, -6, -6, -6, 0, 6};
// The fall is not mirrored like the recoil. Its y shift is never negative and peaks at 30 for
// facing 4.
constexpr float kFallX[8] = {0, -14, -18, -13, 0, 13, 18, 14};
constexpr float kFallY[8] = {3, 0, 6, 18, 30, 18, 6, 0};
constexpr int kShotPoseFrame = 12;
constexpr int kThrowPoseFrame = 6;
// The limit keeps the alpha within a byte: frame 31 gives 31 * 8 = 248, and from frame 32 on
// GetDrawPose uses 255 instead of 256, which would mask to 0.
constexpr int kRevivalFadeFrames = 32;

// Column and row count cells of 64 by 64 texels, not texels.
struct SpriteCell {
    int sheet;  // texture slot, or one of the borrowed sheets
    int column;
    int row;
};

// Sprite kind 13: blown away by the wind.
constexpr SpriteCell kBlownAwayCell = {kTrapSheet, 7, 3};

// A sheet a sprite is cut from, with its size in texels.
struct SheetView {
    IDirect3DTexture9* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
};

// A null sheet gives an empty view, so callers test the view's texture instead of the sheet
// pointer.
SheetView ViewOf(const CTexture* sheet)
{
    if (sheet == nullptr) {
        return {};
    }
    return {sheet->GetTexture(), static_cast<float>(sheet->GetWidth()), static_cast<float>(sheet->GetHeight())};
}

// The effects' sheet, which the effects lend through their alternative tile pieces' texture.
SheetView EffectSheet()
{
    // The effects lend a bare Direct3D texture, so its size has to be read from the description of
    // mip level 0. If there is no texture or the query fails, the view stays empty and nothing is
    // drawn from it.
    IDirect3DTexture9* texture = g_pEffect->altPieceTexture;
    D3DSURFACE_DESC desc{};
    if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc))) {
        return {};
    }
    return {texture, static_cast<float>(desc.Width), static_cast<float>(desc.Height)};
}

// The eating sprite's column on the trap sheet: one frame, then two alternating every 8 frames.
int EatingColumn(int frame)
{
    // Frames 0 to 15 give column 4, frames 16 to 23 column 5, frames 24 to 31 column 6, and frame
    // 32 is back at column 5.
    return frame < 16 ? 4 : 5 + (frame - 16) / 8 % 2;
}

}  // namespace

// The period for the current speed class sets how many ticks a step lasts, and four steps make a
// cycle. With a period of 8, ticks 0 to 7 show column 1, 8 to 15 column 0, 16 to 23 column 1 again
// and 24 to 31 column 2. The period must not be zero.
int CCharacter::GetWalkFrame() const
{
    return kWalkColumns[(tick / kWalkFramePeriod[speedClass]) % 4];
}

// Conditions outrank the action state. Frozen returns before GetStatePose is asked, so *outline is
// then left as the caller set it. Asleep replaces the state's pose with 1 unless she is already
// fallen, but an outline flag set on the way stays set.
int CCharacter::GetPose(bool* outline)
{
    if (HasCondition(ConditionFrozen)) {
        return asleepWhenFrozen ? 1 : 2;
    }
    const int pose = GetStatePose(outline);
    return HasCondition(ConditionAsleep) && pose != HeroinePoseFallen ? 1 : pose;
}

// Paralysis and sprite modifier 2 override the action. *outline is written only for enemy actions
// and for the starved fall, so the caller must initialise it; null is accepted.
int CCharacter::GetStatePose(bool* outline)
{
    if (HasCondition(ConditionParalysed) || spriteModifier == 2) {
        return 2;
    }
    switch (actionState) {
    case StateSwing:
    case StateDig:
        // The lunge shows pose 3 through frame 5 and pose 4 up to kLungeFrames - 1. After that,
        // and for a swing without a lunge, the walking pose 0 returns.
        if (lunge && swingFrame <= kLungeFrames - 1) {
            return swingFrame <= 5 ? 3 : 4;
        }
        return 0;
    case StateEnemyActions: {
        // The local flag lets the enemy write its answer even when the caller passed no outline
        // pointer.
        bool enemyOutline = false;
        const int pose = g_pEnemy->GetHeroinePose(&enemyOutline);
        if (outline != nullptr) {
            *outline = enemyOutline;
        }
        return pose;
    }
    case StateProjectile:
        return GetThrowPose();
    case StateDying:
        // Until frame 35 the pose flickers in groups of four: frames 0 and 1 are fallen, frames 2
        // and 3 show the falling or hurt pose. From frame 36 on she stays fallen.
        if (dyingFrame > 35 || dyingFrame % 4 < 2) {
            return HeroinePoseFallen;
        }
        if (deathKind == DeathKind::Starved) {
            if (outline != nullptr) {
                *outline = true;
            }
            return HeroinePoseFalling;
        }
        return HeroinePoseHurt;
    case StateStaff:
        if (swingActive) {
            return swingCounter <= 5 ? 14 : 15;
        }
        return GetStaffPose();
    case StateEating:
        return eatingStep == EatingStep::Chewing ? 11 : 0;
    case StateTrap:
        return GetTrapPose();
    case StateCarriedOff:
        return GetCarriedPose();
    case StateScroll:
        return g_pScroll->GetPose();
    case StateStairs:
        return HeroinePoseFallen;
    case StateResult:
        return resultStanding ? 0 : HeroinePoseFallen;
    default:
        return 0;
    }
}

// Shooting arrows (poses 6, 7) or throwing (8, 9) while the throw animation runs; hurt by the blast
// of a thrown bomb.
int CCharacter::GetThrowPose() const
{
    // The blast is tested first, so it shows the hurt pose whether or not the throw animation is
    // still running.
    if (IsBlastActive()) {
        return HeroinePoseHurt;
    }
    if (!throwRunning) {
        return 0;
    }
    if (arrowShot) {
        return throwFrame >= kShotPoseFrame ? 7 : 6;
    }
    return throwFrame >= kThrowPoseFrame ? 9 : 8;
}

// Position and depth line are adjusted in place, so the caller must fill them with the unshifted
// values first, while *alpha and *onTop are overwritten. The depth line takes the same shift as y,
// which keeps the two in step.
int CCharacter::GetDrawPose(float* x, float* y, float* depthLine, int* alpha, bool* onTop)
{
    // This must start as false because GetPose leaves it alone on most paths.
    bool outline = false;
    const int pose = GetPose(&outline);
    if (pose == HeroinePoseHurt) {
        *x += kRecoilX[facing];
        *y += kRecoilY[facing];
        *depthLine += kRecoilY[facing];
    } else if (pose == HeroinePoseFalling) {
        *x += kFallX[facing];
        *y += kFallY[facing];
        *depthLine += kFallY[facing];
    }
    *alpha = actionState == StateRevival && revivalFrame < kRevivalFadeFrames ? revivalFrame * 8 : 255;
    *onTop = outline;
    return pose;
}

// Half as opaque while invisible, and faded further while the place swap fades her sprite.
D3DCOLOR CCharacter::GetSpriteColor(int alpha)
{
    // Integer halving turns 255 into 127. The swap's factor is applied to that result, so the two
    // effects multiply: a spriteAlpha of 0.5 leaves 63.
    int a = HasCondition(ConditionInvisible) ? alpha / 2 : alpha;
    if (swapActive) {
        a = static_cast<int>(static_cast<float>(a) * spriteAlpha);
    }
    return static_cast<DWORD>(a & 0xFF) << 24 | 0x00FFFFFF;
}

void CCharacter::GetTrapSpriteSource(float* u, float* v, float* width, float* height, IDirect3DTexture9** texture)
{
    const SheetView sheet = ViewOf(g_pTrap->GetSheet());
    *texture = sheet.width > 0.0f && sheet.height > 0.0f ? sheet.texture : nullptr;
    // Without a usable sheet only *texture is set, to null. The caller must check it before
    // reading the coordinates, which stay untouched.
    if (*texture == nullptr) {
        return;
    }
    *u = static_cast<float>(kBlownAwayCell.column * 64) / sheet.width;
    *v = static_cast<float>(kBlownAwayCell.row * 64) / sheet.height;
    *width = 64.0f / sheet.width;
    *height = 64.0f / sheet.height;
}

// Chooses the 64 by 64 cell for the kind, fills spriteQuad and also draws it straight away. The
// vertices go top left, top right, bottom left, bottom right. A kind that is not listed, or a
// sheet that is not loaded, draws nothing.
void CCharacter::SetSpriteQuad(int kind, float x, float y, float depth, int alpha)
{
    // The mask limits the variant to 0 to 3, so both sheets come from runs of four consecutive
    // slots.
    const int body = kBodySheetSlot + (spriteVariant & 3);
    const int second = kSecondSheetSlot + (spriteVariant & 3);
    SpriteCell cell{kNoSheet, 0, facing};
    switch (kind) {
    case 0: cell = {body, GetWalkFrame(), facing}; break;
    case 1: cell = {kMapSheet, 4, 3}; break;
    case 2: cell = {body, 1, facing}; break;
    case 3:
    case 4: cell = {second, kind - 3, facing}; break;
    case 5: cell = {body, 3, facing}; break;
    case 6:
    case 7: cell = {kBowSheetSlot, kind - 6, facing}; break;
    case 8:
    case 9: cell = {kSecondSheetSlot, kind - 8, facing}; break;
    case 10: cell = {kCollapseSheetSlot, 0, facing}; break;
    case 11: cell = {kTrapSheet, EatingColumn(eatingFrame), 3}; break;
    case 13: cell = kBlownAwayCell; break;
    case 14:
    case 15: cell = {kStaffSheetSlot, kind - 14, facing}; break;
    case 16:
    case 17: cell = {kEffectSheet, 3, kind - 16}; break;
    case 18:
    // Here the kind picks the column, not the row: 18 gives column 2 and 19 gives column 3, both
    // in row 3, whereas 16 and 17 stay in column 3 and take rows 0 and 1.
    case 19: cell = {kEffectSheet, kind - 16, 3}; break;
    case 20:
    case 21:
    case 22: cell = {kRaiseSheetSlot, kind - 20, 0}; break;
    default: return;  // 12 draws nothing
    }
    const SheetView sheet = cell.sheet == kEffectSheet ? EffectSheet()
                            : cell.sheet == kMapSheet  ? ViewOf(g_pMap->tileSheet)
                            : cell.sheet == kTrapSheet ? ViewOf(g_pTrap->GetSheet())
                                                       : ViewOf(textures[cell.sheet]);
    // The sizes are divisors below, so an empty view has to be turned away here.
    if (sheet.texture == nullptr || sheet.width <= 0.0f || sheet.height <= 0.0f) {
        return;
    }
    // On a sheet of 256 by 512 texels, column 3 and row 2 start at (192, 128), which gives u from
    // 0.75 to 1.0 and v from 0.25 to 0.375.
    const float left = static_cast<float>(cell.column * 64);
    const float top = static_cast<float>(cell.row * 64);
    const float u0 = left / sheet.width;
    const float u1 = (left + 64) / sheet.width;
    const float v0 = top / sheet.height;
    const float v1 = (top + 64) / sheet.height;
    const float u[4] = {u0, u1, u0, u1};
    const float v[4] = {v0, v0, v1, v1};
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves. The
    // half-pixel shift lines them up, so a 64-pixel quad shows its 64 texels without blurring.
    float quadLeft = x - 0.5f;
    float quadTop = y - 0.5f;
    float quadRight = x + 63.5f;
    float quadBottom = y + 63.5f;
    // Only the quad's edges change and the texture coordinates stay, so the cell is fitted into
    // the altered shape. The squash is not given the bottom edge, which therefore stays in place.
    if (spriteModifier == 1) {
        GetBindSquashOffset(&quadLeft, &quadTop, &quadRight);
    } else if (spriteModifier == 3) {
        GetSinkOffset(&quadLeft, &quadTop, &quadRight, &quadBottom);
    }
    const float xs[4] = {quadLeft, quadRight, quadLeft, quadRight};
    const float ys[4] = {quadTop, quadTop, quadBottom, quadBottom};
    const D3DCOLOR colour = GetSpriteColor(alpha);
    for (int i = 0; i < 4; ++i) {
        spriteQuad[i] = {xs[i], ys[i], depth, 1.0f, colour, u[i], v[i]};
    }
    // If the effect cannot be used, a frozen heroine is still drawn, just without the shader.
    if (HasCondition(ConditionFrozen) && g_pShader->IsEffect1Usable()) {
        g_pShader->DrawFrozen(sheet.texture, spriteQuad);
    } else {
        DrawSpriteQuad(sheet.texture, spriteQuad);
    }
}

// Shares spriteQuad with SetSpriteQuad; each fills it and draws at once, so its contents do not
// last past the next call. Of the negative sheet values only kTrapSheet is accepted here, and any
// other slot must be a valid index into textures[].
void CCharacter::DrawTextured(int slot, float x0, float y0, float x1, float y1, const float (&u)[4],
                              const float (&v)[4], float depth, DWORD colour)
{
    const CTexture* sheet = slot == kTrapSheet ? g_pTrap->GetSheet() : textures[slot];
    if (sheet == nullptr || sheet->GetTexture() == nullptr) {
        return;
    }
    const float xs[4] = {x0 - 0.5f, x1 - 0.5f, x0 - 0.5f, x1 - 0.5f};
    const float ys[4] = {y0 - 0.5f, y0 - 0.5f, y1 - 0.5f, y1 - 0.5f};
    for (int i = 0; i < 4; ++i) {
        spriteQuad[i] = {xs[i], ys[i], depth, 1.0f, colour, u[i], v[i]};
    }
    DrawSpriteQuad(sheet->GetTexture(), spriteQuad);
}

void CCharacter::DrawAttachedEffect(float x, float y, float depth)
{
    if (shownConditionCount != 0) {
        g_pEffect->DrawCondition(x, y, depth, shownConditions, shownConditionCount, false);
    }
}

// In the command state: the blinking diagonal marker while the diagonal key is held, else the
// direction arrow in turn mode.
void CCharacter::DrawIdleOverlay()
{
    if (actionState != StateCommand) {
        return;
    }
    const float sx = pixelX - g_pMap->snappedCameraX;
    const float sy = pixelY - g_pMap->snappedCameraY;
    if (diagonalHeld) {
        // The alpha swings over 128 frames and never reaches zero: it falls from 255 at h = 0 to
        // 129 at h = 63, then climbs from 127 at h = 64 to 253 at h = 127.
        const int h = diagonalHoldFrames % 128;
        const int t = 2 * h;
        const DWORD alpha = static_cast<DWORD>(h >= 64 ? t - 1 : 255 - t) & 0xFF;
        static constexpr float kWhole[4] = {0, 1, 0, 1};
        static constexpr float kWholeV[4] = {0, 0, 1, 1};
        // The marker is 128 pixels square and centred on her 64-pixel cell, hence 32 pixels of
        // margin on each side.
        DrawTextured(kDiagonalMarkerSlot, sx - 32, sy - 32, sx + 96, sy + 96, kWhole, kWholeV, kOverlayDepth,
                     alpha << 24 | 0x00FFFFFF);
        return;
    }
    if (!turnMode) {
        return;
    }
    const float distance = IsDiagonal(facing) ? 32.0f : 40.0f;
    float x = sx;
    float y = sy;
    OffsetToward(x, y, sx, sy, distance, facing);
    // Diagonal arrows are cut from the marker's texture and straight ones from the trap sheet, so
    // arrowU and arrowV have to match the sheet chosen for each facing.
    DrawTextured(IsDiagonal(facing) ? kDiagonalMarkerSlot : kTrapSheet, x, y, x + 64, y + 64, arrowU[facing],
                 arrowV[facing], kOverlayDepth, kOpaqueWhite);
}

// force overrides only the minimap switch; a hidden sprite or marker still suppresses the drawing.
void CCharacter::DrawMiniMapMarker(bool force)
{
    if ((!IsMiniMapOn() && !force) || !spriteShown || !markerShown) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetMiniMapPos(&x, &y);
    // Frames 0 to 47 show the textured mark and frames 48 to 95 a flat block of the same 8 by 8
    // size.
    if ((frameCount / 48) % 2 == 1) {
        const float xs[4] = {x, x + 8, x, x + 8};
        const float ys[4] = {y, y, y + 8, y + 8};
        for (int i = 0; i < 4; ++i) {
            markerQuad[i] = {xs[i] - 0.5f, ys[i] - 0.5f, kMarkerDepth, 1.0f, kMarkerBlinkColour};
        }
        DrawFlatQuad(markerQuad);
        return;
    }
    static constexpr float kWholeU[4] = {0, 1, 0, 1};
    static constexpr float kWholeV[4] = {0, 0, 1, 1};
    DrawTextured(kMiniMapMarkSlot, x, y, x + 8, y + 8, kWholeU, kWholeV, kMarkerDepth, kOpaqueWhite);
}

bool CCharacter::DrawStatusText(float x, float y, const WCHAR* text, int count, DWORD colour)
{
    if (g_pTextEdge->DrawText(x, y, kStatusDepth, colour, text, nullptr, count, 0.0f, 65536.0f, -1024.0f, 65536.0f,
                              0)) {
        return true;
    }
    g_pError->Report("Character", __LINE__, Vemo::ErrorTextureLoad);
    return false;
}

void CCharacter::DrawStatusLine()
{
    if (g_pTextEdge == nullptr) {
        return;
    }
    const WCHAR* const texts[kStatusFieldCount] = {floorText, statusF,     statusLv,  levelText,   statusHp,
                                                   hpText,    statusSlash, maxHpText, statusBelly, bellyText};
    for (int i = 0; i < kStatusFieldCount; ++i) {
        DWORD colour = statusColours[i];
        // Fields 5 and 9 are the current HP and the belly value. The warning colours apply to this
        // draw only, and statusColours keeps its entries.
        if (i == 5 && IsSureKillReady()) {
            colour = kLowHpColour;
        } else if (i == 9 && belly == 0) {
            colour = kEmptyBellyColour;
        }
        // The first failure has already been reported, so the rest of the line is dropped for this
        // frame, together with the gold panel and the replay status.
        if (!DrawStatusText(kStatusFieldX[i], kStatusY, texts[i], kStatusFieldChars[i], colour)) {
            return;
        }
    }
    // The fixed position wins even when the panel is hidden or its own x is elsewhere; otherwise
    // goldPanelX places it.
    const bool fixedPanel = (actionState == StateMenu && g_pMenuWindow->openedFromMainMenu) || g_pReplay->IsPaused();
    if (fixedPanel || goldPanelState != GoldPanelState::Hidden) {
        const float x = fixedPanel ? kGoldPanelFixedX : goldPanelX;
        if (!DrawStatusText(x, kGoldPanelY, goldText, 6, kOpaqueWhite) ||
            !DrawStatusText(x + kGoldUnitOffset, kGoldPanelY, u"G", 1, kLabelColour)) {
            return;
        }
    }
    if (g_pReplay->IsPlayingBack()) {
        g_pReplay->DrawStatus();
    }
}

// Only the colours of fadeQuad are rewritten, so its positions and depth must have been set
// beforehand. The colour is white or black, with fadeAlpha as its opacity.
void CCharacter::DrawFade()
{
    if (fadeAlpha == 0) {
        return;
    }
    const DWORD colour = static_cast<DWORD>(fadeAlpha & 0xFF) << 24 | (fadeWhite ? 0x00FFFFFFu : 0u);
    for (FlatVertex& vertex : fadeQuad) {
        vertex.colour = colour;
    }
    DrawFlatQuad(fadeQuad);
}
