/*
 * Blends RGBA colours channel by channel and builds five-step shading ramps by way of HSL.
 * MakeRamp converts the base colour to HSL once, bends hue, saturation and lightness for each
 * step, and returns to bytes through FromHsl. Darker and Lighter are Mix towards black or white
 * with the alpha held. Nothing here keeps state, so calls from several threads do not disturb one
 * another.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace {

struct Hsl {
    float h;  // degrees
    float s;
    float l;
};

Hsl ToHsl(Rgba c)
{
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float maxC = std::max({r, g, b}), minC = std::min({r, g, b});
    const float l = (maxC + minC) / 2;
    // Greys leave here, so d is above zero below and neither saturation divisor can be zero.
    if (maxC - minC < 1e-6f) {
        return {0, 0, l};
    }
    const float d = maxC - minC;
    const float s = l > 0.5f ? d / (2 - maxC - minC) : d / (maxC + minC);
    float h;
    if (maxC == r) {
        // Adding 6 keeps reds that lean to blue positive: magenta (255, 0, 255) gives -1 + 6 = 5,
        // which is 300 degrees.
        h = (g - b) / d + (g < b ? 6 : 0);
    } else if (maxC == g) {
        h = (b - r) / d + 2;
    } else {
        h = (r - g) / d + 4;
    }
    return {h * 60, s, l};
}

float HueChannel(float p, float q, float t)
{
    // Callers pass a hue within one turn, plus or minus a third, so a single wrap is enough.
    if (t < 0) {
        t += 1;
    }
    if (t > 1) {
        t -= 1;
    }
    if (t < 1.0f / 6) {
        return p + (q - p) * 6 * t;
    }
    if (t < 0.5f) {
        return q;
    }
    if (t < 2.0f / 3) {
        return p + (q - p) * (2.0f / 3 - t) * 6;
    }
    return p;
}

std::uint8_t ToByte(float v)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255));
}

Rgba FromHsl(Hsl c, std::uint8_t alpha)
{
    const float s = std::clamp(c.s, 0.0f, 1.0f), l = std::clamp(c.l, 0.0f, 1.0f);
    if (s < 1e-6f) {
        return {ToByte(l), ToByte(l), ToByte(l), alpha};
    }
    const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    // ShiftHue may return a hue below 0 or above 360; -10 becomes 350 here.
    const float h = std::fmod(c.h + 360.0f, 360.0f) / 360.0f;
    return {ToByte(HueChannel(p, q, h + 1.0f / 3)), ToByte(HueChannel(p, q, h)), ToByte(HueChannel(p, q, h - 1.0f / 3)),
            alpha};
}

// Moves a hue by up to `degrees` towards a target hue, along the shorter way round.
float ShiftHue(float hue, float target, float degrees)
{
    // The result lies between -180 and 180: from 350 to 10 it is 200 - 180 = 20, not -340.
    float delta = std::fmod(target - hue + 540.0f, 360.0f) - 180.0f;
    delta = std::clamp(delta, -degrees, degrees);
    return hue + delta;
}

}  // namespace

Rgba Mix(Rgba a, Rgba b, float t)
{
    // Keep t within 0 to 1, as the result is cast to a byte without clamping.
    auto channel = [t](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

Rgba WithAlpha(Rgba colour, std::uint8_t alpha)
{
    colour.a = alpha;
    return colour;
}

Rgba Darker(Rgba colour, float amount)
{
    return Mix(colour, Rgba{0, 0, 0, colour.a}, amount);
}

Rgba Lighter(Rgba colour, float amount)
{
    return Mix(colour, Rgba{255, 255, 255, colour.a}, amount);
}

Ramp MakeRamp(Rgba base)
{
    const Hsl hsl = ToHsl(base);
    // Greys stay grey but still cool in the shadows and warm in the lights, a little.
    const float sat = hsl.s;
    const float coolTarget = 250.0f, warmTarget = 55.0f;
    const bool grey = sat < 0.08f;
    // A grey has no hue of its own, since ToHsl reports 0, so it takes the target hue outright.
    auto hueTowards = [&](float target, float degrees) { return grey ? target : ShiftHue(hsl.h, target, degrees); };
    Ramp ramp;
    ramp[kRampOutline] = FromHsl({hueTowards(coolTarget, 28), std::min(1.0f, sat * 0.9f + 0.1f), hsl.l * 0.30f}, base.a);
    ramp[kRampShadow] = FromHsl({hueTowards(coolTarget, 14), std::min(0.9f, sat * 0.95f + 0.05f), hsl.l * 0.72f},
                                base.a);
    // The base is stored untouched, free of rounding from the trip through HSL.
    ramp[kRampBase] = base;
    ramp[kRampLight] = FromHsl({hueTowards(warmTarget, 8), grey ? 0.05f : sat * 0.97f, hsl.l + (1 - hsl.l) * 0.30f},
                               base.a);
    ramp[kRampHighlight] = FromHsl(
        {hueTowards(warmTarget, 16), grey ? 0.08f : sat * 0.85f, hsl.l + (1 - hsl.l) * 0.62f}, base.a);
    return ramp;
}
