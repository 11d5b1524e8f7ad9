/*
 * Builds two effects from pack files through one helper, and a usable flag for each then gates the
 * drawing done with it. A Begin call sets the effect's parameters and opens pass 0, quads follow,
 * and the matching End call closes the pass; End is valid only after a Begin that returned true.
 * Around a device reset, OnLostDevice must come before the reset and OnResetDevice after it, as
 * D3DX effects require.
 */
#include "frame/Shader.h"

#include "Vemo.h"
#include "common/EffectFiles.h"
#include "frame/Globals.h"
#include "frame/PixelPrograms.h"
#include "platform/d3dx9.h"

#include <cstring>

namespace {

constexpr DWORD kPixelShader20 = 0xFFFF0200;
constexpr char kTechnique[] = "TechniqueMain";
constexpr const char* kEffect1Parameters[] = {kEffectTextureParameter};
constexpr const char* kEffect2Parameters[] = {kEffectTextureParameter, kRevealThresholdParameter};

}  // namespace

CShader::CShader()
{
    // Clears every field at once: no effects, no handles, both usable flags false. This works only
    // while the class has plain members and no virtual functions.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

CShader::~CShader()
{
    FreePackBuffer();
    if (effect2 != nullptr) {
        effect2->Release();
    }
    if (effect1 != nullptr) {
        effect1->Release();
    }
}

bool CShader::Initialize()
{
    D3DCAPS9 caps{};
    g_pDevice->GetDeviceCaps(&caps);
    pixelShaderVersion = caps.PixelShaderVersion;
    // The version word is 0xFFFF followed by the major and minor bytes, so >= compares versions:
    // 3.0 is 0xFFFF0300 and passes, 1.4 is 0xFFFF0104 and fails. A failed test skips
    // RegisterPixelPrograms and leaves both effects unusable.
    effect1Usable = effect2Usable = pixelShaderVersion >= kPixelShader20 && RegisterPixelPrograms();
    CreateEffect1();
    CreateEffect2();
    initialized = true;
    return effect1Usable && effect2Usable;
}

void CShader::CreateEffect1()
{
    if (effect1Usable) {
        const char* handles[1] = {};
        effect1Usable = CreateEffect(kFrozenTintEffectEntry, effect1, kEffect1Parameters, handles, 1);
        effect1Texture = handles[0];
    }
}

void CShader::CreateEffect2()
{
    if (effect2Usable) {
        const char* handles[2] = {};
        effect2Usable = CreateEffect(kSplashRevealEffectEntry, effect2, kEffect2Parameters, handles, 2);
        effect2Texture = handles[0];
        effect2MinColour = handles[1];
    }
}

bool CShader::CreateEffect(int entry, ID3DXEffect*& effect, const char* const* names, const char** handles,
                           int count)
{
    FreePackBuffer();
    int size = 0;
    packBuffer = g_pFilePack->LoadData(0, entry, &size, false, nullptr);
    bool made = packBuffer != nullptr && size > 0 &&
                SUCCEEDED(D3DXCreateEffect(g_pDevice, packBuffer, static_cast<UINT>(size), nullptr, nullptr,
                                           D3DXSHADER_SKIPVALIDATION, nullptr, &effect, nullptr));
    // A created effect no longer needs its file, so the buffer is freed on success and failure
    // alike.
    FreePackBuffer();
    made = made && SUCCEEDED(effect->SetTechnique(kTechnique));
    // The first missing parameter ends the loop; the effect is then released and nulled, so the
    // destructor and the device calls skip it.
    for (int i = 0; made && i < count; ++i) {
        handles[i] = effect->GetParameterByName(nullptr, names[i]);
        made = handles[i] != nullptr;
    }
    if (!made && effect != nullptr) {
        effect->Release();
        effect = nullptr;
    }
    return made;
}

void CShader::FreePackBuffer()
{
    if (packBuffer != nullptr) {
        g_pFilePack->FreeData(packBuffer);
        packBuffer = nullptr;
    }
}

void CShader::OnLostDevice()
{
    if (effect2 != nullptr) {
        effect2->OnLostDevice();
    }
    if (effect1 != nullptr) {
        effect1->OnLostDevice();
    }
}

void CShader::OnResetDevice()
{
    if (effect1 != nullptr) {
        effect1->OnResetDevice();
    }
    if (effect2 != nullptr) {
        effect2->OnResetDevice();
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing through an effect

bool CShader::BeginPass0(ID3DXEffect* effect)
{
    UINT passes = 0;
    if (FAILED(effect->Begin(&passes, 0))) {
        return false;
    }
    if (FAILED(effect->BeginPass(0))) {
        // Balances the Begin that succeeded, so a caller that gets false has nothing to end.
        effect->End();
        return false;
    }
    return true;
}

void CShader::DrawFrozen(IDirect3DTexture9* sheet, const SpriteVertex (&sprite)[4])
{
    // The quad is drawn either way; only the effect around it depends on this result.
    const bool begun = BeginFrozen(sheet);
    DrawSpriteQuad(sheet, sprite);
    if (begun) {
        EndFrozen();
    }
}

bool CShader::BeginFrozen(IDirect3DTexture9* sheet)
{
    // The usable flag is tested first because effect1 is null when its creation failed.
    return effect1Usable && SUCCEEDED(effect1->SetTexture(effect1Texture, sheet)) && BeginPass0(effect1);
}

void CShader::EndFrozen()
{
    effect1->EndPass();
    effect1->End();
}

bool CShader::BeginRevealed(IDirect3DTexture9* gradientMap, float first, float second)
{
    const float threshold[2] = {first, second};
    return effect2Usable && SUCCEEDED(effect2->SetTexture(effect2Texture, gradientMap)) &&
           SUCCEEDED(effect2->SetFloatArray(effect2MinColour, threshold, 2)) && BeginPass0(effect2);
}

void CShader::EndRevealed()
{
    effect2->EndPass();
    effect2->End();
}

bool CShader::DrawRevealed(IDirect3DTexture9* gradientMap, const SpriteVertex (&sprite)[4], float first, float second)
{
    if (!BeginRevealed(gradientMap, first, second)) {
        return false;
    }
    DrawSpriteQuad(gradientMap, sprite);
    EndRevealed();
    return true;
}
