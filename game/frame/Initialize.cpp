/*
 * Brings the program up and takes it down again: it loads the engine library, reads the
 * configuration, opens the window and creates the engine objects behind the global pointers. Init
 * runs these stages in order and stops at the first failure, leaving what was already made for
 * Cleanup, which releases it roughly in reverse. Later stages rely on earlier ones, above all on
 * m_engine for the factory functions and on g_pError for reporting. The same class switches
 * between window and full screen, using the frame offsets in m_adjustedRect and the client
 * position in m_clientX and m_clientY.
 */
#include "frame/Initialize.h"

#include <cstdint>
#include <iterator>
#include <new>
#include <string>

#include "Vemo.h"
#include "common/AlreadyRunning.h"
#include "common/ErrorLogWriter.h"
#include "common/FloorData.h"
#include "common/ZeroFilled.h"
#include "frame/Config.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Random.h"
#include "frame/Resources.h"
#include "frame/WinMain.h"
#include "platform/d3d9.h"
#include "platform/gdi.h"
#include "platform/library.h"
#include "platform/text.h"
#include "platform/random.h"
#include "platform/time.h"

CRandom* g_pRandom = nullptr;
CFloorData* g_pFloorData = nullptr;
Vemo::CError* g_pError = nullptr;
Vemo::CGraphic* g_pGraphic = nullptr;
IDirect3DDevice9* g_pDevice = nullptr;
Vemo::CFilePack* g_pFilePack = nullptr;
Vemo::CKeyInput* g_pKeyInput = nullptr;
Vemo::COggVorbis* g_pOggVorbis = nullptr;
Vemo::CSoundStatic* g_pSoundStatic = nullptr;
Vemo::CTextTexture* g_pTextShadow = nullptr;
Vemo::CTextTexture* g_pTextEdge = nullptr;
Vemo::CTextTexture* g_pTextLarge = nullptr;

