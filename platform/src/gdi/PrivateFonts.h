// The font files added for this process with AddFontResourceExA, and the family names of their faces.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gdi {

struct FaceLocation {
    std::string path;
    long index;
};

// Call with the lock held.
std::optional<FaceLocation> FindPrivateFace(std::u16string_view family);
std::optional<FaceLocation> FirstPrivateFace();

}  // namespace gdi
