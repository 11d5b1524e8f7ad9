/*
 * Opens music files and reads a file's loop segment through a short-lived decoder of its own,
 * closed before returning.
 */
#include "OggStreamFile.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/path.h"

namespace {

// The decimal number that begins at the first digit of the comment; false when it has no digit.
bool NumberInComment(const char* comment, std::uint64_t& value)
{
    const char* digit = comment;
    // The cast keeps bytes above 0x7F from reaching isdigit as negative values, which is
    // undefined.
    while (*digit != '\0' && std::isdigit(static_cast<unsigned char>(*digit)) == 0) {
        ++digit;
    }
    if (*digit == '\0') {
        return false;
    }
    value = static_cast<std::uint64_t>(std::strtoll(digit, nullptr, 10));
    return true;
}

}  // namespace

std::FILE* OpenOggFile(const char* path)
{
    return std::fopen(PlatformPath(path).c_str(), "rb");
}

void ReadOggLoopComments(const char* path, std::uint64_t* loopStart, std::uint64_t* loopEnd)
{
    *loopStart = 0;
    *loopEnd = 0;
    std::FILE* file = OpenOggFile(path);
    if (file == nullptr) {
        return;
    }
    OggVorbis_File decoder;
    if (ov_open(file, &decoder, nullptr, 0) < 0) {
        // A failed ov_open leaves the file with the caller; after a successful one, ov_clear
        // closes it.
        std::fclose(file);
        return;
    }
    // LOOPSTART=1000 with LOOPLENGTH=5000 gives an end of 6000; a start alone keeps the end at 0.
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    if (const vorbis_comment* comments = ov_comment(&decoder, -1); comments != nullptr) {
        for (int i = 0; i < comments->comments; ++i) {
            const char* comment = comments->user_comments[i];
            if (comment == nullptr) {
                continue;
            }
            if (std::strstr(comment, "LOOPSTART") != nullptr) {
                // A comment without digits leaves start as it was; a later match with digits
                // replaces an earlier one.
                NumberInComment(comment, start);
            }
            if (std::strstr(comment, "LOOPLENGTH") != nullptr) {
                NumberInComment(comment, length);
            }
        }
    }
    *loopStart = start;
    *loopEnd = length != 0 ? start + length : 0;
    ov_clear(&decoder);
}
