/*
 * Supplies two per-pixel shading functions and the descriptors that tie each to its program name,
 * its parameter table and a span version made from the same function. RegisterPixelPrograms hands
 * both descriptors to the platform layer, which can then call the functions with a diffuse colour
 * and a texel. The functions keep no state of their own.
 */
#include "frame/PixelPrograms.h"

#include "common/EffectFiles.h"
#include "platform/d3dx9.h"
#include "platform/pixelprogramspan.h"

#include <algorithm>

namespace {

constexpr float kLevel = 1.0f / 255.0f;
// Half a level: the texel's 8-bit values stand for exact fractions of 255.
constexpr float kRevealTolerance = 0.5f / 255.0f / 255.0f;

const PixelProgramParameter kFrozenTintParameters[] = {
    {kEffectTextureParameter, PixelProgramParameterKind::Texture, 0},
};

// The order matters: ShadeSplashReveal reads the threshold by its place in this table, index 1.
const PixelProgramParameter kSplashRevealParameters[] = {
    {kEffectTextureParameter, PixelProgramParameterKind::Texture, 0},
    {kRevealThresholdParameter, PixelProgramParameterKind::Float, 2},
};

void ShadeFrozenTint(const PixelProgramContext&, const float diffuse[4], const float texel[4], float result[4])
{
    const float red = texel[0] * diffuse[0];
    const float green = texel[1] * diffuse[1];
    const float blue = texel[2] * diffuse[2];
    // Black gives (0.25, 0.45, 0.7) and white gives (0.8, 0.95, 1.05), so only blue needs the cap
    // at 1.
    const float brightness = 0.299f * red + 0.587f * green + 0.114f * blue;
    result[0] = 0.25f + 0.55f * brightness;
    result[1] = 0.45f + 0.5f * brightness;
    result[2] = std::min(1.0f, 0.7f + 0.35f * brightness);
    result[3] = texel[3] * diffuse[3];
}

void ShadeSplashReveal(const PixelProgramContext& context, const float diffuse[4], const float texel[4],
                       float result[4])
{
    const float* threshold = context.Floats(1);
    const float value = texel[0] + texel[1] * kLevel;
    // Without the tolerance, rounding could hide a texel that exactly equals the threshold.
    // Neighbouring values lie 1/255/255 apart, so half of that cannot let the next one through.
    const bool shown = value + kRevealTolerance >= threshold[0] + threshold[1] * kLevel;
    for (int channel = 0; channel < 3; ++channel) {
        result[channel] = diffuse[channel] * texel[2];
    }
    result[3] = shown ? texel[3] * diffuse[3] : 0.0f;
}

const PixelProgramDesc kFrozenTint = {kFrozenTintProgram, kFrozenTintParameters, 1, &ShadeFrozenTint,
                                      &ShadeSpanOf<&ShadeFrozenTint>};
const PixelProgramDesc kSplashReveal = {kSplashRevealProgram, kSplashRevealParameters, 2, &ShadeSplashReveal,
                                        &ShadeSpanOf<&ShadeSplashReveal>};

}  // namespace

bool RegisterPixelPrograms()
{
    return SUCCEEDED(PlatformRegisterPixelProgram(kFrozenTint)) &&
           SUCCEEDED(PlatformRegisterPixelProgram(kSplashReveal));
}
