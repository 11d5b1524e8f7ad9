// Effects that run a registered CPU pixel program in place of the texture stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/d3dx9.h"
#include "platform/pixelprogramspan.h"

namespace {

// Test program: the texel with its colour channels replaced by max(channel, g_f2MinColour[0]) and
// its alpha scaled by g_f2MinColour[1].
const PixelProgramParameter kParameters[] = {
    {"g_Texture", PixelProgramParameterKind::Texture, 0},
    {"g_f2MinColour", PixelProgramParameterKind::Float, 2},
};

// The index given to Floats is the parameter's place in kParameters, so the table and this
// function must change together. With a minimum of 0.5, a channel of 0x20 (about 0.125) becomes
// 0.5, while one of 0.8 stays as it is.
void ShadeMinimumColour(const PixelProgramContext& context, const float[4], const float texel[4], float result[4])
{
    const float* minimum = context.Floats(1);
    for (int channel = 0; channel < 3; ++channel) {
        result[channel] = texel[channel] > minimum[0] ? texel[channel] : minimum[0];
    }
    result[3] = texel[3] * minimum[1];
}

// An effect text picks a program by this name, in its "program" line. The count must match the
// parameter table. No row function is given here, unlike in the two programs below.
const PixelProgramDesc kProgram{"TestMinimumColour", kParameters, 2, &ShadeMinimumColour};
// The same program with its pixel function inlined into a row function, as programs are registered
// to run fast.
const PixelProgramDesc kInlinedProgram{"TestMinimumColourInlined", kParameters, 2, &ShadeMinimumColour,
                                       &ShadeSpanOf<&ShadeMinimumColour>};

// Test program with a row function: the texel with red and blue swapped. It notes the longest row
// it was handed, which tells a draw by rows from one by pixels.
int g_longestRow = 0;

// Must give the same colours as the row function below, because the sprite test compares a draw by
// rows with a draw by pixels.
void ShadeSwappedTexel(const PixelProgramContext&, const float[4], const float texel[4], float result[4])
{
    result[0] = texel[2];
    result[1] = texel[1];
    result[2] = texel[0];
    result[3] = texel[3];
}

// Works on packed A8R8G8B8 texels. The mask keeps alpha and green in place while red and blue
// trade bytes, so 0xFF204080 becomes 0xFF804020.
void ShadeSwappedTexels(const PixelProgramContext&, const float[4], const std::uint32_t* texels, int count,
                        std::uint32_t* colours)
{
    // Keeps the maximum over all calls, so a test has to set it to zero before the draw it wants
    // to measure.
    g_longestRow = std::max(g_longestRow, count);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t texel = texels[i];
        colours[i] = (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
    }
}

const PixelProgramParameter kSwapParameters[] = {
    {"g_Texture", PixelProgramParameterKind::Texture, 0},
};
const PixelProgramDesc kSwapProgram{"TestSwappedTexel", kSwapParameters, 1, &ShadeSwappedTexel,
                                    &ShadeSwappedTexels};

// The field order must match the vertex format the tests set, XYZRHW, DIFFUSE and TEX1: four
// floats, a packed colour, two floats. Its size is passed as the stride of each draw.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// Gives each test an 8x8 target with an alpha channel, so that a program's alpha can be read back,
// and a texture of a single texel, so that the texture coordinates do not affect the colour.
class D3D9EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so registering a program again under the same name has to
        // succeed.
        ASSERT_EQ(PlatformRegisterPixelProgram(kProgram), D3D_OK);
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 8;
        parameters.BackBufferHeight = 8;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &m_device),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        m_texture->LockRect(0, &locked, nullptr, 0);
        *static_cast<std::uint32_t*>(locked.pBits) = 0xFF204080;
        m_texture->UnlockRect(0);
    }

    // The device's count must reach zero here, so a test has to release its effects before it
    // ends.
    void TearDown() override
    {
        m_texture->Release();
        EXPECT_EQ(m_device->Release(), 0u);
        m_d3d->Release();
    }

    // Returns the result unchecked so that tests can also pass texts that must be refused. The
    // length is passed explicitly, without counting a terminator.
    HRESULT CreateEffect(const std::string& text, ID3DXEffect** effect)
    {
        return D3DXCreateEffect(m_device, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr,
                                D3DXSHADER_SKIPVALIDATION, nullptr, effect, nullptr);
    }

    // Draws a quad from -0.5 to 1.5, which covers the pixels 0 and 1 each way because pixel
    // centres lie at whole coordinates, and returns the pixel at the top left. An effect that is
    // to take part must be between BeginPass and EndPass when this is called.
    std::uint32_t DrawAndRead()
    {
        // Opaque black differs from the colours the tests expect, so a draw that did nothing is
        // noticed.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_device->BeginScene();
        SpriteVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                {1.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                {-0.5f, 1.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                {1.5f, 1.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
        m_device->SetTexture(0, m_texture);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex)), D3D_OK);
        // Takes the texture off the stage again, so the device does not keep it bound after the
        // draw.
        m_device->SetTexture(0, nullptr);
        m_device->EndScene();
        IDirect3DSurface9* target = nullptr;
        m_device->GetRenderTarget(0, &target);
        D3DLOCKED_RECT locked{};
        target->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::uint32_t pixel = *static_cast<std::uint32_t*>(locked.pBits);
        target->UnlockRect();
        // GetRenderTarget handed out a reference, and the target has to be given back on each
        // call.
        target->Release();
        return pixel;
    }

    // The comment line and the blank line are part of the test: the parser has to accept both.
    static constexpr const char* kEffectText = "// test effect\nprogram TestMinimumColour\n\ntechnique TechniqueMain\n";
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DTexture9* m_texture = nullptr;
};

