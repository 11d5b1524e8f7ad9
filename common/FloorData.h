// The dungeon definition: everything that varies between dungeons, with the reader of its stored
// image and the packing that the dungeon writer uses. The game and the editor each hold one.
#pragma once

#include "common/DungeonFile.h"
#include "common/DungeonRecords.h"

#include <cstdint>

class CFloorData {
public:
    // Everything zero; runs the compression library's start-up check.
    CFloorData();

    // Reads a dungeon image. Fails closed: a short or oversize image, a wrong magic, a size
    // mismatch, a damaged stream, a wrong checksum, a set count outside 1..99 or any field
    // outside its limits leaves the whole definition cleared.
    bool Load(const void* image, std::uint32_t size);

    // Builds the packed image inside the definition: the name block from the basic settings,
    // floor slot 0 and the slots above the floor count reset to the default floor, the payload
    // in the work buffer, the packed payload, raw size, packed size and checksum. False when a
    // name does not fit, or the definition lies outside the limits and so could not be read back.
    bool Pack();

    // Name and author lengths: the units before the first zero, at most 8.
    void ClampNames();
    // The checksum of the work buffer over raw size / 4 words.
    void CalcChecksum();

    // The records and set counts within the limits the reader accepts.
    bool IsWithinLimits() const;
    // The compression library's start-up check failed in the constructor.
    bool InitFailed() const { return initFailed; }

    BasicSettings basic;
    EnemyParam enemyParams[kEnemyKindCount];
    FloorSettings floors[kFloorSlotCount];
    ItemSet itemSets[kMaxSetCount];
    ItemSet shopSets[kMaxSetCount];
    TrapSet trapSets[kMaxSetCount];
    int itemSetCount;
    int shopSetCount;
    int trapSetCount;
    std::uint32_t checksum;
    std::uint32_t rawSize;
    std::uint32_t packedSize;
    BYTE workBuffer[kDungeonWorkBufferSize];
    BYTE packedBuffer[kDungeonPackedBufferSize];
    WCHAR nameBlock[kDungeonNameBlockUnits];  // the header's name, then author
    int nameLength;
    int authorLength;
    bool initFailed;

private:
    void Clear();
    bool Fail();
    bool Unpack(const BYTE* packed);
    void DecodePayload();
    std::uint32_t EncodePayload();
    void ResetUnusedFloors();
    bool FillNameBlock();
};
