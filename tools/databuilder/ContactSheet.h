// One picture laying out texture entries with their numbers, for a person to review the art.
#pragma once

#include <map>

#include "Image.h"

// Textures in number order, packed in rows, each on a checkerboard (so transparency shows) with
// its number above it; every pixel is drawn `zoom` pixels square.
CImage MakeContactSheet(const std::map<int, CImage>& textures, int zoom);
