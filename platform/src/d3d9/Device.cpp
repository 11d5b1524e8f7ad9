/*
 * Implements a Direct3D 9 device on the CPU: surfaces are arrays of 32-bit words, draws go through
 * CRasterizer, and Present copies the back buffer into a front buffer that is shown in a window.
 * Draws gather the recorded state through ResolvePipeline, which is where unsupported combinations
 * are refused. Create and Reset share the parameter checks and BuildSwapChain, and Reset succeeds
 * only once the caller has let go of its default-pool resources. Draws belong between BeginScene
 * and EndScene, Present after them. A lost device accepts valid draws and clears without effect
 * until a Reset succeeds.
 */
#include "Device.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Adapter.h"
#include "PixelOps.h"
#include "Presenter.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Limits both sides of every surface and back buffer, and is also what GetDeviceCaps reports.
constexpr UINT kMaxSurfaceSize = 8192;
// The two vertex layouts that DrawPrimitiveUP accepts, 20 and 28 bytes long.
constexpr DWORD kFlatFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr DWORD kTexturedFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

bool IsBackBufferFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5;
}

// A refresh rate of 0 leaves the rate open; any other must match a listed mode exactly, as must
// size and format.
bool AdapterHasMode(const AdapterDescription& adapter, const D3DPRESENT_PARAMETERS& parameters)
{
    return std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const D3DDISPLAYMODE& mode) {
        return mode.Format == parameters.BackBufferFormat && mode.Width == parameters.BackBufferWidth &&
               mode.Height == parameters.BackBufferHeight &&
               (parameters.FullScreen_RefreshRateInHz == 0 || mode.RefreshRate == parameters.FullScreen_RefreshRateInHz);
    });
}

