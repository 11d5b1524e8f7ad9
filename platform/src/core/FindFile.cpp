/*
 * Searches a folder for names that match a wildcard pattern and hands the results out one per
 * call. The first call does all the disk work: it splits the path, reads the folder, filters and
 * sorts the names, and keeps them in a heap-allocated list whose address is the search handle.
 * Later calls only move an index through that list, so they do not see files added or removed
 * meanwhile. The handle owns the list until FindClose deletes it.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/path.h"
#include "platform/text.h"

namespace {

struct FoundEntry {
    std::u16string name;
    bool folder;
    std::uint64_t size;
    std::int64_t modified;  // seconds since 1970
};

// One search in progress; next is the index of the entry that the following FindNextFileW
// delivers.
struct FindList {
    std::vector<FoundEntry> entries;
    std::size_t next = 0;
};

// Folds A to Z only, whatever the locale; accented and full-width letters must match exactly.
char16_t Folded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// "*" matches any run of units, "?" one unit; letters of the Latin alphabet match either case.
bool Matches(const char16_t* pattern, const char16_t* name)
{
    // Where to resume after a mismatch: the pattern just past the latest star, and the name unit
    // at which that star's run currently ends. Null until a star is met.
    const char16_t* starPattern = nullptr;
    const char16_t* starName = nullptr;
    while (*name != 0) {
        // Tested before the literal comparison, since a file name may itself contain "*" and would
        // otherwise use the star up as a single unit.
        if (*pattern == u'*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern != 0 && (*pattern == u'?' || Folded(*pattern) == Folded(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            // Lets the star take one more unit and tries again. With "*.dat" and "a.b.dat" the
            // first "." matches, "b" fails against "d", and the star grows until it covers "a.b".
            // Only the latest star needs retrying.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, and remaining stars can match nothing: "a*" accepts "a", while "a?"
    // does not.
    while (*pattern == u'*') {
        ++pattern;
    }
    return *pattern == 0;
}

// A strict order, as std::sort requires: "a" comes before "B" because case is ignored, and "A"
// before "a" by the plain comparison that breaks the tie.
bool FoldedLess(const FoundEntry& a, const FoundEntry& b)
{
    const bool foldedLess = std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
        [](char16_t x, char16_t y) { return Folded(x) < Folded(y); });
    const bool foldedGreater = std::lexicographical_compare(
        b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
        [](char16_t x, char16_t y) { return Folded(x) < Folded(y); });
    // Names that differ only in case keep one order too.
    return foldedLess || (!foldedGreater && a.name < b.name);
}

// Windows file times count 100-nanosecond ticks from 1601.
FILETIME ToFileTime(std::int64_t unixSeconds)
{
    // Unix time 0 becomes 116444736000000000 ticks. Times before 1970 work too, because the
    // unsigned addition wraps back into range: -1 gives 11644473599 seconds.
    constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    const std::uint64_t ticks = (static_cast<std::uint64_t>(unixSeconds) + kSecondsFrom1601To1970) * 10000000ull;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void Fill(const FoundEntry& entry, WIN32_FIND_DATAW* found)
{
    std::memset(found, 0, sizeof(*found));
    found->dwFileAttributes = entry.folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    found->ftLastWriteTime = ToFileTime(entry.modified);
    found->ftCreationTime = found->ftLastWriteTime;
    found->ftLastAccessTime = found->ftLastWriteTime;
    // A size of 5 GiB, 0x140000000, is split into high 1 and low 0x40000000.
    found->nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    found->nFileSizeLow = static_cast<DWORD>(entry.size);
    // The copy writes no terminator; the zeros from the memset above end the name. ListMatches has
    // already dropped names that would leave no room for it.
    std::copy(entry.name.begin(), entry.name.end(), found->cFileName);
}

std::vector<FoundEntry> ListMatches(const std::string& folder, const std::u16string& pattern)
{
    std::vector<FoundEntry> entries;
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) {
        // A folder that cannot be opened gives an empty list, which FindFirstFileW reports like a
        // pattern without matches.
        return entries;
    }
    while (const dirent* item = readdir(directory)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) {
            continue;
        }
        std::u16string name = Utf8ToUtf16(item->d_name);
        if (name.size() >= static_cast<std::size_t>(MAX_PATH) || !Matches(pattern.c_str(), name.c_str())) {
            continue;
        }
        struct stat status {};
        const std::string path = (folder.empty() ? std::string() : folder + "/") + item->d_name;
        // stat follows symbolic links, so a link to a folder counts as a folder. A dangling link,
        // or a file deleted since readdir named it, is left out.
        if (stat(path.c_str(), &status) != 0) {
            continue;
        }
        entries.push_back(FoundEntry{std::move(name), S_ISDIR(status.st_mode),
                                     static_cast<std::uint64_t>(status.st_size),
                                     static_cast<std::int64_t>(status.st_mtime)});
    }
    closedir(directory);
    // readdir returns names in no particular order; sorting makes the results the same on every
    // file system.
    std::sort(entries.begin(), entries.end(), FoldedLess);
    return entries;
}

}  // namespace

HANDLE FindFirstFileW(const WCHAR* pattern, WIN32_FIND_DATAW* found)
{
    if (pattern == nullptr || found == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = PlatformPath(Utf16ToUtf8(pattern).c_str());
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::u16string namePattern = Utf8ToUtf16(slash == std::string::npos ? path : path.substr(slash + 1));
    auto* list = new FindList{ListMatches(folder, namePattern)};
    if (list->entries.empty()) {
        delete list;
        return INVALID_HANDLE_VALUE;
    }
    Fill(list->entries[0], found);
    // Entry 0 has just been delivered, so FindNextFileW goes on with entry 1.
    list->next = 1;
    return list;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* found)
{
    auto* list = static_cast<FindList*>(find);
    // The handle tests must come before list->next is read, since INVALID_HANDLE_VALUE points to
    // no list. At the end of the list each further call returns FALSE, and the handle still has to
    // be closed.
    if (list == nullptr || find == INVALID_HANDLE_VALUE || found == nullptr || list->next >= list->entries.size()) {
        return FALSE;
    }
    Fill(list->entries[list->next++], found);
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    if (find == nullptr || find == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    delete static_cast<FindList*>(find);
    return TRUE;
}
