// LZO1X: the level-1 compressor and the safe decompressor of liblzo2, for dungeon images and
// the other packed blocks of the game's files.
#pragma once

#include <cstddef>
#include <cstdint>

// The library's start-up check (version and type sizes); false when it fails.
bool InitLzo();

// Packs source into destination with LZO1X-1. False when the destination could be too small
// for the worst case or the compressor reports an error; packedSize holds the packed length.
bool PackLzo1x1(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                std::size_t destinationCapacity, std::size_t& packedSize);

// Unpacks a whole LZO1X stream without ever writing beyond destinationCapacity. False on any
// error of the stream, including bytes left over after its end; unpackedSize holds the length.
bool UnpackLzo1x(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                 std::size_t destinationCapacity, std::size_t& unpackedSize);

// The worst-case packed size of n bytes.
constexpr std::size_t Lzo1xWorstCase(std::size_t n) { return n + n / 16 + 64 + 3; }
