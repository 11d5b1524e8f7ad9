// An effect entry of the data pack (the drawing effects' text): made into an effect on the drawing
// device as the game's shader does, with the game's pixel programs registered, its parameters
// looked up and set, and one pass run.
#include "FuzzDevice.h"
#include "frame/PixelPrograms.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = RegisterPixelPrograms();
    IDirect3DDevice9* device = FuzzDevice();
    ID3DXEffect* effect = nullptr;
    if (!registered || device == nullptr || size == 0 || size > UINT32_MAX ||
        FAILED(D3DXCreateEffect(device, data, static_cast<UINT>(size), nullptr, nullptr, D3DXSHADER_SKIPVALIDATION,
                                nullptr, &effect, nullptr))) {
        return 0;
    }
    if (SUCCEEDED(effect->SetTechnique("TechniqueMain"))) {
        if (D3DXHANDLE texture = effect->GetParameterByName(nullptr, kEffectTextureParameter); texture != nullptr) {
            effect->SetTexture(texture, nullptr);
        }
        if (D3DXHANDLE minimum = effect->GetParameterByName(nullptr, kRevealThresholdParameter); minimum != nullptr) {
            const D3DXVECTOR4 colour{0.25f, 0.5f, 0.0f, 0.0f};
            effect->SetVector(minimum, &colour);
        }
        UINT passes = 0;
        if (SUCCEEDED(effect->Begin(&passes, 0))) {
            for (UINT pass = 0; pass < passes && pass < 4; ++pass) {
                if (SUCCEEDED(effect->BeginPass(pass))) {
                    effect->EndPass();
                }
            }
            effect->End();
        }
    }
    effect->Release();
    return 0;
}
