#include "SpanKernel.h"

#include <emmintrin.h>

#include "PixelOps.h"

namespace {

bool IsModulateOfTextureAndDiffuse(DWORD operation, DWORD arg1, DWORD arg2)
{
    auto isDiffuse = [](DWORD argument) { return argument == D3DTA_DIFFUSE || argument == D3DTA_CURRENT; };
    return operation == D3DTOP_MODULATE &&
           ((arg1 == D3DTA_TEXTURE && isDiffuse(arg2)) || (arg2 == D3DTA_TEXTURE && isDiffuse(arg1)));
}

// Nearest integer to x / 255 in each 16-bit lane, for x up to 65280.
inline __m128i DivideBy255(__m128i x)
{
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels' channels in 16-bit lanes: each pixel's alpha copied into its four lanes.
inline __m128i SpreadAlpha(__m128i pixels16)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// source x alpha + destination x (255 - alpha), for two pixels in 16-bit lanes.
inline __m128i BlendSourceAlpha(__m128i source16, __m128i destination16)
{
    __m128i alpha = SpreadAlpha(source16);
    __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(source16, alpha), _mm_mullo_epi16(destination16, inverse)));
}

template <bool kTextured, bool kModulate, bool kBlend, bool kDepthTest, bool kDepthWrite>
void ShadeSpan(const SpanConstants& constants, std::uint32_t* colour, std::uint32_t* depth,
               const std::uint32_t* texels, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i diffuse16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(constants.diffuse)), zero);
    const __m128i diffuse = _mm_set1_epi32(static_cast<int>(constants.diffuse));
    const __m128i depthValue = _mm_set1_epi32(static_cast<int>(constants.depthValue));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(constants.alphaMask));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i pass = _mm_set1_epi32(-1);
        __m128i storedDepth = zero;
        if constexpr (kDepthTest) {
            // Depth values have at most 24 bits, so the signed comparison is exact.
            storedDepth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + i));
            pass = _mm_andnot_si128(_mm_cmpgt_epi32(depthValue, storedDepth), pass);
            if (_mm_movemask_epi8(pass) == 0) {
                continue;
            }
        }
        __m128i source = diffuse;
        if constexpr (kTextured) {
            source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
        }
        __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + i));
        __m128i result;
        if constexpr (kModulate || kBlend) {
            __m128i low = _mm_unpacklo_epi8(source, zero);
            __m128i high = _mm_unpackhi_epi8(source, zero);
            if constexpr (kModulate) {
                low = DivideBy255(_mm_mullo_epi16(low, diffuse16));
                high = DivideBy255(_mm_mullo_epi16(high, diffuse16));
            }
            if constexpr (kBlend) {
                low = BlendSourceAlpha(low, _mm_unpacklo_epi8(destination, zero));
                high = BlendSourceAlpha(high, _mm_unpackhi_epi8(destination, zero));
            }
            result = _mm_packus_epi16(low, high);
        } else {
            result = source;
        }
        result = _mm_or_si128(result, alphaMask);
        result = _mm_or_si128(_mm_and_si128(pass, result), _mm_andnot_si128(pass, destination));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + i), result);
        if constexpr (kDepthTest && kDepthWrite) {
            __m128i newDepth = _mm_or_si128(_mm_and_si128(pass, depthValue), _mm_andnot_si128(pass, storedDepth));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + i), newDepth);
        }
    }
    for (; i < count; ++i) {
        if constexpr (kDepthTest) {
            if (constants.depthValue > depth[i]) {
                continue;
            }
            if constexpr (kDepthWrite) {
                depth[i] = constants.depthValue;
            }
        }
        std::uint32_t source = constants.diffuse;
        if constexpr (kTextured) {
            source = kModulate ? pixel::Modulate(texels[i], constants.diffuse) : texels[i];
        }
        if constexpr (kBlend) {
            source = pixel::Blend(source, colour[i], D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        }
        colour[i] = source | constants.alphaMask;
    }
}

using SpanFunction = void (*)(const SpanConstants&, std::uint32_t*, std::uint32_t*, const std::uint32_t*, int);

template <bool kTextured, bool kModulate, bool kBlend>
SpanFunction PickDepth(bool depthTest, bool depthWrite)
{
    if (!depthTest) {
        return &ShadeSpan<kTextured, kModulate, kBlend, false, false>;
    }
    return depthWrite ? &ShadeSpan<kTextured, kModulate, kBlend, true, true>
                      : &ShadeSpan<kTextured, kModulate, kBlend, true, false>;
}

template <bool kTextured, bool kModulate>
SpanFunction PickBlend(bool blend, bool depthTest, bool depthWrite)
{
    return blend ? PickDepth<kTextured, kModulate, true>(depthTest, depthWrite)
                 : PickDepth<kTextured, kModulate, false>(depthTest, depthWrite);
}

}  // namespace

bool FastSpanApplies(const PixelPipeline& pipeline)
{
    const StageSetup& stage = pipeline.stage;
    bool modulate = IsModulateOfTextureAndDiffuse(stage.colourOp, stage.colourArg1, stage.colourArg2) &&
                    IsModulateOfTextureAndDiffuse(stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
    bool blend = (pipeline.sourceBlend == D3DBLEND_SRCALPHA && pipeline.destinationBlend == D3DBLEND_INVSRCALPHA) ||
                 (pipeline.sourceBlend == D3DBLEND_ONE && pipeline.destinationBlend == D3DBLEND_ZERO);
    bool depth = pipeline.depth == nullptr || pipeline.depthFunction == D3DCMP_LESSEQUAL;
    return pipeline.program == nullptr && modulate && blend && depth;
}

void ShadeSpanFast(const SpanConstants& constants, std::uint32_t* colour, std::uint32_t* depth,
                   const std::uint32_t* texels, int count)
{
    bool depthTest = depth != nullptr;
    bool textured = texels != nullptr;
    // A white diffuse colour leaves texels unchanged: x * 255 / 255 = x.
    bool modulate = textured && constants.diffuse != 0xFFFFFFFFu;
    SpanFunction function = textured ? (modulate ? PickBlend<true, true>(constants.alphaBlend, depthTest, constants.depthWrite)
                                                 : PickBlend<true, false>(constants.alphaBlend, depthTest, constants.depthWrite))
                                     : PickBlend<false, false>(constants.alphaBlend, depthTest, constants.depthWrite);
    function(constants, colour, depth, texels, count);
}