namespace {

constexpr const char* kClassName = "QuillmoorClass";
constexpr const char* kTitleUtf8 = "リロの幻想迷路";
constexpr const char* kEnginePath = "Data/Vemo.dll";
constexpr const char* kPackPath = "Data/Pack.dat";
constexpr const char* kFontPath = "Data/ume-tgc5.ttf";
constexpr const char* kFontFaceUtf8 = "梅ゴシックC5";
constexpr const char* kFallbackFaceUtf8 = "ＭＳ ゴシック";
constexpr const char* kItemTableErrorUtf8 = "データの読み込みに失敗しました";

// Also the style m_adjustedRect is computed for, so a change here changes the window's outer size
// and the offset of its client area.
constexpr DWORD kWindowModeStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_OVERLAPPEDWINDOW;
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr unsigned char kDefaultKeyForSlot11 = 2;      // the 1 key's scan code
constexpr unsigned char kDefaultButtonForSlot11 = 11;

// The arguments of one text texture's set-up that differ between the three.
struct TextTextureSetup {
    Vemo::CTextTexture** texture;
    int height;
    int hashBits;
    int edgeWidth;
    int shadowOffset;
    int fullAdvance;
    int halfAdvance;
};

// Both are macros so that __LINE__ gives the line of the failing call. EARLY_LOG works without
// g_pError; REPORT dereferences it and may be used only once LoadEngine has succeeded.
#define EARLY_LOG() WriteExeErrorLog("Initialize", __LINE__)
#define REPORT(code) g_pError->Report("Initialize", __LINE__, (code))

// Callers test the result for null before calling through it, so an engine without the named
// export fails start-up instead of crashing.
template <class Function>
Function Bind(HMODULE engine, const char* name)
{
    return GetProcAddressAs<Function>(engine, name);
}

// The desktop without the taskbar, so left and top need not be 0. If the query fails, the whole
// primary screen is used.
RECT WorkArea()
{
    RECT area{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return area;
}

}  // namespace


// Every handle starts null and every flag false, which lets Cleanup tell what was really made if
// Init stops early.
CInitialize::CInitialize()
    : m_adjustedRect{0, 0, 0, 0},
      m_engine(nullptr),
      m_window(nullptr),
      m_accelerators(nullptr),
      m_iconLarge(nullptr),
      m_iconSmall(nullptr),
      m_clientX(0),
      m_clientY(0),
      m_timerPeriodSet(false),
      m_fontAdded(false),
      m_createTextTexture(nullptr)
{
}

CInitialize::~CInitialize()
{
    Cleanup();
}

bool CInitialize::Init(HINSTANCE instance, int showCommand)
{
    // Class and title must both match. The title goes through the same Shift-JIS conversion as in
    // CreateWindowExA, or a running copy would not be found.
    if (FindWindowA(kClassName, Utf8ToSjis(kTitleUtf8).c_str()) != nullptr) {
        ReportAlreadyRunning("Quillmoor");
        EARLY_LOG();
        return false;
    }
    // Comes first because the error object lives in the engine. A configuration that can't be
    // loaded is no failure: the defaults take its place.
    if (!LoadEngine()) {
        return false;
    }
    if (!g_config.Load()) {
        g_config.SetDefault();
    }
    if (!CreateGameWindow(instance, showCommand) || !CreateEngineObjects(instance)) {
        return false;
    }
    // PaceFrame sleeps 1 ms at a time, which is only that short with the system timer at 1 ms
    // resolution. The flag makes Cleanup undo the request once, as each timeBeginPeriod needs a
    // matching timeEndPeriod.
    timeBeginPeriod(1);
    g_config.saveAtExit = true;
    m_timerPeriodSet = true;
    return true;
}

bool CInitialize::LoadEngine()
{
    m_engine = LoadLibraryA(kEnginePath);
    if (m_engine == nullptr) {
        EARLY_LOG();
        return false;
    }
    const auto createError = Bind<Vemo::CreateErrorFn>(m_engine, "CreateError");
    if (createError == nullptr || (g_pError = createError()) == nullptr) {
        return false;
    }
    // ShowWarn is handed over by address because Init loads the configuration only after this
    // call.
    g_pError->Initialize(&g_hasError, &g_config.ShowWarn);
    return true;
}

// Expects outer sizes. For a work area of 1920 by 1040 at 0,0 and a window of 646 by 509, XPos is
// 960 - 323 = 637 and YPos is 520 - 254 = 266, as the halves are rounded down.
void CInitialize::CentreWindowPosition(int width, int height)
{
    const RECT area = WorkArea();
    g_config.XPos = area.left + (area.right - area.left) / 2 - width / 2;
    g_config.YPos = area.top + (area.bottom - area.top) / 2 - height / 2;
}

bool CInitialize::CreateGameWindow(HINSTANCE instance, int showCommand)
{
    // Starts as the client area at 0,0 and grows by the frame, so left and top turn negative. With
    // a frame of 3 and a caption part of 26, it becomes -3, -26, 643, 483: an outer size of 646 by
    // 509. Subtracting left and top from a window position gives the client position.
    m_adjustedRect = RECT{0, 0, kClientWidth, kClientHeight};
    if (!AdjustWindowRectEx(&m_adjustedRect, kWindowModeStyle, FALSE, WS_EX_APPWINDOW)) {
        EARLY_LOG();
        return false;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    // Icons loaded from a file are not shared, so the class must destroy them itself. A failed
    // load leaves null, and Windows then uses a default icon.
    m_iconLarge = LoadImageA(instance, kGameIconLarge, IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    m_iconSmall = LoadImageA(instance, kGameIconSmall, IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    windowClass.hIcon = m_iconLarge;
    windowClass.hIconSm = m_iconSmall;
    if (RegisterClassExA(&windowClass) == 0) {
        EARLY_LOG();
        return false;
    }
    const bool windowMode = g_config.Window != 0;
    const DWORD style = windowMode ? kWindowModeStyle : kFullScreenStyle;
    // In full screen the window has exactly the client size; only window mode adds the frame.
    const int width = windowMode ? m_adjustedRect.right - m_adjustedRect.left : kClientWidth;
    const int height = windowMode ? m_adjustedRect.bottom - m_adjustedRect.top : kClientHeight;
    // A position read from the configuration is kept; centring fills in only a missing one.
    if (!g_config.positionRead) {
        CentreWindowPosition(width, height);
    }
    // Created hidden whatever the style says, so that the ShowWindow call below decides how it
    // first appears.
    m_window = CreateWindowExA(WS_EX_APPWINDOW, kClassName, Utf8ToSjis(kTitleUtf8).c_str(), style & ~WS_VISIBLE,
                               g_config.XPos, g_config.YPos, width, height, nullptr, nullptr, instance, nullptr);
    if (m_window == nullptr) {
        EARLY_LOG();
        return false;
    }
    // Any other request, such as a minimised start, becomes SW_RESTORE. StoreWindowPosition
    // records a position only for a window in the normal state.
    ShowWindow(m_window, showCommand == SW_SHOWNORMAL ? SW_SHOWDEFAULT : SW_RESTORE);
    StoreWindowPosition();
    SetCursorShown(false);
    m_accelerators = CreateAcceleratorTableA(kGameAccelerators, static_cast<int>(std::size(kGameAccelerators)));
    if (m_accelerators == nullptr) {
        EARLY_LOG();
        return false;
    }
    return true;
}

bool CInitialize::CreateEngineObjects(HINSTANCE instance)
{
    const auto setAppData = Bind<Vemo::SetVemoAppDataFn>(m_engine, "SetVemoAppData");
    if (setAppData == nullptr) {
        return false;
    }
    // Has to precede the factories below: it gives the engine the window and the addresses of the
    // frame time, vertex format and texture records it shares with the game.
    setAppData(m_window, &g_nowMs, &g_currentFVF, &g_currentTexture);
    // The && chain fixes the order and ends at the first failure. CreateGraphic must precede
    // CreateTextTextures, which uses the factory pointer stored there.
    return CreateGraphic() && CreateFilePack() && CreateKeyInput(instance) && CreateAudio() && CreateRandom() &&
           CreateFloorData() && CreateTextTextures() && CreateKeyDownTable();
}

bool CInitialize::CreateGraphic()
{
    const auto create = Bind<Vemo::CreateGraphicFn>(m_engine, "CreateGraphic");
    if (create == nullptr || (g_pGraphic = create()) == nullptr) {
        return false;
    }
    if (FAILED(g_pGraphic->Initialize(g_config.Window, kClientWidth, kClientHeight, true, 0, false))) {
        REPORT(Vemo::ErrorGraphicInit);
        return false;
    }
    // Only borrowed: g_pGraphic owns the device, so teardown nulls this pointer without releasing
    // it.
    g_pGraphic->GetDevice(&g_pDevice, nullptr);
    // Kept as void* and cast back to its real type in MakeTextTextures. Looking it up here makes a
    // missing export fail before the remaining objects are made.
    m_createTextTexture = reinterpret_cast<void*>(Bind<Vemo::CreateTextTextureFn>(m_engine, "CreateTextTexture"));
    return m_createTextTexture != nullptr;
}

bool CInitialize::CreateFilePack()
{
    const auto create = Bind<Vemo::CreateFilePackFn>(m_engine, "CreateFilePack");
    if (create == nullptr || (g_pFilePack = create()) == nullptr) {
        return false;
    }
    if (!g_pFilePack->Initialize(1)) {
        REPORT(Vemo::ErrorMemory);
        return false;
    }
    if (!g_pFilePack->OpenPack(kPackPath, 0)) {
        REPORT(Vemo::ErrorFileRead);
        return false;
    }
    // The tables are read through g_pFilePack, so the pack has to be open by now.
    if (!LoadItemTables()) {
        g_pError->Report("Initialize", __LINE__, Vemo::ErrorGeneral, Utf8ToSjis(kItemTableErrorUtf8).c_str());
        return false;
    }
    return true;
}

bool CInitialize::LoadItemTables()
{
    // The :: is needed, since inside the class the plain name finds this member, which takes no
    // argument.
    return ::LoadItemTables(g_pFilePack);
}

bool CInitialize::CreateKeyInput(HINSTANCE instance)
{
    const auto create = Bind<Vemo::CreateKeyInputFn>(m_engine, "CreateKeyInput");
    if (create == nullptr || (g_pKeyInput = create()) == nullptr) {
        return false;
    }
    const auto key = [](int index) { return static_cast<unsigned char>(g_config.Key[index]); };
    const auto button = [](int index) { return static_cast<unsigned char>(g_config.Joy[index]); };
    // Counting from 0, slot 11 is fixed for both devices and has no configuration entry. Keys 0 to
    // 10 keep their index, but Key[11] to Key[14] go to slots 12 to 15, one higher. The buttons
    // end at slot 11, so Joy[0] to Joy[10] are not shifted.
    const HRESULT result = g_pKeyInput->Initialize(
        instance, g_config.Keyboard, g_config.Joystick, kActionKeyCount, key(0), key(1), key(2), key(3), key(4), key(5),
        key(6), key(7), key(8), key(9), key(10), kDefaultKeyForSlot11, key(11), key(12), key(13), key(14), button(0),
        button(1), button(2), button(3), button(4), button(5), button(6), button(7), button(8), button(9), button(10),
        kDefaultButtonForSlot11);
    if (result < 0) {
        REPORT(Vemo::ErrorDirectInputInit);
        return false;
    }
    return true;
}

bool CInitialize::CreateAudio()
{
    // Both players follow one pattern: the global is set as soon as the object exists, before
    // Initialize, so that a failed Initialize still leaves it for ReleaseEngineObjects.
    const auto createOgg = Bind<Vemo::CreateOggVorbisFn>(m_engine, "CreateOggVorbis");
    if (createOgg == nullptr || (g_pOggVorbis = createOgg()) == nullptr) {
        return false;
    }
    if (FAILED(g_pOggVorbis->Initialize(2, 0x40000, true, true, 2, 44100))) {
        REPORT(Vemo::ErrorOggVorbisInit);
        return false;
    }
    const auto createSound = Bind<Vemo::CreateSoundStaticFn>(m_engine, "CreateSoundStatic");
    if (createSound == nullptr || (g_pSoundStatic = createSound()) == nullptr) {
        return false;
    }
    if (FAILED(g_pSoundStatic->Initialize(77, 0, 150, true))) {
        REPORT(Vemo::ErrorDirectSoundInit);
        return false;
    }
    return true;
}

bool CInitialize::CreateRandom()
{
    g_pRandom = new (std::nothrow) CRandom();
    if (g_pRandom == nullptr) {
        REPORT(Vemo::ErrorMemory);
        return false;
    }
    // The main generator takes two seeds from MakeSeeds; the cosmetic one gets its own from
    // rand_s, which returns 0 on success. Failing to get either ends start-up.
    DWORD seed0 = 0;
    DWORD seed1 = 0;
    if (!CRandom::MakeSeeds(seed0, seed1)) {
        REPORT(Vemo::ErrorRandomInit);
        return false;
    }
    g_pRandom->Seed(seed0, seed1);
    unsigned int cosmeticSeed = 0;
    if (rand_s(&cosmeticSeed) != 0) {
        REPORT(Vemo::ErrorRandomInit);
        return false;
    }
    g_pRandom->SeedCosmetic(cosmeticSeed);
    return true;
}

bool CInitialize::CreateFloorData()
{
    // Must be freed with DestroyZeroFilled, not delete. An object that exists but reports
    // InitFailed stays in the global until Cleanup.
    g_pFloorData = CreateZeroFilled<CFloorData>();
    if (g_pFloorData == nullptr || g_pFloorData->InitFailed()) {
        REPORT(Vemo::ErrorMemory);
        return false;
    }
    return true;
}

bool CInitialize::CreateTextTextures()
{
    // AddFontResourceExA returns the number of fonts added, so 0 means failure. That costs only a
    // warning: the flag then selects the fallback face and tells teardown there is no font to
    // remove.
    m_fontAdded = AddFontResourceExA(kFontPath, FR_PRIVATE, nullptr) != 0;
    if (!m_fontAdded) {
        g_pError->Warn(Vemo::WarningFontAdd);
    }
    return MakeTextTextures(m_createTextTexture, m_fontAdded);
}

bool CInitialize::MakeTextTextures(void* createTextTexture, bool fontAdded)
{
    const std::string face = Utf8ToSjis(fontAdded ? kFontFaceUtf8 : kFallbackFaceUtf8);
    const auto create = reinterpret_cast<Vemo::CreateTextTextureFn>(createTextTexture);
    const TextTextureSetup setups[] = {
        {&g_pTextShadow, 28, 6, 0, 2, 28, 14},
        {&g_pTextEdge, 28, 0, 4, 0, 28, 14},
        {&g_pTextLarge, 64, 0, 0, 0, 64, 32},
    };
    // Each global is filled before its Initialize runs, so a failure halfway leaves the textures
    // made so far reachable for release.
    for (const TextTextureSetup& setup : setups) {
        *setup.texture = create();
        if (*setup.texture == nullptr) {
            REPORT(Vemo::ErrorMemory);
            return false;
        }
        if (!(*setup.texture)->Initialize(setup.height, 200, face.c_str(), setup.hashBits, 0xFFFFFFFF, 0, false, 6, 1.0f,
                                          0, setup.edgeWidth, 0xFF000000, setup.shadowOffset, 0xFF000000, false,
                                          setup.fullAdvance, setup.halfAdvance, 0, 0.0f, false)) {
            REPORT(Vemo::ErrorTextInit);
            return false;
        }
    }
    // The shadow texture is prepared first; if that fails, the || skips the edge texture. The
    // string holds each digit once along with a few letters and signs.
    if (!g_pTextShadow->PrecacheSets(25) || !g_pTextEdge->PrecacheString(u"73L159v/02468FHP腹")) {
        REPORT(Vemo::ErrorTextInit);
        return false;
    }
    return true;
}

bool CInitialize::CreateKeyDownTable()
{
    // The trailing () zeroes the array, so no key starts out marked as down.
    g_keyDownTable = new (std::nothrow) BYTE[256]();
    if (g_keyDownTable == nullptr) {
        REPORT(Vemo::ErrorMemory);
        return false;
    }
    return true;
}

void CInitialize::StoreWindowPosition()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    RECT rect{};
    // Leaves the stored position alone unless the window is in its normal state; a minimised
    // window reports coordinates far off the screen.
    if (m_window == nullptr || !GetWindowPlacement(m_window, &placement) || !GetWindowRect(m_window, &rect) ||
        placement.showCmd != SW_SHOWNORMAL) {
        return;
    }
    g_config.XPos = rect.left;
    g_config.YPos = rect.top;
    // Converts the outer corner to the client corner: with m_adjustedRect at -3, -26, a window at
    // 100,100 has its client area at 103,126.
    m_clientX = rect.left - m_adjustedRect.left;
    m_clientY = rect.top - m_adjustedRect.top;
}

// Limits the client area, not the frame, and then derives the outer position from it. With a work
// area ending at 1920, a client X of 1500 becomes 1920 - 640 = 1280, and with a frame of 3 XPos
// becomes 1277.
void CInitialize::ClampWindowPosition()
{
    RECT area{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        // With no known work area, the huge right and bottom edges leave only the limits at 0 in
        // effect.
        area = RECT{0, 0, INT32_MAX, INT32_MAX};
    }
    if (m_clientX < area.left) {
        m_clientX = area.left;
    } else if (m_clientX > area.right - kClientWidth) {
        m_clientX = area.right - kClientWidth;
    }
    if (m_clientY < area.top) {
        m_clientY = area.top;
    } else if (m_clientY > area.bottom - kClientHeight) {
        m_clientY = area.bottom - kClientHeight;
    }
    g_config.XPos = m_clientX + m_adjustedRect.left;
    g_config.YPos = m_clientY + m_adjustedRect.top;
}

bool CInitialize::ToggleWindowMode()
{
    // Flipped before anything else because ResetDevice reads the new mode from it.
    g_config.Window = g_config.Window != 0 ? 0 : 1;
    if (g_config.Window == 0) {
        SetCursorShown(false);
        // SetWindowLongA returns the previous style, which is not 0 for this window, so 0 means
        // failure. Here the && skips the device reset if the style or placement failed.
        const bool styled = SetWindowLongA(m_window, GWL_STYLE, static_cast<LONG>(kFullScreenStyle)) != 0;
        const bool placed = SetWindowPos(m_window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) != FALSE;
        return styled && placed && ResetDevice();
    }
    // Going back to a window, the device leaves full screen first, and the style and position are
    // applied afterwards so that they have the last word. All steps run even if one fails; the
    // results are combined at the end.
    const bool reset = ResetDevice();
    const bool styled = SetWindowLongA(m_window, GWL_STYLE, static_cast<LONG>(kWindowModeStyle)) != 0;
    ClampWindowPosition();
    // HWND_NOTOPMOST takes away the topmost state that Direct3D full screen gives a window.
    const bool placed = SetWindowPos(m_window, HWND_NOTOPMOST, m_clientX + m_adjustedRect.left,
                                     m_clientY + m_adjustedRect.top, m_adjustedRect.right - m_adjustedRect.left,
                                     m_adjustedRect.bottom - m_adjustedRect.top, 0) != FALSE;
    return reset && styled && placed;
}

bool CInitialize::ResetDevice()
{
    // Without a game object there is nobody to give up and rebuild the resources, so no reset is
    // tried.
    if (g_pGameMain == nullptr) {
        return false;
    }
    g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Direct3D 9 refuses a reset while default-pool resources are held, so the game lets go of its
    // own first. After success they return in the opposite order: shader, then message window.
    // After a failure neither is restored.
    g_pGameMain->ReleaseMessageWindow();
    g_pGameMain->OnLostDevice();
    if (FAILED(g_pGraphic->ResetDevice(g_config.Window))) {
        REPORT(Vemo::ErrorDeviceReset);
        return false;
    }
    g_pGameMain->OnResetDevice();
    g_pGameMain->RestoreMessageWindow();
    return true;
}

// Engine objects are freed by their own Release, not by delete, since the engine library allocated
// them. Taking the pointer by reference lets it null the global, so a second call does nothing.
template <class T>
static void ReleaseEngineObject(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

void CInitialize::ReleaseEngineObjects()
{
    ReleaseEngineObject(g_pTextLarge);
    ReleaseEngineObject(g_pTextEdge);
    ReleaseEngineObject(g_pTextShadow);
    // Removed only after the text textures made with this font are gone.
    if (m_fontAdded) {
        RemoveFontResourceExA(kFontPath, FR_PRIVATE, nullptr);
        m_fontAdded = false;
    }
    DestroyZeroFilled(g_pFloorData);
    g_pFloorData = nullptr;
    delete g_pRandom;
    g_pRandom = nullptr;
    ReleaseEngineObject(g_pSoundStatic);
    ReleaseEngineObject(g_pOggVorbis);
    ReleaseEngineObject(g_pKeyInput);
    // Needs the pack as its argument, so it must run before the pack is released.
    FreeItemTables(g_pFilePack);
    ReleaseEngineObject(g_pFilePack);
    g_pDevice = nullptr;
    ReleaseEngineObject(g_pGraphic);
    // Last of the engine objects, so that errors can still be reported while the others are
    // released.
    ReleaseEngineObject(g_pError);
}

// Runs from the destructor, also after an Init that stopped partway, so flags and handles are
// tested first and cleared afterwards.
void CInitialize::Cleanup()
{
    if (m_timerPeriodSet) {
        timeEndPeriod(1);
        m_timerPeriodSet = false;
    }
    delete[] g_keyDownTable;
    g_keyDownTable = nullptr;
    ReleaseEngineObjects();
    if (m_accelerators != nullptr) {
        DestroyAcceleratorTable(m_accelerators);
        m_accelerators = nullptr;
    }
    for (HICON* icon : {&m_iconLarge, &m_iconSmall}) {
        if (*icon != nullptr) {
            DestroyIcon(*icon);
            *icon = nullptr;
        }
    }
    // Must stay last: the code behind every engine object's Release lives in this library, and
    // calling it after unloading would crash.
    if (m_engine != nullptr) {
        FreeLibrary(m_engine);
        m_engine = nullptr;
    }
}
