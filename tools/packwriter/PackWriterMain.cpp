// PackWriter <list file> <pack file>
//
// Builds a data pack from a list of entry files. Each line of the list names one entry, in entry
// order: the scrambling mode ("whole" or "partial"), a space, and the file's path (relative paths
// are taken from the list file's folder). Blank lines and lines starting with '#' are skipped.
#include <cstdio>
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

bool ParseMode(const std::string& word, PackScrambleMode* mode)
{
    if (word == "whole") {
        *mode = PackScrambleMode::Whole;
        return true;
    }
    if (word == "partial") {
        *mode = PackScrambleMode::Partial;
        return true;
    }
    return false;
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
        if (space == std::string::npos || !ParseMode(line.substr(0, space), &mode)) {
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: PackWriter <list file> <pack file>\n");
        return 2;
    }
    CPackWriter writer;
    if (!AddListedEntries(argv[1], writer)) {
        return 1;
    }
    if (!writer.Write(argv[2])) {
        std::fprintf(stderr, "PackWriter: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
