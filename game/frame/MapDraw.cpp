// The floor map's drawing: the cells around the camera with their wall and water edges and
// revealed traps, the animated water, and the lit area inside which the floor is drawn bright.
#include "frame/Map.h"

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/MiniMap.h"
#include "frame/ReportAndThrow.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Trap.h"
#include "platform/d3d9.h"
#include "presentation/Effect.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr int kTileSheetErrorLine = 178;

// Alpha, red, green, blue. Multiplied with the texture, white leaves it unchanged and 0x68, 104 of
// 255, dims it to about 41 percent.
constexpr DWORD kLitColour = 0xFFFFFFFF;
constexpr DWORD kDarkColour = 0xFF686868;
// Lower depths lie in front. The trap depth is 1/128, or 512 edge steps, nearer than the cell, so
// a trap covers all twelve edge pieces, which come forward by 12 steps at most.
constexpr float kCellDepth = 0.90625f;
constexpr float kCellTrapDepth = 0.8984375f;
constexpr float kEdgeDepthStep = 1.0f / 65536.0f;

constexpr int kTileKindPieces = 8;
constexpr float kStairsPiece[4] = {448.0f, 64.0f, 512.0f, 128.0f};
// The water's sheet column, changing every 32 frames.
constexpr int kWaterPhase[4] = {1, 0, 1, 2};

// An edge piece is drawn when the cell's edge mask holds all of its bits: straight edges toward an
// open side (0, 2, 4, 6), outer corners toward an open diagonal (1, 3, 5, 7), inner corners where two
// open sides meet (8 to 11).
struct EdgePiece {
    // The bits go round the cell counter-clockwise from the top: 1 top, 2 top left, 4 left, 8
    // bottom left, 16 bottom, 32 bottom right, 64 right, 128 top right.
    BYTE mask;
    float x0, y0, x1, y1;  // inside the cell
    float wall[4];         // sheet rectangles
    float water[4];
};
constexpr int kEdgePieceCount = 12;
// The order matters, because DrawEdges puts each piece one depth step in front of the one before.
// The inner corners come last and so cover the places where two straight edges cross: piece 8 lies
// 9 steps forward, pieces 0 and 2 only 1 and 3.
constexpr EdgePiece kEdgePieces[kEdgePieceCount] = {
    {1, 0, 0, 64, 8, {384, 64, 448, 72}, {384, 184, 448, 192}},
    {2, 0, 0, 8, 8, {424, 88, 432, 96}, {424, 168, 432, 176}},
    {4, 0, 0, 8, 64, {384, 80, 392, 144}, {440, 112, 448, 176}},
    {8, 0, 56, 8, 64, {424, 80, 432, 88}, {424, 160, 432, 168}},
    {16, 0, 56, 64, 64, {384, 72, 448, 80}, {384, 176, 448, 184}},
    {32, 56, 56, 64, 64, {416, 80, 424, 88}, {416, 160, 424, 168}},
    {64, 56, 0, 64, 64, {392, 80, 400, 144}, {432, 112, 440, 176}},
    {128, 56, 0, 64, 8, {416, 88, 424, 96}, {416, 168, 424, 176}},
    {1 + 4, 0, 0, 8, 8, {400, 80, 408, 88}, {400, 160, 408, 168}},
    {4 + 16, 0, 56, 8, 64, {400, 88, 408, 96}, {400, 168, 408, 176}},
    {16 + 64, 56, 56, 64, 64, {408, 88, 416, 96}, {408, 168, 416, 176}},
    {64 + 1, 56, 0, 64, 8, {408, 80, 416, 88}, {408, 160, 416, 168}},
};

void SetRect(const CTexture& sheet, const float (&rect)[4], float (&u)[4], float (&v)[4])
{
    sheet.SetRect(rect[0], rect[1], rect[2], rect[3], u, v);
}

