#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

namespace Vemo {

// The graphics device the game draws on, with screenshots.
class CGraphic {
public:
    virtual HRESULT Initialize(int windowMode, unsigned width, unsigned height, bool alphaBlend, int reserved,
                               bool createSprite) = 0;
    virtual void GetDevice(IDirect3DDevice9** device, ID3DXSprite** sprite) = 0;
    virtual void TakeScreenShot(bool windowed, bool toFile, int clientOffsetX, int clientOffsetY) = 0;
    virtual HRESULT ResetDevice(int windowMode) = 0;
    virtual void Release() = 0;

protected:
    ~CGraphic() = default;
};

}  // namespace Vemo
