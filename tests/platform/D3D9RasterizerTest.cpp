// Golden pixel tests of the software device's drawing: pixel centres, fill convention, sampling,
// modulation, blending, depth, culling, render targets. Expected values are computed here.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/d3d9.h"

namespace {

// Draws small shapes with the device, reads the render target back and compares its pixels with
// values worked out by integer formulas in the tests. The fixture opens a scene on a cleared 32x24
// target with modulation, alpha blending and depth testing on, and tests change only the states
// they are about. DrawSprite and DrawFlat send pretransformed quads as two-triangle strips,
// ReadTarget copies the result, and ModulateExpected followed by AlphaBlendExpected gives the
// colour a textured pixel should have. Textures from MakeTexture belong to the fixture, which
// releases them in TearDown.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

struct FlatVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

// These flags must match the member order of the vertex structs, because the device reads the
// vertices as raw bytes with the struct size as stride.
constexpr DWORD kSpriteFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kFlatFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Divides by 255 and rounds to the nearest integer: 127 gives 509 / 510 = 0 and 128 gives 511 /
// 510 = 1. Ties cannot occur because 255 is odd.
std::uint32_t Round255(std::uint32_t x) { return (x * 2 + 255) / 510; }

// Multiplies the four channels separately, alpha included. For 0xC0806040 and 0x80FF8040, alpha is
// 192 * 128 / 255 = 96.4, so 0x60, and the whole result is 0x60803010.
std::uint32_t ModulateExpected(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        result |= Round255(((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) << shift;
    }
    return result;
}

// Alpha is blended with the same factors as colour, so the stored alpha can fall below that of an
// opaque destination: 0x80FFFFFF over 0xFF102030 gives 0xBF889098. The two weights add up to 255,
// so a channel cannot exceed 255 and carry into the next one.
std::uint32_t AlphaBlendExpected(std::uint32_t source, std::uint32_t destination)
{
    std::uint32_t alpha = source >> 24;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t value = ((source >> shift) & 0xFF) * alpha + ((destination >> shift) & 0xFF) * (255 - alpha);
        result |= Round255(value) << shift;
    }
    return result;
}

class D3D9RasterizerTest : public ::testing::Test {
protected:
    static constexpr UINT kWidth = 32;
    static constexpr UINT kHeight = 24;

