// Runs a fuzz target over saved inputs without the fuzzing engine: every file of the folders and
// every file given on the command line, one call each. A crash or a sanitizer report ends the
// program, so a passing run means every saved input is handled.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined by the targets that prepare something before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // The targets make a folder of their own the current folder: the inputs' paths are taken first.
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        paths.push_back(std::filesystem::absolute(argv[i]));
    }
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    int inputs = 0;
    bool allRead = true;
    for (const std::filesystem::path& path : paths) {
        if (!std::filesystem::is_directory(path)) {
            allRead = RunFile(path) && allRead;
            ++inputs;
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file()) {
                allRead = RunFile(entry.path()) && allRead;
                ++inputs;
            }
        }
    }
    std::printf("%d inputs run\n", inputs);
    return allRead ? 0 : 1;
}
