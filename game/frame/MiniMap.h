// The minimap of the explored floor.
#pragma once

class CMiniMap {
public:
    CMiniMap();
    ~CMiniMap();

    void Draw(bool fullView);
    // The direction guide of the minimap-only view, drawn after the markers.
    void DrawGuideLines();
};
