#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

namespace Vemo {

// The graphics device the game draws on, with screenshots.
class CGraphic {
public:
    // windowMode 1 is a window, 0 full screen; `reserved` is not used. Creates the library's device.
    virtual HRESULT Initialize(int windowMode, unsigned width, unsigned height, bool alphaBlend, int reserved,
                               bool createSprite) = 0;
    // The device stays the library's: the caller must not release it. The sprite only when made.
    virtual void GetDevice(IDirect3DDevice9** device, ID3DXSprite** sprite) = 0;
    // To "ScreenShot\ScreenShotNNN.png" (toFile) or to the clipboard; failures only leave a log line.
    virtual void TakeScreenShot(bool windowed, bool toFile, int clientOffsetX, int clientOffsetY) = 0;
    // After a lost device, and to switch between window (1) and full screen (0).
    virtual HRESULT ResetDevice(int windowMode) = 0;
    virtual void Release() = 0;

protected:
    ~CGraphic() = default;
};

}  // namespace Vemo
