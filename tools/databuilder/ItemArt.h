// The items as models: the category icons of the item sheet at 64 pixels and at menu size.
#pragma once

#include "Image.h"

constexpr int kItemCategoryCount = 11;
// Categories 0..10 (weapon, shield, arrows, bomb, bracelet, amulet, rice ball, grass, staff,
// scroll, money) and 11, the cannonball.
void DrawItemIcon(CImage& image, const PixelRect& cell, int category);
