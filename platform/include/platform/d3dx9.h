// The D3DX 9 helpers the game and the engine call: textures from PNG in memory, PNG screenshots,
// a sprite object, and effects. An "effect file" here is a short text that names one of the
// layer's CPU pixel programs (registered with PlatformRegisterPixelProgram) and its techniques:
//
//     program <name>
//     technique <name>        (one or more; the first is current after creation)
//
// Blank lines and lines starting with "//" are ignored. The parameters are the program's own.
#pragma once

#include <cstdint>

#include "platform/d3d9.h"

constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DResult(2905);

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;

constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;

constexpr DWORD D3DXSHADER_DEBUG = 1u << 0;
constexpr DWORD D3DXSHADER_SKIPVALIDATION = 1u << 1;

enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct D3DXVECTOR4 {
    float x;
    float y;
    float z;
    float w;
};

struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

struct ID3DXInclude;
struct ID3DXEffectPool;

struct ID3DXBuffer {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};

// Parameter and technique handles: what GetParameterByName returns, or the name itself.
using D3DXHANDLE = const char*;

// A texture of the image's size from PNG data (exactly SrcDataSize bytes are read, never more).
// Width and Height 0 or D3DX_DEFAULT take the image's size rounded up to powers of two,
// D3DX_DEFAULT_NONPOW2 the image's size; an image of another size than the texture is resampled
// to the nearest texel (FILTER_NONE places it at the top-left corner instead). MipLevels 0 or
// D3DX_DEFAULT make a full chain, each level a 2x2 box average of the one above. Only
// D3DFMT_A8R8G8B8 (or D3DFMT_UNKNOWN / D3DX_DEFAULT for it), and no colour key.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture9** ppTexture);

// Saves a rectangle of an A8R8G8B8 or X8R8G8B8 surface (the whole surface when pSrcRect is null) as
// an RGBA PNG (alpha 255 for X8R8G8B8). Only D3DXIFF_PNG.
HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                               IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                               const RECT* pSrcRect);

// The same as a PNG file in a new buffer.
HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** ppDestBuf, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                      const RECT* pSrcRect);

struct ID3DXSprite {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXSprite() = default;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);

struct ID3DXEffect {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;
    // Null when the program has no parameter of that name (hParameter must be null: top level).
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, const char* pName) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE hParameter, float f) = 0;
    virtual HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE hParameter, const float* pf, UINT Count) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;
    // One pass per technique. Parameter values are taken when a pass begins.
    virtual HRESULT Begin(UINT* pPasses, DWORD Flags) = 0;
    virtual HRESULT BeginPass(UINT Pass) = 0;
    virtual HRESULT EndPass() = 0;
    // Puts the device back to the fixed-function pipeline.
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXEffect() = default;
};

using LPD3DXSPRITE = ID3DXSprite*;
using LPD3DXEFFECT = ID3DXEffect*;

HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataLen,
                         const D3DXMACRO* pDefines, ID3DXInclude* pInclude, DWORD Flags, ID3DXEffectPool* pPool,
                         ID3DXEffect** ppEffect, ID3DXBuffer** ppCompilationErrors);

// ---------------------------------------------------------------------------------------------
// CPU pixel programs: this layer's stand-in for compiled pixel shaders (not part of D3DX).
// A program computes a pixel's colour from the interpolated diffuse colour, the pixel's texel and
// its float parameters. The texel is the program's texture parameter (the first of kind Texture)
// point-sampled at the pixel's texture coordinate, wrapped, and opaque white when no texture is
// set. Colours are red, green, blue, alpha in 0..1; the result is saturated
// and rounded to 8 bits, then depth-tested and blended as usual.

enum class PixelProgramParameterKind { Float, Texture };

struct PixelProgramParameter {
    const char* name;
    PixelProgramParameterKind kind;
    UINT floatCount;  // 1 to 4 for Float, 0 for Texture
};

// What a program sees of one pass: float parameter values by the parameter's index in its description.
class PixelProgramContext {
public:
    virtual const float* Floats(UINT parameter) const = 0;

protected:
    ~PixelProgramContext() = default;
};

using PixelProgramShade = void (*)(const PixelProgramContext& context, const float diffuse[4], const float texel[4],
                                   float result[4]);

// The same as `shade` for `count` pixels of one diffuse colour, from their texels (8-bit ARGB) to
// their colours (8-bit ARGB, each channel of the result saturated and rounded to the nearest, halves
// up). Optional: it lets the device run a program over a row without a call a pixel.
using PixelProgramShadeSpan = void (*)(const PixelProgramContext& context, const float diffuse[4],
                                       const std::uint32_t* texels, int count, std::uint32_t* colours);

struct PixelProgramDesc {
    const char* name;
    const PixelProgramParameter* parameters;
    UINT parameterCount;
    PixelProgramShade shade;
    PixelProgramShadeSpan shadeSpan = nullptr;
};

// Registers (or replaces) a program under its name; the description and its texts must outlive
// every effect made from it. E_INVALIDARG for a description without name or function.
HRESULT PlatformRegisterPixelProgram(const PixelProgramDesc& program);
