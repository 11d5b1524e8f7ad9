// Keys, sounds, depths and colours of the menu windows.
#pragma once

#include <string>

#include "frame/ActionKey.h"
#include "platform/types.h"

namespace menu {

// The depth ladder: later layers lie in front.
constexpr float kD0 = 0.078125f;
constexpr float kD1 = 0.078125f - 1.0f / 65536.0f;
constexpr float kD2 = 0.078125f - 2.0f / 65536.0f;
constexpr float kD3 = 0.078125f - 3.0f / 65536.0f;
constexpr float kD4 = 0.078125f - 4.0f / 65536.0f;
constexpr float kD5 = 0.078125f - 5.0f / 65536.0f;
constexpr float kArrowDepth0 = 0.078125f - 128.0f / 65536.0f;
constexpr float kArrowDepth1 = 0.078125f - 129.0f / 65536.0f;
constexpr float kArrowDepth2 = 0.078125f - 130.0f / 65536.0f;

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kInactive = 0xFF686868;  // a window behind another
constexpr DWORD kRefused = 0xFF808080;
constexpr DWORD kYellow = 0xFFFFFF40;

inline DWORD WindowColour(bool active)
{
    return active ? kWhite : kInactive;
}

inline int CursorFrame(bool active)
{
    return active ? 0 : 1;
}

// The UTF-16 units of a zero-terminated text.
inline int Units(const WCHAR* text)
{
    return text != nullptr ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
}

// Line i of a list that starts at y, 32 pixels a line.
inline float LineY(float y, int i)
{
    return y + 32.0f * static_cast<float>(i);
}

}  // namespace menu
