/*
 * Brings up Direct3D 9 for the library, carries it across switches between window and full screen,
 * and captures the visible picture as a PNG file or as clipboard text. Initialize builds one set
 * of present parameters for each window mode, creates the device into the shared g_library.device,
 * then adds the optional sprite, the depth surface and the render states. ResetDevice first lets
 * go of what would block a reset, then resets with the set for the new mode and repeats the depth
 * and state setup. g_library.window is read during Initialize, so it must hold the window by then.
 */
#include "GraphicDerived.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "DllErrorLog.h"
#include "Factory.h"
#include "LibraryState.h"
#include "Vemo.h"
#include "platform/d3dx9.h"
#include "platform/window.h"

namespace {

constexpr const char* kSource = "GraphicDerived";
constexpr const char* kScreenShotFolder = "ScreenShot";
// Numbers run from 0 to 999, as many as three digits can show.
constexpr int kScreenShotNumbers = 1000;

void Log(int line) { WriteDllErrorLog(kSource, line); }

// Walks the adapter's modes for the format and stops at the first exact match in size. A
// refreshRate of 0 accepts any rate, while 60 demands a mode with exactly that rate. A format
// without modes gives a count of 0 and so false.
bool HasMode(IDirect3D9* direct3D, D3DFORMAT format, UINT width, UINT height, UINT refreshRate)
{
    UINT count = direct3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (SUCCEEDED(direct3D->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode)) && mode.Width == width &&
            mode.Height == height && (refreshRate == 0 || mode.RefreshRate == refreshRate)) {
            return true;
        }
    }
    return false;
}

bool IsFolder(const char* path)
{
    struct stat status{};
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// True for a file as well as a folder, which lets SaveScreenShotFile tell a missing folder from a
// file that occupies its name.
bool Exists(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0;
}

// "ScreenShot\ScreenShot000.png" with the first number whose file does not exist yet; empty when
// all thousand are taken (then nothing is saved, and nothing is overwritten).
std::string FirstFreeScreenShotPath()
{
    for (int number = 0; number < kScreenShotNumbers; ++number) {
        // Names such as ScreenShot/ScreenShot007.png are 28 characters long, so 64 bytes hold them
        // with the terminator.
        char name[64];
        std::snprintf(name, sizeof(name), "%s/ScreenShot%03d.png", kScreenShotFolder, number);
        if (!Exists(name)) {
            return name;
        }
    }
    return {};
}

// Packs three bytes into a 24-bit group and cuts it into four digits of six bits, with '=' for
// digits that have no input byte. The single byte 0x4D gives the group 0x4D0000, whose first
// digits are 19 and 16, hence "TQ==".
std::string Base64(const unsigned char* bytes, std::size_t size)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        group |= i + 1 < size ? std::uint32_t{bytes[i + 1]} << 8 : 0;
        group |= i + 2 < size ? std::uint32_t{bytes[i + 2]} : 0;
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        text += i + 1 < size ? kDigits[(group >> 6) & 63] : '=';
        text += i + 2 < size ? kDigits[group & 63] : '=';
    }
    return text;
}

}  // namespace

// The caller owns the object and ends it with Release rather than delete, because Release pairs
// CreateZeroFilled with DestroyZeroFilled.
VEMO_EXPORT Vemo::CGraphic* CreateGraphic()
{
    return CreateZeroFilled<CGraphicDerived>();
}