TEST_F(D3D9EffectTest, PassRunsTheProgramWithItsParameters)
{
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(CreateEffect(kEffectText, &effect), D3D_OK);
    ASSERT_EQ(effect->SetTechnique("TechniqueMain"), D3D_OK);
    D3DXHANDLE texture = effect->GetParameterByName(nullptr, "g_Texture");
    D3DXHANDLE minimum = effect->GetParameterByName(nullptr, "g_f2MinColour");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "g_f2SetMinCol"), nullptr);

    const float values[2] = {0.5f, 0.5f};
    ASSERT_EQ(effect->SetTexture(texture, m_texture), D3D_OK);
    ASSERT_EQ(effect->SetFloatArray(minimum, values, 2), D3D_OK);
    // A parameter's name serves as its handle here. Floats are refused because this parameter is a
    // texture.
    EXPECT_EQ(effect->SetFloatArray("g_Texture", values, 2), D3DERR_INVALIDCALL);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    // Texel 0x20, 0x40, 0x80 raised to 0.5 (128 after rounding), alpha 255 x 0.5 rounded to 128;
    // blended ONE/ZERO (alpha blending is off).
    EXPECT_EQ(DrawAndRead(), 0x80808080u);
    ASSERT_EQ(effect->EndPass(), D3D_OK);
    ASSERT_EQ(effect->End(), D3D_OK);
    // After End the fixed-function stages draw again: texel x white diffuse.
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // The colours below 0.5 come back unraised, which shows that the program no longer runs.
    EXPECT_EQ(DrawAndRead(), 0xFF204080u);
    EXPECT_EQ(effect->OnLostDevice(), D3D_OK);
    EXPECT_EQ(effect->OnResetDevice(), D3D_OK);
    EXPECT_EQ(effect->Release(), 0u);
}

