/*
 * Shades one row of pixels that share a diffuse colour and a depth, widest vector groups first and
 * single pixels last. One of the two Applies tests must hold beforehand, since the loops know only
 * the formulas for those states. CFastSpanShader turns the constants into a shape and picks the
 * matching loop variants once, so Shade does not repeat that choice for each row. Sse2 supplies
 * the four-pixel operations for the shared loop body.
 */
#include "SpanKernel.h"

#include <emmintrin.h>

#include "PixelOps.h"
#include "SpanKernelAvx2.h"

namespace {

// Accepts the two arguments in either order, as a product does not depend on it. CURRENT counts as
// diffuse because no earlier stage has produced another colour.
bool IsModulateOfTextureAndDiffuse(DWORD operation, DWORD arg1, DWORD arg2)
{
    auto isDiffuse = [](DWORD argument) { return argument == D3DTA_DIFFUSE || argument == D3DTA_CURRENT; };
    return operation == D3DTOP_MODULATE &&
           ((arg1 == D3DTA_TEXTURE && isDiffuse(arg2)) || (arg2 == D3DTA_TEXTURE && isDiffuse(arg1)));
}

struct Sse2 {
    using Vector = __m128i;
    static constexpr int kPixels = 4;

    static Vector Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(std::uint32_t* p, Vector v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vector Zero() { return _mm_setzero_si128(); }
    static Vector Set32(int value) { return _mm_set1_epi32(value); }
    static Vector Set16(short value) { return _mm_set1_epi16(value); }
    static Vector UnpackLow8(Vector a, Vector b) { return _mm_unpacklo_epi8(a, b); }
    static Vector UnpackHigh8(Vector a, Vector b) { return _mm_unpackhi_epi8(a, b); }
    static Vector Pack16(Vector low, Vector high) { return _mm_packus_epi16(low, high); }
    static Vector Add16(Vector a, Vector b) { return _mm_add_epi16(a, b); }
    static Vector Sub16(Vector a, Vector b) { return _mm_sub_epi16(a, b); }
    static Vector Mul16(Vector a, Vector b) { return _mm_mullo_epi16(a, b); }
    // Must be the unsigned form: a blend sum plus 128 can reach 65153, which a signed multiply
    // would read as negative.
    static Vector MulHigh16(Vector a, Vector b) { return _mm_mulhi_epu16(a, b); }
    // 0xFF selects word 3, the alpha, for all four places; the low shuffle does this for the first
    // pixel of the pair and the high shuffle for the second.
    static Vector SpreadAlpha16(Vector a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static Vector Greater32(Vector a, Vector b) { return _mm_cmpgt_epi32(a, b); }
    static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
    // The first operand is the inverted one, so AndNot(pass, old) keeps old values where the test
    // failed.
    static Vector AndNot(Vector a, Vector b) { return _mm_andnot_si128(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
    static bool NoneSet(Vector a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF; }
    static Vector Equal32(Vector a, Vector b) { return _mm_cmpeq_epi32(a, b); }
    // Looks only at the top bit of each byte, so it suits comparison masks, not arbitrary values.
    static bool AllSet(Vector a) { return _mm_movemask_epi8(a) == 0xFFFF; }
};

#include "SpanKernelBody.h"

// The pixels after the last whole group, one at a time with the same arithmetic.
void ShadeRemainder(const SpanShape& shape, const SpanConstants& constants, std::uint32_t* colour,
                    std::uint32_t* depth, const std::uint32_t* texels, int count)
{
    for (int i = 0; i < count; ++i) {
        if (shape.depthTest) {
            // An equal depth passes, as LESSEQUAL requires; a failing pixel keeps both its depth
            // and its colour.
            if (constants.depthValue > depth[i]) {
                continue;
            }
            if (shape.depthWrite) {
                depth[i] = constants.depthValue;
            }
        }
        std::uint32_t source = constants.diffuse;
        if (shape.textured) {
            source = shape.modulate ? pixel::Modulate(texels[i], constants.diffuse) : texels[i];
        }
        if (shape.blend) {
            source = pixel::Blend(source, colour[i], D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        }
        // The mask goes on after blending, so the blend still uses the source's own alpha.
        colour[i] = source | constants.alphaMask;
    }
}

}  // namespace

bool FastBlendApplies(const PixelPipeline& pipeline)
{
    bool blend = (pipeline.sourceBlend == D3DBLEND_SRCALPHA && pipeline.destinationBlend == D3DBLEND_INVSRCALPHA) ||
                 (pipeline.sourceBlend == D3DBLEND_ONE && pipeline.destinationBlend == D3DBLEND_ZERO);
    // Without a depth surface the comparison function has no effect, so any value is accepted.
    bool depth = pipeline.depth == nullptr || pipeline.depthFunction == D3DCMP_LESSEQUAL;
    return blend && depth;
}

bool FastSpanApplies(const PixelPipeline& pipeline)
{
    const StageSetup& stage = pipeline.stage;
    // Colour and alpha must both modulate because the loops multiply all four channels in the same
    // way.
    bool modulate = IsModulateOfTextureAndDiffuse(stage.colourOp, stage.colourArg1, stage.colourArg2) &&
                    IsModulateOfTextureAndDiffuse(stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
    return pipeline.program == nullptr && modulate && FastBlendApplies(pipeline);
}

CFastSpanShader::CFastSpanShader(const SpanConstants& constants, bool textured, bool depthTest)
    : m_constants(constants),
      // A white diffuse colour leaves texels unchanged: x * 255 / 255 = x.
      m_shape{textured, textured && constants.diffuse != 0xFFFFFFFFu, constants.alphaBlend, depthTest,
              constants.depthWrite},
      m_wideGroups(CpuHasAvx2() ? PickGroupsAvx2(m_shape) : nullptr),
      m_narrowGroups(PickGroups<Sse2>(m_shape))
{
}

// Each step handles what the one before left over. With 23 pixels and AVX2, the wide loop does 16,
// the narrow loop 4 and the remainder 3; without AVX2, the narrow loop does 20 and the remainder
// 3.
void CFastSpanShader::Shade(std::uint32_t* colour, std::uint32_t* depth, const std::uint32_t* texels, int count) const
{
    auto advance = [&](int done) {
        colour += done;
        // Null means the row has no such data, so it stays null instead of becoming an invalid
        // offset pointer.
        depth = depth != nullptr ? depth + done : nullptr;
        texels = texels != nullptr ? texels + done : nullptr;
        count -= done;
    };
    if (m_wideGroups != nullptr) {
        advance(m_wideGroups(m_constants, colour, depth, texels, count));
    }
    advance(m_narrowGroups(m_constants, colour, depth, texels, count));
    ShadeRemainder(m_shape, m_constants, colour, depth, texels, count);
}
