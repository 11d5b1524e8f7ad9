// The graphics object on the software device: creation, present parameters, render states,
// resets, and screenshots to files and to the clipboard.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LibraryState.h"
#include "Vemo.h"
#include "platform/d3dx9.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks the graphics object on a software device, from creation through resets to the pictures it
// saves. The base fixture clears the shared library state and makes a new object for each test,
// while its helpers ask that object for the device at every call. A test initializes the object,
// changes the adapter or device through the platform's test hooks, and reads the result from the
// back buffer, render states or log. The derived fixture adds a window of its own and a known
// picture, which ExpectImage looks for in the saved file. Log and picture paths are relative, so
// the tests need the temp folder as current directory.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;

class GraphicDerivedTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The library state is global, so a device or window left by an earlier test would
        // otherwise be seen here.
        g_library = LibraryState{};
        m_graphic = CreateGraphic();
        ASSERT_NE(m_graphic, nullptr);
    }

    void TearDown() override
    {
        // The object goes first: its release has to clear the shared device pointer checked next,
        // and the device should be gone before its window is destroyed.
        m_graphic->Release();
        EXPECT_EQ(g_library.device, nullptr);
        if (g_library.window != nullptr) {
            DestroyWindow(g_library.window);
        }
        // Cleared only after the window is destroyed, because the handle is kept nowhere else.
        g_library = LibraryState{};
        // Undoes the mode lists that tests install. The reset test counts on the built-in adapter
        // offering 640x480.
        PlatformRestoreAdapter();
        TempFolderTest::TearDown();
    }

    // Gives null when the object has no device, which the failed creation test relies on. Callers
    // do not release the pointer.
    IDirect3DDevice9* Device()
    {
        IDirect3DDevice9* device = nullptr;
        m_graphic->GetDevice(&device, nullptr);
        return device;
    }

    D3DSURFACE_DESC BackBufferDesc()
    {
        IDirect3DSurface9* backBuffer = nullptr;
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
        backBuffer->GetDesc(&desc);
        // GetBackBuffer adds a reference. Direct3D 9 refuses a Reset while one is outstanding, so
        // keeping it would break the tests that call ResetDevice afterwards.
        backBuffer->Release();
        return desc;
    }

    DWORD RenderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0;
        Device()->GetRenderState(state, &value);
        return value;
    }

    D3DFORMAT DepthFormat()
    {
        IDirect3DSurface9* depth = nullptr;
        if (FAILED(Device()->GetDepthStencilSurface(&depth))) {
            // A device without a depth surface yields a format that cannot equal D24S8, so the
            // caller's check fails instead of a null surface being read.
            return D3DFMT_UNKNOWN;
        }
        D3DSURFACE_DESC desc{};
        depth->GetDesc(&desc);
        depth->Release();
        return desc.Format;
    }

    // Run after creation and again after successful resets, because a Direct3D 9 Reset returns
    // render states to their defaults, such as lighting on and blending off. The object has to set
    // them again each time.
    void ExpectFixedRenderStates()
    {
        EXPECT_EQ(RenderState(D3DRS_ZENABLE), static_cast<DWORD>(TRUE));
        EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
        EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(TRUE));
        EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));
        EXPECT_EQ(DepthFormat(), D3DFMT_D24S8);
    }

    static std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps the "\r\n" of the log and the bytes of a PNG unchanged. A file that
        // cannot be opened gives an empty string.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The end of one log entry; LogEntry(196) ends in "Line : 196\r\n". Callers compare with
    // ends_with, so whatever stands before it in the log does not matter.
    static std::string LogEntry(int line)
    {
        return "File : GraphicDerived\r\nLine : " + std::to_string(line) + "\r\n";
    }

    Vemo::CGraphic* m_graphic = nullptr;
};

TEST_F(GraphicDerivedTest, WindowModeMakesTheDeviceWithItsStatesAndABlackBackBuffer)
{
    // The first argument selects window mode with 1 and full screen with 0; the last one asks for
    // a sprite, which is why the sprite below stays null.
    ASSERT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, false), D3D_OK);
    ASSERT_NE(g_library.device, nullptr);
    EXPECT_EQ(Device(), g_library.device);
    ID3DXSprite* sprite = nullptr;
    m_graphic->GetDevice(nullptr, &sprite);
    EXPECT_EQ(sprite, nullptr);
    D3DSURFACE_DESC desc = BackBufferDesc();
    EXPECT_EQ(desc.Width, kWidth);
    EXPECT_EQ(desc.Height, kHeight);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    ExpectFixedRenderStates();

    IDirect3DSurface9* backBuffer = nullptr;
    Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Index 65 is column 1 of row 1, given rows of exactly 64 four-byte pixels. Opaque black is
    // 0xFF000000.
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[kWidth + 1], 0xFF000000u);
    backBuffer->UnlockRect();
    backBuffer->Release();
}

TEST_F(GraphicDerivedTest, SpriteIsMadeOnRequest)
{
    ASSERT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, true), D3D_OK);
    ID3DXSprite* sprite = nullptr;
    m_graphic->GetDevice(nullptr, &sprite);
    EXPECT_NE(sprite, nullptr);
}

