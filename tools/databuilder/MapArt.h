// Map pieces other sheets share: the plain floor under traps, and the obstacle and blocking
// tile drawn without their floor (the effects sheet keeps those for drawing over a splash).
#pragma once

#include "Image.h"

void DrawFloorTile(CImage& image, const PixelRect& cell);
void DrawObstacle(CImage& image, const PixelRect& cell, bool withFloor);
void DrawBlockingTile(CImage& image, const PixelRect& cell, bool withFloor);
