// A PNG texture entry of the data pack: stored in a pack as the data builder stores textures, loaded
// through the file pack as the game's textures are, then read pixel by pixel.
#include <vector>

#include "FuzzDevice.h"
#include "FuzzInputFile.h"
#include "packwriter/PackWriter.h"
#include "Vemo.h"
#include "platform/d3d9.h"

namespace {

unsigned SumPixels(IDirect3DTexture9* texture)
{
    D3DSURFACE_DESC description{};
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->GetLevelDesc(0, &description)) || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        return 0;
    }
    unsigned sum = 0;
    for (UINT y = 0; y < description.Height; ++y) {
        const auto* row = static_cast<const DWORD*>(locked.pBits) + static_cast<std::size_t>(y) * (locked.Pitch / 4);
        for (UINT x = 0; x < description.Width; ++x) {
            sum += row[x];
        }
    }
    texture->UnlockRect(0);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Vemo::CFilePack* const pack = CreateFilePack();
    if (FuzzDevice() == nullptr || pack == nullptr) {
        return 0;
    }
    CPackWriter writer;
    writer.Add(std::vector<std::uint8_t>(data, data + size), PackScrambleMode::Partial);
    FuzzFolder();
    if (!writer.Write("Texture.dat") || !pack->Initialize(1) || !pack->OpenPack("Texture.dat", 0)) {
        return 0;
    }
    IDirect3DTexture9* texture = nullptr;
    if (pack->LoadTexture(&texture, 0, 0)) {
        volatile unsigned sum = SumPixels(texture);
        (void)sum;
        pack->ReleaseTexture(texture);
    }
    return 0;
}