TEST_F(GraphicDerivedTest, FullScreenFollowsTheAdaptersModes)
{
    struct Case {
        std::vector<D3DDISPLAYMODE> modes;
        UINT width;
        UINT height;
        D3DFORMAT format;
    };
    // The desktop set below is X8R8G8B8 in every case, so the last case shows that the format
    // follows the listed modes and not the desktop.
    const Case cases[] = {
        // 640x480 listed: that size.
        {{{800, 600, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}}, 640, 480, D3DFMT_X8R8G8B8},
        // No 640x480: the first mode of the format.
        {{{1024, 768, 75, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}}, 1024, 768, D3DFMT_X8R8G8B8},
        // No X8R8G8B8 mode at all: R5G6B5.
        {{{640, 480, 60, D3DFMT_R5G6B5}}, 640, 480, D3DFMT_R5G6B5},
    };
    for (const Case& c : cases) {
        // The modes have to be in place before Initialize, which picks the full-screen size and
        // format from them.
        PlatformSetAdapterModes(c.modes.data(), static_cast<UINT>(c.modes.size()),
                                D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8});
        Vemo::CGraphic* graphic = CreateGraphic();
        ASSERT_EQ(graphic->Initialize(0, 640, 480, true, 0, false), D3D_OK);
        IDirect3DDevice9* device = nullptr;
        graphic->GetDevice(&device, nullptr);
        IDirect3DSurface9* backBuffer = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        D3DSURFACE_DESC desc{};
        backBuffer->GetDesc(&desc);
        backBuffer->Release();
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
        EXPECT_EQ(desc.Format, c.format);
        // Released within the pass, so the next case starts without this device and TearDown finds
        // the shared pointer null.
        graphic->Release();
    }
}

TEST_F(GraphicDerivedTest, DeviceCreationFallsBackAndLogsWhenAllFourFail)
{
    // Initialize makes up to four attempts. With three failing, the fourth still has to deliver a
    // device with the usual states and depth format.
    PlatformFailNextCreateDevices(3);
    ASSERT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, false), D3D_OK);
    ExpectFixedRenderStates();
    m_graphic->Release();

    // A new object takes the member's place, so Device() and TearDown work on it and not on the
    // released one.
    m_graphic = CreateGraphic();
    PlatformFailNextCreateDevices(4);
    EXPECT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, false), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(Device(), nullptr);
    EXPECT_TRUE(ReadFile("DLLErrorLog.txt").ends_with(LogEntry(196)));
    m_graphic->TakeScreenShot(true, true, 0, 0);  // no device: nothing happens
    EXPECT_FALSE(fs::exists("ScreenShot"));
}

TEST_F(GraphicDerivedTest, ResetBringsBackALostDeviceAndSwitchesModes)
{
    // The sprite is requested so that the resets happen while one exists. A D3DX sprite must give
    // up its device resources before a Reset can succeed.
    ASSERT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, true), D3D_OK);
    // With true the device is lost but ready for a reset; with false, as in the next test, it
    // stays lost and the reset fails.
    PlatformLoseDevice(Device(), true);
    ASSERT_EQ(Device()->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(m_graphic->ResetDevice(1), D3D_OK);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    ExpectFixedRenderStates();

    ASSERT_EQ(m_graphic->ResetDevice(0), D3D_OK);
    EXPECT_EQ(BackBufferDesc().Width, 640u);  // the built-in adapter lists 640x480
    ExpectFixedRenderStates();

    // Back to a window after the desktop changed its format: the window takes the new format.
    const D3DDISPLAYMODE modes[] = {{640, 480, 60, D3DFMT_R5G6B5}};
    // The desktop changes while the object is in full screen, so the format taken at Initialize is
    // out of date when it returns to a window.
    PlatformSetAdapterModes(modes, 1, D3DDISPLAYMODE{1024, 768, 60, D3DFMT_R5G6B5});
    ASSERT_EQ(m_graphic->ResetDevice(1), D3D_OK);
    EXPECT_EQ(BackBufferDesc().Format, D3DFMT_R5G6B5);
    // The window size given to Initialize has to survive the time spent at 640x480.
    EXPECT_EQ(BackBufferDesc().Width, kWidth);
    ExpectFixedRenderStates();
}

TEST_F(GraphicDerivedTest, ResetOfADeviceThatCannotBeResetFailsAndLogs)
{
    ASSERT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, false), D3D_OK);
    PlatformLoseDevice(Device(), false);
    EXPECT_EQ(m_graphic->ResetDevice(1), D3DERR_DEVICELOST);
    EXPECT_TRUE(ReadFile("DLLErrorLog.txt").ends_with(LogEntry(690)));
}

