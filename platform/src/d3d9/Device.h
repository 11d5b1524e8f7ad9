// The software Direct3D 9 device.
#pragma once

#include <cstdint>
#include <vector>

#include "DeviceRegistry.h"
#include "Rasterizer.h"
#include "Surface.h"
#include "Texture.h"
#include "platform/d3d9.h"

// Declares a software Direct3D 9 device that keeps its whole pipeline state in plain members:
// render states, texture stages, bound surfaces and an optional pixel program. Creation goes
// through the static Create, and lifetime then follows the reference count. Drawing is split in
// two: ResolvePipeline fills a PixelPipeline or reports failure, and DrawVertices takes that
// pipeline as const together with the vertices. The lost state sits beside all this, and a
// registry shared through a smart pointer tracks default-pool resources.
class CPixelProgramPass;

class CDevice9 final : public IDirect3DDevice9 {
public:
    // `parameters` are checked and completed (as Reset does) before the device is made.
    static HRESULT Create(D3DDEVTYPE type, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice9** device);

    // The count is a plain integer, so AddRef and Release must not run on two threads at once.
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                      DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface,
                                      HANDLE* pSharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;
    HRESULT GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    // The caller passes a primitive count, not a vertex count: 4 triangles take 12 vertices as a
    // list but 6 as a strip or fan, each VertexStreamZeroStride bytes apart.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;

    // Effects: the CPU pixel program that replaces the texture stages, or null.
    void BindPixelProgram(const CPixelProgramPass* program) { m_program = program; }
    // The pointer is stored without a copy or a reference, so the program must outlive its
    // binding; bind null before destroying it.
    const CPixelProgramPass* BoundPixelProgram() const { return m_program; }

    // Only records the state and frees nothing. A second call with true moves a device from
    // CannotReset to CanReset.
    void Lose(bool canReset) { m_lostState = canReset ? LostState::CanReset : LostState::CannotReset; }

private:
    enum class LostState { Operational, CannotReset, CanReset };
    // Sizes both m_textures and m_stageStates, so a stage number must be below 8 before it indexes
    // either.
    static constexpr DWORD kStages = 8;
    static constexpr DWORD kRenderStates = 256;
    // Stage state types index directly and the highest, D3DTSS_CONSTANT, is 32, so 33 slots are
    // needed.
    static constexpr DWORD kStageStates = 33;

    CDevice9(D3DDEVTYPE type, HWND focusWindow);
    // Private, so outside code can neither delete the device nor place it on the stack; it has to
    // go through Release.
    ~CDevice9();

    HRESULT BuildSwapChain(const D3DPRESENT_PARAMETERS& parameters);
    void ReleaseSwapChain();
    void SetDefaultStates();
    void UnbindAll();
    bool CallerHoldsDefaultPoolResources() const;
    HWND PresentationWindow() const;
    HRESULT ResolvePipeline(PixelPipeline& pipeline) const;
    void DrawVertices(const PixelPipeline& pipeline, D3DPRIMITIVETYPE type, UINT primitives,
                      const std::vector<RasterVertex>& vertices) const;

    void ClearTarget(const RECT& area, D3DCOLOR colour);
    void ClearDepth(const RECT& area, float z);
    void BindRenderTarget(CSurface9* surface);
    void BindDepthStencil(CSurface9* surface);

    // Starts at 1, the reference that belongs to whoever created the device.
    ULONG m_references = 1;
    D3DDEVTYPE m_type;
    HWND m_focusWindow;
    D3DPRESENT_PARAMETERS m_parameters{};
    // Any other holder of this pointer can still call Remove after the device is gone. The set
    // keys on addresses, so adding one resource twice counts once.
    DeviceRegistryPtr m_registry;
    LostState m_lostState = LostState::Operational;

    CSurface9* m_backBuffer = nullptr;
    CSurface9* m_autoDepthStencil = nullptr;
    std::vector<std::uint32_t> m_frontBuffer;  // what the last Present showed, alpha as drawn
    // ORing a pixel 0x00336699 with this default gives 0xFF336699, while a mask of 0 would leave
    // its alpha as drawn.
    std::uint32_t m_frontAlphaMask = 0xFF000000u;  // opaque unless the back buffer has alpha
    UINT m_frontWidth = 0;
    UINT m_frontHeight = 0;

    // Kept apart from m_backBuffer and m_autoDepthStencil, so binding other surfaces does not lose
    // the device's own.
    CSurface9* m_renderTarget = nullptr;
    CSurface9* m_depthStencil = nullptr;
    CTexture9* m_textures[kStages] = {};
    RECT m_viewport{};
    DWORD m_renderStates[kRenderStates] = {};
    DWORD m_stageStates[kStages][kStageStates] = {};
    DWORD m_fvf = 0;
    bool m_inScene = false;
    const CPixelProgramPass* m_program = nullptr;
    std::vector<RasterVertex> m_vertices;  // the vertices of the current draw
    // Mutable so that the const DrawVertices can write to it; const therefore does not make two
    // simultaneous draws on one device possible.
    mutable RasterScratch m_scratch;
};

// The cast is unchecked, so the pointer must come from CDevice9::Create; null stays null.
inline CDevice9* AsSoftwareDevice(IDirect3DDevice9* device) { return static_cast<CDevice9*>(device); }
