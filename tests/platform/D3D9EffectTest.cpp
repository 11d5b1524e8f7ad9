// Effects that run a registered CPU pixel program in place of the texture stages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/d3dx9.h"

namespace {

// Test program: the texel with its colour channels replaced by max(channel, g_f2MinColour[0]) and
// its alpha scaled by g_f2MinColour[1].
const PixelProgramParameter kParameters[] = {
    {"g_Texture", PixelProgramParameterKind::Texture, 0},
    {"g_f2MinColour", PixelProgramParameterKind::Float, 2},
};

void ShadeMinimumColour(const PixelProgramContext& context, const float[4], float u, float v, float result[4])
{
    float texel[4];
    context.Sample(0, u, v, texel);
    const float* minimum = context.Floats(1);
    for (int channel = 0; channel < 3; ++channel) {
        result[channel] = texel[channel] > minimum[0] ? texel[channel] : minimum[0];
    }
    result[3] = texel[3] * minimum[1];
}

const PixelProgramDesc kProgram{"TestMinimumColour", kParameters, 2, &ShadeMinimumColour};

struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

class D3D9EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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

    void TearDown() override
    {
        m_texture->Release();
        EXPECT_EQ(m_device->Release(), 0u);
        m_d3d->Release();
    }

    HRESULT CreateEffect(const std::string& text, ID3DXEffect** effect)
    {
        return D3DXCreateEffect(m_device, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr,
                                D3DXSHADER_SKIPVALIDATION, nullptr, effect, nullptr);
    }

    std::uint32_t DrawAndRead()
    {
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_device->BeginScene();
        SpriteVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                {1.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                {-0.5f, 1.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                {1.5f, 1.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
        m_device->SetTexture(0, m_texture);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex)), D3D_OK);
        m_device->SetTexture(0, nullptr);
        m_device->EndScene();
        IDirect3DSurface9* target = nullptr;
        m_device->GetRenderTarget(0, &target);
        D3DLOCKED_RECT locked{};
        target->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::uint32_t pixel = *static_cast<std::uint32_t*>(locked.pBits);
        target->UnlockRect();
        target->Release();
        return pixel;
    }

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
        EXPECT_EQ(effect, nullptr);
    }
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(CreateEffect(kEffectText, &effect), D3D_OK);
    EXPECT_EQ(effect->SetTechnique("Other"), D3DERR_INVALIDCALL);
    effect->Release();
}

TEST_F(D3D9EffectTest, ProgramsNeedANameAndAFunction)
{
    EXPECT_EQ(PlatformRegisterPixelProgram(PixelProgramDesc{nullptr, nullptr, 0, &ShadeMinimumColour}), E_INVALIDARG);
    EXPECT_EQ(PlatformRegisterPixelProgram(PixelProgramDesc{"Nameless", nullptr, 0, nullptr}), E_INVALIDARG);
}

}  // namespace
