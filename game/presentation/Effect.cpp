// The effects object: its sheets and their cells, its life cycle, the frame's update and drawing,
// and the drawing rules every effect shares.
#include "presentation/Effect.h"

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "platform/d3d9.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// Indexed by TextureSlot, so the order here has to follow that enum. LoadTextures loads entry n
// into textures[n], and a swapped pair would have its cells cut from the wrong sheet.
constexpr int kTextureEntries[CEffect::kTextureCount] = {kPopupIconsEntry,     kExplosionRingEntry, kFlatRingEntry,
                                                          kConditionSheetEntry, kDefenceGlintEntry,  kEffectSheetEntry,
                                                          kSparkleEntry,        kFallingSpriteEntry};

// Edges in sheet pixels, not a position and a size: {140, 5, 160, 43} is a cell 20 wide and 38
// high.
struct PixelBox {
    float left, top, right, bottom;
};

// The index here is the index in conditionCells, so new cells belong at the end. Cells may
// overlap: 16 and 17 are the left and right parts of cell 15, leaving out column 201 between them.
constexpr PixelBox kConditionCellRects[CEffect::kConditionCells] = {
    {0, 0, 32, 32},     {32, 0, 57, 29},    {64, 0, 100, 36},   {100, 0, 134, 32},   {140, 5, 160, 43},
    {173, 8, 207, 42},  {214, 0, 256, 24},  {0, 32, 36, 68},    {38, 32, 58, 70},    {60, 38, 74, 52},
    {60, 53, 74, 69},   {76, 38, 110, 72},  {112, 50, 146, 84}, {148, 50, 182, 84},  {216, 26, 230, 42},
    {184, 50, 218, 84}, {184, 50, 201, 84}, {202, 50, 218, 84}, {220, 44, 246, 66},  {2, 70, 26, 104},
    {28, 72, 62, 106},  {64, 74, 88, 104},  {90, 86, 112, 118}, {114, 86, 136, 118}, {138, 86, 166, 122},
    {232, 26, 243, 37},
};
constexpr PixelBox kSplashLayerRects[3] = {{0, 0, 96, 74}, {99, 3, 189, 71}, {0, 74, 96, 148}};
constexpr PixelBox kObstacleCell = {96, 74, 160, 138};
constexpr PixelBox kBlockingCell = {192, 128, 256, 192};
constexpr PixelBox kMarkCell = {2, 150, 28, 174};
constexpr PixelBox kGrowingCell = {0, 192, 64, 256};
constexpr PixelBox kTexture17Cell = {0, 0, 39, 39};
constexpr PixelBox kSparkleCell = {0, 0, 24, 24};
constexpr PixelBox kArcCell = {192, 0, 256, 64};
constexpr PixelBox kMenuMarkCell = {220, 68, 248, 82};

// Both tests are needed, because LoadTextures creates a CTexture for each slot even when there is
// no data pack to fill it from.
bool IsLoaded(const CTexture* texture)
{
    return texture != nullptr && texture->GetTexture() != nullptr;
}

void SetCell(const CTexture& texture, const PixelBox& box, SheetCell& cell)
{
    texture.SetRect(box.left, box.top, box.right, box.bottom, cell.u, cell.v);
}

}  // namespace

CEffect::CEffect()
{
    // Zeroes the whole object, so it has to come before any other assignment. It relies on the
    // class holding plain data only: a virtual function or a member with its own constructor would
    // be overwritten here.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    enabled = 1;
    for (SpriteVertex& vertex : quad) {
        vertex.rhw = 1.0f;
    }
    // The sheets come first, since SetOwnSheetUV skips those that are not loaded and leaves their
    // cells zero. The cells on the map's and the heroine's sheets wait for SetSheetUV.
    LoadTextures();
    SetOwnSheetUV();
}

CEffect::~CEffect()
{
    for (int slot = kTextureCount - 1; slot >= 0; --slot) {
        delete textures[slot];
        textures[slot] = nullptr;
    }
    // Borrowed from the splash sheet deleted above, so it is only forgotten, not released.
    altPieceTexture = nullptr;
}

