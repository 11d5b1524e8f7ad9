// The two pixel-shader effects: when they are usable, and what the software device's two pixel
// programs draw through them.
#include "frame/Shader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "FloorDrawTestWorld.h"
#include "common/EffectFiles.h"
#include "frame/Globals.h"
#include "packwriter/PackWriter.h"
#include "platform/d3d9.h"
#include "headless/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// The terminating zero is left out, so an empty string gives an empty pack entry.
std::vector<BYTE> TextBytes(const char* text)
{
    return std::vector<BYTE>(text, text + std::strlen(text));
}

class ShaderTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world = std::make_unique<FloorDrawTestWorld>(FloorDrawTestWorld::Pack::TestArt);
    }

    void TearDown() override
    {
        // The textures go first, while the world that set up their device still exists.
        for (IDirect3DTexture9* texture : m_textures) {
            texture->Release();
        }
        world.reset();
        TempFolderTest::TearDown();
    }

    // A texture of the given texels, one row.
    IDirect3DTexture9* Texture(const std::vector<DWORD>& texels)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(g_pDevice->CreateTexture(static_cast<UINT>(texels.size()), 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // One copy is enough because the texture has a single row, so the row pitch plays no part.
        std::memcpy(locked.pBits, texels.data(), texels.size() * sizeof(DWORD));
        texture->UnlockRect(0);
        // The fixture keeps the reference and releases it in TearDown; tests must not release the
        // texture themselves.
        m_textures.push_back(texture);
        return texture;
    }

    // A quad over (0, 0)-(width, 16) with the whole texture.
    static void Quad(SpriteVertex (&quad)[4], float width)
    {
        const float xs[4] = {0, width, 0, width};
        const float ys[4] = {0, 0, 16, 16};
        for (int i = 0; i < 4; ++i) {
            // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines
            // texels up with pixels. Corners run top left, top right, bottom left, bottom right:
            // odd ones take the right texture edge, the last two the bottom. White vertices leave
            // the texture's colour unchanged.
            quad[i] = {xs[i] - 0.5f, ys[i] - 0.5f, 0.5f, 1.0f, 0xFFFFFFFF, (i & 1) != 0 ? 1.0f : 0.0f,
                       i >= 2 ? 1.0f : 0.0f};
        }
    }

    // Runs the callback inside one scene and returns the back buffer, where pixel (x, y) is at y *
    // 640 + x.
    std::vector<DWORD> Draw(const std::function<void()>& draw)
    {
        world->BeginScene();
        draw();
        world->EndScene();
        return world->ReadBackBuffer();
    }

    // Makes a new shader object from a pack with these two effect files.
    std::unique_ptr<CShader> ShaderFrom(const char* effect1, const char* effect2)
    {
        CPackWriter writer;
        // The effect files sit at entries 7 and 9, so the others are filled with empty data to
        // give those two their positions.
        for (int entry = 0; entry <= 9; ++entry) {
            writer.Add(entry == 7 ? TextBytes(effect1) : entry == 9 ? TextBytes(effect2) : std::vector<BYTE>{},
                       PackScrambleMode::Whole);
        }
        EXPECT_TRUE(writer.Write("Effects.dat"));
        // The pack has to be open before Initialize, which takes its effect files from
        // g_pFilePack.
        EXPECT_TRUE(g_pFilePack->OpenPack("Effects.dat", 0));
        auto shader = std::make_unique<CShader>();
        shader->Initialize();
        return shader;
    }

    std::unique_ptr<FloorDrawTestWorld> world;

private:
    std::vector<IDirect3DTexture9*> m_textures;
};

TEST_F(ShaderTest, BothEffectsOfThePackAreUsableOnAShaderModel2Device)
{
    EXPECT_TRUE(g_pShader->initialized);
    EXPECT_TRUE(g_pShader->IsEffect1Usable());
    EXPECT_TRUE(g_pShader->IsEffect2Usable());
    // This is the Direct3D 9 encoding of pixel shader version 2.0.
    EXPECT_EQ(g_pShader->pixelShaderVersion, 0xFFFF0200u);
    // The buffer for the effect files is needed only during set-up and is gone afterwards.
    EXPECT_EQ(g_pShader->packBuffer, nullptr);
    g_pShader->OnLostDevice();
    g_pShader->OnResetDevice();
    EXPECT_TRUE(g_pShader->IsEffect1Usable());
}

TEST_F(ShaderTest, NeitherEffectIsUsableBeforeSetUp)
{
    CShader shader;
    EXPECT_FALSE(shader.IsEffect1Usable());
    EXPECT_FALSE(shader.IsEffect2Usable());
}

TEST_F(ShaderTest, AnEffectFileThatCannotServeLeavesOnlyThatEffectUnusable)
{
    struct Case {
        const char* name;
        const char* effect1;
        const char* effect2;
        bool usable1, usable2;
    };
    // Each file fails for one reason, and the other effect must be unaffected. The first case uses
    // the same file twice: it serves as effect 1 but lacks the parameter that effect 2 needs.
    const Case cases[] = {
        {"effect 2 without g_f2SetMinCol", kFrozenTintEffectFile, kFrozenTintEffectFile, true, false},
        {"no such program", "program Missing\ntechnique TechniqueMain\n", kSplashRevealEffectFile, false, true},
        {"no TechniqueMain", kFrozenTintEffectFile, "program SplashReveal\ntechnique Other\n", true, false},
        {"empty entries", "", "", false, false},
    };
    for (const Case& c : cases) {
        const auto shader = ShaderFrom(c.effect1, c.effect2);
        EXPECT_EQ(shader->IsEffect1Usable(), c.usable1) << c.name;
        EXPECT_EQ(shader->IsEffect2Usable(), c.usable2) << c.name;
        EXPECT_EQ(shader->packBuffer, nullptr) << c.name;
    }
}

