/*
 * Declares the Vemo::CGraphic implementation, whose members are the two parameter sets and the
 * Direct3D objects to release, while the device pointer lies in g_library and is shared with the
 * rest of the library.
 */
#pragma once

#include "platform/d3d9.h"
#include "vemo/CGraphic.h"

// The graphics object: creates and owns the library's Direct3D 9 device with its depth surface and
// fixed render states, resets it between window and full screen, and takes screenshots.
class CGraphicDerived final : public Vemo::CGraphic {
public:
    HRESULT Initialize(int windowMode, unsigned width, unsigned height, bool alphaBlend, int reserved,
                       bool createSprite) override;
    void GetDevice(IDirect3DDevice9** device, ID3DXSprite** sprite) override;
    void TakeScreenShot(bool windowed, bool toFile, int clientOffsetX, int clientOffsetY) override;
    HRESULT ResetDevice(int windowMode) override;
    void Release() override;

private:
    void FillPresentParameters(const D3DDISPLAYMODE& display);
    void FillFullScreenSize(D3DFORMAT format);
    void PickDepthFormat(D3DDEVTYPE type, D3DFORMAT displayFormat);
    HRESULT CreateDevice(int windowMode, D3DFORMAT displayFormat);
    HRESULT CreateDepthSurface(int windowMode);
    HRESULT SetUpDepthAndRenderStates(int windowMode);
    // Returns a reference to the stored set, because Direct3D may write corrected back buffer
    // values into it.
    D3DPRESENT_PARAMETERS& ParametersOf(int windowMode)
    {
        return windowMode != 0 ? m_windowParameters : m_fullScreenParameters;
    }
    bool ScreenShotArea(bool windowed, int clientOffsetX, int clientOffsetY, RECT& area) const;
    void SaveScreenShotFile(const RECT& area);
    void CopyScreenShotToClipboard(const RECT& area);
    void ReleaseScreenShotSurface();

    D3DPRESENT_PARAMETERS m_fullScreenParameters{};
    D3DPRESENT_PARAMETERS m_windowParameters{};
    IDirect3D9* m_direct3D = nullptr;
    // Stays null when Initialize is told not to create a sprite.
    ID3DXSprite* m_sprite = nullptr;
    IDirect3DSurface9* m_depthSurface = nullptr;
    // Held just for the length of a TakeScreenShot call.
    IDirect3DSurface9* m_screenShotSurface = nullptr;
    // PickDepthFormat replaces this before the first device is created.
    D3DFORMAT m_depthFormat = D3DFMT_D16;
    unsigned m_width = 0;
    unsigned m_height = 0;
    bool m_initialized = false;
    bool m_alphaBlend = true;
    bool m_lighting = false;
    // True for a hardware device, false for the reference rasteriser.
    bool m_hardware = true;
};
