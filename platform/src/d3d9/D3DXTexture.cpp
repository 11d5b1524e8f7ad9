// Textures from PNG data and PNG files from surfaces.
#include <algorithm>
#include <new>
#include <string>

#include "../png/PngCodec.h"
#include "Surface.h"
#include "Texture.h"
#include "platform/d3dx9.h"

namespace {

// Side limit passed to the PNG decoder. It is a power of two, so a side within it is still within
// it after rounding up.
constexpr unsigned kMaxImageSide = 8192;

// Doubles from 1 until the value is reached: 600 gives 1024, 512 stays 512 and 0 gives 1. The
// value must not exceed 2^31, the largest power a UINT can hold.
UINT RoundUpToPowerOfTwo(UINT value)
{
    UINT power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

// For an image 600 wide, a request of 0 or D3DX_DEFAULT gives 1024, D3DX_DEFAULT_NONPOW2 gives
// 600, and any other number is taken as it is.
UINT TextureSide(UINT requested, UINT imageSide)
{
    if (requested == 0 || requested == D3DX_DEFAULT) {
        return RoundUpToPowerOfTwo(imageSide);
    }
    return requested == D3DX_DEFAULT_NONPOW2 ? imageSide : requested;
}

// The image into level 0: copied when the sizes match, else by nearest texel (or, with
// D3DX_FILTER_NONE, placed at the top-left corner over transparent black). The level starts
// zero-filled and transparent black is never written, so fully transparent bands take no memory.
void FillLevel(CSurface9& level, const PngImage& image, DWORD filter)
{
    UINT width = level.Width();
    UINT height = level.Height();
    // The low byte names the filter; the bits above it are modifier flags and are ignored.
    bool place = (filter & 0xFF) == D3DX_FILTER_NONE;
    bool same = width == image.width && height == image.height;
    for (UINT y = 0; y < height; ++y) {
        std::uint32_t* row = level.Row(y);
        // When placing, rows below the image match neither branch and keep their zeros. An image
        // larger than the level is cropped to it.
        if (same || (place && y < image.height)) {
            const std::uint32_t* source = image.pixels.data() + std::size_t{y} * image.width;
            UINT count = std::min(width, image.width);
            for (UINT x = 0; x < count; ++x) {
                if (source[x] != 0) {
                    row[x] = source[x];
                }
            }
        } else if (!place) {
            // Multiplying before dividing keeps the proportion in whole numbers: stretching 100
            // rows to 128, row 64 reads 64 * 100 / 128 = 50 and row 127 reads 99, so the last row
            // stays inside the image.
            const std::uint32_t* source = image.pixels.data() + std::size_t{y} * image.height / height * image.width;
            for (UINT x = 0; x < width; ++x) {
                std::uint32_t pixel = source[std::size_t{x} * image.width / width];
                if (pixel != 0) {
                    row[x] = pixel;
                }
            }
        }
    }
}

// Callers may pass paths with backslashes, which are not separators on every host.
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
    // The texture is always created as A8R8G8B8, so only that format, or leaving the choice open,
    // is accepted.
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
    // CreateTexture asks for a full mip chain with 0, where D3DX uses its default constant.
    UINT levels = (MipLevels == D3DX_DEFAULT) ? 0 : MipLevels;
    IDirect3DTexture9* created = nullptr;
    HRESULT result = pDevice->CreateTexture(width, height, levels, Usage, D3DFMT_A8R8G8B8, Pool, &created, nullptr);
    if (FAILED(result)) {
        return result;
    }
    // The cast relies on the device being the software one, whose CreateTexture hands out
    // CTexture9 objects.
    auto* texture = static_cast<CTexture9*>(created);
    FillLevel(texture->Level(0), image, Filter);
    texture->DeferLevelsBelowFirst();
    // Reports the size of the image in the PNG, which can differ from the size of the texture.
    if (pSrcInfo != nullptr) {
        *pSrcInfo = D3DXIMAGE_INFO{image.width, image.height, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_PNG};
    }
    *ppTexture = created;
    return D3D_OK;
}

namespace {

// Owns the encoded bytes behind the ID3DXBuffer interface. The pointer it hands out holds until
// the last Release.
class CBuffer final : public ID3DXBuffer {
public:
    explicit CBuffer(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        ULONG left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    void* GetBufferPointer() override { return m_bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_bytes.size()); }

private:
    std::vector<unsigned char> m_bytes;
    ULONG m_references = 1;
};

// The pixels of a rectangle of a 32-bit colour surface, opaque when the surface has no alpha.
struct SurfaceArea {
    // Rows are packed without gaps, so the width also serves as the stride given to the encoder.
    std::vector<std::uint32_t> pixels;
    UINT width = 0;
    UINT height = 0;
};

// Checks and copies in one place for both save functions. The copy is what lets the alpha be
// forced without touching the surface.
HRESULT CopySurfaceArea(IDirect3DSurface9* source, D3DXIMAGE_FILEFORMAT format, const RECT* rect, SurfaceArea& copy)
{
    auto* surface = static_cast<CSurface9*>(source);
    if (surface == nullptr || format != D3DXIFF_PNG ||
        (surface->Format() != D3DFMT_A8R8G8B8 && surface->Format() != D3DFMT_X8R8G8B8)) {
        return D3DERR_INVALIDCALL;
    }
    RECT area{0, 0, static_cast<LONG>(surface->Width()), static_cast<LONG>(surface->Height())};
    if (rect != nullptr) {
        // A rectangle that is empty or reaches past the surface is an error and is not clipped.
        bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
                      rect->right <= area.right && rect->bottom <= area.bottom;
        if (!inside) {
            return D3DERR_INVALIDCALL;
        }
        area = *rect;
    }
    copy.width = static_cast<UINT>(area.right - area.left);
    copy.height = static_cast<UINT>(area.bottom - area.top);
    // Running out of memory must reach the caller as a result code, not as an exception.
    try {
        copy.pixels.resize(std::size_t{copy.width} * copy.height);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Without alpha the top byte of a pixel means nothing, so it is set: 0x00123456 is saved as
    // 0xFF123456. With alpha the mask is 0 and pixels pass unchanged.
    std::uint32_t alphaMask = surface->HasAlpha() ? 0 : 0xFF000000u;
    for (UINT y = 0; y < copy.height; ++y) {
        const std::uint32_t* row = surface->Row(static_cast<UINT>(area.top) + y) + area.left;
        for (UINT x = 0; x < copy.width; ++x) {
            copy.pixels[std::size_t{y} * copy.width + x] = row[x] | alphaMask;
        }
    }
    return D3D_OK;
}

}  // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat, IDirect3DSurface9* pSrcSurface,
                               const PALETTEENTRY*, const RECT* pSrcRect)
{
    SurfaceArea area;
    // The destination is tested first, so a null one costs no copy.
    HRESULT result = pDestFile != nullptr ? CopySurfaceArea(pSrcSurface, DestFormat, pSrcRect, area) : D3DERR_INVALIDCALL;
    if (FAILED(result)) {
        return result;
    }
    bool written = EncodePngFile(HostPath(pDestFile).c_str(), area.pixels.data(), area.width, area.height, area.width);
    return written ? D3D_OK : E_FAIL;
}

HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface9* pSrcSurface, const PALETTEENTRY*, const RECT* pSrcRect)
{
    SurfaceArea area;
    HRESULT result = ppDestBuf != nullptr ? CopySurfaceArea(pSrcSurface, DestFormat, pSrcRect, area) : D3DERR_INVALIDCALL;
    if (FAILED(result)) {
        return result;
    }
    std::vector<unsigned char> png;
    if (!EncodePngMemory(png, area.pixels.data(), area.width, area.height, area.width)) {
        return E_FAIL;
    }
    *ppDestBuf = new (std::nothrow) CBuffer(std::move(png));
    // The caller receives the buffer with one reference and must release it. When the copy or the
    // encoding fails, the caller's pointer is left as it was.
    return *ppDestBuf != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
