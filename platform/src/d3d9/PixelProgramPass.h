// A CPU pixel program bound to the device for one effect pass, with the parameter values of that pass.
#pragma once

#include <cstdint>

class CSurface9;

class CPixelProgramPass {
public:
    // Level 0 of the texture the program samples at each pixel; null when none is set, and then
    // every texel is opaque white.
    virtual CSurface9* SampledTexture() const = 0;

    // The source colours (8-bit ARGB) of `count` pixels of one diffuse colour (red, green, blue,
    // alpha in 0..1) from their texels.
    virtual void ShadeSpan(const float diffuse[4], const std::uint32_t* texels, int count,
                           std::uint32_t* sources) const = 0;

protected:
    ~CPixelProgramPass() = default;
};