TEST_F(D3D9EffectTest, BadEffectTextsAreRefused)
{
    const char* texts[] = {
        "program NoSuchProgram\ntechnique TechniqueMain\n",  // unknown program
        "program TestMinimumColour\n",                       // no technique
        "technique TechniqueMain\n",                         // no program
        "program TestMinimumColour extra\ntechnique T\n",    // stray word
        "shader TestMinimumColour\ntechnique T\n",           // unknown keyword
    };
    for (const char* text : texts) {
        ID3DXEffect* effect = nullptr;
        EXPECT_EQ(CreateEffect(text, &effect), D3DXERR_INVALIDDATA) << text;
        // The pointer starts as null in each round and must still be null after the failure.
        EXPECT_EQ(effect, nullptr);
    }
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(CreateEffect(kEffectText, &effect), D3D_OK);
    // A valid effect still refuses a technique that its text does not name.
    EXPECT_EQ(effect->SetTechnique("Other"), D3DERR_INVALIDCALL);
    effect->Release();
}

TEST_F(D3D9EffectTest, ProgramsNeedANameAndAFunction)
{
    // The first description has a function but no name, the second a name but no function. Either
    // gap alone is enough for a refusal.
    EXPECT_EQ(PlatformRegisterPixelProgram(PixelProgramDesc{nullptr, nullptr, 0, &ShadeMinimumColour}), E_INVALIDARG);
    EXPECT_EQ(PlatformRegisterPixelProgram(PixelProgramDesc{"Nameless", nullptr, 0, nullptr}), E_INVALIDARG);
}

// Sprites through a program on a larger target with depth and blending: a sprite that is a
// rectangle is drawn row by row, and must come out as its two triangles drawn pixel by pixel.
class D3D9ProgramSpriteTest : public ::testing::Test {
protected:
    static constexpr UINT kWidth = 32;
    static constexpr UINT kHeight = 24;
    // The texture is 16x8, the size of most of the sprites below, so those sprites map one texel
    // to one pixel.
    static constexpr UINT kTextureWidth = 16;
    static constexpr UINT kTextureHeight = 8;

