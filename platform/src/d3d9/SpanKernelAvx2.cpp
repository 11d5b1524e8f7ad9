// The vector groups compiled for AVX2, called only on processors that have it. Only this file's
// own functions are compiled for AVX2, so that no shared inline code is.
#include "SpanKernelAvx2.h"

#include <immintrin.h>

bool CpuHasAvx2()
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    return hasAvx2;
}

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// Eight-pixel operations for the shared loop body. Unpacking and packing work inside each 128-bit
// half: the low unpack takes pixels 0, 1, 4 and 5, the high one 2, 3, 6 and 7, and Pack16 puts
// them back in order 0 to 7. Replacing just one of the three with an operation that crosses halves
// would scramble the pixels.
struct Avx2 {
    using Vector = __m256i;
    static constexpr int kPixels = 8;

    static Vector Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(std::uint32_t* p, Vector v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Vector Zero() { return _mm256_setzero_si256(); }
    static Vector Set32(int value) { return _mm256_set1_epi32(value); }
    static Vector Set16(short value) { return _mm256_set1_epi16(value); }
    static Vector UnpackLow8(Vector a, Vector b) { return _mm256_unpacklo_epi8(a, b); }
    static Vector UnpackHigh8(Vector a, Vector b) { return _mm256_unpackhi_epi8(a, b); }
    static Vector Pack16(Vector low, Vector high) { return _mm256_packus_epi16(low, high); }
    static Vector Add16(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
    static Vector Sub16(Vector a, Vector b) { return _mm256_sub_epi16(a, b); }
    static Vector Mul16(Vector a, Vector b) { return _mm256_mullo_epi16(a, b); }
    static Vector MulHigh16(Vector a, Vector b) { return _mm256_mulhi_epu16(a, b); }
    static Vector SpreadAlpha16(Vector a)
    {
        // Bytes 6 and 7 (the alpha lane) of each pixel into all four lanes of that pixel.
        const Vector spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                               7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        return _mm256_shuffle_epi8(a, spread);
    }
    static Vector Greater32(Vector a, Vector b) { return _mm256_cmpgt_epi32(a, b); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static Vector AndNot(Vector a, Vector b) { return _mm256_andnot_si256(a, b); }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static bool NoneSet(Vector a) { return _mm256_testz_si256(a, a) != 0; }
    static Vector Equal32(Vector a, Vector b) { return _mm256_cmpeq_epi32(a, b); }
    // The mask has one bit for each of 32 bytes, so all bits set reads as -1 in a signed int.
    static bool AllSet(Vector a) { return _mm256_movemask_epi8(a) == -1; }
};

#include "SpanKernelBody.h"

}  // namespace

// The returned function contains AVX2 instructions, so CpuHasAvx2 must be true before this is
// called.
GroupFunction PickGroupsAvx2(const SpanShape& shape)
{
    return PickGroups<Avx2>(shape);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