// The order matters: the size is stored before FillPresentParameters reads it, and the device
// exists before the sprite and the depth surface are made from it. A failure returns at once and
// keeps what was created so far, which Release then frees. A non-zero windowMode means window,
// zero means full screen; the fifth argument is ignored.
HRESULT CGraphicDerived::Initialize(int windowMode, unsigned width, unsigned height, bool alphaBlend, int,
                                    bool createSprite)
{
    m_width = width;
    m_height = height;
    m_alphaBlend = alphaBlend;
    m_direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (m_direct3D == nullptr) {
        Log(53);
        return E_FAIL;
    }
    D3DDISPLAYMODE display{};
    HRESULT result = m_direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &display);
    if (FAILED(result)) {
        Log(61);
        return result;
    }
    FillPresentParameters(display);
    result = CreateDevice(windowMode, display.Format);
    if (FAILED(result)) {
        Log(196);
        return result;
    }
    if (createSprite) {
        result = D3DXCreateSprite(g_library.device, &m_sprite);
        if (FAILED(result)) {
            Log(222);
            m_sprite = nullptr;
            return result;
        }
    }
    result = SetUpDepthAndRenderStates(windowMode);
    if (FAILED(result)) {
        Log(227);
        return result;
    }
    // Starts from opaque black and the farthest depth. This comes after the depth surface is
    // bound, because clearing the depth buffer fails without one.
    g_library.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Set last, so that TakeScreenShot keeps returning early after a start that failed halfway.
    m_initialized = true;
    return result;
}

// Fills both sets in advance, so that a later mode switch just picks the other one. Full screen
// uses 32-bit colour when the adapter lists modes for it and 16-bit colour otherwise.
void CGraphicDerived::FillPresentParameters(const D3DDISPLAYMODE& display)
{
    bool hasX8R8G8B8 = m_direct3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8) > 0;
    D3DFORMAT fullScreenFormat = hasX8R8G8B8 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    for (D3DPRESENT_PARAMETERS* parameters : {&m_fullScreenParameters, &m_windowParameters}) {
        *parameters = D3DPRESENT_PARAMETERS{};
        parameters->BackBufferCount = 1;
        parameters->MultiSampleType = D3DMULTISAMPLE_NONE;
        parameters->MultiSampleQuality = 0;
        parameters->SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters->hDeviceWindow = g_library.window;
        // The device makes no depth buffer of its own, so CreateDepthSurface has to supply one
        // after creation and after a reset.
        parameters->EnableAutoDepthStencil = FALSE;
        // A preliminary value: PickDepthFormat overwrites it in both sets before the device is
        // created.
        parameters->AutoDepthStencilFormat = m_depthFormat;
        parameters->Flags = 0;
        parameters->PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }
    m_fullScreenParameters.BackBufferFormat = fullScreenFormat;
    m_fullScreenParameters.Windowed = FALSE;
    // Must run before the 60 Hz test, which looks for a mode of the size chosen here.
    FillFullScreenSize(fullScreenFormat);
    bool has60Hz = HasMode(m_direct3D, fullScreenFormat, m_fullScreenParameters.BackBufferWidth,
                           m_fullScreenParameters.BackBufferHeight, 60);
    // A rate that the adapter does not list would make full-screen creation fail; 0 asks for the
    // default rate.
    m_fullScreenParameters.FullScreen_RefreshRateInHz = has60Hz ? 60 : 0;

    m_windowParameters.BackBufferWidth = m_width;
    m_windowParameters.BackBufferHeight = m_height;
    m_windowParameters.BackBufferFormat = display.Format;
    m_windowParameters.Windowed = TRUE;
    // Direct3D 9 accepts no rate but 0 for a windowed device.
    m_windowParameters.FullScreen_RefreshRateInHz = 0;
}

// The requested size when the adapter has a mode of exactly that size, else the first mode's.
void CGraphicDerived::FillFullScreenSize(D3DFORMAT format)
{
    m_fullScreenParameters.BackBufferWidth = m_width;
    m_fullScreenParameters.BackBufferHeight = m_height;
    D3DDISPLAYMODE first{};
    // A request for 800 by 600 stays if the adapter lists that size at any rate. If it does not
    // and mode 0 is 640 by 480, full screen becomes 640 by 480. With no modes at all the
    // enumeration fails and the requested size stays.
    if (!HasMode(m_direct3D, format, m_width, m_height, 0) &&
        SUCCEEDED(m_direct3D->EnumAdapterModes(D3DADAPTER_DEFAULT, format, 0, &first))) {
        m_fullScreenParameters.BackBufferWidth = first.Width;
        m_fullScreenParameters.BackBufferHeight = first.Height;
    }
}

