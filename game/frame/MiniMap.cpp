/*
 * Keeps a picture of the explored floor in a texture, four by four pixels written per cell, and
 * shows it as one quad. Reveal marks cells as explored and updates the edges around them; Refresh
 * then paints the cells that are due and widens the known bounds, from which the screen and
 * texture coordinates follow. Later changes to painted cells are queued and painted in batches. A
 * failed lock or unlock drops the texture, and painting and drawing then do nothing until the
 * layers are cleared and a new one is created.
 */
#include "frame/MiniMap.h"

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ScreenConstants.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "platform/d3d9.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kCellScreenPixels = kMiniMapCellSize;
constexpr float kTextureQuadDepth = 0.26953125f;
constexpr float kGuideDepth = 0.25390625f;
constexpr float kCentreX = 220.0f;
constexpr float kCentreY = 240.0f;
constexpr float kLeftmost = 88.0f;
constexpr float kLowest = 360.0f;
constexpr float kShortGuideLength = 80.0f;
constexpr int kGuideSteps = 38;
constexpr int kShortGuideSteps = 10;

// Cell block colours.
constexpr DWORD kBlue = 0x580000FF;  // translucent
constexpr DWORD kGreen = 0xFF28C828;
constexpr DWORD kRed = 0xFFA00000;
constexpr DWORD kLightGrey = 0xFFE0E0E0;
constexpr DWORD kSilver = 0xFFC0C0C0;
constexpr DWORD kWhite = 0x60FFFFFF;  // translucent
// Zero alpha, so a blank pixel lets the scene show through where blending is on.
constexpr DWORD kNone = 0;

using Block = DWORD[4][4];  // [row][column]

// Corners in one colour, everything else in another.
void FillRounded(Block& block, DWORD corner, DWORD fill)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool isCorner = (row == 0 || row == 3) && (column == 0 || column == 3);
            block[row][column] = isCorner ? corner : fill;
        }
    }
}

// A one-pixel frame around an inner 2 by 2 square.
void FillFramed(Block& block, DWORD frame, DWORD inner)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool isInner = row >= 1 && row <= 2 && column >= 1 && column <= 2;
            block[row][column] = isInner ? inner : frame;
        }
    }
}

void FillObstacle(Block& block)
{
    static constexpr DWORD kPattern[4][4] = {{kBlue, kLightGrey, kLightGrey, kBlue},
                                             {kLightGrey, kBlue, kBlue, kLightGrey},
                                             {kLightGrey, kBlue, kBlue, kLightGrey},
                                             {kBlue, kLightGrey, kLightGrey, kBlue}};
    // The pattern must have exactly the type and size of Block, as it is copied whole.
    std::memcpy(block, kPattern, sizeof(kPattern));
}

bool Has(BYTE bits, int direction)
{
    // Direction d is bit d. Even directions are sides (0 up, 2 left, 4 down, 6 right) and odd ones
    // the corners between them, so a mask of 0x05 means up and left.
    return (bits & (1u << direction)) != 0;
}

// Whole sides and corner pixels toward explored land.
void DrawWallEdges(Block& block, BYTE bits)
{
    for (int i = 0; i < 4; ++i) {
        if (Has(bits, 0)) {
            block[0][i] = kWhite;
        }
        if (Has(bits, 2)) {
            block[i][0] = kWhite;
        }
        if (Has(bits, 4)) {
            block[3][i] = kWhite;
        }
        if (Has(bits, 6)) {
            block[i][3] = kWhite;
        }
    }
    // A corner bit colours one pixel, which matters when explored land touches the wall only
    // diagonally; a side bit has already covered both of its corners.
    if (Has(bits, 1)) {
        block[0][0] = kWhite;
    }
    if (Has(bits, 3)) {
        block[3][0] = kWhite;
    }
    if (Has(bits, 5)) {
        block[3][3] = kWhite;
    }
    if (Has(bits, 7)) {
        block[0][3] = kWhite;
    }
}