// The common part of both. Rectangles that do not meet give an end that lies before its start.
PixelRect Clipped(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

PixelRect Shifted(const PixelRect& r, float dx, float dy)
{
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

PixelRect CellsToPixels(int x0, int y0, int x1, int y1)
{
    return {static_cast<float>(x0 * kChipWidth), static_cast<float>(y0 * kChipHeight),
            static_cast<float>(x1 * kChipWidth), static_cast<float>(y1 * kChipHeight)};
}

// The cuts of [from, to] along a lit rectangle's two edges that fall strictly inside it.
int CutPositions(float from, float to, float edgeA, float edgeB, float (&cuts)[4])
{
    // Sorted, so the cuts come out in ascending order. From 0 to 64 with edges at 40 and 300 the
    // cuts are 0, 40 and 64, and the count is 3; it is 4 at most.
    float inner[2] = {std::min(edgeA, edgeB), std::max(edgeA, edgeB)};
    int count = 0;
    cuts[count++] = from;
    for (float edge : inner) {
        // An edge on either end adds no cut, and the last test drops a second edge equal to the
        // first, so no piece has zero width.
        if (edge > from && edge < to && edge != cuts[count - 1]) {
            cuts[count++] = edge;
        }
    }
    cuts[count++] = to;
    return count;
}

// The value at a position between two ends: from 0 to 1 over 0 to 64, position 16 gives 0.25. The
// ends must differ, as their distance is the divisor.
float Interpolate(float a, float b, float from, float to, float at)
{
    return a + (b - a) * (at - from) / (to - from);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void CMap::SetUpDrawing()
{
    // The vertices are given in screen pixels, for which Direct3D takes rhw as it stands. DrawQuad
    // fills in position, depth and colour but not this, so it is set once here.
    for (SpriteVertex& vertex : quad) {
        vertex.rhw = 1.0f;
    }
    // The nothrow form returns null when memory runs out, so the failure goes through
    // ReportAndThrow and not std::bad_alloc.
    tileSheet = new (std::nothrow) CTexture();
    if (tileSheet == nullptr) {
        ReportAndThrow("Map", kTileSheetErrorLine, Vemo::ErrorMemory);
    }
    // A game object made without the engine's data pack (in tests) has no sheet to load.
    if (g_pFilePack != nullptr && tileSheet->Load(0, kMapSheetEntry)) {
        SetPieceCoords();
    }
}

// Turns the sheet rectangles into texture coordinates once, after the sheet is loaded. The pieces
// by tile kind lie side by side in the top row, so each has its own u values and all share one set
// of v values.
void CMap::SetPieceCoords()
{
    for (int kind = 0; kind < kTileKindPieces; ++kind) {
        const float left = static_cast<float>(kind * kChipWidth);
        tileSheet->SetRectU(left, left + kChipWidth, tileU[kind]);
    }
    tileSheet->SetRectV(0.0f, kChipHeight, tileV);
    SetRect(*tileSheet, kStairsPiece, stairsU, stairsV);
    for (int i = 0; i < kEdgePieceCount; ++i) {
        SetRect(*tileSheet, kEdgePieces[i].wall, wallEdgeU[i], wallEdgeV[i]);
        SetRect(*tileSheet, kEdgePieces[i].water, waterEdgeU[i], waterEdgeV[i]);
    }
    // Forced, because the stored origin may already equal the computed one while the water's
    // coordinates have not been filled in.
    UpdateWaterRect(true);
}

// ---------------------------------------------------------------------------------------------
// Water

void CMap::UpdateWater()
{
    if (hasWater) {
        ++waterCounter;
        UpdateWaterRect(false);
    }
}

// The water drifts one sheet pixel up and left every 16 frames, repeating every 1024 frames.
void CMap::UpdateWaterRect(bool force)
{
    // Example: at counter 40 the shift is 2 and the phase entry is 1, which selects column 0, so
    // the piece starts at u = 0 * 128 + 64 - 2 = 62 and v = 128 - 2 = 126.
    const unsigned int shift = (waterCounter / 16) % 64;
    const int phase = kWaterPhase[(waterCounter / 32) % 4];
    const float u = static_cast<float>(phase * 128 + 64 - static_cast<int>(shift));
    const float v = static_cast<float>(128 - static_cast<int>(shift));
    // The origin changes only every 16 frames; in between the coordinates still hold.
    if (u == waterOriginX && v == waterOriginY && !force) {
        return;
    }
    waterOriginX = u;
    waterOriginY = v;
    // Without a loaded sheet only the origin is kept up to date.
    if (tileSheet != nullptr && tileSheet->GetTexture() != nullptr) {
        tileSheet->SetRect(u, v, u + kChipWidth, v + kChipHeight, waterU, waterV);
    }
}

// ---------------------------------------------------------------------------------------------
// Cells

void CMap::Draw()
{
    // Cells beyond the map are drawn as walls without edges or trap. As walls get no dark colour,
    // they show only where the light reaches them.
    for (int x = visibleCells.x0; x < visibleCells.x1; ++x) {
        for (int y = visibleCells.y0; y < visibleCells.y1; ++y) {
            if (IsInGrid(x, y)) {
                DrawTile(g_pTrap->GetCell(x, y), x, y, TileAt(x, y), edgeMasks[CellIndex(x, y)], kCellDepth, false,
                         false, kCellTrapDepth);
            } else {
                DrawTile(TrapCell{}, x, y, TileWall, 0, kCellDepth, false, false, kCellTrapDepth);
            }
        }
    }
    g_pEffect->DrawSplash();
}

// Draws a cell in up to three layers: the base picture, the edges of a wall or water, and a
// revealed trap that is not itself the base.
void CMap::DrawTile(const TrapCell& trap, int x, int y, BYTE kind, BYTE mask, float depth, bool alternativePieces,
                    bool skipBase, float trapDepth)
{
    const bool explored = g_pMiniMap->IsExplored(x, y);
    // The first visible column starts at screenOffsetX, which is zero or negative, so a cell
    // partly off the left side is still placed correctly.
    const float sx = static_cast<float>((x - visibleCells.x0) * kChipWidth) + screenOffsetX;
    const float sy = static_cast<float>((y - visibleCells.y0) * kChipHeight) + screenOffsetY;
    // A revealed trap of the floor is the cell's picture once the cell is known or seen in the light.
    const bool trapShown = trap.kind != 0 && trap.revealed != 0;
    // A trap from an item never becomes the base; it is drawn over the cell further down. In an
    // unexplored cell the whole cell must lie in the first lit rectangle.
    const bool trapAsBase =
        trapShown && trap.fromItem == 0 &&
        (explored || (!IsHeroineBlind() && IsInsideLit(0, sx, sy, sx + kChipWidth, sy + kChipHeight)));
    if (!skipBase) {
        IDirect3DBaseTexture9* texture = SetBasePiece(trapAsBase ? &trap : nullptr, kind, explored, alternativePieces);
        // Walls outside the light are not drawn at all, other cells dark grey.
        DrawQuad(texture, sx, sy, sx + kChipWidth, sy + kChipHeight, depth, kLitColour,
                 kind != TileWall ? kDarkColour : 0);
    }
    if ((kind == TileWall || kind == TileWater) && mask != 0) {
        DrawEdges(kind == TileWall, mask, sx, sy, depth);
    }
    if (trapShown && !trapAsBase) {
        float u[4] = {};
        float v[4] = {};
        IDirect3DBaseTexture9* texture =
            g_pTrap->GetTrapSprite(g_pTrap->GetSpriteKind(trap), trap.fromItem != 0, u, v);
        SetQuadTexCoords(u, v);
        // With 0 nothing is drawn outside the light, so an unexplored cell does not give its trap
        // away in the dark.
        const DWORD dark = explored && kind != TileWall ? kDarkColour : 0;
        DrawQuad(texture, sx, sy, sx + kChipWidth, sy + kChipHeight, trapDepth, kLitColour, dark);
    }
}

// The cell's picture: the trap drawn as its base, the effects' obstacle or blocking piece when
// asked, or the tile sheet's piece of its kind (unexplored stairs look like floor).
IDirect3DBaseTexture9* CMap::SetBasePiece(const TrapCell* trap, BYTE kind, bool explored, bool alternativePieces)
{
    // The texture returned and the coordinates left in the shared quad belong together, so the
    // caller must draw before the coordinates are set again. DrawTile passes a trap here only when
    // it is not from an item, hence the false.
    if (trap != nullptr) {
        float u[4] = {};
        float v[4] = {};
        IDirect3DBaseTexture9* texture = g_pTrap->GetTrapSprite(g_pTrap->GetSpriteKind(*trap), false, u, v);
        SetQuadTexCoords(u, v);
        return texture;
    }
    if (alternativePieces && (kind == TileObstacle || kind == TileBlocking)) {
        const bool obstacle = kind == TileObstacle;
        SetQuadTexCoords(obstacle ? g_pEffect->obstacleU : g_pEffect->blockingU,
                         obstacle ? g_pEffect->obstacleV : g_pEffect->blockingV);
        return g_pEffect->altPieceTexture;
    }
    if (kind == TileWater) {
        SetQuadTexCoords(waterU, waterV);
    } else if (kind == TileStairs && explored) {
        SetQuadTexCoords(stairsU, stairsV);
    } else {
        // Kinds past the last piece share it: kind 9 uses piece 7.
        const int piece = kind == TileStairs ? TileFloor : std::min<int>(kind, kTileKindPieces - 1);
        SetQuadTexCoords(tileU[piece], tileV);
    }
    return tileSheet->GetTexture();
}

// Each edge piece whose bits the mask holds, a little in front of the cell; dark outside the light.
void CMap::DrawEdges(bool wall, BYTE mask, float sx, float sy, float depth)
{
    for (int i = 0; i < kEdgePieceCount; ++i) {
        const EdgePiece& piece = kEdgePieces[i];
        // All the bits are needed, not just one. Mask 5, open at the top and left, passes pieces
        // 0, 2 and 8; with mask 1 only piece 0 is drawn and no inner corner.
        if ((mask & piece.mask) != piece.mask) {
            continue;
        }
        SetQuadTexCoords(wall ? wallEdgeU[i] : waterEdgeU[i], wall ? wallEdgeV[i] : waterEdgeV[i]);
        // The dark colour is not 0 even for walls, so their edges stay visible outside the light
        // although their base is not drawn there.
        DrawQuad(tileSheet->GetTexture(), sx + piece.x0, sy + piece.y0, sx + piece.x1, sy + piece.y1,
                 depth - static_cast<float>(i + 1) * kEdgeDepthStep, kLitColour, kDarkColour);
    }
}

// Fills the shared quad's texture coordinates. DrawQuad leaves them alone, so they must be set
// before it whenever the picture changes.
void CMap::SetQuadTexCoords(const float (&u)[4], const float (&v)[4])
{
    for (int i = 0; i < 4; ++i) {
        quad[i].u = u[i];
        quad[i].v = v[i];
    }
}

// ---------------------------------------------------------------------------------------------
// Quads in the lit area

bool CMap::IsInsideLit(int rect, float x0, float y0, float x1, float y1) const
{
    const PixelRect& light = litRects[rect];
    // Touching edges count as inside, so a cell that fills the lit rectangle exactly is drawn in
    // one piece.
    return x0 >= light.x0 && x1 <= light.x1 && y0 >= light.y0 && y1 <= light.y1;
}

bool CMap::OverlapsLit(int rect, float x0, float y0, float x1, float y1) const
{
    const PixelRect& light = litRects[rect];
    // Touching is not overlapping here: a quad from 0 to 64 beside light that starts at 64 lies
    // outside and needs no cutting.
    return x0 < light.x1 && x1 > light.x0 && y0 < light.y1 && y1 > light.y0;
}

// Draws the shared quad once, by the first lit rectangle that contains or overlaps it: whole if
// inside, cut by DrawQuadLit if partly inside. A quad that meets none is drawn dark, or not at all
// when the dark colour is 0.
void CMap::DrawQuad(IDirect3DBaseTexture9* texture, float x0, float y0, float x1, float y1, float depth,
                    DWORD colour, DWORD darkColour)
{
    // The vertices go top left, top right, bottom left, bottom right; the texture coordinates must
    // be in the same order.
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        // Direct3D 9 has pixel centres at whole coordinates, so the half pixel lines texels up
        // with pixels and keeps the picture sharp.
        quad[i].x = xs[i] - 0.5f;
        quad[i].y = ys[i] - 0.5f;
        quad[i].z = depth;
        quad[i].colour = colour;
    }
    const bool blind = IsHeroineBlind();
    for (int rect = 0; rect < litRectCount; ++rect) {
        // SetCamera leaves only this one rectangle when the heroine is blind, so every quad then
        // falls through to the dark colour.
        if (rect == 0 && blind) {
            continue;
        }
        if (IsInsideLit(rect, x0, y0, x1, y1)) {
            DrawSpriteQuad(texture, quad);
            return;
        }
        if (OverlapsLit(rect, x0, y0, x1, y1)) {
            DrawQuadLit(texture, quad, x0, y0, x1, y1, rect, colour, darkColour);
            return;
        }
    }
    if (darkColour != 0) {
        for (SpriteVertex& vertex : quad) {
            vertex.colour = darkColour;
        }
        DrawSpriteQuad(texture, quad);
    }
}

// The quad is cut along the lit rectangle's edges that cross it; the pieces inside are drawn in the
// lit colour, those outside in the dark colour (or not at all when it is 0), their texture
// coordinates interpolated at the cuts.
void CMap::DrawQuadLit(IDirect3DBaseTexture9* texture, const SpriteVertex (&sprite)[4], float x0, float y0, float x1,
                       float y1, int rect, DWORD litColour, DWORD darkColour)
{
    const PixelRect& light = litRects[rect];
    float xs[4];
    float ys[4];
    // Each axis gives two to four positions, so the quad falls into nine pieces at most. If it
    // spans 0 to 64 and the light starts at 40 and covers the rest, there are two columns: 0 to 40
    // dark and 40 to 64 lit.
    const int columns = CutPositions(x0, x1, light.x0, light.x1, xs);
    const int rows = CutPositions(y0, y1, light.y0, light.y1, ys);
    const float u0 = sprite[0].u;
    const float u1 = sprite[1].u;
    const float v0 = sprite[0].v;
    // Vertex 2 is the bottom left one, so it holds the lower v, while vertex 1 holds the right u.
    const float v1 = sprite[2].v;
    SpriteVertex piece[4];
    for (int column = 0; column + 1 < columns; ++column) {
        for (int row = 0; row + 1 < rows; ++row) {
            const float left = xs[column];
            const float right = xs[column + 1];
            const float top = ys[row];
            const float bottom = ys[row + 1];
            // The cuts follow the light's edges, so a piece is wholly inside or wholly outside and
            // one test settles its colour.
            const DWORD colour = IsInsideLit(rect, left, top, right, bottom) ? litColour : darkColour;
            if (colour == 0) {
                continue;
            }
            const float uLeft = Interpolate(u0, u1, x0, x1, left);
            const float uRight = Interpolate(u0, u1, x0, x1, right);
            const float vTop = Interpolate(v0, v1, y0, y1, top);
            const float vBottom = Interpolate(v0, v1, y0, y1, bottom);
            SetSpriteQuad(piece, {left, top, right, bottom}, sprite[0].z, colour, {uLeft, uRight, uLeft, uRight},
                          {vTop, vTop, vBottom, vBottom});
            DrawSpriteQuad(texture, piece);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Camera and lit area

void CMap::UpdateVisibleRange()
{
    const int cx = static_cast<int>(cameraX);
    const int cy = static_cast<int>(cameraY);
    int offsetX = -(cx % kChipWidth);
    int offsetY = -(cy % kChipHeight);
    int x0 = cx / kChipWidth;
    int y0 = cy / kChipHeight;
    // The C++ remainder takes the sign of the camera, so a negative position needs a correction.
    // With 64-pixel cells, camera -10 first gives offset 10 and cell 0, which becomes offset -54
    // and cell -1.
    if (offsetX > 0) {
        offsetX -= kChipWidth;
        --x0;
    }
    if (offsetY > 0) {
        offsetY -= kChipHeight;
        --y0;
    }
    const int spanX = static_cast<int>(kScreenWidth) - offsetX;
    const int spanY = static_cast<int>(kScreenHeight) - offsetY;
    // The ends are exclusive and a partly visible cell counts in full: a span of 650 pixels holds
    // 10 cells of 64 and a rest of 10, so 11 are drawn.
    visibleCells = {x0, y0, spanX / kChipWidth + x0 + (spanX % kChipWidth != 0 ? 1 : 0),
                    spanY / kChipHeight + y0 + (spanY % kChipHeight != 0 ? 1 : 0)};
    screenOffsetX = static_cast<float>(offsetX);
    screenOffsetY = static_cast<float>(offsetY);
    // This is the camera cut to whole pixels: cell -1 with offset -54 gives -64 + 54 = -10. The
    // lit rectangles are shifted by it so that they line up with the drawn cells.
    snappedCameraX = static_cast<float>(x0 * kChipWidth - offsetX);
    snappedCameraY = static_cast<float>(y0 * kChipHeight - offsetY);
}

// Centres the view on the cell at px, py and sets the lit rectangles in screen pixels. SetLitRects
// must have been called before a diagonal step outside or through a room's edge, and SetLitArea
// before the light slides, since both leave the rectangles used here.
void CMap::SetCamera(float px, float py, float cellPixelX, float cellPixelY, LitMode mode, float factor, int cx, int cy,
                     int direction, bool setLitCells, bool stepping)
{
    const float half = kChipSize / 2;
    cameraX = px + half - kScreenWidth / 2;
    cameraY = py + half - kScreenHeight / 2;
    UpdateVisibleRange();

    if (IsHeroineBlind()) {
        const float x = cellPixelX + half - snappedCameraX;
        const float y = cellPixelY + half - snappedCameraY;
        litRectCount = 1;
        // A rectangle without area at the middle of the cell; the lit cells below are likewise an
        // empty range, as their ends are exclusive.
        litRects[0] = {x, y, x, y};
        if (setLitCells) {
            litCells = {cx, cy, cx, cy};
        }
        return;
    }
    auto onScreen = [this](const PixelRect& r) { return Shifted(r, -snappedCameraX, -snappedCameraY); };
    switch (mode) {
    case LitMode::InRoom: {
        const int room = std::clamp(currentRoom, 0, kMaxRooms - 1);
        litRectCount = 1;
        litRects[0] = onScreen(roomPixelRects[room]);
        if (setLitCells) {
            // One cell beyond the room takes in its walls, and the view distance limits the range.
            // The pixel rectangle above is that of the whole room.
            const CellRect& r = rooms[room];
            litCells = {std::max(cx - kViewHalfColumns, r.x0 - 1), std::max(cy - kViewHalfRows, r.y0 - 1),
                        std::min(cx + kViewHalfColumns + 1, r.x1 + 1), std::min(cy + kViewHalfRows + 1, r.y1 + 1)};
        }
        break;
    }
    case LitMode::Outside:
        // A diagonal step is lit by two clipped boxes, other cases by one. The count must match
        // the slots SetCellLit fills.
        litRectCount = stepping && IsDiagonal(direction) ? 2 : 1;
        SetCellLit(cellPixelX, cellPixelY, direction, 0, {.useFirst = true, .useSecond = true, .stepping = stepping});
        if (setLitCells) {
            litCells = {cx - 1, cy - 1, cx + 2, cy + 2};
        }
        break;
    case LitMode::LeavingRoom:
    case LitMode::EnteringRoom: {
        // Factor 0 gives the start and 1 the end, cut to whole pixels: from 100 to 200 at 0.255 is
        // 125.
        auto slide = [factor](float start, float end) {
            return static_cast<float>(static_cast<int>((end - start) * factor + start));
        };
        litRectCount = 2;
        litRects[0] = onScreen({slide(slideStart.x0, slideEnd.x0), slide(slideStart.y0, slideEnd.y0),
                                slide(slideStart.x1, slideEnd.x1), slide(slideStart.y1, slideEnd.y1)});
        // Slot 0 holds the sliding room light, so one slot is left for the cell. On a diagonal
        // step it is clipped to the corridor side: the cell left when entering a room, the cell
        // entered when leaving one.
        SetCellLit(cellPixelX, cellPixelY, direction, 1,
                   {.useFirst = mode == LitMode::EnteringRoom,
                    .useSecond = mode == LitMode::LeavingRoom,
                    .stepping = stepping});
        break;
    }
    default:
        break;
    }
}

// The cell widened by the margin; during a diagonal step clipped to the corridor rectangles.
void CMap::SetCellLit(float cellPixelX, float cellPixelY, int direction, int slot, CellLitFlags flags)
{
    // The cell with one more on every side, three by three in all, in map pixels until put shifts
    // it to the screen.
    const PixelRect cell{cellPixelX - kChipWidth, cellPixelY - kChipHeight, cellPixelX + 2 * kChipWidth,
                         cellPixelY + 2 * kChipHeight};
    auto put = [this](int index, const PixelRect& r) { litRects[index] = Shifted(r, -snappedCameraX, -snappedCameraY); };
    if (!(flags.stepping && IsDiagonal(direction))) {
        put(slot, cell);
        return;
    }
    // The slot moves on only when the first box is used, so a second box used alone still lands in
    // the slot the caller gave.
    if (flags.useFirst) {
        put(slot, Clipped(cell, corridorRects[0]));
        ++slot;
    }
    if (flags.useSecond) {
        put(slot, Clipped(cell, corridorRects[1]));
    }
}

// Keeps the three by three boxes around the cell left (a) and the cell entered (b), in map pixels,
// for SetCellLit to clip against.
void CMap::SetLitRects(int ax, int ay, int bx, int by)
{
    corridorRects[0] = CellsToPixels(ax - 1, ay - 1, ax + 2, ay + 2);
    corridorRects[1] = CellsToPixels(bx - 1, by - 1, bx + 2, by + 2);
}

// Stepping into a room the light grows from the box around the cell left to the room; leaving one
// it shrinks from the room to the box around the cell entered.
void CMap::SetLitArea(int ax, int ay, int bx, int by, LitMode mode)
{
    slideStart = {};
    slideEnd = {};
    // After the swap a is the cell outside and b the cell in the room for both directions, so the
    // rectangles below are worked out in one way.
    if (mode == LitMode::LeavingRoom) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const CellRect& room = rooms[std::clamp(currentRoom, 0, kMaxRooms - 1)];
    const CellRect roomArea{std::max(room.x0 - 1, bx - kViewHalfColumns), std::max(room.y0 - 1, by - kViewHalfRows),
                            std::min(room.x1 + 1, bx + kViewHalfColumns + 1),
                            std::min(room.y1 + 1, by + kViewHalfRows + 1)};
    // Held within the room's area, so the small rectangle lies inside the large one and each side
    // of the light moves one way only.
    const CellRect cellArea{std::max(roomArea.x0, ax - 1), std::max(roomArea.y0, ay - 1),
                            std::min(roomArea.x1, ax + 2), std::min(roomArea.y1, ay + 2)};
    const PixelRect large = CellsToPixels(roomArea.x0, roomArea.y0, roomArea.x1, roomArea.y1);
    const PixelRect small = CellsToPixels(cellArea.x0, cellArea.y0, cellArea.x1, cellArea.y1);
    slideStart = mode == LitMode::LeavingRoom ? large : small;
    slideEnd = mode == LitMode::LeavingRoom ? small : large;
}