// Chooses 24-bit depth with stencil when the device type supports it under the display format,
// else 16-bit depth. The choice goes to m_depthFormat and to both parameter sets, so that the
// surface made later agrees with them in either mode.
void CGraphicDerived::PickDepthFormat(D3DDEVTYPE type, D3DFORMAT displayFormat)
{
    HRESULT available = m_direct3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, type, displayFormat, D3DUSAGE_DEPTHSTENCIL,
                                                      D3DRTYPE_SURFACE, D3DFMT_D24S8);
    m_depthFormat = SUCCEEDED(available) ? D3DFMT_D24S8 : D3DFMT_D16;
    for (D3DPRESENT_PARAMETERS* parameters : {&m_fullScreenParameters, &m_windowParameters}) {
        parameters->AutoDepthStencilFormat = m_depthFormat;
        parameters->MultiSampleType = D3DMULTISAMPLE_NONE;
    }
}

// Hardware first, then the reference rasteriser, each with hardware and then software vertex processing.
HRESULT CGraphicDerived::CreateDevice(int windowMode, D3DFORMAT displayFormat)
{
    struct Attempt {
        D3DDEVTYPE type;
        DWORD behaviour;
    };
    const Attempt attempts[] = {{D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
    HRESULT result = E_FAIL;
    for (const Attempt& attempt : attempts) {
        // Keeps the type of the attempt that succeeds; ResetDevice needs it to repeat the depth
        // format check.
        m_hardware = attempt.type == D3DDEVTYPE_HAL;
        bool firstOfType = attempt.behaviour == D3DCREATE_HARDWARE_VERTEXPROCESSING;
        // The depth check depends on the device type and not on vertex processing, so the second
        // attempt of a type reuses the answer of the first.
        if (firstOfType) {
            PickDepthFormat(attempt.type, displayFormat);
        }
        result = m_direct3D->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, g_library.window, attempt.behaviour,
                                          &ParametersOf(windowMode), &g_library.device);
        if (SUCCEEDED(result)) {
            return result;
        }
    }
    // With all four attempts failed, the null pointer makes ResetDevice, TakeScreenShot and
    // Release see that there is no device. The caller gets the error of the last attempt.
    g_library.device = nullptr;
    return result;
}

// The size follows the back buffer of the mode, since a depth surface smaller than the render
// target cannot be used with it. In full screen that can differ from the requested size.
HRESULT CGraphicDerived::CreateDepthSurface(int windowMode)
{
    UINT width = windowMode != 0 ? m_width : m_fullScreenParameters.BackBufferWidth;
    UINT height = windowMode != 0 ? m_height : m_fullScreenParameters.BackBufferHeight;
    HRESULT result = g_library.device->CreateDepthStencilSurface(width, height, m_depthFormat, D3DMULTISAMPLE_NONE, 0,
                                                                 FALSE, &m_depthSurface, nullptr);
    if (FAILED(result)) {
        Log(windowMode != 0 ? 745 : 752);
        m_depthSurface = nullptr;
    }
    return result;
}

// Shared by Initialize and ResetDevice, because a reset puts render and texture stage states back
// to their defaults and the old depth surface is gone by then. A state added here therefore
// survives mode switches; one set elsewhere does not.
HRESULT CGraphicDerived::SetUpDepthAndRenderStates(int windowMode)
{
    IDirect3DDevice9* device = g_library.device;
    HRESULT result = CreateDepthSurface(windowMode);
    if (FAILED(result)) {
        Log(714);
        return result;
    }
    result = device->SetDepthStencilSurface(m_depthSurface);
    if (FAILED(result)) {
        Log(756);
        return result;
    }
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (m_alphaBlend) {
        // The result is source times its alpha plus destination times the rest: alpha 0.25 gives a
        // quarter of the new colour and three quarters of the old.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        for (DWORD stage = 0; stage < 4; ++stage) {
            // Texture and vertex colour are multiplied, so a vertex colour tints and a vertex
            // alpha fades: 0.5 from the texture and 0.5 from the vertex give 0.25.
            device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
    }
    // Written even when false, because Direct3D starts with lighting on.
    device->SetRenderState(D3DRS_LIGHTING, m_lighting ? TRUE : FALSE);
    return result;
}

// Lends the pointers without adding a reference, so a caller must not release them on its own
// account. Without a sprite the sprite argument keeps its old value, so it should be null before
// the call.
void CGraphicDerived::GetDevice(IDirect3DDevice9** device, ID3DXSprite** sprite)
{
    if (device != nullptr) {
        *device = g_library.device;
    }
    if (sprite != nullptr && m_sprite != nullptr) {
        *sprite = m_sprite;
    }
}

// Direct3D refuses a reset while default-pool resources are alive, so the sprite and the depth
// surface let go first; callers must have released their own such resources as well. Released
// pointers are nulled, which lets a later call start again after a failure.
HRESULT CGraphicDerived::ResetDevice(int windowMode)
{
    if (g_library.device == nullptr || m_direct3D == nullptr) {
        Log(690);
        return E_FAIL;
    }
    if (m_sprite != nullptr) {
        m_sprite->OnLostDevice();
    }
    ReleaseScreenShotSurface();
    if (m_depthSurface != nullptr) {
        m_depthSurface->Release();
        m_depthSurface = nullptr;
    }
    if (windowMode != 0) {
        D3DDISPLAYMODE display{};
        HRESULT result = m_direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &display);
        if (FAILED(result)) {
            Log(681);
            return result;
        }
        // The windowed back buffer follows the desktop, which may have changed its colour depth
        // since the last time. A new display format also needs a new depth format check.
        if (m_windowParameters.BackBufferFormat != display.Format) {
            m_windowParameters.BackBufferFormat = display.Format;
            PickDepthFormat(m_hardware ? D3DDEVTYPE_HAL : D3DDEVTYPE_REF, display.Format);
        }
    }
    HRESULT result = g_library.device->Reset(&ParametersOf(windowMode));
    if (FAILED(result)) {
        Log(690);
        return result;
    }
    result = SetUpDepthAndRenderStates(windowMode);
    if (FAILED(result)) {
        Log(693);
        return result;
    }
    if (m_sprite != nullptr) {
        // The sprite takes up its device resources again, which needs a device that has already
        // been reset.
        m_sprite->OnResetDevice();
    }
    return result;
}

