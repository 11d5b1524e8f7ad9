// DemoRecorder --pack <Pack.dat> --font <font file> --out <replay file>
//
// Records the title's demo replay in a headless game on the given data (a pack without the demo)
// and writes the replay file, which the data builder then packs as kDemoReplayEntry.
#include <cstdio>
#include <fstream>
#include <string>

#include "demorecorder/DemoRecording.h"

namespace {

bool ParseOptions(int argc, char** argv, GameDataFiles& data, std::string& out)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--pack") {
            data.pack = argv[i + 1];
        } else if (name == "--font") {
            data.font = argv[i + 1];
        } else if (name == "--out") {
            out = argv[i + 1];
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !data.pack.empty() && !data.font.empty() && !out.empty();
}

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    GameDataFiles data;
    std::string out;
    if (!ParseOptions(argc, argv, data, out)) {
        std::fprintf(stderr, "usage: DemoRecorder --pack <Pack.dat> --font <font file> --out <replay file>\n");
        return 2;
    }
    std::vector<BYTE> replay;
    if (!RecordDemo(data, replay)) {
        std::fprintf(stderr, "DemoRecorder: no run reached floor %d\n", kDemoFloors);
        return 1;
    }
    if (!WriteFile(out, replay)) {
        std::fprintf(stderr, "DemoRecorder: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