TEST_F(ShaderTest, FrozenSpritesAreTintedIcyAndDrawnPlainlyWithoutTheEffect)
{
    SpriteVertex quad[4];
    Quad(quad, 16);
    IDirect3DTexture9* white = Texture({0xFFFFFFFF});
    IDirect3DTexture9* clear = Texture({0x00FFFFFF});
    // Pixel (8, 8) lies in the middle of the 16 by 16 quad.
    EXPECT_EQ(Draw([&] { g_pShader->DrawFrozen(white, quad); })[8 * 640 + 8], 0xCCF2FFu);
    // The sprite's transparency stays.
    EXPECT_EQ(Draw([&] { g_pShader->DrawFrozen(clear, quad); })[8 * 640 + 8], 0x212121u);
    // Clearing the flag must drop only the tint: the sprite is still drawn, in its own white.
    g_pShader->effect1Usable = false;
    EXPECT_EQ(Draw([&] { g_pShader->DrawFrozen(white, quad); })[8 * 640 + 8], 0xFFFFFFu);
    g_pShader->effect1Usable = true;
}

// The gradient map's texels: red 255 ones come first in falling green, then red 254 ones.
TEST_F(ShaderTest, TheSplashIsRevealedAsTheThresholdPairFalls)
{
    SpriteVertex quad[4];
    // Four texels over 64 pixels give each one 16 columns, so the samples at x = 8, 24, 40 and 56
    // fall in the middle of a texel.
    Quad(quad, 64);
    IDirect3DTexture9* gradient = Texture({0xFFFFFFFF, 0xFFFF64FF, 0xFFFEC8FF, 0xFFFE32FF});
    struct Case {
        float first, second;
        bool shown[4];
    };
    // The expected rows follow an ordered comparison: a texel shows if its red exceeds the first
    // threshold, or equals it while its green reaches the second. In the third row the texel with
    // red 255 and green 100 shows although 100 / 255 is below 0.5, because its red is above 254;
    // the texel with red 254 and green 50 stays hidden.
    const Case cases[] = {
        {1.0f, 1.0f, {true, false, false, false}},
        {1.0f, 100 / 255.0f, {true, true, false, false}},
        {254 / 255.0f, 0.5f, {true, true, true, false}},
        {254 / 255.0f, 50 / 255.0f, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        bool drawn = false;
        const std::vector<DWORD> shot = Draw([&] { drawn = g_pShader->DrawRevealed(gradient, quad, c.first, c.second); });
        EXPECT_TRUE(drawn);
        for (int texel = 0; texel < 4; ++texel) {
            // Shown pixels are pure white although the map's texels differ in colour, so the map
            // decides only where something is drawn. 0x212121 is the untouched background.
            EXPECT_EQ(shot[8 * 640 + 16 * texel + 8], c.shown[texel] ? 0xFFFFFFu : 0x212121u) << texel;
        }
    }
    g_pShader->effect2Usable = false;
    // Starts as true so that the false checked below can only come from the call.
    bool drawn = true;
    const std::vector<DWORD> shot = Draw([&] { drawn = g_pShader->DrawRevealed(gradient, quad, 1.0f, 0.0f); });
    // Unlike DrawFrozen, this has no plain fallback: it reports false and leaves the background as
    // it was.
    EXPECT_FALSE(drawn);
    EXPECT_EQ(shot[8 * 640 + 8], 0x212121u);
    g_pShader->effect2Usable = true;
}

// The data builder's effect entries name these programs.
TEST_F(ShaderTest, TheBuiltPacksEffectFilesMakeUsableEffects)
{
    const std::string built = std::string(QUILL_GAME_DIR) + "/Data/Pack.dat";
    if (!std::filesystem::exists(built)) {
        GTEST_SKIP() << "no built data pack";
    }
    ASSERT_TRUE(g_pFilePack->OpenPack(built.c_str(), 0));
    int size = 0;
    void* effect = g_pFilePack->LoadData(0, kFrozenTintEffectEntry, &size, false, nullptr);
    // Only the size is of interest, and the data is freed before the skip below can leave the
    // test.
    if (effect != nullptr) {
        g_pFilePack->FreeData(effect);
    }
    if (size <= 0) {
        GTEST_SKIP() << "the built pack holds no effect files yet";
    }
    // A fresh object is needed because g_pShader was set up before this pack was opened.
    CShader shader;
    shader.Initialize();
    EXPECT_TRUE(shader.IsEffect1Usable());
    EXPECT_TRUE(shader.IsEffect2Usable());
}

TEST(ShaderOnAnOldDeviceTest, NeitherEffectIsMadeBelowShaderModel2)
{
    HeadlessGame game(EngineDevice::Fake);  // its device reports no pixel shader support
    // Missing shader support does not count as a failed set-up: the object is initialized, but
    // both effect pointers stay null.
    EXPECT_TRUE(g_pShader->initialized);
    EXPECT_FALSE(g_pShader->IsEffect1Usable());
    EXPECT_FALSE(g_pShader->IsEffect2Usable());
    EXPECT_EQ(g_pShader->effect1, nullptr);
    EXPECT_EQ(g_pShader->effect2, nullptr);
}

}  // namespace
