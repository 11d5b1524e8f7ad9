// The software device's life: adapter modes, creation, lost devices and resets, reference counts,
// front-buffer copies.
#include <gtest/gtest.h>

#include "platform/d3d9.h"
#include "platform/testing.h"

namespace {

// Checks the software Direct3D 9 device through its public calls, using platform hooks to set the
// adapter's modes, make creation fail and lose the device. The fixture holds one Direct3D object
// and at most one device, and each test creates the device itself, with small window parameters
// that it may alter first. The reset tests follow one pattern: hold a surface, see Reset refused,
// release it, see Reset succeed. Teardown expects the device's count to reach zero, so a test must
// give back whatever still holds the device.
D3DPRESENT_PARAMETERS WindowParameters(UINT width = 64, UINT height = 48)
{
    // The empty braces zero the fields not set here. EnableAutoDepthStencil is therefore FALSE,
    // and the reset test relies on that when it expects no depth surface afterwards.
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    return parameters;
}

class D3D9DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { m_d3d = Direct3DCreate9(D3D_SDK_VERSION); }

    // The device goes before the Direct3D object that made it. A null m_device means that the test
    // created none. The adapter is put back last because its modes are set through a free function
    // and not on m_d3d.
    void TearDown() override
    {
        if (m_device != nullptr) {
            EXPECT_EQ(m_device->Release(), 0u);
        }
        m_d3d->Release();
        PlatformRestoreAdapter();
    }

    // Takes the parameters by value, so what CreateDevice writes back into them does not reach the
    // caller. It overwrites m_device, so an earlier device must be released first.
    HRESULT Create(D3DPRESENT_PARAMETERS parameters)
    {
        return m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &parameters, &m_device);
    }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

TEST_F(D3D9DeviceTest, CreateNeedsTheSdkVersion) { EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION + 1), nullptr); }

TEST_F(D3D9DeviceTest, AdapterListsTheModesATestSets)
{
    const D3DDISPLAYMODE modes[] = {{800, 600, 60, D3DFMT_R5G6B5}, {1024, 768, 75, D3DFMT_X8R8G8B8},
                                    {800, 600, 60, D3DFMT_X8R8G8B8}};
    PlatformSetAdapterModes(modes, 3, D3DDISPLAYMODE{1024, 768, 75, D3DFMT_X8R8G8B8});
    // Modes are counted per format: the R5G6B5 entry is left out, which leaves two of the three.
    EXPECT_EQ(m_d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 2u);
    D3DDISPLAYMODE mode{};
    // Index 1 is also counted within the format, so it gives the third array entry, 800 wide, and
    // not the second, 1024 wide. Index 2 is then past the end.
    ASSERT_EQ(m_d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 1, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 800u);
    EXPECT_EQ(m_d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 2, &mode), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 75u);

    // Full screen needs a listed mode; a window takes the desktop's format for D3DFMT_UNKNOWN.
    D3DPRESENT_PARAMETERS fullScreen = WindowParameters(640, 480);
    fullScreen.Windowed = FALSE;
    fullScreen.BackBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(Create(fullScreen), D3DERR_INVALIDCALL);
    fullScreen.BackBufferWidth = 800;
    fullScreen.BackBufferHeight = 600;
    ASSERT_EQ(Create(fullScreen), D3D_OK);
    // The second creation below writes into m_device again, so the first device has to go now.
    m_device->Release();
    D3DPRESENT_PARAMETERS window = WindowParameters();
    // Calls CreateDevice directly and not through Create, because the check below reads the format
    // written back into the caller's own structure.
    ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                  &window, &m_device),
              D3D_OK);
    EXPECT_EQ(window.BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST_F(D3D9DeviceTest, DepthFormatsAreAvailable)
{
    for (D3DFORMAT format : {D3DFMT_D16, D3DFMT_D24S8}) {
        EXPECT_EQ(m_d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                           D3DRTYPE_SURFACE, format),
                  D3D_OK);
    }
    // A colour format is refused when it is asked for as a depth-stencil surface.
    EXPECT_EQ(m_d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                       D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);
}