    void SetUp() override
    {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_d3d, nullptr);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &m_device),
                  D3D_OK);
        // Colour and alpha are both set to texture times diffuse, since by default Direct3D takes
        // alpha from the first argument alone.
        for (DWORD stage = 0; stage < 4; ++stage) {
            m_device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            m_device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            m_device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            m_device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        // Depth starts at 1.0, the far end, so the first shape drawn at a pixel passes the depth
        // test.
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override
    {
        for (IDirect3DTexture9* texture : m_textures) {
            texture->Release();
        }
        // SetUp can stop at a failed assertion before the device exists, and TearDown still runs
        // then.
        if (m_device != nullptr) {
            // The device holds a reference to the bound texture, so releasing the fixture's own
            // reference above does not free it. Unbinding comes before the count is checked.
            m_device->SetTexture(0, nullptr);
            EXPECT_EQ(m_device->Release(), 0u);
        }
        if (m_d3d != nullptr) {
            m_d3d->Release();
        }
    }

    // Makes a texture with a single level and fills it from tightly packed rows. An empty vector
    // skips the copy, which suits render targets that are cleared before use. The caller must not
    // release the result, as the fixture does so.
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, const std::vector<std::uint32_t>& texels,
                                   DWORD usage = 0, D3DPOOL pool = D3DPOOL_MANAGED)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(m_device->CreateTexture(width, height, 1, usage, D3DFMT_A8R8G8B8, pool, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height && !texels.empty(); ++y) {
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, &texels[y * width], width * 4);
        }
        texture->UnlockRect(0);
        m_textures.push_back(texture);
        return texture;
    }

    // A sprite quad in the callers' form: corners top-left, top-right, bottom-left, bottom-right.
    static void MakeQuad(SpriteVertex quad[4], float left, float top, float right, float bottom, float z,
                         D3DCOLOR colour, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
    {
        quad[0] = {left, top, z, 1, colour, u0, v0};
        quad[1] = {right, top, z, 1, colour, u1, v0};
        quad[2] = {left, bottom, z, 1, colour, u0, v1};
        quad[3] = {right, bottom, z, 1, colour, u1, v1};
    }

    // Leaves the texture and the vertex format set on the device, so a later direct draw call
    // inherits them.
    void DrawSprite(IDirect3DTexture9* texture, float left, float top, float right, float bottom, float z,
                    D3DCOLOR colour, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
    {
        SpriteVertex quad[4];
        MakeQuad(quad, left, top, right, bottom, z, colour, u0, v0, u1, v1);
        m_device->SetTexture(0, texture);
        m_device->SetFVF(kSpriteFormat);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex)), D3D_OK);
    }

    // Unbinds the texture, after which the tests expect the diffuse colour alone to be the source
    // colour, although the stage still names the texture as an argument.
    void DrawFlat(float left, float top, float right, float bottom, float z, D3DCOLOR colour)
    {
        FlatVertex quad[4] = {{left, top, z, 1, colour}, {right, top, z, 1, colour},
                              {left, bottom, z, 1, colour}, {right, bottom, z, 1, colour}};
        m_device->SetTexture(0, nullptr);
        m_device->SetFVF(kFlatFormat);
        ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlatVertex)), D3D_OK);
    }

    // Reads whichever target is set at the moment, using that surface's own size. The result has
    // no padding between rows, so pixel (x, y) is at y * width + x. GetRenderTarget adds a
    // reference, which is given back here.
    std::vector<std::uint32_t> ReadTarget()
    {
        IDirect3DSurface9* target = nullptr;
        EXPECT_EQ(m_device->GetRenderTarget(0, &target), D3D_OK);
        D3DSURFACE_DESC desc{};
        target->GetDesc(&desc);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<std::uint32_t> pixels(desc.Width * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y) {
            std::memcpy(&pixels[y * desc.Width], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
        }
        target->UnlockRect();
        target->Release();
        return pixels;
    }

    // Indexes by kWidth, so it is right only while a target of that width is set. Each call copies
    // the whole target; tests that compare many pixels call ReadTarget once instead.
    std::uint32_t Pixel(int x, int y) { return ReadTarget()[y * kWidth + x]; }

    static constexpr D3DCOLOR kBackground = 0xFF102030;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    std::vector<IDirect3DTexture9*> m_textures;
};

// Gives each texel its own colour, so a texel fetched from the wrong place is noticed: texel 0 is
// 0xFF000101 and texel 1 is 0xFF010304. Alpha is 255, so blending leaves the values as they are.
std::vector<std::uint32_t> NumberedTexels(UINT width, UINT height)
{
    std::vector<std::uint32_t> texels(width * height);
    for (UINT i = 0; i < texels.size(); ++i) {
        texels[i] = 0xFF000000u | (i * 0x010203u + 0x000101u);
    }
    return texels;
}

TEST_F(D3D9RasterizerTest, HalfPixelOffsetMapsEachTexelToOnePixel)
{
    std::vector<std::uint32_t> texels = NumberedTexels(4, 3);
    IDirect3DTexture9* texture = MakeTexture(4, 3, texels);
    // Pixel centres lie on whole coordinates, so the quad starts half a pixel earlier. Pixel 5
    // then samples u = (5 - 4.5) / 4 = 0.125, the middle of texel 0; without the shift it would
    // sample u = 0, on the border between texels.
    DrawSprite(texture, 5 - 0.5f, 7 - 0.5f, 9 - 0.5f, 10 - 0.5f, 0.5f, 0xFFFFFFFF);
    std::vector<std::uint32_t> pixels = ReadTarget();
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
            bool inside = x >= 5 && x < 9 && y >= 7 && y < 10;
            std::uint32_t expected = inside ? texels[(y - 7) * 4 + (x - 5)] : kBackground;
            // Pixels outside the quad are compared too, so a quad drawn one pixel too large fails.
            ASSERT_EQ(pixels[y * kWidth + x], expected) << x << "," << y;
        }
    }
}

