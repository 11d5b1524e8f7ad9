// PackWriter <list file> <pack file>
// PackWriter --replace <pack file> <modes file> <entry> <mode> <entry file> <new pack file>
//
// Builds a data pack from a list of entry files. Each line of the list names one entry, in entry
// order: the scrambling mode ("whole" or "partial"), a space, and the file's path (relative paths
// are taken from the list file's folder). Blank lines and lines starting with '#' are skipped.
//
// With --replace, writes a copy of a pack with one entry's data taken from a file, scrambled in the
// given mode. The modes file says how the pack's entries are scrambled, one mode a line (the data
// builder writes it beside its pack).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "packwriter/PackWriter.h"

namespace {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& data)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool AddListedEntries(const std::filesystem::path& listPath, CPackWriter& writer)
{
    std::ifstream list(listPath);
    if (!list) {
        std::fprintf(stderr, "PackWriter: cannot read the list %s\n", listPath.c_str());
        return false;
    }
    const std::filesystem::path folder = listPath.parent_path();
    std::string line;
    for (int lineNumber = 1; std::getline(list, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t space = line.find(' ');
        PackScrambleMode mode;
        if (space == std::string::npos || !ParsePackScrambleMode(line.substr(0, space), &mode)) {
            std::fprintf(stderr, "PackWriter: %s:%d: expected \"whole <file>\" or \"partial <file>\"\n",
                         listPath.c_str(), lineNumber);
            return false;
        }
        const std::filesystem::path entryPath = folder / line.substr(space + 1);
        std::vector<std::uint8_t> data;
        if (!ReadWholeFile(entryPath, data)) {
            std::fprintf(stderr, "PackWriter: %s:%d: cannot read %s\n", listPath.c_str(), lineNumber,
                         entryPath.c_str());
            return false;
        }
        writer.Add(std::move(data), mode);
    }
    return true;
}

bool ParseEntryNumber(const char* text, std::size_t* number)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    *number = static_cast<std::size_t>(value);
    return end != text && *end == '\0' && text[0] != '-';
}

bool AddPackWithReplacedEntry(char** arguments, CPackWriter& writer)
{
    const char* packPath = arguments[0];
    const char* modesPath = arguments[1];
    std::vector<std::uint8_t> image;
    std::vector<PackScrambleMode> modes;
    if (!ReadWholeFile(packPath, image) || !ReadPackScrambleModes(modesPath, modes)) {
        std::fprintf(stderr, "PackWriter: cannot read %s or %s\n", packPath, modesPath);
        return false;
    }
    if (!writer.AddPackEntries(image, modes)) {
        std::fprintf(stderr, "PackWriter: %s is no pack of the %zu entries %s lists\n", packPath, modes.size(),
                     modesPath);
        return false;
    }
    std::size_t number = 0;
    PackScrambleMode mode;
    std::vector<std::uint8_t> data;
    if (!ParseEntryNumber(arguments[2], &number) || !ParsePackScrambleMode(arguments[3], &mode)) {
        std::fprintf(stderr, "PackWriter: expected an entry number and \"whole\" or \"partial\"\n");
        return false;
    }
    if (!ReadWholeFile(arguments[4], data)) {
        std::fprintf(stderr, "PackWriter: cannot read %s\n", arguments[4]);
        return false;
    }
    if (!writer.Replace(number, std::move(data), mode)) {
        std::fprintf(stderr, "PackWriter: %s has no entry %s\n", packPath, arguments[2]);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool replacing = argc == 8 && std::string(argv[1]) == "--replace";
    if (argc != 3 && !replacing) {
        std::fprintf(stderr, "usage: PackWriter <list file> <pack file>\n"
                             "       PackWriter --replace <pack file> <modes file> <entry> <mode> <entry file> <new pack file>\n");
        return 2;
    }
    CPackWriter writer;
    if (replacing ? !AddPackWithReplacedEntry(argv + 2, writer) : !AddListedEntries(argv[1], writer)) {
        return 1;
    }
    const char* packPath = argv[argc - 1];
    if (!writer.Write(packPath)) {
        std::fprintf(stderr, "PackWriter: cannot write %s\n", packPath);
        return 1;
    }
    return 0;
}