void CGraphicDerived::TakeScreenShot(bool windowed, bool toFile, int clientOffsetX, int clientOffsetY)
{
    IDirect3DDevice9* device = g_library.device;
    if (device == nullptr || !m_initialized || g_library.window == nullptr) {
        return;
    }
    ReleaseScreenShotSurface();
    // The front buffer of a windowed device is the whole screen, so the surface must be that
    // large, and ScreenShotArea cuts the window out of it afterwards.
    UINT width = windowed ? static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)) : m_fullScreenParameters.BackBufferWidth;
    UINT height = windowed ? static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN)) : m_fullScreenParameters.BackBufferHeight;
    // The front buffer copy is delivered as A8R8G8B8 whatever the display format is.
    if (FAILED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                   &m_screenShotSurface, nullptr))) {
        Log(316);
        m_screenShotSurface = nullptr;
        return;
    }
    if (FAILED(device->GetFrontBufferData(0, m_screenShotSurface))) {
        Log(327);
        ReleaseScreenShotSurface();
        return;
    }
    RECT area{};
    if (ScreenShotArea(windowed, clientOffsetX, clientOffsetY, area)) {
        if (toFile) {
            SaveScreenShotFile(area);
        } else {
            CopyScreenShotToClipboard(area);
        }
    }
    ReleaseScreenShotSurface();
}

