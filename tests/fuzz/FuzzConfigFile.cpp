// The settings file: read by the game at start-up and, when taken, written back at exit; what is
// written must read back to the same values.
#include <cstdlib>
#include <string>

#include "FuzzInputFile.h"
#include "frame/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFuzzInput("SaveData/Config.cfg", data, size);
    CConfig config;
    if (!config.Load()) {
        return 0;
    }
    config.Save();
    ConfigFileRecord first;
    ConfigFileRecord second;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ParseConfigFile(text, first) || !ParseConfigFile(SerializeConfigFile(first), second) ||
        SerializeConfigFile(second) != SerializeConfigFile(first)) {
        std::abort();  // a taken settings file must survive its own writing
    }
    CConfig reread;
    if (!reread.Load()) {
        std::abort();
    }
    return 0;
}
