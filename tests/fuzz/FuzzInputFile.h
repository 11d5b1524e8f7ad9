// The file a path-taking reader is given: the fuzzer's bytes written to one file, reused for every
// input of the process, inside a folder of the process's own that is also the current folder (the
// readers take paths relative to the game folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Made on first use and removed at exit.
class FuzzFolderOwner {
public:
    FuzzFolderOwner()
        : path(std::filesystem::temp_directory_path() / ("quill-fuzz-" + std::to_string(static_cast<long>(getpid()))))
    {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~FuzzFolderOwner()
    {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(path, ignored);
    }

    const std::filesystem::path path;
};

inline const std::filesystem::path& FuzzFolder()
{
    static const FuzzFolderOwner owner;
    return owner.path;
}

// Writes the bytes to the path relative to the fuzz folder, creating its folders; returns the path
// as given.
inline std::string WriteFuzzInput(const std::string& relative, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = FuzzFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return relative;
}
