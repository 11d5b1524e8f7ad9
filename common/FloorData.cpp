/*
 * Converts a dungeon definition between its records and a packed, checksummed image. Load decodes
 * the header, unpacks the payload into the work buffer, verifies it, then decodes the records;
 * Pack runs the other way, from records through the work buffer to the packed buffer. Both
 * directions share the work buffer, the sizes and the checksum, so each call overwrites what the
 * previous one left there. A failed Load clears the definition, while a failed Pack keeps the
 * records.
 */
#include "common/FloorData.h"

#include "common/DungeonLimits.h"
#include "common/LzoCodec.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Returns the limit itself when no zero turns up, which is how CopyName recognises an unterminated
// name.
int UnitsBeforeZero(const WCHAR* text, int limit)
{
    int length = 0;
    while (length < limit && text[length] != 0) {
        ++length;
    }
    return length;
}

// A zero-terminated copy of at most 8 characters; false when the text has no zero in its 9 units.
bool CopyName(const WCHAR (&name)[kDungeonNameUnits], WCHAR* out)
{
    const int length = UnitsBeforeZero(name, kDungeonNameUnits);
    if (length >= kDungeonNameUnits) {
        return false;
    }
    // The terminator is not copied: Pack has zeroed the name block beforehand, and that zero ends
    // the name.
    std::copy(name, name + length, out);
    return true;
}

template <class R>
bool AllWithinLimits(const R* records, int count)
{
    return std::all_of(records, records + count, [](const R& r) { return IsWithinLimits(r); });
}

// Returns the bytes covered, so that the caller can step to the next run of records.
template <class R>
std::size_t EncodeRecords(const R* records, int count, std::size_t size, BYTE* out)
{
    for (int i = 0; i < count; ++i) {
        EncodeRecord(records[i], out + i * size);
    }
    return count * size;
}

template <class R>
std::size_t DecodeRecords(const BYTE* in, std::size_t size, R* records, int count)
{
    for (int i = 0; i < count; ++i) {
        DecodeRecord(in + i * size, records[i]);
    }
    return count * size;
}

}  // namespace

CFloorData::CFloorData()
{
    Clear();
    // Clear leaves this flag alone, so the result of the check survives every later Load.
    initFailed = !InitLzo();
}

void CFloorData::Clear()
{
    basic = BasicSettings{};
    std::fill(std::begin(enemyParams), std::end(enemyParams), EnemyParam{});
    std::fill(std::begin(floors), std::end(floors), FloorSettings{});
    std::fill(std::begin(itemSets), std::end(itemSets), ItemSet{});
    std::fill(std::begin(shopSets), std::end(shopSets), ItemSet{});
    std::fill(std::begin(trapSets), std::end(trapSets), TrapSet{});
    itemSetCount = 0;
    shopSetCount = 0;
    trapSetCount = 0;
    checksum = 0;
    rawSize = 0;
    packedSize = 0;
    std::memset(workBuffer, 0, sizeof workBuffer);
    std::memset(packedBuffer, 0, sizeof packedBuffer);
    std::fill(std::begin(nameBlock), std::end(nameBlock), WCHAR{0});
    nameLength = 0;
    authorLength = 0;
}

bool CFloorData::Fail()
{
    Clear();
    return false;
}

bool CFloorData::Load(const void* image, std::uint32_t size)
{
    Clear();
    const BYTE* bytes = static_cast<const BYTE*>(image);
    // The minimum is tested before the subtraction, which would otherwise wrap around for an image
    // shorter than the header.
    if (bytes == nullptr || size < kDungeonHeaderSize || size - kDungeonHeaderSize > kDungeonPackedBufferSize) {
        return Fail();
    }
    const DungeonFileHeader header = DecodeDungeonHeader(bytes);
    if (header.magic != kDungeonFileMagic || header.packedSize != size - kDungeonHeaderSize) {
        return Fail();
    }
    std::copy(std::begin(header.nameBlock), std::end(header.nameBlock), nameBlock);
    rawSize = header.rawSize;
    packedSize = header.packedSize;
    // Unpack and CalcChecksum read the sizes from the members, so both must be set from the header
    // first.
    if (!Unpack(bytes + kDungeonHeaderSize)) {
        return Fail();
    }
    CalcChecksum();
    if (checksum != header.checksum) {
        return Fail();
    }
    // A payload shorter than its records leaves the rest zero, which the work buffer already is.
    itemSetCount = workBuffer[0];
    shopSetCount = workBuffer[1];
    trapSetCount = workBuffer[2];
    // The counts drive the loops of DecodePayload over fixed arrays, so they are checked before it
    // runs; the full limit check afterwards would come too late.
    if (!DungeonLimits::kSetCount.Contains(itemSetCount) || !DungeonLimits::kSetCount.Contains(shopSetCount) ||
        !DungeonLimits::kSetCount.Contains(trapSetCount)) {
        return Fail();
    }
    DecodePayload();
    if (!IsWithinLimits()) {
        return Fail();
    }
    ClampNames();
    return true;
}