// A game object made without the engine's data pack (in tests) has nothing to load.
void CEffect::LoadTextures()
{
    for (int slot = 0; slot < kTextureCount; ++slot) {
        // The non-throwing form returns null when memory runs out, which lets the failure be
        // reported before the throw.
        textures[slot] = new (std::nothrow) CTexture();
        if (textures[slot] == nullptr) {
            if (g_pError != nullptr) {
                g_pError->Report("Effect", __LINE__, Vemo::ErrorMemory);
            }
            throw 0;
        }
        if (g_pFilePack != nullptr) {
            textures[slot]->Load(0, kTextureEntries[slot]);
        }
    }
    // Taken after the loop, when the splash sheet has been loaded. The CTexture keeps ownership.
    altPieceTexture = textures[TexSplash]->GetTexture();
}

void CEffect::SetOwnSheetUV()
{
    if (const CTexture* icons = textures[TexPopupIcons]; IsLoaded(icons)) {
        // Four 64-pixel icons in two rows of two: icon 3 gets x = 64 and y = 64, the box from (64,
        // 64) to (128, 128).
        for (int i = 0; i < 4; ++i) {
            const float x = static_cast<float>(64 * (i % 2));
            const float y = static_cast<float>(64 * (i / 2));
            SetCell(*icons, {x, y, x + 64, y + 64}, popupIconCells[i]);
        }
    }
    if (IsLoaded(textures[TexRoundRing])) {
        textures[TexRoundRing]->SetRectV(0, 128, ringV);
    }
    if (const CTexture* sheet = textures[TexConditions]; IsLoaded(sheet)) {
        for (int i = 0; i < kConditionCells; ++i) {
            SetCell(*sheet, kConditionCellRects[i], conditionCells[i]);
        }
        SetCell(*sheet, kMenuMarkCell, menuMarkCell);
    }
    if (IsLoaded(textures[TexCondition17])) {
        SetCell(*textures[TexCondition17], kTexture17Cell, texture17Cell);
    }
    if (const CTexture* sheet = textures[TexSplash]; IsLoaded(sheet)) {
        for (int i = 0; i < 3; ++i) {
            SetCell(*sheet, kSplashLayerRects[i], splashLayers[i]);
        }
        sheet->SetRect(kObstacleCell.left, kObstacleCell.top, kObstacleCell.right, kObstacleCell.bottom, obstacleU,
                       obstacleV);
        sheet->SetRect(kBlockingCell.left, kBlockingCell.top, kBlockingCell.right, kBlockingCell.bottom, blockingU,
                       blockingV);
        // Cells 16 wide at a step of 18: cell 4 starts at 30 + 72 = 102 and ends at 118. kMarkCell
        // lies in the same row and ends at 28, before the first of them.
        for (int i = 0; i < 5; ++i) {
            const float x = static_cast<float>(30 + 18 * i);
            SetCell(*sheet, {x, 150, x + 16, 174}, digitCells[i]);
        }
        SetCell(*sheet, kMarkCell, markCell);
        SetCell(*sheet, kGrowingCell, growingCell);
        sheet->SetRectV(192, 256, splitV);
    }
    if (IsLoaded(textures[TexSparkle])) {
        SetCell(*textures[TexSparkle], kSparkleCell, sparkleCell);
    }
}

