/*
 * Keeps the list of font files the program has added and finds their faces by family name.
 * AddFontResourceExA reads a file once, recording the index and names of its scalable faces, and
 * counts repeated additions; RemoveFontResourceExA undoes one addition and drops the file at zero.
 * Only paths, indexes and names are stored, so font creation opens the face again from the
 * location it gets back. The list is shared state and is read and changed under the GDI lock.
 */
#include "PrivateFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <vector>

#include "GdiState.h"
#include "platform/path.h"
#include "platform/text.h"

namespace gdi {
namespace {

struct PrivateFace {
    long index;
    std::vector<std::u16string> families;
};

struct PrivateFontFile {
    std::string path;
    // Additions not yet removed; at least 1 while the file is in the list.
    int references;
    // Never empty for a listed file, which FirstPrivateFace relies on.
    std::vector<PrivateFace> faces;
};

std::vector<PrivateFontFile> g_files;

constexpr FT_UShort kFamilyNameId = 1;

bool IsUtf16Name(const FT_SfntName& name)
{
    // Names in other encodings are skipped, since the decoder below reads only big-endian 16-bit
    // units.
    return name.platform_id == TT_PLATFORM_APPLE_UNICODE ||
           (name.platform_id == TT_PLATFORM_MICROSOFT &&
            (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4));
}

std::u16string DecodeUtf16BigEndian(const FT_Byte* bytes, FT_UInt length)
{
    std::u16string text;
    // The bound drops an odd last byte. The bytes 0x00 0x41 become the single unit 0x0041;
    // surrogate pairs pass through as two units.
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    return text;
}

// Every family name the face carries in its name table, in any language, and FreeType's own.
std::vector<std::u16string> FamilyNames(FT_Face face)
{
    std::vector<std::u16string> names;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) == 0 && name.name_id == kFamilyNameId && IsUtf16Name(name)) {
            // The name's bytes belong to the face and have no terminator, so they are copied by
            // length before the face is closed.
            names.push_back(DecodeUtf16BigEndian(name.string, name.string_len));
        }
    }
    if (face->family_name != nullptr) {
        names.push_back(Utf8ToUtf16(face->family_name));
    }
    return names;
}

// Face names compare as GDI compares them: letters of the basic Latin alphabet in any case.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameFamily(std::u16string_view a, std::u16string_view b)
{
    // The form with both end iterators also returns false when the lengths differ, so a prefix is
    // no match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

// The faces of a font file; empty when FreeType cannot read it.
std::vector<PrivateFace> ReadFaces(const std::string& path)
{
    std::vector<PrivateFace> faces;
    FT_Library library = FreeType();
    if (library == nullptr) {
        return faces;
    }
    // The real count is known only once a face is open. If index 0 cannot be opened, the count
    // stays 1 and the loop ends with an empty result.
    long faceCount = 1;
    for (long index = 0; index < faceCount; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
            continue;
        }
        faceCount = face->num_faces;
        if (FT_IS_SCALABLE(face)) {
            // Stores the index within the file, not the position in this list: the two diverge
            // once a face is skipped.
            faces.push_back(PrivateFace{index, FamilyNames(face)});
        }
        FT_Done_Face(face);
    }
    return faces;
}

std::vector<PrivateFontFile>::iterator FindFile(const std::string& path)
{
    return std::find_if(g_files.begin(), g_files.end(), [&](const PrivateFontFile& file) { return file.path == path; });
}

bool ValidArguments(const char* path, DWORD flags, void* reserved)
{
    return path != nullptr && (flags & FR_PRIVATE) != 0 && reserved == nullptr;
}

}  // namespace

std::optional<FaceLocation> FindPrivateFace(std::u16string_view family)
{
    // Files are searched in the order they were added, so the earliest wins when two carry the
    // same family.
    for (const PrivateFontFile& file : g_files) {
        for (const PrivateFace& face : file.faces) {
            for (const std::u16string& name : face.families) {
                if (SameFamily(name, family)) {
                    return FaceLocation{file.path, face.index};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<FaceLocation> FirstPrivateFace()
{
    if (g_files.empty()) {
        return std::nullopt;
    }
    return FaceLocation{g_files.front().path, g_files.front().faces.front().index};
}

}  // namespace gdi

int AddFontResourceExA(const char* path, DWORD flags, void* reserved)
{
    if (!gdi::ValidArguments(path, flags, reserved)) {
        return 0;
    }
    auto lock = gdi::Lock();
    // Files are matched by the mapped path, so adding and removing have to map to the same string.
    const std::string mapped = PlatformPath(path);
    auto known = gdi::FindFile(mapped);
    if (known != gdi::g_files.end()) {
        // A repeated addition does not read the file again, but still returns its face count as
        // the first one did.
        ++known->references;
        return static_cast<int>(known->faces.size());
    }
    std::vector<gdi::PrivateFace> faces = gdi::ReadFaces(mapped);
    if (faces.empty()) {
        return 0;
    }
    // Counted before the vector is moved into the list, which leaves it without its contents.
    const int added = static_cast<int>(faces.size());
    gdi::g_files.push_back(gdi::PrivateFontFile{mapped, 1, std::move(faces)});
    return added;
}

BOOL RemoveFontResourceExA(const char* path, DWORD flags, void* reserved)
{
    if (!gdi::ValidArguments(path, flags, reserved)) {
        return FALSE;
    }
    auto lock = gdi::Lock();
    auto known = gdi::FindFile(PlatformPath(path));
    if (known == gdi::g_files.end()) {
        return FALSE;
    }
    // After two additions the first removal leaves the count at 1 and the file listed. Fonts
    // already made hold their own open face and do not depend on this entry.
    if (--known->references == 0) {
        gdi::g_files.erase(known);
    }
    return TRUE;
}