bool CFloorData::Unpack(const BYTE* packed)
{
    std::size_t unpacked = 0;
    // The stream must yield exactly the size the header promised; a shorter result is refused even
    // if it unpacks without error.
    return UnpackLzo1x(packed, packedSize, workBuffer, sizeof workBuffer, unpacked) && unpacked == rawSize;
}

// Reads the runs in the order EncodePayload writes them. No offsets are stored, so a change of
// order or record size must be made in both.
void CFloorData::DecodePayload()
{
    const BYTE* in = workBuffer + kPayloadBasicOffset;
    DecodeRecord(in, basic);
    in += kBasicSettingsSize;
    in += DecodeRecords(in, kEnemyParamSize, enemyParams, kEnemyKindCount);
    in += DecodeRecords(in, kFloorSettingsSize, floors, kFloorSlotCount);
    in += DecodeRecords(in, kItemSetSize, itemSets, itemSetCount);
    in += DecodeRecords(in, kItemSetSize, shopSets, shopSetCount);
    DecodeRecords(in, kTrapSetSize, trapSets, trapSetCount);
}

bool CFloorData::IsWithinLimits() const
{
    using DungeonLimits::kSetCount;
    // The counts come first because the chain stops at the first failure: a count beyond its array
    // never reaches the loops over the sets.
    return kSetCount.Contains(itemSetCount) && kSetCount.Contains(shopSetCount) &&
           kSetCount.Contains(trapSetCount) && ::IsWithinLimits(basic) &&
           AllWithinLimits(enemyParams, kEnemyKindCount) && AllWithinLimits(floors, kFloorSlotCount) &&
           AllWithinLimits(itemSets, itemSetCount) && AllWithinLimits(shopSets, shopSetCount) &&
           AllWithinLimits(trapSets, trapSetCount);
}

void CFloorData::ClampNames()
{
    // Stopping one unit short of the array caps the length at 8 even without a terminator.
    nameLength = UnitsBeforeZero(basic.name, kDungeonNameUnits - 1);
    authorLength = UnitsBeforeZero(basic.author, kDungeonNameUnits - 1);
}

void CFloorData::CalcChecksum()
{
    checksum = DungeonPayloadChecksum(workBuffer, std::min<std::size_t>(rawSize, sizeof workBuffer));
}

bool CFloorData::Pack()
{
    // Clearing first keeps bytes of an earlier Load or Pack from lingering behind a shorter
    // payload or name.
    std::memset(workBuffer, 0, sizeof workBuffer);
    std::memset(packedBuffer, 0, sizeof packedBuffer);
    std::fill(std::begin(nameBlock), std::end(nameBlock), WCHAR{0});
    if (!FillNameBlock()) {
        return false;
    }
    // Runs before the limit check, so leftover values in unused slots cannot make Pack fail.
    ResetUnusedFloors();
    if (!IsWithinLimits()) {
        return false;
    }
    rawSize = EncodePayload();
    std::size_t packed = 0;
    if (!PackLzo1x1(workBuffer, rawSize, packedBuffer, sizeof packedBuffer, packed)) {
        return false;
    }
    packedSize = static_cast<std::uint32_t>(packed);
    // Needs the encoded payload and its raw size, both still in place since packing writes to
    // another buffer.
    CalcChecksum();
    return true;
}

bool CFloorData::FillNameBlock()
{
    return CopyName(basic.name, nameBlock) && CopyName(basic.author, nameBlock + kDungeonNameUnits);
}

void CFloorData::ResetUnusedFloors()
{
    // The limits are not checked yet at this point, so the count is clamped before it serves as an
    // array position. With a count of 3, slots 1 to 3 are kept while slot 0 and slots 4 upwards
    // are reset.
    const int floorCount = DungeonLimits::kFloorCount.Clamp(basic.floorCount);
    const FloorSettings defaultFloor = DefaultFloorSettings();
    floors[0] = defaultFloor;
    std::fill(floors + floorCount + 1, std::end(floors), defaultFloor);
}

// Only the sets in use are stored, so the returned raw size varies with the three counts held in
// the leading bytes.
std::uint32_t CFloorData::EncodePayload()
{
    workBuffer[0] = static_cast<BYTE>(itemSetCount);
    workBuffer[1] = static_cast<BYTE>(shopSetCount);
    workBuffer[2] = static_cast<BYTE>(trapSetCount);
    BYTE* out = workBuffer + kPayloadBasicOffset;
    EncodeRecord(basic, out);
    out += kBasicSettingsSize;
    out += EncodeRecords(enemyParams, kEnemyKindCount, kEnemyParamSize, out);
    out += EncodeRecords(floors, kFloorSlotCount, kFloorSettingsSize, out);
    out += EncodeRecords(itemSets, itemSetCount, kItemSetSize, out);
    out += EncodeRecords(shopSets, shopSetCount, kItemSetSize, out);
    out += EncodeRecords(trapSets, trapSetCount, kTrapSetSize, out);
    return static_cast<std::uint32_t>(out - workBuffer);
}
