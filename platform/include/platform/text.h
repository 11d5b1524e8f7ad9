// Conversions between the encodings the programs use: narrow texts are Shift-JIS (code page 932),
// the game's texts are UTF-16, and a person reads UTF-8.
#pragma once

#include <string>
#include <string_view>

// Unconvertible input yields what was converted up to it.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string SjisToUtf16(std::string_view sjis);
std::string Utf16ToSjis(std::u16string_view utf16);