// Windowed: the client area on the screen, clipped to the screen (a full-screen window's client
// area is the whole screen on this desktop); full screen: the whole back buffer.
bool CGraphicDerived::ScreenShotArea(bool windowed, int clientOffsetX, int clientOffsetY, RECT& area) const
{
    if (!windowed) {
        area = RECT{0, 0, static_cast<LONG>(m_fullScreenParameters.BackBufferWidth),
                    static_cast<LONG>(m_fullScreenParameters.BackBufferHeight)};
        return true;
    }
    RECT window{};
    if (!GetWindowRect(g_library.window, &window)) {
        return false;
    }
    // The offsets lead from the outer corner of the window to its client area.
    LONG left = window.left + clientOffsetX;
    LONG top = window.top + clientOffsetY;
    area.left = left < 0 ? 0 : left;
    area.top = top < 0 ? 0 : top;
    // The far edges are measured from the unclipped corner. With left at -50 and a width of 640
    // the area runs from 0 to 590, so the hidden 50 columns are dropped rather than replaced by
    // pixels beside the window.
    area.right = std::min<LONG>(left + static_cast<LONG>(m_windowParameters.BackBufferWidth), GetSystemMetrics(SM_CXSCREEN));
    area.bottom = std::min<LONG>(top + static_cast<LONG>(m_windowParameters.BackBufferHeight), GetSystemMetrics(SM_CYSCREEN));
    // A window wholly off the screen gives a width or height below 1, and nothing is saved.
    return area.right - area.left >= 1 && area.bottom - area.top >= 1;
}

// The folder "ScreenShot" of the current folder, made when missing; the process's current folder
// itself never changes.
void CGraphicDerived::SaveScreenShotFile(const RECT& area)
{
    if (!IsFolder(kScreenShotFolder)) {
        // A file already has the folder's name, so mkdir could not succeed and the picture is
        // dropped.
        if (Exists(kScreenShotFolder)) {
            Log(410);
            return;
        }
        if (mkdir(kScreenShotFolder, 0777) != 0) {
            Log(418);
            return;
        }
    }
    std::string path = FirstFreeScreenShotPath();
    if (!path.empty()) {
        D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, m_screenShotSurface, nullptr, &area);
    }
}

// The clipboard of SDL 2 carries text only, so the picture goes there as a PNG data URI
// ("data:image/png;base64,..."), which browsers and many editors paste as an image.
void CGraphicDerived::CopyScreenShotToClipboard(const RECT& area)
{
    ID3DXBuffer* png = nullptr;
    if (FAILED(D3DXSaveSurfaceToFileInMemory(&png, D3DXIFF_PNG, m_screenShotSurface, nullptr, &area))) {
        Log(510);
        return;
    }
    std::string text = "data:image/png;base64," +
                       Base64(static_cast<const unsigned char*>(png->GetBufferPointer()), png->GetBufferSize());
    // The text holds its own copy by now, so the returns below have nothing to free.
    png->Release();
    // SDL's clipboard belongs to its video subsystem, which must be running already.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log(594);
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log(620);
    }
}

void CGraphicDerived::ReleaseScreenShotSurface()
{
    if (m_screenShotSurface != nullptr) {
        m_screenShotSurface->Release();
        m_screenShotSurface = nullptr;
    }
}

// Frees in order of dependence: what the device made, then the device, then Direct3D. Null checks
// let it run after a failed Initialize. The last statement destroys this object, so no member may
// be touched after it.
void CGraphicDerived::Release()
{
    ReleaseScreenShotSurface();
    if (m_depthSurface != nullptr) {
        m_depthSurface->Release();
        m_depthSurface = nullptr;
    }
    if (m_sprite != nullptr) {
        m_sprite->Release();
        m_sprite = nullptr;
    }
    if (g_library.device != nullptr) {
        g_library.device->Release();
        g_library.device = nullptr;
    }
    if (m_direct3D != nullptr) {
        m_direct3D->Release();
        m_direct3D = nullptr;
    }
    DestroyZeroFilled(this);
}