    void SetUp() override
    {
        ASSERT_EQ(PlatformRegisterPixelProgram(kProgram), D3D_OK);
        ASSERT_EQ(PlatformRegisterPixelProgram(kInlinedProgram), D3D_OK);
        ASSERT_EQ(PlatformRegisterPixelProgram(kSwapProgram), D3D_OK);
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        // The depth buffer lets the background hide parts of a sprite, so both ways of drawing are
        // also compared where the depth test rejects pixels.
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &m_device),
                  D3D_OK);
        ASSERT_EQ(m_device->CreateTexture(kTextureWidth, kTextureHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          &m_texture, nullptr),
                  D3D_OK);
        FillTexture();
        m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        // The scene is opened once here, and the draws of a test all happen inside it.
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override
    {
        m_texture->Release();
        EXPECT_EQ(m_device->Release(), 0u);
        m_d3d->Release();
    }

    // Clear, opaque and half-transparent texels, some in runs of equal ones.
    void FillTexture()
    {
        // The seed is fixed and the generator's sequence is set by the C++ standard, so each run
        // gets the same texels.
        std::mt19937 random(39);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(m_texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < kTextureHeight; ++y) {
            // Pitch is in bytes, so the row's address is worked out on a byte pointer before the
            // cast.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < kTextureWidth; ++x) {
                const auto texel = static_cast<std::uint32_t>(random());
                const std::uint32_t alphas[] = {0x00000000u, 0xFF000000u, texel & 0xFF000000u};
                // Columns 4, 9 and 14 repeat their left neighbour, which makes the runs; column 0
                // never takes this branch, so x - 1 stays inside the row. The other texels take a
                // random colour with alpha zero, full or random.
                row[x] = x % 5 == 4 ? row[x - 1] : ((texel & 0x00FFFFFFu) | alphas[random() % 3]);
            }
        }
        m_texture->UnlockRect(0);
    }

    // Copies the target row by row, because its pitch may be wider than 32 pixels. The packed
    // result lets two whole images be compared with ==.
    std::vector<std::uint32_t> ReadTarget()
    {
        IDirect3DSurface9* target = nullptr;
        EXPECT_EQ(m_device->GetRenderTarget(0, &target), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        for (UINT y = 0; y < kHeight; ++y) {
            std::memcpy(&pixels[y * kWidth], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, kWidth * 4);
        }
        target->UnlockRect();
        target->Release();
        return pixels;
    }

    // A background of stripes, the left half nearer than the sprites drawn at depth 0.75.
    void DrawBackground()
    {
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        // Draw leaves blending switched on, so it must be switched off before the next background.
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        // A stripe of two pixels starts at every fourth column, and the two columns between keep
        // the clear colour and depth 1. Sprites at 0.75 are therefore hidden by the stripes left
        // of column 16 but show between them and on the right half.
        for (UINT x = 0; x < kWidth; x += 4) {
            const float left = static_cast<float>(x) - 0.5f;
            const float z = x < kWidth / 2 ? 0.5f : 1.0f;
            // The largest x is 28, which gives the red byte 28 x 7 = 196 plus a carry of 1 from
            // green. Nothing spills into the alpha byte.
            const D3DCOLOR colour = 0xFF000000u | (x * 0x070B0Du);
            SpriteVertex stripe[4] = {{left, -0.5f, z, 1, colour, 0, 0},
                                      {left + 2, -0.5f, z, 1, colour, 0, 0},
                                      {left, kHeight - 0.5f, z, 1, colour, 0, 0},
                                      {left + 2, kHeight - 0.5f, z, 1, colour, 0, 0}};
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, stripe, sizeof(SpriteVertex));
        }
    }

    // A failure is recorded here but the pointer is still returned, so the caller has to check it
    // for null.
    ID3DXEffect* CreateEffect(const char* text)
    {
        ID3DXEffect* effect = nullptr;
        EXPECT_EQ(D3DXCreateEffect(m_device, text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, nullptr,
                                   &effect, nullptr),
                  D3D_OK);
        return effect;
    }

    // The quad through the effect, as a strip (two triangles of one quad) or as a list of two
    // triangles; the target's pixels after.
    std::vector<std::uint32_t> Draw(ID3DXEffect* effect, IDirect3DTexture9* texture, const SpriteVertex quad[4],
                                    bool asStrip)
    {
        // Repainting colour and depth gives each draw the same start. Otherwise the second image
        // would be blended over the first and the two could not be compared.
        DrawBackground();
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        effect->SetTexture("g_Texture", texture);
        const float minimum[2] = {0.25f, 0.75f};
        // The swapping program has no such parameter. The result is not checked, so the same code
        // can serve all three programs.
        effect->SetFloatArray("g_f2MinColour", minimum, 2);
        UINT passes = 0;
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        if (asStrip) {
            EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex)), D3D_OK);
        } else {
            // These are the strip's own two triangles, 0-1-2 and 1-3-2, both clockwise on the
            // screen, so the two forms cover the same pixels.
            const SpriteVertex list[6] = {quad[0], quad[1], quad[2], quad[1], quad[3], quad[2]};
            EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(SpriteVertex)), D3D_OK);
        }
        effect->EndPass();
        effect->End();
        return ReadTarget();
    }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DTexture9* m_texture = nullptr;
};