// Adds a window at a known position and a presented picture: one flat colour with a single marked
// pixel.
class GraphicScreenShotTest : public GraphicDerivedTest {
protected:
    void SetUp() override
    {
        // Has to come first, as it wipes the library state that receives the window below and
        // makes the object initialized later.
        GraphicDerivedTest::SetUp();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "GraphicScreenShotTest";
        RegisterClassExA(&windowClass);
        g_library.window = CreateWindowExA(0, "GraphicScreenShotTest", "screenshot", WS_OVERLAPPEDWINDOW, 100, 50,
                                           kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(g_library.window, nullptr);
        ASSERT_EQ(m_graphic->Initialize(1, kWidth, kHeight, true, 0, false), D3D_OK);
        Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
        // Right and bottom are exclusive, so this covers exactly one pixel, column 10 of row 4. A
        // shot clipped to start there has the marker at its top left.
        const D3DRECT marker{10, 4, 11, 5};
        Device()->Clear(1, &marker, D3DCLEAR_TARGET, kMarker, 1.0f, 0);
        ASSERT_EQ(Device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }

    static constexpr D3DCOLOR kMarker = 0xFFFF8000;

    // The flags make the call ignore the zero size and the null z-order argument, so only the
    // position changes.
    void MoveWindowTo(int x, int y) { SetWindowPos(g_library.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

    // The saved image's size and its top-left pixel.
    void ExpectImage(const std::string& path, UINT width, UINT height, D3DCOLOR topLeft = 0xFF336699)
    {
        std::string png = ReadFile(path);
        // Also catches a picture that was not written, since ReadFile returns an empty string for
        // it.
        ASSERT_FALSE(png.empty()) << path;
        IDirect3DTexture9* texture = nullptr;
        // D3DX_DEFAULT_NONPOW2 keeps the picture's own size; plain D3DX_DEFAULT would round a
        // height of 48 up to 64. The managed pool and A8R8G8B8 allow the lock and the 32-bit read
        // below.
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), png.data(), static_cast<UINT>(png.size()),
                                                      D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      nullptr, nullptr, &texture),
                  D3D_OK);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, width);
        EXPECT_EQ(desc.Height, height);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
        EXPECT_EQ(*static_cast<const std::uint32_t*>(locked.pBits), topLeft);
        texture->UnlockRect(0);
        texture->Release();
    }
};

TEST_F(GraphicScreenShotTest, FilesTakeTheFirstFreeNumber)
{
    // The second argument picks the target: true writes a file, false fills the clipboard.
    m_graphic->TakeScreenShot(true, true, 0, 0);
    EXPECT_TRUE(fs::is_directory("ScreenShot"));
    ExpectImage("ScreenShot/ScreenShot000.png", kWidth, kHeight);
    EXPECT_EQ(fs::current_path(), Folder());

    // Leaves 003 as a gap. The next shot has to fill it, and the one after has to step over 004 to
    // 005.
    for (const char* name : {"ScreenShot/ScreenShot001.png", "ScreenShot/ScreenShot002.png",
                             "ScreenShot/ScreenShot004.png"}) {
        std::ofstream(name) << "taken";
    }
    m_graphic->TakeScreenShot(true, true, 0, 0);
    ExpectImage("ScreenShot/ScreenShot003.png", kWidth, kHeight);
    m_graphic->TakeScreenShot(true, true, 0, 0);
    ExpectImage("ScreenShot/ScreenShot005.png", kWidth, kHeight);
    EXPECT_EQ(ReadFile("ScreenShot/ScreenShot004.png"), "taken");
}

TEST_F(GraphicScreenShotTest, WindowPartlyOffTheScreenIsClipped)
{
    MoveWindowTo(-10, -4);
    m_graphic->TakeScreenShot(true, true, 0, 0);
    // The part on the screen only; its first pixel is the window's column 10, row 4.
    ExpectImage("ScreenShot/ScreenShot000.png", kWidth - 10, kHeight - 4, kMarker);

    // Puts the left edge at -69 and the right edge at -5, wholly off the screen. The cast comes
    // before the minus because kWidth is unsigned and would wrap.
    MoveWindowTo(-static_cast<int>(kWidth) - 5, 10);
    m_graphic->TakeScreenShot(true, true, 0, 0);
    // Number 000 belongs to the first shot, so a second file would have been 001.
    EXPECT_FALSE(fs::exists("ScreenShot/ScreenShot001.png"));
}

TEST_F(GraphicScreenShotTest, ClipboardGetsThePictureAsAPngDataUri)
{
    // Emptied first so that text from before the shot cannot satisfy the check.
    SDL_SetClipboardText("");
    m_graphic->TakeScreenShot(true, false, 0, 0);
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    // A result of 0 from rfind with position 0 means the text starts with this prefix. The part
    // after the comma is how the PNG signature begins in base64.
    EXPECT_EQ(std::string(text).rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u) << text;
    SDL_free(text);
    EXPECT_FALSE(fs::exists("ScreenShot"));
}

TEST_F(GraphicScreenShotTest, FullScreenShotIsTheWholeBackBuffer)
{
    ASSERT_EQ(m_graphic->ResetDevice(0), D3D_OK);
    // The picture from SetUp was drawn before the reset, so the new 640x480 back buffer is filled
    // again, this time without the marker.
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    ASSERT_EQ(Device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    m_graphic->TakeScreenShot(false, true, 0, 0);
    ExpectImage("ScreenShot/ScreenShot000.png", 640, 480);
}

}  // namespace
