// The dungeon definition as stored: header, checksum and packed payload straight from the fuzzer.
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlayDungeonImage(data, size);
    return 0;
}
