// Texts as the game stores and shows them: UTF-16 converted from the tables' UTF-8, where the two
// characters "\n" stand for a line break, and measured as the game's 28-pixel text draws them
// (every character 28 pixels wide, ASCII 14).
#pragma once

#include <string>

// False when the UTF-8 is malformed or holds a character outside the 16-bit plane.
bool ToGameText(const std::string& utf8, std::u16string& text);

// The width in pixels of one line (no line breaks inside).
int LineWidth(const std::u16string& line);
// The number of lines and the widest of them.
int LineCount(const std::u16string& text);
int WidestLine(const std::u16string& text);

// The decimal digits of a value.
std::u16string DecimalText(long long value);

// Hiragana turned into katakana; every other character is kept.
std::u16string ToKatakana(const std::u16string& text);
