/*
 * Converts table text to UTF-16 and measures it in pixels. ToGameText lets through 16-bit
 * characters but no surrogates, so the measuring code can treat one char16_t as one character.
 */
#include "content/GameText.h"

#include <algorithm>

namespace {

constexpr int kFullWidth = 28;
constexpr int kHalfWidth = 14;

// The code point starting at text[i], advancing i; -1 when malformed.
long DecodeUtf8(const std::string& text, std::size_t& i)
{
    // The lead byte gives the number of continuation bytes, which add six bits apiece: E6 98 9F
    // goes 0x6, 0x198, 0x661F (星). Four-byte leads return -1, since their characters do not fit in
    // 16 bits.
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    int extra = 0;
    long code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else {
        return -1;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return -1;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

// A line break at the end yields one more, empty line, and empty text yields one empty line, in
// agreement with LineCount.
template <class Visit>
void ForEachLine(const std::u16string& text, Visit visit)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        visit(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) {
            return;
        }
        start = end + 1;
    }
}

}  // namespace

bool ToGameText(const std::string& utf8, std::u16string& text)
{
    text.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        // Checked before decoding, so the two characters become one line break; a backslash before
        // anything else is kept as it stands.
        if (utf8[i] == '\\' && i + 1 < utf8.size() && utf8[i + 1] == 'n') {
            text.push_back(u'\n');
            i += 2;
            continue;
        }
        const long code = DecodeUtf8(utf8, i);
        if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        text.push_back(static_cast<char16_t>(code));
    }
    return true;
}

int LineWidth(const std::u16string& line)
{
    int width = 0;
    for (char16_t c : line) {
        // "A星" measures 14 + 28 = 42.
        width += c < 0x80 ? kHalfWidth : kFullWidth;
    }
    return width;
}

int LineCount(const std::u16string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), u'\n')) + 1;
}

int WidestLine(const std::u16string& text)
{
    int widest = 0;
    ForEachLine(text, [&](const std::u16string& line) { widest = std::max(widest, LineWidth(line)); });
    return widest;
}

std::u16string DecimalText(long long value)
{
    const std::string digits = std::to_string(value);
    // Digits and the minus sign are ASCII, so widening char by char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

std::u16string ToKatakana(const std::u16string& text)
{
    std::u16string out = text;
    for (char16_t& c : out) {
        if (c >= u'ぁ' && c <= u'ゖ') {
            // Both blocks share one order, so a fixed offset of 0x60 maps か (304B) to カ (30AB).
            c = static_cast<char16_t>(c + (u'ァ' - u'ぁ'));
        }
    }
    return out;
}