TEST_F(D3D9RasterizerTest, CoordinatesOutsideZeroToOneWrap)
{
    std::vector<std::uint32_t> texels = NumberedTexels(4, 2);
    IDirect3DTexture9* texture = MakeTexture(4, 2, texels);
    // 12 pixels across u from -1 to 2: texel columns 0 1 2 3 0 1 2 3 0 1 2 3; 4 rows over v 0 to 2.
    DrawSprite(texture, -0.5f, -0.5f, 11.5f, 3.5f, 0.5f, 0xFFFFFFFF, -1.0f, 0.0f, 2.0f, 2.0f);
    std::vector<std::uint32_t> pixels = ReadTarget();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Pixel 0 samples u = -1 + 0.5 * 3 / 12 = -0.875, which wraps to 0.125 and so to
            // column 0. The remainders repeat the 4x2 texture three times across and twice down.
            ASSERT_EQ(pixels[y * kWidth + x], texels[(y % 2) * 4 + x % 4]) << x << "," << y;
        }
    }
    // The right edge is at 11.5, so pixel 12 is the first one outside.
    EXPECT_EQ(pixels[12], kBackground);
}

TEST_F(D3D9RasterizerTest, TopLeftEdgesAreInsideAndBottomRightOutside)
{
    // Edges exactly on pixel centres: left x = 2 and top y = 3 are in, right x = 6 and bottom y = 5 out.
    DrawFlat(2.0f, 3.0f, 6.0f, 5.0f, 0.5f, 0xFFFF0000);
    // Two half-transparent quads sharing the edge x = 10: no pixel of the edge is drawn twice.
    DrawFlat(8.0f, 10.0f, 10.0f, 12.0f, 0.5f, 0x80FFFFFF);
    // Both quads have depth 0.5, and equal depth passes the test, so the depth buffer would not
    // hide an edge drawn twice.
    DrawFlat(10.0f, 10.0f, 12.0f, 12.0f, 0.5f, 0x80FFFFFF);
    std::vector<std::uint32_t> pixels = ReadTarget();
    // A gap at the shared edge would leave the background there, and an overlap would blend white
    // in a second time; both differ from this value.
    std::uint32_t once = AlphaBlendExpected(0x80FFFFFF, kBackground);
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
            std::uint32_t expected = kBackground;
            if (x >= 2 && x < 6 && y >= 3 && y < 5) {
                expected = AlphaBlendExpected(0xFFFF0000, kBackground);
            } else if (x >= 8 && x < 12 && y >= 10 && y < 12) {
                expected = once;
            }
            ASSERT_EQ(pixels[y * kWidth + x], expected) << x << "," << y;
        }
    }
}

TEST_F(D3D9RasterizerTest, TrianglesFollowTheFillConvention)
{
    // A right triangle with its hypotenuse through pixel centres: (0,0) (8,0) (0,8) covers the
    // centres with x + y < 8 plus those on the left and top edges; the hypotenuse (a right edge) is out.
    FlatVertex triangle[3] = {{0, 0, 0.5f, 1, 0xFF00FF00}, {8, 0, 0.5f, 1, 0xFF00FF00}, {0, 8, 0.5f, 1, 0xFF00FF00}};
    // No texture has been bound in this test, so the diffuse green is the source colour.
    m_device->SetFVF(kFlatFormat);
    ASSERT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(FlatVertex)), D3D_OK);
    std::vector<std::uint32_t> pixels = ReadTarget();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Pixel (3, 4) has sum 7 and is drawn, while (4, 4) has sum 8, lies on the hypotenuse
            // and is not.
            std::uint32_t expected = (x + y < 8) ? 0xFF00FF00u : kBackground;
            ASSERT_EQ(pixels[y * kWidth + x], expected) << x << "," << y;
        }
    }
}

