// The depth-sorted list of the sprites drawn on the floor each frame.
#pragma once

class CDrawSortObject {
public:
    CDrawSortObject();
    ~CDrawSortObject();

    void SetDrawList();
    void Draw();
};
