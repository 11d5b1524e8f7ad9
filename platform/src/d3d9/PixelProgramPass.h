// A CPU pixel program bound to the device for one effect pass, with the parameter values of that pass.
#pragma once

class CPixelProgramPass {
public:
    // Colours are red, green, blue, alpha in 0..1.
    virtual void Shade(const float diffuse[4], float u, float v, float result[4]) const = 0;

protected:
    ~CPixelProgramPass() = default;
};
