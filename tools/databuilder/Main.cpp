// DataBuilder --pack <Pack.dat> [--modes <file>] [--icons <folder>] [--bgm <folder>]
//             [--contact-sheet <png>] [--contact-entries <first>-<last>] [--contact-zoom <n>]
//             [--threads <n>]
//
// Draws every texture of the data pack, makes the rest of its entries and writes the pack; with
// --modes also how each entry is scrambled, for the pack writer to put the title's demo into the
// pack once it is recorded; with --icons the programs' icons; with --bgm the music files, made
// alongside the pack; with --contact-sheet one picture of the textures (all, or those in the given
// range) for a person to review.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "ContactSheet.h"
#include "DataParts.h"
#include "EntryRegistry.h"
#include "content/ContentEntries.h"
#include "music/MusicTracks.h"
#include "PngEncoder.h"

namespace {

struct Options {
    std::string pack;
    std::string modes;
    std::string icons;
    std::string bgm;
    std::string contactSheet;
    int firstEntry = 0;
    int lastEntry = 1 << 30;
    int zoom = 1;
    int threads = 4;
};

bool ParseRange(const std::string& text, int& first, int& last)
{
    const std::size_t dash = text.find('-');
    char* end = nullptr;
    first = static_cast<int>(std::strtol(text.c_str(), &end, 10));
    if (dash == std::string::npos) {
        last = first;
        return *end == '\0';
    }
    last = static_cast<int>(std::strtol(text.c_str() + dash + 1, &end, 10));
    return *end == '\0' && first <= last;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (name == "--pack") {
            options.pack = value;
        } else if (name == "--modes") {
            options.modes = value;
        } else if (name == "--icons") {
            options.icons = value;
        } else if (name == "--bgm") {
            options.bgm = value;
        } else if (name == "--contact-sheet") {
            options.contactSheet = value;
        } else if (name == "--contact-entries") {
            if (!ParseRange(value, options.firstEntry, options.lastEntry)) {
                return false;
            }
        } else if (name == "--contact-zoom") {
            options.zoom = std::clamp(std::atoi(value.c_str()), 1, 8);
        } else if (name == "--threads") {
            options.threads = std::clamp(std::atoi(value.c_str()), 1, 16);
        } else {
            return false;
        }
    }
    return !options.pack.empty() || !options.contactSheet.empty();
}

bool WriteContactSheet(const CEntryRegistry& registry, const Options& options)
{
    std::map<int, CImage> chosen;
    for (const auto& [number, picture] : registry.Textures()) {
        if (number >= options.firstEntry && number <= options.lastEntry) {
            chosen.emplace(number, picture);
        }
    }
    return WritePngFile(MakeContactSheet(chosen, options.zoom), options.contactSheet);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: DataBuilder --pack <Pack.dat> [--modes <file>] [--icons <folder>] [--bgm <folder>]\n"
                     "       [--contact-sheet <png>] [--contact-entries <first>-<last>] [--contact-zoom <n>]\n"
                     "       [--threads <n>]\n");
        return 2;
    }
    CEntryRegistry registry(!options.contactSheet.empty());
    std::string musicError;
    std::thread music([&options, &musicError] {
        if (!options.bgm.empty()) {
            WriteMusicFiles(ContentTablesFolder(), options.bgm, options.threads, musicError);
        }
    });
    const bool built = BuildAllData(registry, options.threads);
    music.join();
    if (!musicError.empty()) {
        std::fprintf(stderr, "DataBuilder: %s\n", musicError.c_str());
        return 1;
    }
    if (!built) {
        return 1;
    }
    if (!options.pack.empty() && !registry.WritePack(options.pack, options.modes)) {
        std::fprintf(stderr, "DataBuilder: cannot write %s\n", options.pack.c_str());
        return 1;
    }
    if (!options.icons.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.icons, error);
        if (!WriteProgramIcons(options.icons)) {
            std::fprintf(stderr, "DataBuilder: cannot write the icons into %s\n", options.icons.c_str());
            return 1;
        }
    }
    if (!options.contactSheet.empty() && !WriteContactSheet(registry, options)) {
        std::fprintf(stderr, "DataBuilder: cannot write %s\n", options.contactSheet.c_str());
        return 1;
    }
    return 0;
}