TEST_F(D3D9DeviceTest, CreateFailuresCanBeForced)
{
    PlatformFailNextCreateDevices(2);
    EXPECT_EQ(Create(WindowParameters()), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(Create(WindowParameters()), D3DERR_NOTAVAILABLE);
    // Failed creations leave the pointer null, which TearDown needs in order to skip the release.
    EXPECT_EQ(m_device, nullptr);
    EXPECT_EQ(Create(WindowParameters()), D3D_OK);
}

TEST_F(D3D9DeviceTest, LostDeviceComesBackOnlyThroughReset)
{
    ASSERT_EQ(Create(WindowParameters()), D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // With false the device is lost and cannot be reset yet, so even Reset reports it as lost.
    // With true, further down, it waits for a reset.
    PlatformLoseDevice(m_device, false);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS parameters = WindowParameters();
    EXPECT_EQ(m_device->Reset(&parameters), D3DERR_DEVICELOST);

    PlatformLoseDevice(m_device, true);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Drawing calls of a lost device succeed and do nothing.
    EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);

    // A resource of the default pool that the caller still holds refuses the reset.
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(m_device->CreateDepthStencilSurface(64, 48, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(depth), D3D_OK);
    // The refused reset leaves the device waiting, so the same call can be tried again once the
    // surface is released.
    EXPECT_EQ(m_device->Reset(&parameters), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(depth->Release(), 0u);

    // Managed textures survive; the reset clears the device's bindings and states.
    IDirect3DTexture9* managed = nullptr;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    EXPECT_EQ(m_device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
    // Starts at 1 so that a call that wrote nothing would fail the check for FALSE.
    DWORD value = 1;
    m_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    IDirect3DSurface9* none = nullptr;
    // The depth surface bound earlier is gone, and the parameters ask for no automatic one.
    EXPECT_EQ(m_device->GetDepthStencilSurface(&none), D3DERR_NOTFOUND);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(managed->Release(), 0u);
}

TEST_F(D3D9DeviceTest, HeldBackBufferRefusesReset)
{
    ASSERT_EQ(Create(WindowParameters()), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DPRESENT_PARAMETERS parameters = WindowParameters(32, 32);
    EXPECT_EQ(m_device->Reset(&parameters), D3DERR_INVALIDCALL);
    // Zero counts only the caller's references. The device still has its back buffer, and the
    // reset can now replace it.
    EXPECT_EQ(backBuffer->Release(), 0u);
    EXPECT_EQ(m_device->Reset(&parameters), D3D_OK);
    // The buffer is fetched anew after the reset, and its width must be that of the new
    // parameters, 32 and not 64.
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    D3DSURFACE_DESC desc{};
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 32u);
    backBuffer->Release();
}

TEST_F(D3D9DeviceTest, SurfaceLevelsShareTheTexturesCountAndBindingsKeepObjectsAlive)
{
    ASSERT_EQ(Create(WindowParameters()), D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    // Zero levels asks for the full chain: 8x4, 4x2, 2x1 and 1x1, which makes four.
    ASSERT_EQ(m_device->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 1u);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &level), D3D_OK);
    // One reference from creation, one from GetSurfaceLevel and this one make three. Releasing the
    // level lowers the same count to two.
    EXPECT_EQ(texture->AddRef(), 3u);
    EXPECT_EQ(level->Release(), 2u);
    EXPECT_EQ(texture->Release(), 1u);

    // Bound to stage 0, the texture outlives the caller's last reference until it is unbound.
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    D3DLOCKED_RECT locked{};
    // The lock shows that the texture still exists although its count reads zero. After SetTexture
    // with null below, the pointer must not be used.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    texture->UnlockRect(0);
    EXPECT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
}

TEST_F(D3D9DeviceTest, FrontBufferDataIsTheLastPresentedImage)
{
    D3DPRESENT_PARAMETERS parameters = WindowParameters(4, 2);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    ASSERT_EQ(Create(parameters), D3D_OK);
    IDirect3DSurface9* copy = nullptr;
    // The copy is 6x3, larger than the 4x2 window, so that it also has pixels outside the client
    // area.
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(6, 3, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &copy, nullptr), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00ABCDEF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_device->GetFrontBufferData(0, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[0], 0xFF000000u);  // not presented yet
    copy->UnlockRect();

    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Changes the back buffer only. The copy must still show the presented colour, with its alpha
    // read as 0xFF although the clear gave 0x00.
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(m_device->GetFrontBufferData(0, copy), D3D_OK);
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(pixels[0], 0xFFABCDEFu);
    // Row 1, column 3 is the window's last pixel. The index counts 6 pixels a row, which takes the
    // copy's rows to be packed without padding.
    EXPECT_EQ(pixels[6 + 3], 0xFFABCDEFu);
    EXPECT_EQ(pixels[4], 0xFF000000u);       // beyond the window's client area
    EXPECT_EQ(pixels[2 * 6], 0xFF000000u);
    copy->UnlockRect();
    copy->Release();
}

}  // namespace
