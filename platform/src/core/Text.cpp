/*
 * Converts text between CP932, UTF-8 and UTF-16 by passing it through iconv as plain bytes. UTF-16
 * crosses that boundary as little-endian pairs, packed and unpacked by two helpers, so the result
 * does not depend on the machine's byte order. A conversion that fails part way returns what came
 * before the failure, and one that cannot start returns an empty string.
 */
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with iconv; stops at the first byte sequence that cannot be converted.
std::string Convert(const char* to, const char* from, const char* data, std::size_t size)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    std::string result;
    char buffer[256];
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, out);
        // E2BIG only means that the 256-byte buffer is full: iconv has moved in and inLeft past
        // what it took, so the loop goes on with the buffer emptied.
        if (status == static_cast<std::size_t>(-1) && errno != E2BIG) {
            break;
        }
    }
    iconv_close(converter);
    return result;
}

std::u16string ToU16(const std::string& bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The low byte comes first: 0x42 0x30 becomes 0x3042. The unsigned casts keep bytes from
        // 0x80 up from spreading their sign into the high half.
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

std::string FromU16(std::u16string_view text)
{
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis.data(), sjis.size()); }
std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8.data(), utf8.size()); }
std::u16string Utf8ToUtf16(std::string_view utf8) { return ToU16(Convert("UTF-16LE", "UTF-8", utf8.data(), utf8.size())); }
std::u16string SjisToUtf16(std::string_view sjis) { return ToU16(Convert("UTF-16LE", "CP932", sjis.data(), sjis.size())); }

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    const std::string bytes = FromU16(utf16);
    return Convert("UTF-8", "UTF-16LE", bytes.data(), bytes.size());
}

std::string Utf16ToSjis(std::u16string_view utf16)
{
    const std::string bytes = FromU16(utf16);
    return Convert("CP932", "UTF-16LE", bytes.data(), bytes.size());
}
