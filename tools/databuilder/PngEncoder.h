// PNG encoding with fixed settings, so the same picture always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

// RGBA, 8 bits a channel; empty on failure.
std::vector<std::uint8_t> EncodePng(const CImage& image);
bool WritePngFile(const CImage& image, const std::string& path);
