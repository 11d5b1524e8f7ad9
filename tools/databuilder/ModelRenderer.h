// Draws a model as pixel art: each shape is ray-cast in an orthographic view from above and in
// front, shaded in the steps of its material's ramp by one light from the top left, and outlined:
// a dark line round the silhouette and wherever a nearer part overlaps a farther one.
#pragma once

#include <vector>

#include "Colour.h"
#include "Image.h"
#include "Model.h"

struct ModelMaterial {
    Ramp ramp;
    bool emissive = false;  // one flat colour, unshaded
    bool glossy = false;    // may take the highlight step
    std::uint8_t alpha = 255;
};

using ModelPalette = std::vector<ModelMaterial>;

ModelMaterial MakeMaterial(Rgba base, bool glossy = false);
ModelMaterial MakeEmissive(Rgba colour);

struct ModelView {
    float facingDegrees = 0;    // the model's forward (+y) turned by this much counter-clockwise from up
    float elevationDegrees = 30;  // how far the view looks down
    float scale = 1;
    float originX = 32;  // where the model's origin lands, in pixels of the cell
    float originY = 56;
    float shadowRadiusX = 0;  // an ellipse shadow on the ground under the origin; 0: none
    float shadowRadiusY = 0;
    std::uint8_t shadowAlpha = 80;
    bool outline = true;
};

// The facing angle of a direction 0..7 (0 up, counter-clockwise).
inline float FacingDegrees(int facing)
{
    return facing * 45.0f;
}

// The model's extent in the view, in pixels from the origin for the view's facing and scale:
// left and right of it, and up (above) and down (below) it.
struct ModelExtent {
    float left = 0;
    float right = 0;
    float up = 0;
    float down = 0;
};
ModelExtent MeasureModel(const CModel& model, const ModelView& view);

// Draws the model into the cell rectangle of the target (over what is there).
void RenderModel(const CModel& model, const ModelPalette& palette, const ModelView& view, CImage& target,
                 const PixelRect& cell);