TEST_F(D3D9ProgramSpriteTest, RectanglesThroughAProgramDrawTheSameAsTheirTwoTriangles)
{
    struct Case {
        const char* name;
        float left, top, width, height;  // pixel centres are at whole coordinates
        float u0, v0, u1, v1;
        D3DCOLOR colour;
        DWORD destinationBlend;  // the source's is SRCALPHA
        bool textured;
        // Compared only for the swapping program, whose row function is the one that records it.
        int longestRow;  // the most pixels the program is handed at once
    };
    // With the left edge at 3.5, pixel 4 is the first one covered and samples at 0.5, the middle
    // of texel 0. The 16 pixels run from 4 to 19 and so cross from the near half of the background
    // to the far one. The sprite that starts at -6.5 ends at 9.5, which leaves pixels 0 to 9, a
    // row of 10. With the left edge at 3.0, pixel 3 samples exactly at 0, the edge of a texel.
    const Case cases[] = {
        {"one texel a pixel", 3.5f, 2.5f, 16, 8, 0, 0, 1, 1, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA, true, 16},
        {"tinted, half transparent", 3.5f, 2.5f, 16, 8, 0, 0, 1, 1, 0x80C0A040, D3DBLEND_INVSRCALPHA, true, 16},
        {"mirrored", 9.5f, 4.5f, 16, 8, 1, 0, 0, 1, 0xFFE0F0FF, D3DBLEND_INVSRCALPHA, true, 16},
        {"upside down", 9.5f, 4.5f, 16, 8, 0, 1, 1, 0, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA, true, 16},
        {"partly off the target", -6.5f, -3.5f, 16, 8, 0, 0, 1, 1, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA, true, 10},
        {"wrapping past the edge", 3.5f, 2.5f, 16, 8, 0.5f, 0.25f, 1.5f, 1.25f, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA,
         true, 16},
        {"added, not blended", 3.5f, 2.5f, 16, 8, 0, 0, 1, 1, 0xFFFFFFFF, D3DBLEND_ONE, true, 16},
        {"no texture: one colour", 3.5f, 2.5f, 16, 8, 0, 0, 1, 1, 0xC0FF8040, D3DBLEND_INVSRCALPHA, false, 1},
        {"two pixels a texel", 3.5f, 2.5f, 24, 16, 0, 0, 0.75f, 1, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA, true, 1},
        {"pixels on texel edges", 3.0f, 2.0f, 16, 8, 0, 0, 1, 1, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA, true, 1},
        // Texel coordinates 2^20 + i + 0.95, which single precision rounds up to the next texel.
        {"coordinates too far out for single precision", 3.05078125f, 2.5f, 16, 8, 65536, 0, 65537, 1, 0xFFFFFFFF,
         D3DBLEND_INVSRCALPHA, true, 1},
    };
    const std::string effectTexts[] = {
        "program TestMinimumColour\ntechnique TechniqueMain\n",
        "program TestMinimumColourInlined\ntechnique TechniqueMain\n",
        "program TestSwappedTexel\ntechnique TechniqueMain\n",
    };
    for (const std::string& text : effectTexts) {
        ID3DXEffect* effect = CreateEffect(text.c_str());
        ASSERT_NE(effect, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(text + " / " + c.name);
            const float right = c.left + c.width;
            const float bottom = c.top + c.height;
            const SpriteVertex quad[4] = {{c.left, c.top, 0.75f, 1, c.colour, c.u0, c.v0},
                                          {right, c.top, 0.75f, 1, c.colour, c.u1, c.v0},
                                          {c.left, bottom, 0.75f, 1, c.colour, c.u0, c.v1},
                                          {right, bottom, 0.75f, 1, c.colour, c.u1, c.v1}};
            m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            m_device->SetRenderState(D3DRS_DESTBLEND, c.destinationBlend);
            IDirect3DTexture9* texture = c.textured ? m_texture : nullptr;
            // Cleared before the rectangle and read before the triangle list is drawn, so the
            // number belongs to the rectangle alone.
            g_longestRow = 0;
            const std::vector<std::uint32_t> asRectangle = Draw(effect, texture, quad, true);
            if (text.find("TestSwappedTexel") != std::string::npos) {
                EXPECT_EQ(g_longestRow, c.longestRow);
            }
            // Compares the whole target, so a pixel drawn outside the sprite would also be found.
            EXPECT_EQ(Draw(effect, texture, quad, false), asRectangle);
        }
        // Each effect is released before the next is made, and before TearDown checks the device's
        // count.
        effect->Release();
    }
}

}  // namespace
