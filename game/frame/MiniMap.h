// The minimap of the explored floor.
#pragma once

class CMiniMap {
public:
    CMiniMap();
    ~CMiniMap();

    void Draw(bool fullView);
    // The direction guide of the minimap-only view, drawn after the markers.
    void DrawGuideLines();

    void Refresh(int x0, int y0, int x1, int y1, bool force, bool withEdges);
    void UpdateEdges(int x0, int y0, int x1, int y1);
    void ClearQueue();
    void MarkCell(int x, int y);
    void Flush();
};
