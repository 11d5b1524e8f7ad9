// The library-wide directory of the data packs. The file pack object fills it; the sound objects
// read entries through it as well. Between a pack's opening and the directory's destruction it is
// only read, so the sound threads may read it without a lock.
#pragma once

#include <cstdint>

struct PackEntryInfo {
    const char* path;          // the pack file as given to OpenPack; valid until the directory ends
    std::uint32_t offset;      // of the entry's first byte in the file
    std::uint32_t byteSize;
    std::uint32_t wordCount;   // stored length in 32-bit words: byteSize rounded up
};

// Why opening a pack failed, one value per step.
enum class PackOpenError {
    None,
    NoSuchSlot,       // the slot number is not below the slot count
    Open,             // the file cannot be opened
    Count,            // the entry count cannot be read
    Allocate,
    Offsets,          // the offsets array is short, or the count does not fit the file
    Sizes,
    WordCounts,
    EntryOutsideFile, // an entry runs past the end of the file, or its word count disagrees with its size
};

// Why reading an entry failed, one value per step.
enum class PackReadError {
    None,
    NoSuchEntry,  // the slot or the entry does not exist, or the slot was not opened
    Open,
    Seek,
    Allocate,
    Read,
};

// Makes packCount empty slots (dropping any earlier directory); false when memory runs out.
bool CreatePackDirectory(unsigned packCount);
void DestroyPackDirectory();

// Reads the directory of the pack file at path (mapped with PlatformPath) into slot pack.
// Every entry is checked against the file's size; on failure the slot stays as it was.
PackOpenError OpenPackDirectory(const char* path, int pack);

// The number of entries of an opened slot, 0 otherwise.
unsigned PackEntryCount(int pack);

// Where an entry lies; false when the slot or the entry does not exist.
bool FindPackEntry(int pack, int entry, PackEntryInfo* info);

// Loads entry `entry` of pack `pack`, whole or partial unscrambling as its use asks, into a new
// buffer of wordCount x 4 bytes (the bytes past byteSize are padding). The buffer comes from
// std::malloc and is freed with std::free. On failure *data is null. info may be null.
PackReadError ReadPackEntry(int pack, int entry, bool partial, std::uint8_t** data, PackEntryInfo* info);