// The middle of each side toward explored land; a corner turns blue where land lies on both of its
// sides and one of them is an edge.
void DrawWaterEdges(Block& block, BYTE bits, BYTE land)
{
    // Starts at 1 and ends at 2 so that the corner pixels are left to the rule below.
    for (int i = 1; i <= 2; ++i) {
        if (Has(bits, 0)) {
            block[0][i] = kWhite;
        }
        if (Has(bits, 2)) {
            block[i][0] = kWhite;
        }
        if (Has(bits, 4)) {
            block[3][i] = kWhite;
        }
        if (Has(bits, 6)) {
            block[i][3] = kWhite;
        }
    }
    struct Corner {
        int sideA, sideB, row, column;
    };
    static constexpr Corner kCorners[4] = {{0, 2, 0, 0}, {2, 4, 3, 0}, {4, 6, 3, 3}, {6, 0, 0, 3}};
    for (const Corner& corner : kCorners) {
        // land is the full mask, while bits holds just the sides whose land is explored. With land
        // above and to the left but only the upper side explored, the upper left corner already
        // turns blue.
        if (Has(land, corner.sideA) && Has(land, corner.sideB) && (Has(bits, corner.sideA) || Has(bits, corner.sideB))) {
            block[corner.row][corner.column] = kBlue;
        }
    }
}

struct ClampedRect {
    int x0, y0, x1, y1;
};

ClampedRect ClampToGrid(int x0, int y0, int x1, int y1)
{
    // The ends are excluded. A rectangle wholly outside the grid comes out with its end at or
    // before its start, so the callers' loops do not run.
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, kMapWidth), std::min(y1, kMapHeight)};
}

}  // namespace

CMiniMap::CMiniMap()
{
    // Has to come first: it would wipe anything set earlier, and it makes the texture pointer
    // null, which DropTexture tests when CreateTexture calls it below. It also requires that the
    // class holds only members for which zero bytes are a valid state.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    for (SpriteVertex& vertex : textureQuad) {
        vertex.z = kTextureQuadDepth;
        vertex.rhw = 1.0f;
        vertex.colour = 0xFFFFFFFF;
    }
    for (FlatVertex& vertex : guideQuad) {
        vertex.z = kGuideDepth;
        vertex.rhw = 1.0f;
    }
    textureWidth = static_cast<float>(kTextureSize);
    textureHeight = static_cast<float>(kTextureSize);
    SetEmptyBounds();
    CreateTexture();
}

CMiniMap::~CMiniMap()
{
    DropTexture();
}

void CMiniMap::SetEmptyBounds()
{
    // Empty bounds are inside out, so the first cell passed to ExtendBounds replaces both ends.
    // Draw recognises this state by minX lying past the last column.
    minX = shownMinX = kMapWidth;
    minY = shownMinY = kMapHeight;
    maxX = shownMaxX = 0;
    maxY = shownMaxY = 0;
}

// ---------------------------------------------------------------------------------------------
// Texture