// Reads g_pMap and g_pCharacter without a null test, so both must exist before the call. A sheet
// not yet loaded is skipped and its cells keep their old values until another call.
void CEffect::SetSheetUV()
{
    if (const CTexture* sheet = g_pMap->tileSheet; IsLoaded(sheet)) {
        for (int i = 0; i < 4; ++i) {
            const float x = static_cast<float>(64 * i);
            SetCell(*sheet, {x, 192, x + 64, 256}, arrowCells[i]);
            // Columns and rows are stored apart and combined when drawing. Column 3 spans 480 to
            // 512 and row 1 spans 224 to 256, so four columns and two rows give eight 32-pixel
            // cells.
            sheet->SetRectU(static_cast<float>(384 + 32 * i), static_cast<float>(416 + 32 * i), shotU[i]);
        }
        for (int i = 0; i < 2; ++i) {
            sheet->SetRectV(static_cast<float>(192 + 32 * i), static_cast<float>(224 + 32 * i), shotV[i]);
            sheet->SetRectU(static_cast<float>(448 + 32 * i), static_cast<float>(480 + 32 * i), directionU[i]);
            sheet->SetRectV(static_cast<float>(128 + 32 * i), static_cast<float>(160 + 32 * i), directionV[i]);
        }
        sheet->SetRectU(320, 384, risingU);
    }
    if (const CTexture* sheet = g_pCharacter->textures[CCharacter::kRaiseSheetSlot]; IsLoaded(sheet)) {
        SetCell(*sheet, kArcCell, arcCell);
    }
}

// Stops the running effects but keeps the sheets and their cells. It also undoes an earlier
// SetEnable(false).
void CEffect::Reset()
{
    for (EffectPopup& popup : popups) {
        popup.active = 0;
    }
    // Update and Draw look only at this count before handling popups, so it must be cleared
    // together with the active flags.
    popupCount = 0;
    flyingActive = 0;
    slideMode = 0;
    // Dropped so that no pointer to an enemy outlives the slide.
    slideEnemy = nullptr;
    scatterActive = 0;
    scatterCount = 0;
    splashActive = 0;
    sparkleActive = 0;
    animCounter = 0;
    enabled = 1;
}

// Affects only the popups and the flying object in Draw. Update keeps advancing popups while they
// are hidden.
void CEffect::SetEnable(bool on)
{
    enabled = on ? 1 : 0;
}

// Flights, slides, splashes and sparkles are not advanced here; each has its own Move method. The
// scatter moves here only when scatterByUpdate is set.
void CEffect::Update()
{
    if (popupCount != 0) {
        UpdatePopups();
    }
    if (scatterActive && scatterByUpdate) {
        MoveScatter();
    }
}

void CEffect::Draw()
{
    if (popupCount != 0 && enabled) {
        DrawPopups();
    }
    if (flyingActive && enabled) {
        DrawFlying();
    }
    // Unlike the two above, the slide is drawn even when effects are disabled.
    if (slideMode != 0) {
        DrawSlide();
    }
}

// ---------------------------------------------------------------------------------------------
// Shared drawing

IDirect3DBaseTexture9* CEffect::TextureOf(int slot) const
{
    // A null result can be passed on: DrawQuad and DrawClippedToLight then draw nothing.
    return textures[slot] != nullptr ? textures[slot]->GetTexture() : nullptr;
}

bool CEffect::IsAnimationSkipped()
{
    return g_pCharacter->skipAnimation != 0;
}

float CEffect::CameraX() const
{
    return g_pMap->snappedCameraX;
}

float CEffect::CameraY() const
{
    return g_pMap->snappedCameraY;
}

// Sets position, depth and colour but leaves the texture coordinates alone, so those may be set
// before or after.
void CEffect::SetQuadRect(float x0, float y0, float x1, float y1, float depth, D3DCOLOR colour)
{
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        // Direct3D 9 puts pixel centres on whole coordinates, so an edge at 64 becomes 63.5 to
        // line texels up with pixels.
        quad[i].x = xs[i] - 0.5f;
        quad[i].y = ys[i] - 0.5f;
        quad[i].z = depth;
        quad[i].rhw = 1.0f;
        quad[i].colour = colour;
    }
}

void CEffect::SetQuadUV(const float (&u)[4], const float (&v)[4])
{
    for (int i = 0; i < 4; ++i) {
        quad[i].u = u[i];
        quad[i].v = v[i];
    }
}

