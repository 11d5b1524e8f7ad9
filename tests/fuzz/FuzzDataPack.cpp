// The data pack file as stored, scrambled count, directory and entries straight from the fuzzer.
#include <cstdint>

#include "FuzzInputFile.h"
#include "FuzzPackReading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadEveryPackEntry(WriteFuzzInput("Data/Pack.dat", data, size));
    return 0;
}
