// Small pictures drawn flat with the painter: the symbols on traps, arrows for directions, and
// icons the effects and the menus share. Each is drawn centred on (cx, cy); `size` is its width.
#pragma once

#include "Image.h"

// The symbol of a trap kind 1..23 (kind 0, the sprung pit, has none).
void DrawTrapSymbol(CImage& image, float cx, float cy, float size, int kind);
// A chunky arrow pointing at an angle (degrees, 0 up, counter-clockwise).
void DrawArrowMark(CImage& image, float cx, float cy, float size, float degrees, Rgba fill, Rgba outline);
void DrawSkullMark(CImage& image, float cx, float cy, float size, Rgba bone);
void DrawBomb(CImage& image, float cx, float cy, float size, bool big);
void DrawSpiral(CImage& image, float cx, float cy, float size, Rgba colour);
void DrawStar(CImage& image, float cx, float cy, float outer, float inner, int points, float degrees, Rgba colour);
void DrawZ(CImage& image, float cx, float cy, float size, Rgba colour);