void CMiniMap::DropTexture()
{
    textureReady = false;
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

void CMiniMap::CreateTexture()
{
    // Releases the old texture before its pointer is overwritten, so calling this again does not
    // leak one.
    DropTexture();
    if (FAILED(g_pDevice->CreateTexture(kTextureSize, kTextureSize, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                        nullptr))) {
        texture = nullptr;
        return;
    }
    D3DSURFACE_DESC description{};
    if (FAILED(texture->GetLevelDesc(0, &description))) {
        DropTexture();
        return;
    }
    // Clearing and texture coordinates use the size that level 0 reports, not the size asked for.
    textureWidth = static_cast<float>(description.Width);
    textureHeight = static_cast<float>(description.Height);
    // The texture counts as ready only once it has been blanked, because a new texture's contents
    // are undefined.
    textureReady = ClearTexture();
}

// On success the caller must finish with Unlock. On failure the texture is gone and textureReady
// is false, so later calls stop at their first test.
bool CMiniMap::Lock(D3DLOCKED_RECT& locked)
{
    if (texture == nullptr || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        DropTexture();
        return false;
    }
    return true;
}

void CMiniMap::Unlock()
{
    if (FAILED(texture->UnlockRect(0))) {
        DropTexture();
    }
}

bool CMiniMap::ClearTexture()
{
    D3DLOCKED_RECT locked{};
    if (!Lock(locked)) {
        return false;
    }
    const int rows = static_cast<int>(textureHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(textureWidth) * sizeof(DWORD);
    for (int row = 0; row < rows; ++row) {
        // Rows lie Pitch bytes apart, which can be more than the width in pixels needs, so the
        // rows are cleared one by one.
        std::memset(static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(row) * locked.Pitch, 0, rowBytes);
    }
    Unlock();
    // Unlock may have dropped the texture, so the pointer tells whether clearing really succeeded.
    return texture != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Layers

void CMiniMap::ResetFloor()
{
    // Adds one thing to ClearLayers: the snapshot of explored cells is wiped too. Calling
    // ClearLayers alone leaves IsExplored answering from the old snapshot during a step.
    ClearLayers();
    queueCount = 0;
    std::memset(exploredSnapshot, 0, sizeof(exploredSnapshot));
}

void CMiniMap::ClearLayers()
{
    std::memset(u, 0, sizeof(u));
    std::memset(v, 0, sizeof(v));
    std::memset(edges, 0, sizeof(edges));
    std::memset(explored, 0, sizeof(explored));
    std::memset(drawn, 0, sizeof(drawn));
    std::memset(changed, 0, sizeof(changed));
    SetEmptyBounds();
    originX = originY = 0.0f;
    screenLeft = screenTop = screenRight = screenBottom = 0.0f;
    if (textureReady) {
        // A texture lost to an earlier failure gets another chance here, through CreateTexture;
        // otherwise the present one is blanked.
        textureReady = ClearTexture();
    } else {
        CreateTexture();
    }
    queueCount = 0;
}

void CMiniMap::Reveal(int x0, int y0, int x1, int y1)
{
    const ClampedRect r = ClampToGrid(x0, y0, x1, y1);
    for (int x = r.x0; x < r.x1; ++x) {
        for (int y = r.y0; y < r.y1; ++y) {
            explored[CellIndex(x, y)] = 1;
        }
    }
    // One cell wider on each side, because a wall or water cell just outside the area gains an
    // edge when its neighbour becomes explored. Revealing x 5 to 7 updates x 4 to 8. Nothing is
    // painted until Refresh.
    UpdateEdges(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
}

void CMiniMap::UpdateEdges(int x0, int y0, int x1, int y1)
{
    const ClampedRect r = ClampToGrid(x0, y0, x1, y1);
    for (int x = r.x0; x < r.x1; ++x) {
        for (int y = r.y0; y < r.y1; ++y) {
            const int cell = CellIndex(x, y);
            const BYTE kind = g_pMap->TileAt(x, y);
            BYTE bits = 0;
            // Other kinds get no edges. A wall that has become floor therefore loses its old bits
            // here and is marked as changed.
            if (kind == TileWall || kind == TileWater) {
                const BYTE land = g_pMap->landMasks[cell];
                for (int d = 0; d < kDirectionCount; ++d) {
                    const int nx = x + kDirectionDx[d];
                    const int ny = y + kDirectionDy[d];
                    // The grid test must precede the array access, since a neighbour of a border
                    // cell can lie outside.
                    if (Has(land, d) && IsInGrid(nx, ny) && explored[CellIndex(nx, ny)] != 0) {
                        bits |= static_cast<BYTE>(1u << d);
                    }
                }
            }
            if (bits != edges[cell]) {
                edges[cell] = bits;
                changed[cell] = 1;
            }
        }
    }
}

bool CMiniMap::HasChanges(int x0, int y0, int x1, int y1) const
{
    const ClampedRect r = ClampToGrid(x0, y0, x1, y1);
    for (int x = r.x0; x < r.x1; ++x) {
        for (int y = r.y0; y < r.y1; ++y) {
            const int cell = CellIndex(x, y);
            // Lets Refresh leave without locking the texture when nothing in the area needs
            // painting.
            if ((explored[cell] != 0 && drawn[cell] == 0) || changed[cell] != 0) {
                return true;
            }
        }
    }
    return false;
}

void CMiniMap::Refresh(int x0, int y0, int x1, int y1, bool force, bool withEdges)
{
    if (!textureReady || (!force && !HasChanges(x0, y0, x1, y1))) {
        return;
    }
    D3DLOCKED_RECT locked{};
    if (!Lock(locked)) {
        return;
    }
    const ClampedRect r = ClampToGrid(x0, y0, x1, y1);
    for (int x = r.x0; x < r.x1; ++x) {
        for (int y = r.y0; y < r.y1; ++y) {
            const int cell = CellIndex(x, y);
            const bool isExplored = explored[cell] != 0;
            // An explored cell is painted once unless forced; changed edges make any cell due,
            // explored or not. withEdges adds the cells that have edges even if nothing changed.
            const bool due = (isExplored && (drawn[cell] == 0 || force)) || changed[cell] != 0 ||
                             (withEdges && edges[cell] != 0);
            if (!due) {
                continue;
            }
            if (isExplored) {
                drawn[cell] = 1;
            }
            changed[cell] = 0;
            // Cells that show only an edge do not widen the bounds themselves; the one-cell margin
            // in ExtendBounds makes room for them. The screen rectangle is worked out once after
            // the loop, hence the false.
            if (drawn[cell] != 0) {
                ExtendBounds(x, y, false);
            }
            // Must follow the update of drawn, which DrawCell reads to decide whether the cell has
            // a picture. A forced cell starts from blank, others keep the pixels they do not
            // repaint.
            DrawCell(locked, x, y, force);
        }
    }
    Unlock();
    UpdateScreenRect();
}

void CMiniMap::RedrawCell(int x, int y)
{
    Refresh(x, y, x + 1, y + 1, true, false);
}

void CMiniMap::DrawCell(const D3DLOCKED_RECT& locked, int x, int y, bool clear)
{
    DWORD* rows[4];
    for (int row = 0; row < 4; ++row) {
        // Pitch counts bytes, so the row is found through a byte pointer before stepping across in
        // whole pixels.
        BYTE* line = static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(kBlockPixels * y + row) * locked.Pitch;
        rows[row] = reinterpret_cast<DWORD*>(line) + kBlockPixels * x;
    }
    Block block;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            block[row][column] = clear ? kNone : rows[row][column];
        }
    }
    const int cell = CellIndex(x, y);
    // A cell neither painted before nor edged gets no picture; if clear is set, it is written back
    // blank.
    if (drawn[cell] != 0 || edges[cell] != 0) {
        const BYTE kind = g_pMap->TileAt(x, y);
        const bool item = g_pItem->GetFloorItem(x, y) != nullptr;
        const TrapCell trap = g_pTrap->GetCell(x, y);
        const bool trapShown = trap.kind != 0 && trap.revealed != 0;
        // The stored edges are masked with the present land mask, so an edge toward land that has
        // since gone is not drawn.
        const BYTE bits = static_cast<BYTE>(g_pMap->landMasks[cell] & edges[cell]);
        switch (kind) {
        case TileWall:
            DrawWallEdges(block, bits);
            break;
        case TileWater:
            // Open water without an item keeps the pixels it started with, and only its edges are
            // drawn on top.
            if (item) {
                FillRounded(block, kNone, kGreen);
            }
            DrawWaterEdges(block, bits, g_pMap->landMasks[cell]);
            break;
        case TileObstacle:
            FillObstacle(block);
            break;
        case TileHeatedFloor:
            if (item) {
                FillRounded(block, kRed, kGreen);
            } else {
                FillFramed(block, kRed, kBlue);
            }
            break;
        case TileBlocking:
            FillFramed(block, kLightGrey, kBlue);
            break;
        case TileStairs:
            FillFramed(block, kGreen, kBlue);
            break;
        default:  // the floor kinds
            // An item hides a revealed trap on the same cell, and a trap not yet revealed looks
            // like plain floor.
            if (item) {
                FillRounded(block, kBlue, kGreen);
            } else if (trapShown) {
                FillRounded(block, kBlue, kSilver);
            } else {
                FillRounded(block, kBlue, kBlue);
            }
            break;
        }
    }
    for (int row = 0; row < 4; ++row) {
        std::memcpy(rows[row], block[row], sizeof(block[row]));
    }
}

void CMiniMap::ExtendBounds(int x, int y, bool recompute)
{
    // Leaves a one-cell margin for the edges of neighbouring walls, cut off at the grid. Cell 5
    // gives the range 4 up to but not including 7.
    const int x0 = std::max(x - 1, 0);
    const int y0 = std::max(y - 1, 0);
    const int x1 = std::min(x + 2, kMapWidth);
    const int y1 = std::min(y + 2, kMapHeight);
    const bool grew = x0 < minX || y0 < minY || x1 > maxX || y1 > maxY;
    minX = std::min(minX, x0);
    minY = std::min(minY, y0);
    maxX = std::max(maxX, x1);
    maxY = std::max(maxY, y1);
    if (recompute && grew) {
        UpdateScreenRect();
    }
}

void CMiniMap::SetFullBounds()
{
    minX = 0;
    minY = 0;
    maxX = kMapWidth;
    maxY = kMapHeight;
    UpdateScreenRect();
}

// ---------------------------------------------------------------------------------------------
// Queue

void CMiniMap::ClearQueue()
{
    queueCount = 0;
}

void CMiniMap::MarkCell(int x, int y)
{
    // Cells not yet painted are left out, so a change there does not give them away; Refresh
    // paints them once they are explored.
    if (!IsInGrid(x, y) || drawn[CellIndex(x, y)] == 0) {
        return;
    }
    queueX[queueCount] = x;
    queueY[queueCount] = y;
    // Flushing as soon as the queue is full keeps queueCount below kQueueSize on entry, which
    // makes the two writes above stay inside the arrays. A cell marked twice is simply painted
    // twice.
    if (++queueCount == kQueueSize) {
        Flush();
    }
}

void CMiniMap::Flush()
{
    DrawQueuedCells(queueX, queueY, queueCount);
    // The queue is emptied even if the texture could not be locked, so those repaints are lost
    // rather than tried again.
    queueCount = 0;
}

void CMiniMap::DrawQueuedCells(const int* xs, const int* ys, int count)
{
    if (!textureReady || count == 0) {
        return;
    }
    D3DLOCKED_RECT locked{};
    if (!Lock(locked)) {
        return;
    }
    for (int i = 0; i < std::min(count, kQueueSize); ++i) {
        if (IsInGrid(xs[i], ys[i])) {
            // Painted from blank, so an item or trap that has gone leaves no pixels behind. The
            // bounds need no update because MarkCell accepts only painted cells.
            DrawCell(locked, xs[i], ys[i], true);
        }
    }
    Unlock();
}

// ---------------------------------------------------------------------------------------------
// Explored cells

void CMiniMap::SnapshotExplored()
{
    std::memcpy(exploredSnapshot, explored, sizeof(explored));
}

// While the heroine is in mid-step the answer comes from the snapshot taken when the step began.
bool CMiniMap::IsExplored(int x, int y) const
{
    if (!IsInGrid(x, y)) {
        return false;
    }
    const BYTE* layer = g_pCharacter->actionIsStep ? exploredSnapshot : explored;
    return layer[CellIndex(x, y)] != 0;
}

bool CMiniMap::IsAllExplored() const
{
    // Counts walls and border cells too, so a floor whose rooms are all known is not enough; every
    // cell of the grid must be marked.
    return std::all_of(explored, explored + kMapCells, [](BYTE cell) { return cell != 0; });
}

// ---------------------------------------------------------------------------------------------
// Drawing

// Framed to the known cells, centred left of the screen's middle and kept inside 88..360.
void CMiniMap::UpdateScreenRect()
{
    // The shown values remember the bounds of the last calculation, and equal bounds mean the
    // stored rectangle still holds.
    if (!textureReady || (minX == shownMinX && minY == shownMinY && maxX == shownMaxX && maxY == shownMaxY)) {
        return;
    }
    shownMinX = minX;
    shownMinY = minY;
    shownMaxX = maxX;
    shownMaxY = maxY;
    const float width = static_cast<float>((maxX - minX) * kCellScreenPixels);
    // The left edge gives way first, and the width is kept. A width of 100 runs from 170 to 270; a
    // width of 300 would start at 70, so it is moved to 88 and ends at 388.
    screenLeft = std::max(kCentreX - width / 2, kLeftmost);
    screenRight = screenLeft + width;
    const float height = static_cast<float>((maxY - minY) * kCellScreenPixels);
    // Held from below instead: a height of 300 would end at 390, so the bottom stops at 360 and
    // the top moves to 60.
    screenBottom = std::min(kCentreY + height / 2, kLowest);
    screenTop = screenBottom - height;
    // The screen position that cell (0, 0) would have, even when it lies outside the shown part.
    // Adding the cell size times x and y gives the place of any cell.
    originX = screenLeft - kCellScreenPixels * static_cast<float>(minX);
    originY = screenTop - kCellScreenPixels * static_cast<float>(minY);
    const float left = static_cast<float>(kBlockPixels * minX) / textureWidth;
    const float right = static_cast<float>(kBlockPixels * maxX) / textureWidth;
    const float top = static_cast<float>(kBlockPixels * minY) / textureHeight;
    const float bottom = static_cast<float>(kBlockPixels * maxY) / textureHeight;
    const float us[4] = {left, right, left, right};
    const float vs[4] = {top, top, bottom, bottom};
    std::copy(us, us + 4, u);
    std::copy(vs, vs + 4, v);
}

void CMiniMap::Draw(bool fullView)
{
    if (!textureReady) {
        return;
    }
    // The full view ignores the heroine's setting. In the normal view nothing is drawn while the
    // bounds are still empty.
    if (!fullView && (!g_pCharacter->IsMiniMapOn() || minX > kMapWidth - 1)) {
        return;
    }
    // Without blending the picture covers what lies behind it, blank pixels included. Blending is
    // switched on again below, so the caller must expect it on.
    if (fullView) {
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    const float xs[4] = {screenLeft, screenRight, screenLeft, screenRight};
    const float ys[4] = {screenTop, screenTop, screenBottom, screenBottom};
    for (int i = 0; i < 4; ++i) {
        // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels
        // up with pixels and keeps the small blocks sharp.
        textureQuad[i].x = xs[i] - 0.5f;
        textureQuad[i].y = ys[i] - 0.5f;
        textureQuad[i].u = u[i];
        textureQuad[i].v = v[i];
    }
    DrawSpriteQuad(texture, textureQuad);
    if (fullView) {
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    }
}

void CMiniMap::DrawGuideLines()
{
    if (!textureReady) {
        return;
    }
    const int blink = g_pCharacter->mapViewBlink;
    // Rises and falls as a triangle: blink 0 gives 0, 40 gives 240, 60 gives 120 and 80 gives 0
    // again.
    const DWORD alpha = static_cast<DWORD>(6 * (blink <= 40 ? blink : 80 - blink)) & 0xFF;
    for (FlatVertex& vertex : guideQuad) {
        vertex.colour = (alpha << 24) | 0x00FFFFFF;
    }
    float px = 0.0f;
    float py = 0.0f;
    g_pCharacter->GetMiniMapPos(&px, &py);
    const BYTE mask = static_cast<BYTE>(g_pCharacter->mapViewMask);
    const bool shortGuide = g_pCharacter->mapViewShortGuide;
    const float cell = kCellScreenPixels;
    // The long reach is larger than any screen distance, so max and min below always settle on the
    // edge of the map picture.
    const float reach = shortGuide ? kShortGuideLength : 1.0e9f;
    if (Has(mask, 0)) {
        // The straight guides are single rectangles that begin beside the heroine's cell, not on
        // it, and end at the picture's edge or after the reach, whichever comes first.
        DrawGuideCell(px, std::max(screenTop, py - reach), px + cell, py);
    }
    if (Has(mask, 2)) {
        DrawGuideCell(std::max(screenLeft, px - reach), py, px, py + cell);
    }
    if (Has(mask, 4)) {
        DrawGuideCell(px, py + cell, px + cell, std::min(screenBottom, py + cell + reach));
    }
    if (Has(mask, 6)) {
        DrawGuideCell(px + cell, py, std::min(screenRight, px + cell + reach), py + cell);
    }
    const int steps = shortGuide ? kShortGuideSteps : kGuideSteps;
    // The odd directions are the diagonals, which a single upright rectangle cannot follow, so
    // they are built from separate cells.
    for (int d = 1; d < kDirectionCount; d += 2) {
        if (!Has(mask, d)) {
            continue;
        }
        for (int step = 1; step <= steps; ++step) {
            const float x = px + static_cast<float>(step * kDirectionDx[d]) * cell;
            const float y = py + static_cast<float>(step * kDirectionDy[d]) * cell;
            // Stops at the first cell that is not wholly inside the picture; cells farther along
            // the same diagonal would be outside as well.
            if (x < screenLeft || x + cell > screenRight || y < screenTop || y + cell > screenBottom) {
                break;
            }
            DrawGuideCell(x, y, x + cell, y + cell);
        }
    }
}

void CMiniMap::DrawGuideCell(float x0, float y0, float x1, float y1)
{
    // The corners run upper left, upper right, lower left, lower right, the same order as the
    // texture quad. The colour was set once in DrawGuideLines and is shared by all guide cells.
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        guideQuad[i].x = xs[i] - 0.5f;
        guideQuad[i].y = ys[i] - 0.5f;
    }
    DrawFlatQuad(guideQuad);
}
