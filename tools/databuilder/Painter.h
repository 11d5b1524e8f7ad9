// Flat drawing for the art that is not a model: filled shapes, lines, rings, outlines and a
// smooth value noise for stone and water textures. Shapes cover the pixels whose centres they
// contain; everything is clipped to the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Colour.h"
#include "Geometry.h"
#include "Image.h"

void FillEllipse(CImage& image, float cx, float cy, float rx, float ry, Rgba colour, bool blend = false);
// The ring between two ellipses with the same centre.
void FillRing(CImage& image, float cx, float cy, float outer, float inner, Rgba colour, float squashY = 1);
void FillPolygon(CImage& image, const std::vector<Vec2>& points, Rgba colour, bool blend = false);
void FillRoundRect(CImage& image, const PixelRect& rect, int radius, Rgba colour);
void DrawLine(CImage& image, int x0, int y0, int x1, int y1, Rgba colour);
// A thick line as a chain of discs.
void DrawThickLine(CImage& image, float x0, float y0, float x1, float y1, float radius, Rgba colour);

// A disc shaded like a ball lit from the top left, in the steps of a ramp.
void ShadeDisc(CImage& image, float cx, float cy, float r, const Ramp& ramp, float squashY = 1);

// Gives every transparent pixel of the rectangle that touches an opaque one (sideways or up and
// down) the colour; with darkenOwn, the colour is the neighbour's own colour darkened instead.
void AddOutline(CImage& image, const PixelRect& rect, Rgba colour, bool darkenOwn = false);

// Draws with `draw` on a clear layer of the image's size, outlines what it drew inside the box,
// and lays the box's part over the image; nothing drawn outside the box reaches the image.
void DrawOutlined(CImage& image, const PixelRect& box, const std::function<void(CImage&)>& draw, Rgba outline = kInk);

// Deterministic hash of a cell coordinate, 0..1.
float Hash01(int x, int y, std::uint32_t seed);
// Smooth value noise, 0..1, repeating every `period` units in x and y.
float TiledNoise(float x, float y, int period, std::uint32_t seed);
