// The minimap of the explored floor: one 4 by 4 pixel block a cell in a texture of its own, drawn
// at twice that size and framed to the explored area, with the guide lines of the minimap-only view.
#pragma once

#include "frame/SpriteVertex.h"
#include "frame/TileKind.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"

struct D3DLOCKED_RECT;

class CMiniMap {
public:
    static constexpr int kTextureSize = 256;
    static constexpr int kBlockPixels = 4;  // texture pixels a cell
    static constexpr int kQueueSize = 256;

    CMiniMap();
    ~CMiniMap();
    CMiniMap(const CMiniMap&) = delete;
    CMiniMap& operator=(const CMiniMap&) = delete;

    // Any failure leaves the minimap without a texture: nothing is drawn, the layers are still kept.
    void CreateTexture();
    bool ClearTexture();
    void ResetFloor();
    void ClearLayers();

    // Rectangles are half-open cells (x0 <= x < x1, y0 <= y < y1), clamped to the grid.
    void Reveal(int x0, int y0, int x1, int y1);
    void UpdateEdges(int x0, int y0, int x1, int y1);
    // Draws the blocks of the rectangle's cells that are new or changed (all explored ones with force,
    // cleared first) and those with edges when withEdges.
    void Refresh(int x0, int y0, int x1, int y1, bool force, bool withEdges);
    bool HasChanges(int x0, int y0, int x1, int y1) const;
    // A cell whose contents changed (an item or a trap came or went): an explored cell's block is
    // cleared and drawn again, which the change test alone would skip on a cell already drawn.
    void RedrawCell(int x, int y);
    void ExtendBounds(int x, int y, bool recompute);
    void SetFullBounds();

    // Single cells redrawn in batches of one lock.
    void ClearQueue();
    void MarkCell(int x, int y);
    void Flush();
    void DrawQueuedCells(const int* xs, const int* ys, int count);

    void SnapshotExplored();
    bool IsExplored(int x, int y) const;
    bool IsAllExplored() const;

    void UpdateScreenRect();
    // The overlay in play (fullView false), or the minimap-only view without alpha blending.
    void Draw(bool fullView);
    // The direction guide of the minimap-only view, drawn after the markers.
    void DrawGuideLines();

    IDirect3DTexture9* texture;
    SpriteVertex textureQuad[4];
    FlatVertex guideQuad[4];
    float u[4];
    float v[4];
    float originX, originY;  // the screen position of cell (0, 0)
    float screenLeft, screenTop, screenRight, screenBottom;
    float textureWidth, textureHeight;
    int minX, minY, maxX, maxY;  // the cells shown; empty is (58, 38, 0, 0)
    int shownMinX, shownMinY, shownMaxX, shownMaxY;  // the bounds the screen rectangle was made for
    int queueX[kQueueSize];
    int queueY[kQueueSize];
    int queueCount;
    BYTE edges[kMapCells];  // wall and water cells: land-mask bits toward explored neighbours
    BYTE explored[kMapCells];
    BYTE exploredSnapshot[kMapCells];
    BYTE drawn[kMapCells];
    BYTE changed[kMapCells];
    bool textureReady;

private:
    bool Lock(D3DLOCKED_RECT& locked);
    void Unlock();
    void DropTexture();
    void DrawCell(const D3DLOCKED_RECT& locked, int x, int y, bool clear);
    void DrawGuideCell(float x0, float y0, float x1, float y1);
    void SetEmptyBounds();
};