// Checks the parameters as CreateDevice and Reset do, filling in what D3D9 fills in (one back
// buffer; the desktop's format for a window's D3DFMT_UNKNOWN). A window's size must be given.
HRESULT CompletePresentParameters(D3DPRESENT_PARAMETERS& parameters)
{
    // Fields are filled in as the checks proceed, so the structure may be changed even when a
    // later check fails. Reset passes a copy for that reason.
    AdapterDescription adapter = CurrentAdapter();
    if (parameters.BackBufferCount > 1 || parameters.MultiSampleType != D3DMULTISAMPLE_NONE ||
        parameters.SwapEffect < D3DSWAPEFFECT_DISCARD || parameters.SwapEffect > D3DSWAPEFFECT_COPY) {
        return D3DERR_INVALIDCALL;
    }
    // A count of 0 is accepted above and means one back buffer.
    parameters.BackBufferCount = 1;
    if (parameters.Windowed) {
        if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
            parameters.BackBufferFormat = adapter.desktop.Format;
        }
        // A refresh rate can only be asked for in full screen.
        if (parameters.FullScreen_RefreshRateInHz != 0) {
            return D3DERR_INVALIDCALL;
        }
    } else if (!AdapterHasMode(adapter, parameters)) {
        return D3DERR_INVALIDCALL;
    }
    // Full-screen sizes are checked here too, because a mode list set by a test need not respect
    // the limit.
    bool sizeValid = parameters.BackBufferWidth > 0 && parameters.BackBufferHeight > 0 &&
                     parameters.BackBufferWidth <= kMaxSurfaceSize && parameters.BackBufferHeight <= kMaxSurfaceSize;
    if (!sizeValid || !IsBackBufferFormat(parameters.BackBufferFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (parameters.EnableAutoDepthStencil && !CSurface9::IsDepthFormat(parameters.AutoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// Right and bottom edges are exclusive. With a viewport 640 wide, a rectangle from 600 to 700
// becomes 600 to 640, and one starting at 640 is empty and returns false.
bool ClipToViewport(const RECT& viewport, LONG left, LONG top, LONG right, LONG bottom, RECT& clipped)
{
    clipped = RECT{std::max(left, viewport.left), std::max(top, viewport.top), std::min(right, viewport.right),
                   std::min(bottom, viewport.bottom)};
    return clipped.left < clipped.right && clipped.top < clipped.bottom;
}

// Replaces a bound resource and moves the binding count along with it. The new one is counted and
// stored before the old one is let go, so the slot never points at a resource whose last hold has
// just ended. The function argument finds the counter, which a surface keeps behind Lifetime and a
// texture is itself.
template <class T>
void Rebind(T*& slot, T* next, CResourceLifetime* (*lifetimeOf)(T*))
{
    if (slot == next) {
        return;
    }
    if (next != nullptr) {
        lifetimeOf(next)->AddBinding();
    }
    T* previous = slot;
    slot = next;
    if (previous != nullptr) {
        lifetimeOf(previous)->ReleaseBinding();
    }
}

CResourceLifetime* SurfaceLifetime(CSurface9* surface) { return surface->Lifetime(); }
CResourceLifetime* TextureLifetime(CTexture9* texture) { return texture; }

// Copies with memcpy because the caller's stride may leave fields unaligned. The position takes
// bytes 0 to 15, the colour 16 to 19, u and v 20 to 27. The fourth position value is read but not
// passed on.
RasterVertex ReadVertex(const BYTE* data, bool textured)
{
    float position[4];
    RasterVertex vertex{};
    std::memcpy(position, data, sizeof(position));
    std::memcpy(&vertex.diffuse, data + 16, sizeof(vertex.diffuse));
    vertex.x = position[0];
    vertex.y = position[1];
    vertex.z = position[2];
    if (textured) {
        std::memcpy(&vertex.u, data + 20, sizeof(float));
        std::memcpy(&vertex.v, data + 24, sizeof(float));
    }
    return vertex;
}

// The range covers DISABLE, SELECTARG1, SELECTARG2 and MODULATE, which have consecutive values.
bool IsStageOperation(DWORD operation) { return operation >= D3DTOP_DISABLE && operation <= D3DTOP_MODULATE; }

// Whole values are compared, so an argument with a modifier bit such as D3DTA_COMPLEMENT is
// refused.
bool IsStageArgument(DWORD argument)
{
    return argument == D3DTA_DIFFUSE || argument == D3DTA_CURRENT || argument == D3DTA_TEXTURE;
}

bool IsSupportedBlend(DWORD factor)
{
    return factor == D3DBLEND_ZERO || factor == D3DBLEND_ONE || factor == D3DBLEND_SRCALPHA ||
           factor == D3DBLEND_INVSRCALPHA;
}

// The first row is filled pixel by pixel and copied down as a block, which is as quick as filling
// in an optimised build and far quicker under the address sanitizer, which checks a block copy once.
void FillArea(CSurface9& surface, const RECT& area, std::uint32_t value)
{
    // An empty area must stop here: a negative width would turn into a huge size_t below.
    if (area.top >= area.bottom || area.left >= area.right) {
        return;
    }
    std::uint32_t* first = surface.Row(static_cast<UINT>(area.top)) + area.left;
    const auto width = static_cast<std::size_t>(area.right - area.left);
    std::fill_n(first, width, value);
    for (LONG y = area.top + 1; y < area.bottom; ++y) {
        std::memcpy(surface.Row(static_cast<UINT>(y)) + area.left, first, width * sizeof(std::uint32_t));
    }
}

}  // namespace

HRESULT CDevice9::Create(D3DDEVTYPE type, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device)
{
    if (parameters == nullptr || device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    // Works on the caller's own structure, so the caller sees the values that were filled in.
    HRESULT result = CompletePresentParameters(*parameters);
    if (FAILED(result)) {
        return result;
    }
    CDevice9* created = new (std::nothrow) CDevice9(type, focusWindow);
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    result = created->BuildSwapChain(*parameters);
    if (FAILED(result)) {
        // Drops the only reference. The destructor copes with a half-built swap chain, since its
        // parts are tested for null.
        created->Release();
        return result;
    }
    // The window changes mode only after everything that can fail has succeeded.
    PlatformSetFullScreen(created->PresentationWindow(), parameters->Windowed == FALSE);
    *device = created;
    return D3D_OK;
}

CDevice9::CDevice9(D3DDEVTYPE type, HWND focusWindow)
    : m_type(type), m_focusWindow(focusWindow), m_registry(std::make_shared<CDeviceRegistry>())
{
}

CDevice9::~CDevice9()
{
    // Bindings go before the swap chain, because the back buffer is usually the bound render
    // target.
    UnbindAll();
    ReleaseSwapChain();
}

ULONG CDevice9::Release()
{
    ULONG left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Expects no swap chain to be in place. A failure part-way leaves the pieces made so far in the
// members, where ReleaseSwapChain finds them.
HRESULT CDevice9::BuildSwapChain(const D3DPRESENT_PARAMETERS& parameters)
{
    // Stored first, since SetDefaultStates and PresentationWindow read it.
    m_parameters = parameters;
    CSurface9::Shape colour{parameters.BackBufferWidth, parameters.BackBufferHeight, parameters.BackBufferFormat,
                            D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT};
    // Created without the registry: the device's own surfaces must not count as resources the
    // caller still holds, or Reset could never succeed.
    m_backBuffer = CSurface9::CreateStandalone(colour, nullptr);
    if (m_backBuffer == nullptr) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    m_backBuffer->KeepForDevice();
    if (parameters.EnableAutoDepthStencil) {
        CSurface9::Shape depth{parameters.BackBufferWidth, parameters.BackBufferHeight,
                               parameters.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT};
        m_autoDepthStencil = CSurface9::CreateStandalone(depth, nullptr);
        if (m_autoDepthStencil == nullptr) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        m_autoDepthStencil->KeepForDevice();
    }
    // The front buffer starts opaque black, which is what GetFrontBufferData returns before the
    // first Present.
    try {
        m_frontBuffer.assign(static_cast<std::size_t>(parameters.BackBufferWidth) * parameters.BackBufferHeight,
                             0xFF000000u);
    } catch (const std::bad_alloc&) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    m_frontWidth = parameters.BackBufferWidth;
    m_frontHeight = parameters.BackBufferHeight;
    SetDefaultStates();
    BindRenderTarget(m_backBuffer);
    // Null when no automatic depth buffer was asked for, which leaves depth off.
    BindDepthStencil(m_autoDepthStencil);
    return D3D_OK;
}

void CDevice9::ReleaseSwapChain()
{
    if (m_backBuffer != nullptr) {
        m_backBuffer->ReleaseFromDevice();
        m_backBuffer = nullptr;
    }
    if (m_autoDepthStencil != nullptr) {
        m_autoDepthStencil->ReleaseFromDevice();
        m_autoDepthStencil = nullptr;
    }
}

// Runs for each new swap chain, so the caller must set its states again after a Reset. States not
// named here become 0.
void CDevice9::SetDefaultStates()
{
    std::fill(std::begin(m_renderStates), std::end(m_renderStates), 0);
    m_renderStates[D3DRS_ZENABLE] = m_parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    m_renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    m_renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
    m_renderStates[D3DRS_LIGHTING] = TRUE;
    m_renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (DWORD stage = 0; stage < kStages; ++stage) {
        DWORD* states = m_stageStates[stage];
        std::fill(states, states + kStageStates, 0);
        // Only stage 0 starts active, multiplying the texture's colour with the current one.
        states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    }
    // No vertex format is set, so draws fail until SetFVF is called.
    m_fvf = 0;
}

void CDevice9::UnbindAll()
{
    BindRenderTarget(nullptr);
    BindDepthStencil(nullptr);
    for (CTexture9*& texture : m_textures) {
        Rebind<CTexture9>(texture, nullptr, TextureLifetime);
    }
    // The effect that bound the program is not told. Its own Unbind compares pointers first, so it
    // does no harm later, but it must begin a pass again to be used.
    m_program = nullptr;
}

// Binding a target sets the viewport to its full size, even when the same surface is bound again.
// Unbinding leaves the viewport alone.
void CDevice9::BindRenderTarget(CSurface9* surface)
{
    Rebind<CSurface9>(m_renderTarget, surface, SurfaceLifetime);
    if (surface != nullptr) {
        m_viewport = RECT{0, 0, static_cast<LONG>(surface->Width()), static_cast<LONG>(surface->Height())};
    }
}

void CDevice9::BindDepthStencil(CSurface9* surface) { Rebind<CSurface9>(m_depthStencil, surface, SurfaceLifetime); }

// The swap chain's surfaces are not in the registry, so the caller's references to them are asked
// for separately. Reset calls this after UnbindAll, so that the device's own bindings do not count
// against the caller.
bool CDevice9::CallerHoldsDefaultPoolResources() const
{
    bool swapChainHeld = (m_backBuffer != nullptr && m_backBuffer->PublicReferences() > 0) ||
                         (m_autoDepthStencil != nullptr && m_autoDepthStencil->PublicReferences() > 0);
    return swapChainHeld || m_registry->Count() > 0;
}

// The focus window stands in when the parameters name no device window.
HWND CDevice9::PresentationWindow() const
{
    return m_parameters.hDeviceWindow != nullptr ? m_parameters.hDeviceWindow : m_focusWindow;
}

// DEVICELOST tells the caller to wait, DEVICENOTRESET that it may now try Reset.
HRESULT CDevice9::TestCooperativeLevel()
{
    switch (m_lostState) {
    case LostState::CannotReset:
        return D3DERR_DEVICELOST;
    case LostState::CanReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

HRESULT CDevice9::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (pCaps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pCaps = D3DCAPS9{m_type, D3DADAPTER_DEFAULT, kMaxSurfaceSize, kMaxSurfaceSize, 0, D3DPS_VERSION(2, 0)};
    return D3D_OK;
}

HRESULT CDevice9::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    if (pPresentationParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (m_lostState == LostState::CannotReset) {
        return D3DERR_DEVICELOST;
    }
    // Works on a copy, so the caller's structure changes only when the reset succeeds.
    D3DPRESENT_PARAMETERS parameters = *pPresentationParameters;
    HRESULT result = CompletePresentParameters(parameters);
    if (FAILED(result)) {
        // Nothing has been touched yet, so after bad parameters the device goes on as before.
        return result;
    }
    // A scene still open ends here; the caller must begin a new one.
    m_inScene = false;
    UnbindAll();
    if (CallerHoldsDefaultPoolResources()) {
        // The render target is already unbound, so the device may not count as operational: clears
        // and draws use the target without testing for null. The caller can release what it holds
        // and call Reset again.
        m_lostState = LostState::CanReset;
        return D3DERR_INVALIDCALL;
    }
    ReleaseSwapChain();
    result = BuildSwapChain(parameters);
    if (FAILED(result)) {
        // The old swap chain is gone and the new one incomplete, so only another Reset can bring
        // the device back.
        m_lostState = LostState::CanReset;
        return result;
    }
    *pPresentationParameters = parameters;
    // Follows BuildSwapChain because PresentationWindow must see the new parameters.
    PlatformSetFullScreen(PresentationWindow(), parameters.Windowed == FALSE);
    m_lostState = LostState::Operational;
    return D3D_OK;
}

HRESULT CDevice9::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                          const RGNDATA* pDirtyRegion)
{
    // Only whole frames are presented, and not while a scene is open.
    if (pSourceRect != nullptr || pDestRect != nullptr || pDirtyRegion != nullptr || m_inScene) {
        return D3DERR_INVALIDCALL;
    }
    if (m_lostState != LostState::Operational) {
        return D3DERR_DEVICELOST;
    }
    // Both buffers have the same size, as BuildSwapChain makes them together. The back buffer
    // keeps its contents, and later drawing does not show in the front buffer until the next
    // Present.
    std::memcpy(m_frontBuffer.data(), m_backBuffer->Pixels(), m_frontBuffer.size() * sizeof(std::uint32_t));
    // The pixels are copied as they are; GetFrontBufferData applies this mask when it reads them.
    m_frontAlphaMask = m_backBuffer->HasAlpha() ? 0 : 0xFF000000u;
    HWND window = hDestWindowOverride != nullptr ? hDestWindowOverride : PresentationWindow();
    ShowInWindow(window, PresentedImage{m_frontBuffer.data(), m_frontWidth, m_frontHeight, false});
    return D3D_OK;
}

HRESULT CDevice9::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                IDirect3DSurface9** ppBackBuffer)
{
    if (iSwapChain != 0 || iBackBuffer != 0 || Type != D3DBACKBUFFER_TYPE_MONO || ppBackBuffer == nullptr ||
        m_backBuffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The caller must release this reference before Reset, which fails while it is held.
    m_backBuffer->AddRef();
    *ppBackBuffer = m_backBuffer;
    return D3D_OK;
}

HRESULT CDevice9::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle)
{
    // A texture that can be drawn to must be in the default pool; no other usage is accepted.
    bool usageValid = Usage == 0 || (Usage == D3DUSAGE_RENDERTARGET && Pool == D3DPOOL_DEFAULT);
    bool valid = ppTexture != nullptr && pSharedHandle == nullptr && Width > 0 && Height > 0 &&
                 Width <= kMaxSurfaceSize && Height <= kMaxSurfaceSize && Format == D3DFMT_A8R8G8B8 && usageValid &&
                 Pool <= D3DPOOL_SCRATCH;
    if (!valid) {
        return D3DERR_INVALIDCALL;
    }
    CTexture9* texture = CTexture9::Create(Width, Height, Levels, Usage, Pool, m_registry);
    if (texture == nullptr) {
        *ppTexture = nullptr;
        // The error names the memory the pool stands for, video memory for the default pool and
        // system memory for the rest.
        return Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    }
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT CDevice9::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                            D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL,
                                            IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    bool valid = ppSurface != nullptr && pSharedHandle == nullptr && Width > 0 && Height > 0 &&
                 Width <= kMaxSurfaceSize && Height <= kMaxSurfaceSize && CSurface9::IsDepthFormat(Format) &&
                 MultiSample == D3DMULTISAMPLE_NONE && MultisampleQuality == 0;
    if (!valid) {
        return D3DERR_INVALIDCALL;
    }
    // Entered in the registry, unlike the automatic depth buffer, because this surface belongs to
    // the caller.
    CSurface9::Shape shape{Width, Height, Format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT};
    *ppSurface = CSurface9::CreateStandalone(shape, m_registry);
    return *ppSurface != nullptr ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

HRESULT CDevice9::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                              IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    bool valid = ppSurface != nullptr && pSharedHandle == nullptr && Width > 0 && Height > 0 &&
                 Width <= kMaxSurfaceSize && Height <= kMaxSurfaceSize &&
                 (Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_X8R8G8B8) && Pool != D3DPOOL_MANAGED &&
                 Pool <= D3DPOOL_SCRATCH;
    if (!valid) {
        return D3DERR_INVALIDCALL;
    }
    CSurface9::Shape shape{Width, Height, Format, 0, Pool};
    *ppSurface = CSurface9::CreateStandalone(shape, Pool == D3DPOOL_DEFAULT ? m_registry : nullptr);
    return *ppSurface != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT CDevice9::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget)
{
    auto* surface = static_cast<CSurface9*>(pRenderTarget);
    // Null is refused, so an operational device always has a render target. ClearTarget and the
    // drawing code depend on that.
    if (RenderTargetIndex != 0 || surface == nullptr || (surface->Usage() & D3DUSAGE_RENDERTARGET) == 0) {
        return D3DERR_INVALIDCALL;
    }
    BindRenderTarget(surface);
    return D3D_OK;
}

HRESULT CDevice9::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    if (RenderTargetIndex != 0 || ppRenderTarget == nullptr || m_renderTarget == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    m_renderTarget->AddRef();
    *ppRenderTarget = m_renderTarget;
    return D3D_OK;
}

HRESULT CDevice9::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil)
{
    auto* surface = static_cast<CSurface9*>(pNewZStencil);
    // Null is allowed here and turns depth testing off, whatever D3DRS_ZENABLE says.
    if (surface != nullptr && !surface->IsDepth()) {
        return D3DERR_INVALIDCALL;
    }
    BindDepthStencil(surface);
    return D3D_OK;
}

HRESULT CDevice9::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    if (ppZStencilSurface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppZStencilSurface = m_depthStencil;
    // The caller's pointer has been set to null by now, and no reference is taken.
    if (m_depthStencil == nullptr) {
        return D3DERR_NOTFOUND;
    }
    m_depthStencil->AddRef();
    return D3D_OK;
}

// The destination stands for the whole screen: it is filled with black, and the last presented
// frame is placed where the window's client area lies. With the client origin at (100, 50), front
// buffer pixel (0, 0) lands at column 100 of row 50. Parts that fall outside the destination are
// left out.
HRESULT CDevice9::GetFrontBufferData(UINT iSwapChain, IDirect3DSurface9* pDestSurface)
{
    auto* destination = static_cast<CSurface9*>(pDestSurface);
    if (iSwapChain != 0 || destination == nullptr || destination->Format() != D3DFMT_A8R8G8B8) {
        return D3DERR_INVALIDCALL;
    }
    if (m_lostState != LostState::Operational) {
        return D3DERR_DEVICELOST;
    }
    std::fill(destination->Pixels(), destination->Pixels() + std::size_t{destination->Width()} * destination->Height(),
              0xFF000000u);
    // In full screen the frame starts at the screen's corner.
    POINT origin = m_parameters.Windowed ? ClientOriginOnScreen(PresentationWindow()) : POINT{0, 0};
    for (UINT y = 0; y < m_frontHeight; ++y) {
        long screenY = static_cast<long>(origin.y) + y;
        if (screenY < 0 || screenY >= static_cast<long>(destination->Height())) {
            continue;
        }
        const std::uint32_t* source = m_frontBuffer.data() + std::size_t{y} * m_frontWidth;
        std::uint32_t* row = destination->Row(static_cast<UINT>(screenY));
        for (UINT x = 0; x < m_frontWidth; ++x) {
            long screenX = static_cast<long>(origin.x) + x;
            if (screenX >= 0 && screenX < static_cast<long>(destination->Width())) {
                // For a back buffer without alpha the mask makes every pixel opaque.
                row[screenX] = source[x] | m_frontAlphaMask;
            }
        }
    }
    return D3D_OK;
}

HRESULT CDevice9::BeginScene()
{
    if (m_inScene) {
        return D3DERR_INVALIDCALL;
    }
    m_inScene = true;
    return D3D_OK;
}

HRESULT CDevice9::EndScene()
{
    if (!m_inScene) {
        return D3DERR_INVALIDCALL;
    }
    m_inScene = false;
    return D3D_OK;
}

HRESULT CDevice9::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD)
{
    bool flagsValid = Flags != 0 && (Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0;
    // Clearing depth or stencil needs a bound surface, and stencil needs one whose format has
    // stencil bits.
    bool depthValid = (Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0 || m_depthStencil != nullptr;
    bool stencilValid = (Flags & D3DCLEAR_STENCIL) == 0 ||
                        (m_depthStencil != nullptr && m_depthStencil->Format() == D3DFMT_D24S8);
    if (!flagsValid || !depthValid || !stencilValid || (Count > 0 && pRects == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    // Tested after the arguments, so wrong ones fail on a lost device too. It also keeps the code
    // below from a render target that a failed Reset has unbound.
    if (m_lostState != LostState::Operational) {
        return D3D_OK;
    }
    // Without rectangles the whole viewport is cleared. The loop below then runs once, over this
    // one.
    D3DRECT whole{m_viewport.left, m_viewport.top, m_viewport.right, m_viewport.bottom};
    const D3DRECT* rects = Count > 0 ? pRects : &whole;
    for (DWORD i = 0; i < std::max<DWORD>(Count, 1); ++i) {
        RECT area;
        if (!ClipToViewport(m_viewport, rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2, area)) {
            continue;
        }
        if (Flags & D3DCLEAR_TARGET) {
            ClearTarget(area, Color);
        }
        if (Flags & D3DCLEAR_ZBUFFER) {
            ClearDepth(area, Z);
        }
    }
    return D3D_OK;
}

void CDevice9::ClearTarget(const RECT& area, D3DCOLOR colour)
{
    // A target without alpha stores its pixels opaque, so clearing it with 0x00112233 writes
    // 0xFF112233.
    std::uint32_t value = colour | (m_renderTarget->HasAlpha() ? 0 : 0xFF000000u);
    FillArea(*m_renderTarget, area, value);
}

void CDevice9::ClearDepth(const RECT& area, float z)
{
    // The area was clipped to the viewport, which follows the render target. The depth surface can
    // be smaller, and writing past its edge must be avoided.
    RECT inside{area.left, area.top, std::min<LONG>(area.right, static_cast<LONG>(m_depthStencil->Width())),
                std::min<LONG>(area.bottom, static_cast<LONG>(m_depthStencil->Height()))};
    if (inside.left < inside.right && inside.top < inside.bottom) {
        FillArea(*m_depthStencil, inside, pixel::QuantiseDepth(z, m_depthStencil->DepthMax()));
    }
}

HRESULT CDevice9::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    if (State >= kRenderStates) {
        return D3DERR_INVALIDCALL;
    }
    // Any value is stored; ResolvePipeline judges the ones it uses at the next draw.
    m_renderStates[State] = Value;
    return D3D_OK;
}

HRESULT CDevice9::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    if (State >= kRenderStates || pValue == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pValue = m_renderStates[State];
    return D3D_OK;
}

HRESULT CDevice9::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    if (Stage >= kStages) {
        return D3DERR_INVALIDCALL;
    }
    // The binding keeps the texture for the device until it is replaced or Reset unbinds it. Draws
    // read only stage 0.
    Rebind<CTexture9>(m_textures[Stage], AsSoftwareTexture(pTexture), TextureLifetime);
    return D3D_OK;
}

HRESULT CDevice9::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    if (Stage >= kStages || Type >= kStageStates) {
        return D3DERR_INVALIDCALL;
    }
    m_stageStates[Stage][Type] = Value;
    return D3D_OK;
}

HRESULT CDevice9::SetFVF(DWORD FVF)
{
    // Any format is accepted here; one that cannot be drawn makes DrawPrimitiveUP fail.
    m_fvf = FVF;
    return D3D_OK;
}

HRESULT CDevice9::SetPixelShader(IDirect3DPixelShader9* pShader)
{
    // Shader objects are not taken; pixel programs arrive through BindPixelProgram. Setting null
    // removes such a program as well.
    if (pShader != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    m_program = nullptr;
    return D3D_OK;
}

// Turns the recorded states into what the rasterizer needs, or returns the error of the first
// unsupported one. Only texture stage 0 is looked at, so settings on later stages have no effect
// on a draw.
HRESULT CDevice9::ResolvePipeline(PixelPipeline& pipeline) const
{
    const DWORD* stage = m_stageStates[0];
    if (!IsStageOperation(stage[D3DTSS_COLOROP]) || !IsStageArgument(stage[D3DTSS_COLORARG1]) ||
        !IsStageArgument(stage[D3DTSS_COLORARG2])) {
        return D3DERR_UNSUPPORTEDCOLOROPERATION;
    }
    if (!IsStageOperation(stage[D3DTSS_ALPHAOP]) || !IsStageArgument(stage[D3DTSS_ALPHAARG1]) ||
        !IsStageArgument(stage[D3DTSS_ALPHAARG2])) {
        return D3DERR_UNSUPPORTEDALPHAOPERATION;
    }
    pipeline.stage = StageSetup{stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2],
                                stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2]};
    // Blend factors matter only while blending is on, so an unsupported one left behind does not
    // stop an opaque draw.
    if (m_renderStates[D3DRS_ALPHABLENDENABLE]) {
        if (!IsSupportedBlend(m_renderStates[D3DRS_SRCBLEND]) || !IsSupportedBlend(m_renderStates[D3DRS_DESTBLEND]) ||
            m_renderStates[D3DRS_BLENDOP] != D3DBLENDOP_ADD) {
            return D3DERR_INVALIDCALL;
        }
        pipeline.sourceBlend = m_renderStates[D3DRS_SRCBLEND];
        pipeline.destinationBlend = m_renderStates[D3DRS_DESTBLEND];
    }
    // Textures are point-sampled and wrapped: the device takes no sampler states.
    if (m_textures[0] != nullptr) {
        pipeline.texture = &m_textures[0]->Level(0);
    }
    DWORD depthFunction = m_renderStates[D3DRS_ZFUNC];
    DWORD cull = m_renderStates[D3DRS_CULLMODE];
    // These are checked even when depth testing is off, so an invalid comparison fails the draw
    // either way.
    if (depthFunction < D3DCMP_NEVER || depthFunction > D3DCMP_ALWAYS || cull < D3DCULL_NONE || cull > D3DCULL_CCW) {
        return D3DERR_INVALIDCALL;
    }
    // Depth needs both the state and a bound surface. Enabling it with no surface draws without
    // depth and is not an error.
    if (m_renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && m_depthStencil != nullptr) {
        pipeline.depth = m_depthStencil;
        pipeline.depthFunction = static_cast<D3DCMPFUNC>(depthFunction);
        pipeline.depthWrite = m_renderStates[D3DRS_ZWRITEENABLE] != FALSE;
    }
    pipeline.cull = static_cast<D3DCULL>(cull);
    pipeline.target = m_renderTarget;
    pipeline.program = m_program;
    pipeline.clip = m_viewport;
    return D3D_OK;
}

HRESULT CDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                  const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    bool textured = m_fvf == kTexturedFormat;
    // Four position floats and a colour make 20 bytes; two texture coordinates add 8. A larger
    // stride is fine and the surplus is skipped.
    UINT vertexSize = textured ? 28 : 20;
    bool typeValid = PrimitiveType == D3DPT_TRIANGLESTRIP || PrimitiveType == D3DPT_TRIANGLELIST;
    if (!m_inScene || !typeValid || PrimitiveCount == 0 || pVertexStreamZeroData == nullptr ||
        (m_fvf != kFlatFormat && !textured) || VertexStreamZeroStride < vertexSize) {
        return D3DERR_INVALIDCALL;
    }
    PixelPipeline pipeline;
    HRESULT result = ResolvePipeline(pipeline);
    // Bad states are reported even on a lost device. With good states the result is D3D_OK, so a
    // draw on a lost device succeeds and does nothing.
    if (FAILED(result) || m_lostState != LostState::Operational) {
        return result;
    }
    // Four primitives need 6 vertices as a strip, where each shares two with the one before, and
    // 12 as a list.
    UINT vertexCount = PrimitiveType == D3DPT_TRIANGLESTRIP ? PrimitiveCount + 2 : PrimitiveCount * 3;
    // The vector belongs to the device and keeps its capacity, so later draws seldom allocate.
    m_vertices.resize(vertexCount);
    const BYTE* data = static_cast<const BYTE*>(pVertexStreamZeroData);
    for (UINT i = 0; i < vertexCount; ++i) {
        m_vertices[i] = ReadVertex(data + std::size_t{i} * VertexStreamZeroStride, textured);
    }
    pipeline.scratch = &m_scratch;
    DrawVertices(pipeline, PrimitiveType, PrimitiveCount, m_vertices);
    return D3D_OK;
}

void CDevice9::DrawVertices(const PixelPipeline& pipeline, D3DPRIMITIVETYPE type, UINT primitives,
                            const std::vector<RasterVertex>& vertices) const
{
    CRasterizer rasterizer(pipeline);
    if (type == D3DPT_TRIANGLELIST) {
        for (UINT i = 0; i < primitives; ++i) {
            rasterizer.DrawTriangle(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]);
        }
        return;
    }
    // Strip triangles 2k and 2k + 1 form the quad of vertices 2k to 2k + 3.
    UINT i = 0;
    // Three strip triangles use vertices 0 to 4: the quad takes 0 to 3, i becomes 2, and the
    // triangle below takes 2, 3 and 4.
    for (; i + 1 < primitives; i += 2) {
        rasterizer.DrawStripQuad(&vertices[i]);
    }
    // The triangle left over has an even index, so its vertices are already in the strip's normal
    // winding order and need no swap before culling.
    if (i < primitives) {
        rasterizer.DrawTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
    }
}

void PlatformLoseDevice(IDirect3DDevice9* device, bool canReset)
{
    // A null device is ignored.
    if (device != nullptr) {
        AsSoftwareDevice(device)->Lose(canReset);
    }
}
