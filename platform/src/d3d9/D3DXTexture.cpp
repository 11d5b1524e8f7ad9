// Textures from PNG data and PNG files from surfaces.
#include <algorithm>
#include <string>

#include "../png/PngCodec.h"
#include "Surface.h"
#include "Texture.h"
#include "platform/d3dx9.h"

namespace {

constexpr unsigned kMaxImageSide = 8192;

UINT RoundUpToPowerOfTwo(UINT value)
{
    UINT power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

UINT TextureSide(UINT requested, UINT imageSide)
{
    if (requested == 0 || requested == D3DX_DEFAULT) {
        return RoundUpToPowerOfTwo(imageSide);
    }
    return requested == D3DX_DEFAULT_NONPOW2 ? imageSide : requested;
}

// The image into level 0: copied when the sizes match, else by nearest texel (or, with
// D3DX_FILTER_NONE, placed at the top-left corner over transparent black).
void FillLevel(CSurface9& level, const PngImage& image, DWORD filter)
{
    UINT width = level.Width();
    UINT height = level.Height();
    bool place = (filter & 0xFF) == D3DX_FILTER_NONE;
    for (UINT y = 0; y < height; ++y) {
        std::uint32_t* row = level.Row(y);
        for (UINT x = 0; x < width; ++x) {
            if (place) {
                row[x] = (x < image.width && y < image.height) ? image.pixels[std::size_t{y} * image.width + x] : 0;
            } else {
                std::size_t sourceX = std::size_t{x} * image.width / width;
                std::size_t sourceY = std::size_t{y} * image.height / height;
                row[x] = image.pixels[sourceY * image.width + sourceX];
            }
        }
    }
}

// Each level below the first: the rounded average of the 2x2 texels above it (edges repeated).
void FillMipChain(CTexture9& texture)
{
    for (UINT level = 1; level < texture.GetLevelCount(); ++level) {
        CSurface9& above = texture.Level(level - 1);
        CSurface9& target = texture.Level(level);
        for (UINT y = 0; y < target.Height(); ++y) {
            for (UINT x = 0; x < target.Width(); ++x) {
                UINT x0 = std::min(2 * x, above.Width() - 1);
                UINT x1 = std::min(2 * x + 1, above.Width() - 1);
                UINT y0 = std::min(2 * y, above.Height() - 1);
                UINT y1 = std::min(2 * y + 1, above.Height() - 1);
                std::uint32_t samples[4] = {above.Row(y0)[x0], above.Row(y0)[x1], above.Row(y1)[x0], above.Row(y1)[x1]};
                std::uint32_t result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t sum = 2;
                    for (std::uint32_t sample : samples) {
                        sum += (sample >> shift) & 0xFF;
                    }
                    result |= (sum / 4) << shift;
                }
                target.Row(y)[x] = result;
            }
        }
    }
}

std::string HostPath(const char* path)
{
    std::string mapped(path);
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    return mapped;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                            IDirect3DTexture9** ppTexture)
{
    bool formatValid = Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_UNKNOWN || Format == static_cast<D3DFORMAT>(D3DX_DEFAULT);
    if (pDevice == nullptr || pSrcData == nullptr || SrcDataSize == 0 || ppTexture == nullptr || !formatValid ||
        ColorKey != 0) {
        return D3DERR_INVALIDCALL;
    }
    *ppTexture = nullptr;
    PngImage image;
    if (!DecodePng(pSrcData, SrcDataSize, kMaxImageSide, image)) {
        return D3DXERR_INVALIDDATA;
    }
    UINT width = TextureSide(Width, image.width);
    UINT height = TextureSide(Height, image.height);
    UINT levels = (MipLevels == D3DX_DEFAULT) ? 0 : MipLevels;
    IDirect3DTexture9* created = nullptr;
    HRESULT result = pDevice->CreateTexture(width, height, levels, Usage, D3DFMT_A8R8G8B8, Pool, &created, nullptr);
    if (FAILED(result)) {
        return result;
    }
    auto* texture = static_cast<CTexture9*>(created);
    FillLevel(texture->Level(0), image, Filter);
    FillMipChain(*texture);
    if (pSrcInfo != nullptr) {
        *pSrcInfo = D3DXIMAGE_INFO{image.width, image.height, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_PNG};
    }
    *ppTexture = created;
    return D3D_OK;
}

HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, IDirect3DSurface9* pSrcSurface,
                               const PALETTEENTRY*, const RECT* pSrcRect)
{
    auto* surface = static_cast<CSurface9*>(pSrcSurface);
    if (pDestFile == nullptr || surface == nullptr || DestFormat != D3DXIFF_PNG ||
        (surface->Format() != D3DFMT_A8R8G8B8 && surface->Format() != D3DFMT_X8R8G8B8)) {
        return D3DERR_INVALIDCALL;
    }
    RECT area{0, 0, static_cast<LONG>(surface->Width()), static_cast<LONG>(surface->Height())};
    if (pSrcRect != nullptr) {
        bool inside = pSrcRect->left >= 0 && pSrcRect->top >= 0 && pSrcRect->left < pSrcRect->right &&
                      pSrcRect->top < pSrcRect->bottom && pSrcRect->right <= area.right &&
                      pSrcRect->bottom <= area.bottom;
        if (!inside) {
            return D3DERR_INVALIDCALL;
        }
        area = *pSrcRect;
    }
    UINT width = static_cast<UINT>(area.right - area.left);
    UINT height = static_cast<UINT>(area.bottom - area.top);
    std::vector<std::uint32_t> pixels(std::size_t{width} * height);
    std::uint32_t alphaMask = surface->HasAlpha() ? 0 : 0xFF000000u;
    for (UINT y = 0; y < height; ++y) {
        const std::uint32_t* row = surface->Row(static_cast<UINT>(area.top) + y) + area.left;
        for (UINT x = 0; x < width; ++x) {
            pixels[std::size_t{y} * width + x] = row[x] | alphaMask;
        }
    }
    return EncodePngFile(HostPath(pDestFile).c_str(), pixels.data(), width, height, width) ? D3D_OK : E_FAIL;
}