TEST_F(D3D9RasterizerTest, ModulationAndBlendingFollowTheStageAndBlendStates)
{
    const std::uint32_t texel = 0xC0806040;
    IDirect3DTexture9* texture = MakeTexture(1, 1, {texel});
    struct Case {
        D3DCOLOR diffuse;
        bool textured;
        DWORD sourceBlend;
        DWORD destinationBlend;
    };
    // The blend factors come in three fixed pairs: the usual alpha blend, plain replacement and
    // keeping the destination. The choice of the expected value below relies on this and looks at
    // the source factor alone.
    const Case cases[] = {
        {0xFFFFFFFF, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {0x80FF8040, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {0x80FF8040, true, D3DBLEND_ONE, D3DBLEND_ZERO},
        {0x6633CC99, false, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {0x6633CC99, false, D3DBLEND_ONE, D3DBLEND_ZERO},
        {0x6633CC99, false, D3DBLEND_ZERO, D3DBLEND_ONE},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh background, or it would blend over the previous one's result.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
        m_device->SetRenderState(D3DRS_SRCBLEND, c.sourceBlend);
        m_device->SetRenderState(D3DRS_DESTBLEND, c.destinationBlend);
        if (c.textured) {
            DrawSprite(texture, 0.5f, 0.5f, 20.5f, 4.5f, 0.5f, c.diffuse);
        } else {
            DrawFlat(0.5f, 0.5f, 20.5f, 4.5f, 0.5f, c.diffuse);
        }
        std::uint32_t source = c.textured ? ModulateExpected(texel, c.diffuse) : c.diffuse;
        // With ONE and ZERO the source is stored unchanged, alpha included, so 0x6633CC99 must
        // come back as 0x6633CC99.
        std::uint32_t expected = source;
        if (c.sourceBlend == D3DBLEND_SRCALPHA) {
            expected = AlphaBlendExpected(source, kBackground);
        } else if (c.sourceBlend == D3DBLEND_ZERO) {
            expected = kBackground;
        }
        std::vector<std::uint32_t> pixels = ReadTarget();
        // The quad runs from 0.5 to 20.5 and covers pixels 1 to 20; row 2 lies inside its four
        // rows.
        for (int x = 1; x <= 20; ++x) {
            ASSERT_EQ(pixels[2 * kWidth + x], expected) << std::hex << c.diffuse << " " << c.sourceBlend;
        }
    }
}

TEST_F(D3D9RasterizerTest, EveryAlphaBlendsAsTheFormulasSay)
{
    // Texels of every alpha, in runs that the row loop takes eight, four and one at a time.
    std::vector<std::uint32_t> texels(256);
    for (std::uint32_t a = 0; a < 256; ++a) {
        // Red rises and green falls with alpha, and blue steps by 7, so channels that are swapped
        // or taken from a neighbouring pixel give a different result. Alpha 1, for example, gives
        // 0x0101FE07.
        texels[a] = (a << 24) | (a << 16) | ((255 - a) << 8) | ((a * 7) & 0xFF);
    }
    IDirect3DTexture9* texture = MakeTexture(256, 1, texels);
    for (D3DCOLOR background : {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u}) {
        for (D3DCOLOR diffuse : {0xFFFFFFFFu, 0xFF8040C0u, 0x7FFFFFFFu, 0x00FFFFFFu}) {
            m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
            // Rows of 29 = 3 x 8 + 4 + 1 pixels.
            for (int row = 0; row < 9; ++row) {
                // Each row shows the next 29 texels, one per pixel. Nine rows make 261 pixels,
                // enough for the 256 texels; the last row ends at u = 261 / 256 and wraps round to
                // texels 0 to 4, which is why the check takes i % 256.
                DrawSprite(texture, -0.5f, row - 0.5f, 28.5f, row + 0.5f, 0.5f, diffuse, row * 29 / 256.0f, 0,
                           (row + 1) * 29 / 256.0f, 1);
            }
            std::vector<std::uint32_t> pixels = ReadTarget();
            for (int i = 0; i < 9 * 29; ++i) {
                std::uint32_t texel = texels[i % 256];
                std::uint32_t expected = AlphaBlendExpected(ModulateExpected(texel, diffuse), background);
                ASSERT_EQ(pixels[(i / 29) * kWidth + i % 29], expected) << std::hex << diffuse << " " << background
                                                                         << " texel " << std::dec << i;
            }
        }
    }
}

TEST_F(D3D9RasterizerTest, DepthTestIsLessOrEqualAndTransparentTexelsWriteDepth)
{
    // White with alpha 0, so that drawing it changes no colour.
    IDirect3DTexture9* clear = MakeTexture(1, 1, {0x00FFFFFF});
    // Near red, then farther green: red stays. Equal depth blue: drawn (less or equal).
    DrawFlat(0, 0, 4, 4, 0.25f, 0xFFFF0000);
    DrawFlat(0, 0, 4, 4, 0.75f, 0xFF00FF00);
    DrawFlat(4, 0, 8, 4, 0.5f, 0xFFFF0000);
    DrawFlat(4, 0, 8, 4, 0.5f, 0xFF0000FF);
    // A fully transparent quad at depth 0.25 hides a later quad behind it, though it shows nothing.
    DrawSprite(clear, 8, 0, 12, 4, 0.25f, 0xFFFFFFFF);
    DrawFlat(8, 0, 12, 4, 0.5f, 0xFF00FF00);
    // Farther first, nearer second: the nearer is drawn.
    DrawFlat(12, 0, 16, 4, 0.75f, 0xFF00FF00);
    DrawFlat(12, 0, 16, 4, 0.25f, 0xFFFF0000);
    std::vector<std::uint32_t> pixels = ReadTarget();
    // The indices are in row 1, with one pixel from each of the four areas, which are four pixels
    // wide.
    EXPECT_EQ(pixels[kWidth + 1], 0xFFFF0000u);
    EXPECT_EQ(pixels[kWidth + 5], 0xFF0000FFu);
    EXPECT_EQ(pixels[kWidth + 9], kBackground);
    EXPECT_EQ(pixels[kWidth + 13], 0xFFFF0000u);
}

TEST_F(D3D9RasterizerTest, CounterClockwiseQuadsAreCulledUnlessCullingIsOff)
{
    // Left and right swapped: the strip winds counter-clockwise on screen.
    DrawFlat(4, 0, 0, 4, 0.5f, 0xFFFF0000);
    // Culling has not been set, so this tests the Direct3D default, which removes
    // counter-clockwise triangles.
    EXPECT_EQ(Pixel(1, 1), kBackground);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DrawFlat(4, 0, 0, 4, 0.5f, 0xFFFF0000);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    // With left and right swapped, x = 4 is still the right edge on screen and stays outside. The
    // fill rule follows the shape, not the order of its vertices.
    EXPECT_EQ(Pixel(4, 1), kBackground);
}

TEST_F(D3D9RasterizerTest, RectanglesDrawTheSameAsTheirTwoTriangles)
{
    // The row-by-row path for rectangles and the general triangle path must agree pixel for pixel.
    std::vector<std::uint32_t> texels(8 * 4);
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    for (std::uint32_t& texel : texels) {
        texel = random();
        // Splits the texels by remainder into fully transparent, fully opaque and random alpha, so
        // that special handling of the two extremes is tested beside real blending.
        texel = (texel & 0x00FFFFFF) | ((texel % 3 == 0) ? 0u : (texel % 3 == 1 ? 0xFF000000u : (texel & 0xFF000000u)));
    }
    IDirect3DTexture9* texture = MakeTexture(8, 4, texels);
    // Positions from -4 to 36 go past the 32x24 target, so clipping at its borders is compared as
    // well.
    std::uniform_real_distribution<float> position(-4.0f, 36.0f);
    std::uniform_real_distribution<float> coordinate(-1.5f, 2.5f);
    std::vector<SpriteVertex> quads;
    for (int i = 0; i < 40; ++i) {
        float x0 = position(random);
        float y0 = position(random);
        // The added 1 keeps a quad at least one pixel wide, also after both sides are rounded down
        // to quarter pixels.
        float x1 = x0 + 1 + std::abs(position(random)) / 2;
        float y1 = y0 + 1 + std::abs(position(random)) / 2;
        SpriteVertex quad[4];
        // Every fourth quad is plain opaque white, for which modulation leaves the texel
        // unchanged. The others get a random colour and alpha.
        D3DCOLOR colour = (random() & 0xFFFFFFFF) | (i % 4 == 0 ? 0xFFFFFFFF : 0);
        // Depth takes one of five values from 0 to 1, so both equal and different depths meet. The
        // order in which the arguments are evaluated is up to the compiler, but both passes draw
        // the same stored quads, so the comparison does not depend on it.
        MakeQuad(quad, std::floor(x0 * 4) / 4, std::floor(y0 * 4) / 4, std::floor(x1 * 4) / 4, std::floor(y1 * 4) / 4,
                 (random() % 5) / 4.0f, colour, coordinate(random), coordinate(random), coordinate(random),
                 coordinate(random));
        quads.insert(quads.end(), quad, quad + 4);
    }
    m_device->SetTexture(0, texture);
    m_device->SetFVF(kSpriteFormat);
    for (std::size_t i = 0; i < quads.size(); i += 4) {
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &quads[i], sizeof(SpriteVertex));
    }
    std::vector<std::uint32_t> asRectangles = ReadTarget();
    // Depth must be cleared along with colour, or values left by the first pass would reject
    // pixels in the second.
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    for (std::size_t i = 0; i < quads.size(); i += 4) {
        // Splits the quad along the same diagonal as the strip, into corners 0 1 2 and 1 3 2. Both
        // triangles wind clockwise, otherwise the default culling would drop them.
        SpriteVertex list[6] = {quads[i], quads[i + 1], quads[i + 2], quads[i + 1], quads[i + 3], quads[i + 2]};
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(SpriteVertex));
    }
    EXPECT_EQ(ReadTarget(), asRectangles);
}

TEST_F(D3D9RasterizerTest, RenderTargetTextureKeepsAlphaWithOneZeroBlending)
{
    IDirect3DTexture9* glyph = MakeTexture(2, 1, {0x80FFFFFF, 0x00000000});
    // No texels are passed, so the contents come from the Clear below.
    IDirect3DTexture9* target = MakeTexture(4, 2, {}, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* targetSurface = nullptr;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    ASSERT_EQ(target->GetSurfaceLevel(0, &targetSurface), D3D_OK);
    ASSERT_EQ(m_device->SetRenderTarget(0, targetSurface), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0), D3D_OK);
    // With alpha blending, alpha 128 over an empty target would be multiplied by itself and stored
    // as 128 * 128 / 255 = 64. ONE and ZERO store it as 128, ready for the later blend over the
    // back buffer.
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    DrawSprite(glyph, -0.5f, -0.5f, 1.5f, 0.5f, 0.0f, 0xFF00FF00);
    std::vector<std::uint32_t> inTarget = ReadTarget();
    // The product is 0x8000FF00. The index works without kWidth because the pixels are packed to
    // the target's own width of 4.
    EXPECT_EQ(inTarget[0], ModulateExpected(0x80FFFFFF, 0xFF00FF00));
    EXPECT_EQ(inTarget[1], 0x00000000u);
    EXPECT_EQ(inTarget[2], 0x00000000u);  // cleared, not drawn

    // Back on the back buffer: the target's texels blend over the background by their alpha.
    ASSERT_EQ(m_device->SetRenderTarget(0, backBuffer), D3D_OK);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawSprite(target, 9.5f, 9.5f, 13.5f, 11.5f, 0.5f, 0xFFFFFFFF);
    // The quad maps the target's texel 0 to pixel 10, where 0x8000FF00 over the background gives
    // 0xBF089018. Texel 1 has alpha 0 and leaves pixel 11 alone.
    EXPECT_EQ(Pixel(10, 10), AlphaBlendExpected(inTarget[0], kBackground));
    EXPECT_EQ(Pixel(11, 10), kBackground);
    // Both surfaces were handed out with a reference of their own, which would otherwise show up
    // in the device count in TearDown.
    targetSurface->Release();
    backBuffer->Release();
}

TEST_F(D3D9RasterizerTest, TargetsWithoutAlphaReadOpaque)
{
    // SetUp left a scene open, and it is closed before the reset.
    m_device->EndScene();
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = kWidth;
    parameters.BackBufferHeight = kHeight;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    ASSERT_EQ(m_device->Reset(&parameters), D3D_OK);
    // The new parameters ask for no depth buffer, so only the colour target is cleared.
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00123456, 1.0f, 0);
    m_device->BeginScene();
    // Reset puts the states back to their defaults, so what SetUp chose must be set again.
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    DrawFlat(0, 0, 2, 2, 0.5f, 0x40FFFFFF);
    // The plain formula gives alpha 0xCF, but a target without alpha must read as 0xFF, so the
    // expected pixel is 0xFF4D6780.
    EXPECT_EQ(Pixel(0, 0), AlphaBlendExpected(0x40FFFFFF, 0xFF123456) | 0xFF000000u);
    EXPECT_EQ(Pixel(5, 5), 0xFF123456u);
}

TEST_F(D3D9RasterizerTest, UnsupportedStatesRefuseToDraw)
{
    FlatVertex quad[4] = {};
    m_device->SetFVF(kFlatFormat);
    m_device->SetRenderState(D3DRS_SRCBLEND, 3);  // D3DBLEND_SRCCOLOR
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlatVertex)), D3DERR_INVALIDCALL);
    // Each state is put back before the next one is changed, so that every refusal has a single
    // cause.
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetFVF(0x142);  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlatVertex)), D3DERR_INVALIDCALL);
    m_device->SetFVF(kFlatFormat);
    // The format and blend states are valid again here, so only the closed scene can make the draw
    // fail.
    m_device->EndScene();
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlatVertex)), D3DERR_INVALIDCALL);
    m_device->BeginScene();
}

}  // namespace