// Call it after SetQuadUV, which would overwrite the swap. A second call restores the original.
void CEffect::MirrorQuadU()
{
    std::swap(quad[0].u, quad[1].u);
    std::swap(quad[2].u, quad[3].u);
}

void CEffect::FlipQuadV()
{
    std::swap(quad[0].v, quad[2].v);
    std::swap(quad[1].v, quad[3].v);
}

void CEffect::DrawQuad(IDirect3DBaseTexture9* texture)
{
    if (texture != nullptr) {
        DrawSpriteQuad(texture, quad);
    }
}

bool CEffect::IsScreenRectLit(float x, float y, float w, float h) const
{
    const PixelRect& lit = g_pMap->litRects[0];
    const float right = x + w;
    const float bottom = y + h;
    // Touching edges do not count: a sprite 32 wide at x = -32 has its right edge at 0 and is
    // rejected.
    return x < lit.x1 && right > lit.x0 && y < lit.y1 && bottom > lit.y0 && x < 640.0f && right > 0.0f &&
           y < 480.0f && bottom > 0.0f;
}

void CEffect::DrawQuadInLight(IDirect3DBaseTexture9* texture, int left, int top, int right, int bottom, float depth,
                              D3DCOLOR colour)
{
    const PixelRect& lit = g_pMap->litRects[0];
    const float x0 = static_cast<float>(left);
    const float y0 = static_cast<float>(top);
    const float x1 = static_cast<float>(right);
    const float y1 = static_cast<float>(bottom);
    if (!(x0 < lit.x1 && x1 > lit.x0 && y0 < lit.y1 && y1 > lit.y0)) {
        return;
    }
    SetQuadRect(x0, y0, x1, y1, depth, colour);
    DrawClippedToLight(texture, x0, y0, x1 - x0, y1 - y0, colour);
}

// The rectangle must be the one the scratch quad already covers, because it alone decides between
// the plain draw and the cut one. Touching the lit edge from inside still counts as inside.
void CEffect::DrawClippedToLight(IDirect3DBaseTexture9* texture, float x, float y, float w, float h, D3DCOLOR colour)
{
    if (texture == nullptr) {
        return;
    }
    const PixelRect& lit = g_pMap->litRects[0];
    if (x >= lit.x0 && x + w <= lit.x1 && y >= lit.y0 && y + h <= lit.y1) {
        DrawSpriteQuad(texture, quad);
    } else {
        g_pMap->DrawQuadLit(texture, quad, x, y, x + w, y + h, 0, colour, 0);
    }
}

// The caller sets the texture coordinates first; only the position is worked out here, by taking
// the camera from the world position.
void CEffect::DrawSpriteInLight(IDirect3DBaseTexture9* texture, float worldX, float worldY, float size, float depth)
{
    const float x = worldX - CameraX();
    const float y = worldY - CameraY();
    if (!IsScreenRectLit(x, y, size, size)) {
        return;
    }
    constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
    SetQuadRect(x, y, x + size, y + size, depth, kWhite);
    DrawClippedToLight(texture, x, y, size, size, kWhite);
}

IDirect3DBaseTexture9* CEffect::SetItemIcon(int category, int kind)
{
    // Tested before the category range, as a trap's icon comes from the trap layer and not from
    // the item sheet.
    if (CItem::IsTrapObject(category, kind)) {
        if (g_pTrap->GetTrapItem(kind) == nullptr) {
            return nullptr;
        }
        g_pTrap->SetItemIconQuad(quad, kind);
        // SetItemIconQuad binds the trap's sheet itself, so the texture to return can be read only
        // after that call.
        return g_currentTexture;
    }
    if (category < 0 || category >= CItem::kCategories || g_pItem->sheet == nullptr) {
        return nullptr;
    }
    // Ordinary items share one icon per category; kind matters only for traps.
    SetQuadUV(g_pItem->iconU[category], g_pItem->iconV[category]);
    return g_pItem->sheet->GetTexture();
}
