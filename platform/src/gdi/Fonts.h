// Fonts: a FreeType face sized to a cell or em height, with its text metrics.
#pragma once

#include <string_view>

#include "GdiState.h"

namespace gdi {

// A font of the named family (private faces first, then the fallbacks); null when no face can be
// found or opened. Call with the lock held; the font is not yet live.
PlatformFont* MakeFont(int height, std::u16string_view family);

}  // namespace gdi
