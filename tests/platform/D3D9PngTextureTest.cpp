// D3DX textures from PNG data and PNG screenshots of surfaces.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3dx9.h"

namespace {

// Saves small images as PNG through D3DX and checks that they load back as textures with the right
// texels, sizes and smaller levels, and that damaged or foreign data is refused. The fixture makes
// a device and a file path for each test. MakePng writes kImage to that path and returns the
// file's bytes, Load turns bytes into a managed texture, and Texel reads one value back. Tests
// release the textures and surfaces they receive, because TearDown expects its own reference to
// the device to be the last.
class D3D9PngTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 8;
        parameters.BackBufferHeight = 8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &m_device),
                  D3D_OK);
        // The process id keeps test processes running at the same time from overwriting each
        // other's file.
        m_path = ::testing::TempDir() + "d3d9_png_test_" + std::to_string(::getpid()) + ".png";
    }

    void TearDown() override
    {
        std::remove(m_path.c_str());
        // A count other than 0 means something still refers to the device, such as a texture or
        // surface that a test did not release.
        EXPECT_EQ(m_device->Release(), 0u);
        m_d3d->Release();
    }

    // A 3x2 image with every kind of alpha, saved through D3DX and read back as bytes.
    std::vector<unsigned char> MakePng()
    {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(m_device->CreateOffscreenPlainSurface(3, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        surface->LockRect(&locked, nullptr, 0);
        for (int y = 0; y < 2; ++y) {
            // Rows are copied one by one because Pitch may exceed the 12 bytes that three 4-byte
            // pixels take.
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, &kImage[y * 3], 12);
        }
        surface->UnlockRect();
        EXPECT_EQ(D3DXSaveSurfaceToFileA(m_path.c_str(), D3DXIFF_PNG, surface, nullptr, nullptr), D3D_OK);
        surface->Release();
        std::ifstream file(m_path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
    }

    // Asks for 0 levels, which means the full chain down to 1x1, and for colour key 0, which turns
    // keying off so that no colour is made transparent. The caller owns the texture on success.
    HRESULT Load(const void* data, UINT size, UINT width, UINT height, IDirect3DTexture9** texture)
    {
        return D3DXCreateTextureFromFileInMemoryEx(m_device, data, size, width, height, 0, 0, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                   texture);
    }

    // Pitch counts bytes, so the row is found on a byte pointer before x indexes 32-bit texels.
    // The coordinates are not checked against the size of the level.
    static std::uint32_t Texel(IDirect3DTexture9* texture, UINT level, int x, int y)
    {
        D3DLOCKED_RECT locked{};
        texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY);
        std::uint32_t texel = reinterpret_cast<const std::uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x];
        texture->UnlockRect(level);
        return texel;
    }

    // The third texel has alpha 0 but a colour that is not black, so a round trip that multiplies
    // colour by alpha or drops hidden colour shows up.
    static constexpr std::uint32_t kImage[6] = {0xFF112233, 0x80445566, 0x00778899,
                                                0xFFFFFFFF, 0x01000000, 0x7FABCDEF};
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    std::string m_path;
};

TEST_F(D3D9PngTextureTest, SavedPngLoadsBackTexelForTexel)
{
    std::vector<unsigned char> png = MakePng();
    // Eight bytes is the length of the PNG signature alone.
    ASSERT_GT(png.size(), 8u);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(png.data(), static_cast<UINT>(png.size()), 3, 2, &texture), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // Halving 3x2 and rounding down gives 1x1, so the full chain has two levels.
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Texel(texture, 0, i % 3, i / 3), kImage[i]) << i;
    }
    texture->Release();
}

// The smaller levels hold the rounded 2x2 averages of the image as it was loaded, even when the first
// level was written before any smaller level was asked for.
TEST_F(D3D9PngTextureTest, SmallerLevelsAverageTheLoadedImage)
{
    std::vector<unsigned char> png = MakePng();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(png.data(), static_cast<UINT>(png.size()), 3, 2, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Averages taken after this write would differ: alpha would come out as (0 + 128 + 255 + 1) /
    // 4 = 96 instead of 160.
    static_cast<std::uint32_t*>(locked.pBits)[0] = 0;
    texture->UnlockRect(0);
    // Level 1 is a single texel made from columns 0 and 1; the third column does not count. Alpha
    // is (255 + 128 + 255 + 1) / 4 = 159.75, rounded to 0xA0, and green is (34 + 85 + 255) / 4 =
    // 93.5, rounded up to 0x5E.
    EXPECT_EQ(Texel(texture, 1, 0, 0), 0xA0555E66u);
    texture->Release();
}

TEST_F(D3D9PngTextureTest, DefaultSizeRoundsUpToPowersOfTwo)
{
    std::vector<unsigned char> png = MakePng();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(png.data(), static_cast<UINT>(png.size()), 0, 0, &texture), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    texture->Release();
}

// Every prefix of the file lies at the very end of a readable page, so that reading one byte too
// many faults; each must fail cleanly.
TEST_F(D3D9PngTextureTest, TruncatedPngFailsWithoutReadingPastItsEnd)
{
    std::vector<unsigned char> png = MakePng();
    long page = sysconf(_SC_PAGESIZE);
    // The whole file has to fit into the one readable page.
    ASSERT_LT(png.size(), static_cast<std::size_t>(page));
    void* mapping = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(mapping) + page, page, PROT_NONE), 0);
    char* pageEnd = static_cast<char*>(mapping) + page;
    // The longest prefix lacks only the last byte of the file, and it must fail like the others.
    for (std::size_t size = 1; size < png.size(); ++size) {
        std::memcpy(pageEnd - size, png.data(), size);
        IDirect3DTexture9* texture = nullptr;
        HRESULT result = Load(pageEnd - size, static_cast<UINT>(size), 3, 2, &texture);
        ASSERT_TRUE(FAILED(result)) << size;
        ASSERT_EQ(texture, nullptr);
    }
    // The complete file at the same place must load, which shows that the failures above come from
    // the missing bytes and not from where the data lies.
    std::memcpy(pageEnd - png.size(), png.data(), png.size());
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(pageEnd - png.size(), static_cast<UINT>(png.size()), 3, 2, &texture), D3D_OK);
    texture->Release();
    munmap(mapping, 2 * page);
}

TEST_F(D3D9PngTextureTest, DataThatIsNotPngFails)
{
    const char text[] = "not an image at all";
    IDirect3DTexture9* texture = nullptr;
    // The size is 20, as sizeof counts the terminating zero too.
    EXPECT_EQ(Load(text, sizeof(text), 0, 0, &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(D3D9PngTextureTest, SavedRectangleOfAnOpaqueSurfaceHasFullAlpha)
{
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00336699, 1.0f, 0);
    // Right and bottom are exclusive, so this is 5 - 2 = 3 pixels wide and 3 - 1 = 2 high.
    RECT area{2, 1, 5, 3};
    ASSERT_EQ(D3DXSaveSurfaceToFileA(m_path.c_str(), D3DXIFF_PNG, backBuffer, nullptr, &area), D3D_OK);
    backBuffer->Release();
    std::ifstream file(m_path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)), {});
    IDirect3DTexture9* texture = nullptr;
    // The NONPOW2 sizes keep the image at 3x2; the plain default would widen it to 4.
    ASSERT_EQ(Load(png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 2u);
    // The clear colour had alpha 0, yet the saved pixel must read 0xFF. Texel (2, 1) is the last
    // corner of the rectangle.
    EXPECT_EQ(Texel(texture, 0, 2, 1), 0xFF336699u);
    texture->Release();
}

}  // namespace
