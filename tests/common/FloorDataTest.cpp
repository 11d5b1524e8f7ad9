/*
 * Checks that a dungeon definition survives being packed into a file image and loaded again, and
 * that damaged or out-of-range images are refused. A sample definition is filled, packed into a
 * work buffer, compressed and put behind a 52-byte header; loading goes the other way. Tests
 * damage either the finished image, to reach the header and stream checks, or the raw payload,
 * which is then wrapped again with a correct checksum to reach the field checks. A refused load
 * must leave the definition zeroed.
 */
#include "common/FloorData.h"

#include "common/DungeonFileWriter.h"
#include "common/DungeonLimits.h"
#include "common/LzoCodec.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Payload offsets, kept as plain numbers so that a changed record size fails the tests. Four count
// bytes come first, then 124 bytes of settings up to 128.
constexpr std::size_t kBasic = 4;
constexpr std::size_t kEnemies = 128;
// 128 plus 178 enemy records of 76 bytes.
constexpr std::size_t kFloors = 13656;
// 13656 plus 100 floor slots of 204 bytes. Item sets, shop sets and trap sets follow without gaps,
// so their offsets depend on the counts.
constexpr std::size_t kSets = 34056;

std::uint32_t Le32(const BYTE* p)
{
    // The top byte is widened to unsigned before the shift, because a value of 128 or more would
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The four bytes must already exist. Negative values are stored in two's complement, so -1 becomes
// four bytes of 255.
void PutLe32(Bytes& bytes, std::size_t offset, std::int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<BYTE>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

void SetName(WCHAR (&field)[kDungeonNameUnits], const std::u16string& text)
{
    // Clearing the whole field first leaves no old units behind the text. The text may have at
    // most eight units, so that a zero remains in the nine-unit field.
    std::fill(std::begin(field), std::end(field), WCHAR{0});
    std::copy(text.begin(), text.end(), field);
}

std::unique_ptr<CFloorData> NewFloorData()
{
    return std::make_unique<CFloorData>();
}

// A definition that uses every field, many at the ends of their ranges, reserved bytes included.
void FillSample(CFloorData& d, int itemSets = 3, int shopSets = 2, int trapSets = 4)
{
    BasicSettings& b = d.basic;
    // Set before the floors are filled, because the loop below runs up to it.
    b.floorCount = 30;
    b.turnLimit = 2000;
    b.levelCap = 99;
    b.maxHpCap = 20;
    b.startWeaponKind = 34;
    b.hasStartWeapon = 1;
    b.startShieldKind = 31;
    b.hasStartShield = 1;
    b.startBraceletKind = 26;
    b.autoSpawnTurns = 100;
    SetName(b.name, u"星の迷宮");
    SetName(b.author, u"作者名テスト");
    b.themedHouseAllowed[0] = 1;
    b.themedHouseAllowed[9] = 1;
    b.reserved78 = 0xAB;
    b.namesUnidentified = 1;
    b.trapsUsableAsItems = 1;
    b.trapsUnbreakable = 1;
    b.reserved90[33] = 0x5A;
    for (int k = 0; k < kEnemyKindCount; ++k) {
        EnemyParam& e = d.enemyParams[k];
        e.hitPoints = 1 + k * 50;
        e.attack = k % 1000;
        e.defence = k % 101;
        // One kind gets 999999, the highest experience accepted; 1000000 is refused.
        e.experience = k == 177 ? 999999 : k * 7;
        // Kinds cycle through the actions 0 to 29, so kind 177 gets action 27.
        e.specialAction = k % 30;
        // The allowed parameter, range and use indexes depend on the action, so the action must be
        // set first. One less than the number of choices is the highest valid index.
        e.specialParam = DungeonLimits::SpecialParamChoices(e.specialAction) - 1;
        e.specialRange = DungeonLimits::SpecialRangeChoices(e.specialAction) - 1;
        e.specialUses = DungeonLimits::SpecialUseChoices(e.specialAction) - 1;
        e.specialHpHigh = 100;
        e.specialHpLow = k % 50;
        e.specialChanceInReach = 50;
        e.specialChanceInSight = 100;
        e.specialChanceOutOfSight = k % 3;
        e.wakeOnPlacement = 10;
        e.wakeOnRoomEntry = 20;
        e.wakeWhenAdjacent = 30;
        e.dropChance = 5;
        // Reserved words take any value, negative ones included, and must come back unchanged.
        e.reserved68 = -k;
        e.reserved72 = 0x7FFFFFFF;
    }
    // Floors are numbered from 1. Slot 0 and the slots above the floor count stay untouched here
    // and get their content when the definition is packed.
    for (int f = 1; f <= b.floorCount; ++f) {
        FloorSettings& floor = d.floors[f];
        floor = DefaultFloorSettings();
        floor.enemyKinds[0] = 0;
        floor.enemyKinds[1] = 177;
        floor.enemyKinds[2] = f;
        floor.enemyWeightLevels[0] = 12;
        floor.enemyWeightLevels[2] = f % 13;
        floor.monsterHouseLevel = 7;
        floor.themedHouseLevel = 5;
        floor.bigRoomLevel = 12;
        floor.waterLevel = f % 8;
        floor.allWaterLevel = 3;
        floor.enemyCountLevel = 9;
        floor.itemCountLevel = 7;
        floor.shopLevel = 1;
        floor.specialEnemy = 6;
        floor.specialEnemyLevel = 5;
        floor.specialEnemyNotice = 1;
        // Set numbers start at 1, so the floors cycle through 2, 3, 1 and so on.
        floor.itemSetNumber = static_cast<BYTE>(1 + f % 3);
        floor.shopSetNumber = 99;  // beyond the count is allowed; the run clamps it
        floor.trapSetNumber = 4;
        floor.singleKindShopSetNumber = 2;
        floor.themedHouseEnemyLevel = 6;
        floor.singleKindShopLevel = 5;
        floor.reserved175[0] = static_cast<BYTE>(f);
    }
    auto fillItemSet = [](ItemSet& set, int seed) {
        for (int c = 0; c < kItemCategoryCount; ++c) {
            for (int k = 0; k < kKindsPerCategory; ++k) {
                // Neighbouring slots get different weights, so a shifted index shows. Seed 2,
                // category 2, kind 3 gives 2000 + 70 + 3 = 2073.
                set.weights[c][k] = (seed * 1000 + c * 35 + k) % 65536;
            }
        }
        // The last slot of the table holds the largest weight accepted.
        set.weights[10][34] = 65535;
        set.reserved1540 = 1;
        set.equipmentCurseLevel = seed % 8;
        set.reserved1548 = -seed;
        set.singleKindCategories[seed % 10] = 1;
        set.reserved1562[1] = 9;
        set.plusValueAlwaysZero = static_cast<BYTE>(seed % 2);
        set.otherCurseLevel = 7;
        set.reserved1566[29] = 0xEE;
    };
    d.itemSetCount = itemSets;
    d.shopSetCount = shopSets;
    d.trapSetCount = trapSets;
    for (int s = 0; s < itemSets; ++s) {
        // Item sets use seeds from 1 and shop sets from 50, so sets of the same index differ and a
        // mix-up of the two lists is noticed.
        fillItemSet(d.itemSets[s], s + 1);
    }
    for (int s = 0; s < shopSets; ++s) {
        fillItemSet(d.shopSets[s], s + 50);
    }
    for (int s = 0; s < trapSets; ++s) {
        TrapSet& t = d.trapSets[s];
        for (int k = 0; k < kTrapKindCount; ++k) {
            t.levels[k] = (k + s) % 8;
        }
        t.reserved96 = 1;
        // Runs down from 7 as the set index goes up: set 3 gets 4.
        t.countLevel = 7 - s % 8;
        t.reserved104[7] = 123;
    }
}

// Building also leaves the payload, its sizes and the checksum in the definition, and tests read
// them from there afterwards.
Bytes BuildSampleImage(CFloorData& d)
{
    Bytes image;
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded and the caller goes on.
    EXPECT_TRUE(BuildDungeonImage(d, image));
    return image;
}

// An image around any payload, bypassing the writer's checks.
Bytes ImageOfPayload(const Bytes& payload)
{
    // Sized for data that does not compress; packedSize then tells how much of it was filled.
    Bytes packed(Lzo1xWorstCase(payload.size()));
    std::size_t packedSize = 0;
    EXPECT_TRUE(PackLzo1x1(payload.data(), payload.size(), packed.data(), packed.size(), packedSize));
    DungeonFileHeader header;
    // Differs from the sample's own dungeon name, so a test can tell the header's name from the
    // one in the payload.
    header.nameBlock[0] = u'名';
    header.rawSize = static_cast<std::uint32_t>(payload.size());
    header.packedSize = static_cast<std::uint32_t>(packedSize);
    // Computed from the payload as given, so a changed field is not caught by the checksum and has
    // to be refused by its range check.
    header.checksum = DungeonPayloadChecksum(payload.data(), payload.size());
    Bytes image(kDungeonHeaderSize + packedSize);
    EncodeDungeonHeader(header, image.data());
    std::copy(packed.begin(), packed.begin() + packedSize, image.begin() + kDungeonHeaderSize);
    return image;
}

Bytes SamplePayload()
{
    auto d = NewFloorData();
    FillSample(*d);
    EXPECT_TRUE(d->Pack());
    // A copy, because the definition and its buffer end with this function.
    return Bytes(d->workBuffer, d->workBuffer + d->rawSize);
}

bool Load(CFloorData& d, const Bytes& image)
{
    return d.Load(image.data(), static_cast<std::uint32_t>(image.size()));
}

// Cleared means zero in each field, which is not the same as default floor settings: those have
// set numbers of 1.
void ExpectCleared(const CFloorData& d, const std::string& name)
{
    EXPECT_EQ(d.basic, BasicSettings{}) << name;
    for (const EnemyParam& e : d.enemyParams) {
        // A fatal assertion in the loops stops at the first difference and returns from this
        // helper only; the calling test continues.
        ASSERT_EQ(e, EnemyParam{}) << name;
    }
    for (const FloorSettings& f : d.floors) {
        ASSERT_EQ(f, FloorSettings{}) << name;
    }
    // Looks at each set slot whatever the counts say, so data left beyond a reset count is found
    // too.
    for (int s = 0; s < kMaxSetCount; ++s) {
        ASSERT_EQ(d.itemSets[s], ItemSet{}) << name;
        ASSERT_EQ(d.shopSets[s], ItemSet{}) << name;
        ASSERT_EQ(d.trapSets[s], TrapSet{}) << name;
    }
    EXPECT_EQ(d.itemSetCount, 0) << name;
    EXPECT_EQ(d.shopSetCount, 0) << name;
    EXPECT_EQ(d.trapSetCount, 0) << name;
    for (WCHAR unit : d.nameBlock) {
        ASSERT_EQ(unit, 0) << name;
    }
    EXPECT_EQ(d.nameLength, 0) << name;
}

}  // namespace

TEST(FloorDataTest, ConstructionLeavesEverythingZero)
{
    auto d = NewFloorData();
    EXPECT_FALSE(d->InitFailed());
    ExpectCleared(*d, "fresh");
}

TEST(FloorDataTest, WrittenImageReadsBackFieldByField)
{
    auto source = NewFloorData();
    FillSample(*source);
    const Bytes image = BuildSampleImage(*source);
    auto read = NewFloorData();
    ASSERT_TRUE(Load(*read, image));

    EXPECT_EQ(read->basic, source->basic);
    for (int k = 0; k < kEnemyKindCount; ++k) {
        ASSERT_EQ(read->enemyParams[k], source->enemyParams[k]) << "kind " << k;
    }
    // Covers unused slots as well: packing resets them to defaults in the source, and loading must
    // give the same.
    for (int f = 0; f < kFloorSlotCount; ++f) {
        ASSERT_EQ(read->floors[f], source->floors[f]) << "floor " << f;
    }
    ASSERT_EQ(read->itemSetCount, 3);
    ASSERT_EQ(read->shopSetCount, 2);
    ASSERT_EQ(read->trapSetCount, 4);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(read->itemSets[s], source->itemSets[s]) << "item set " << s;
    }
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(read->shopSets[s], source->shopSets[s]) << "shop set " << s;
    }
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(read->trapSets[s], source->trapSets[s]) << "trap set " << s;
    }
    EXPECT_EQ(read->rawSize, source->rawSize);
    EXPECT_EQ(read->packedSize, source->packedSize);
    EXPECT_EQ(read->checksum, source->checksum);
    EXPECT_EQ(std::memcmp(read->nameBlock, source->nameBlock, sizeof read->nameBlock), 0);
    // Lengths count UTF-16 units without the terminating zero: four for the name and six for the
    // author.
    EXPECT_EQ(read->nameLength, 4);
    EXPECT_EQ(read->authorLength, 6);
}

TEST(FloorDataTest, PackResetsUnusedFloorsToDefault)
{
    auto d = NewFloorData();
    FillSample(*d);
    // The sample filled floors 1 to 30, so lowering the count leaves old settings in 11 to 30 that
    // packing has to replace.
    d->basic.floorCount = 10;
    d->floors[0].shopLevel = 3;
    d->floors[11].shopLevel = 3;
    d->floors[99].enemyKinds[5] = 1;
    ASSERT_TRUE(d->Pack());
    const FloorSettings defaultFloor = DefaultFloorSettings();
    EXPECT_EQ(d->floors[0], defaultFloor);
    for (int f = 11; f < kFloorSlotCount; ++f) {
        ASSERT_EQ(d->floors[f], defaultFloor) << f;
    }
    // The last floor in use keeps its settings, which fixes the boundary between 10 and 11.
    EXPECT_NE(d->floors[10], defaultFloor);
    EXPECT_EQ(defaultFloor.enemyKinds[15], kEmptyEnemySlotKind);
    // Default floors are range-checked on loading as well, and a set number of 0 would be refused.
    EXPECT_EQ(defaultFloor.trapSetNumber, 1);
}

TEST(FloorDataTest, ImageLayoutMatchesTheFormat)
{
    auto d = NewFloorData();
    FillSample(*d);
    const Bytes image = BuildSampleImage(*d);
    // Valid only after the image has been built, which fills this buffer.
    const BYTE* payload = d->workBuffer;
    // Three item sets and two shop sets of 1596 bytes and four trap sets of 136: 34056 + 7980 +
    // 544 = 42580.
    const std::uint32_t raw = 34056 + 1596 * (3 + 2) + 136 * 4;

    // Header.
    ASSERT_GE(image.size(), 52u);
    EXPECT_EQ(Le32(&image[0]), 0xF4E9372Au);
    EXPECT_EQ(image[4] | (image[5] << 8), u'星');
    // Nine two-byte units from offset 4 end at 22, where the author begins; nine more end at 40,
    // where the raw size is stored.
    EXPECT_EQ(image[22] | (image[23] << 8), u'作');
    EXPECT_EQ(Le32(&image[40]), raw);
    EXPECT_EQ(Le32(&image[44]), image.size() - 52);
    // The sum of the payload's little-endian words, wrapping at 32 bits. 42580 is a multiple of 4,
    // so no byte is left out here.
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i + 4 <= raw; i += 4) {
        sum += Le32(payload + i);
    }
    EXPECT_EQ(Le32(&image[48]), sum);

    // The packed part is exactly what LZO1X-1 makes of the payload.
    std::vector<BYTE> expected(raw + raw / 16 + 67);
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint expectedSize = expected.size();
    // The library is called directly, so the packed bytes are compared with an independent result
    // and not with the project's own wrapper.
    ASSERT_EQ(lzo1x_1_compress(payload, raw, expected.data(), &expectedSize, work.data()), LZO_E_OK);
    // Must hold before the comparison below, which would otherwise read past the shorter buffer.
    ASSERT_EQ(expectedSize, image.size() - 52);
    EXPECT_EQ(std::memcmp(expected.data(), &image[52], expectedSize), 0);

    // Payload: counts, then the records at their offsets.
    EXPECT_EQ(payload[0], 3);
    EXPECT_EQ(payload[1], 2);
    EXPECT_EQ(payload[2], 4);
    EXPECT_EQ(payload[3], 0);
    EXPECT_EQ(Le32(payload + kBasic + 0), 30u);
    EXPECT_EQ(Le32(payload + kBasic + 4), 2000u);
    EXPECT_EQ(Le32(payload + kBasic + 16), 34u);
    EXPECT_EQ(Le32(payload + kBasic + 28), 100u);
    EXPECT_EQ(payload[kBasic + 32] | (payload[kBasic + 33] << 8), u'星');
    EXPECT_EQ(payload[kBasic + 50] | (payload[kBasic + 51] << 8), u'作');
    EXPECT_EQ(payload[kBasic + 68], 1);   // dragon house
    EXPECT_EQ(payload[kBasic + 77], 1);   // mandrake house
    EXPECT_EQ(payload[kBasic + 78], 0xAB);
    EXPECT_EQ(payload[kBasic + 81], 1);
    EXPECT_EQ(payload[kBasic + 82], 1);
    EXPECT_EQ(payload[kBasic + 86], 1);
    EXPECT_EQ(payload[kBasic + 89], 1);
    EXPECT_EQ(payload[kBasic + 123], 0x5A);
    // Kind 177 is the last record, so a wrong record size would be at its largest here. Its hit
    // points are 1 + 177 * 50 = 8851.
    const BYTE* enemy177 = payload + kEnemies + 177 * 76;
    EXPECT_EQ(Le32(enemy177 + 0), 1u + 177 * 50);
    EXPECT_EQ(Le32(enemy177 + 12), 999999u);
    EXPECT_EQ(Le32(enemy177 + 64), 5u);
    EXPECT_EQ(Le32(enemy177 + 68), static_cast<std::uint32_t>(-177));
    const BYTE* floor7 = payload + kFloors + 7 * 204;
    EXPECT_EQ(Le32(floor7 + 4), 177u);
    EXPECT_EQ(Le32(floor7 + 64), 12u);
    EXPECT_EQ(Le32(floor7 + 160), 6u);
    EXPECT_EQ(floor7[168], 1);
    EXPECT_EQ(floor7[169], 2);   // item set 1 + 7 % 3
    EXPECT_EQ(floor7[170], 99);
    EXPECT_EQ(floor7[174], 5);
    EXPECT_EQ(floor7[175], 7);
    // The second item set, filled with seed 2.
    const BYTE* itemSet1 = payload + kSets + 1596;
    EXPECT_EQ(Le32(itemSet1 + 4 * (35 * 2 + 3)), (2000u + 70 + 3) % 65536);
    EXPECT_EQ(Le32(itemSet1 + 1540), 1u);
    EXPECT_EQ(Le32(itemSet1 + 1544), 2u);
    EXPECT_EQ(itemSet1[1552 + 2], 1);
    EXPECT_EQ(itemSet1[1565], 7);
    // Shop sets start right after the three item sets, at 34056 + 4788 = 38844. The first one has
    // seed 50, so its first weight is 50000.
    const BYTE* shopSet0 = payload + kSets + 1596 * 3;
    EXPECT_EQ(Le32(shopSet0), 50000u % 65536);
    // Trap sets follow the five item and shop sets; the fourth starts at 34056 + 7980 + 408 =
    // 42444.
    const BYTE* trapSet3 = payload + kSets + 1596 * 5 + 136 * 3;
    EXPECT_EQ(Le32(trapSet3 + 4 * 23), (23u + 3) % 8);
    EXPECT_EQ(Le32(trapSet3 + 96), 1u);
    EXPECT_EQ(Le32(trapSet3 + 100), 4u);
    EXPECT_EQ(Le32(trapSet3 + 132), 123u);
}

TEST(FloorDataTest, RawSizesOfSmallestAndLargestDungeons)
{
    for (int count : {1, 99}) {
        auto d = NewFloorData();
        FillSample(*d, count, count, count);
        const Bytes image = BuildSampleImage(*d);
        // One set of each adds 1596 + 1596 + 136 = 3328 bytes to 34056, giving 37384; 99 of each
        // add 329472, giving 363528.
        EXPECT_EQ(d->rawSize, count == 1 ? 37384u : 363528u);
        auto read = NewFloorData();
        ASSERT_TRUE(Load(*read, image));
        // The last trap set ends the payload, so it reads back correctly only if the offsets of
        // the sets before it agree.
        EXPECT_EQ(read->trapSets[count - 1], d->trapSets[count - 1]);
    }
}

TEST(FloorDataTest, PackRefusesWhatCouldNotBeReadBack)
{
    struct Case {
        const char* name;
        std::function<void(CFloorData&)> change;
    };
    const Case cases[] = {
        {"name without terminating zero",
         [](CFloorData& d) { std::fill(std::begin(d.basic.name), std::end(d.basic.name), u'名'); }},
        {"author without terminating zero",
         [](CFloorData& d) { std::fill(std::begin(d.basic.author), std::end(d.basic.author), u'A'); }},
        {"no item sets", [](CFloorData& d) { d.itemSetCount = 0; }},
        {"100 trap sets", [](CFloorData& d) { d.trapSetCount = 100; }},
        {"hit points 0", [](CFloorData& d) { d.enemyParams[3].hitPoints = 0; }},
        {"floor count 0", [](CFloorData& d) { d.basic.floorCount = 0; }},
    };
    for (const Case& c : cases) {
        auto d = NewFloorData();
        FillSample(*d);
        // The sample is valid before this single change, so the refusal can be put down to it.
        c.change(*d);
        Bytes image;
        EXPECT_FALSE(BuildDungeonImage(*d, image)) << c.name;
        // A refused build must not hand out a partial image.
        EXPECT_TRUE(image.empty()) << c.name;
    }
}

TEST(FloorDataTest, DamagedImagesAreRefusedAndClearTheDefinition)
{
    auto sample = NewFloorData();
    FillSample(*sample);
    const Bytes good = BuildSampleImage(*sample);
    const Bytes payload = SamplePayload();

    // Changes one header word in a copy and leaves the rest of the image intact.
    auto withHeader = [&](std::size_t offset, std::uint32_t value) {
        Bytes image = good;
        PutLe32(image, offset, static_cast<std::int32_t>(value));
        return image;
    };
    // Cuts or extends the image and corrects the packed size to match, so the length check passes
    // and the decompressor has to notice the damage.
    auto withPackedSize = [](Bytes image, std::size_t packedSize) {
        image.resize(52 + packedSize);
        PutLe32(image, 44, static_cast<std::int32_t>(packedSize));
        return image;
    };
    Bytes headerOnly(good.begin(), good.begin() + 52);
    PutLe32(headerOnly, 44, 0);
    Bytes trailingByte = good;
    trailingByte.push_back(0);
    // The size counts the extra byte too; only the end of the compressed stream shows that it does
    // not belong.
    PutLe32(trailingByte, 44, static_cast<std::int32_t>(trailingByte.size() - 52));
    // One byte more than the packed buffer holds, with a header that agrees with that length.
    Bytes oversize(52 + kDungeonPackedBufferSize + 1, 0);
    std::copy(good.begin(), good.begin() + 52, oversize.begin());
    PutLe32(oversize, 44, static_cast<std::int32_t>(oversize.size() - 52));
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0xFF;

    struct Case {
        const char* name;
        Bytes image;
    };
    // The real packed length is the image size minus 52, so minus 53 is one too small and minus 51
    // one too large.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 51)},
        {"header only, packed size 0", headerOnly},
        {"packed part too large", oversize},
        {"wrong magic", withHeader(0, 0xF4E9372Bu)},
        {"packed size one less than the real length", withHeader(44, static_cast<std::uint32_t>(good.size() - 53))},
        {"packed size one more than the real length", withHeader(44, static_cast<std::uint32_t>(good.size() - 51))},
        {"raw size above the unpacked length", withHeader(40, static_cast<std::uint32_t>(payload.size() + 4))},
        {"raw size below the unpacked length", withHeader(40, static_cast<std::uint32_t>(payload.size() - 4))},
        {"wrong checksum", withHeader(48, Le32(&good[48]) + 1)},
        {"stream cut short", withPackedSize(good, good.size() - 52 - 3)},
        {"bytes after the end of the stream", trailingByte},
        {"damaged stream", flipped},
        {"payload larger than the work buffer", ImageOfPayload(Bytes(kDungeonWorkBufferSize + 4, 0))},
    };
    for (const Case& c : cases) {
        auto d = NewFloorData();
        // Loading a good image first gives the refused load something to clear; a fresh definition
        // is zero anyway.
        ASSERT_TRUE(Load(*d, good));
        EXPECT_FALSE(Load(*d, c.image)) << c.name;
        ExpectCleared(*d, c.name);
    }
}

TEST(FloorDataTest, FieldsOutsideTheirRangesAreRefused)
{
    const Bytes payload = SamplePayload();
    constexpr std::size_t kItemSet0 = kSets;
    // Three item sets and the first shop set come before it, hence four times 1596. This holds
    // only for the sample's default set counts.
    constexpr std::size_t kShopSet1 = kSets + 1596 * 4;
    constexpr std::size_t kTrapSet3 = kSets + 1596 * 5 + 136 * 3;
    // Turn a record number and a field offset into a payload offset: enemy(40, 64) is 128 + 3040 +
    // 64 = 3232.
    auto enemy = [](int kind, std::size_t field) { return kEnemies + kind * 76 + field; };
    auto floor = [](int slot, std::size_t field) { return kFloors + slot * 204 + field; };

    struct Write {
        std::size_t offset;
        std::int32_t value;
        int width;  // 4 for int fields, 1 for byte fields
    };
    struct Case {
        const char* name;
        // Some cases need several writes, because the limits of the parameter, range and use
        // fields depend on the action. The extra writes choose the action and set the fields not
        // under test to 0, so only the named one is out of range.
        std::vector<Write> writes;
    };
    const Case cases[] = {
        {"item set count 0", {{0, 0, 1}}},
        {"shop set count 0", {{1, 0, 1}}},
        {"trap set count 0", {{2, 0, 1}}},
        {"item set count 100", {{0, 100, 1}}},
        {"trap set count 255", {{2, 255, 1}}},
        {"floor count 0", {{kBasic + 0, 0, 4}}},
        {"floor count 100", {{kBasic + 0, 100, 4}}},
        {"turn limit 199", {{kBasic + 4, 199, 4}}},
        {"turn limit 2001", {{kBasic + 4, 2001, 4}}},
        {"level cap 0", {{kBasic + 8, 0, 4}}},
        {"level cap 100", {{kBasic + 8, 100, 4}}},
        {"maximum-HP cap 19", {{kBasic + 12, 19, 4}}},
        {"maximum-HP cap 1000", {{kBasic + 12, 1000, 4}}},
        {"starting weapon kind 35", {{kBasic + 16, 35, 4}}},
        {"starting weapon kind -1", {{kBasic + 16, -1, 4}}},
        {"starting shield kind 32", {{kBasic + 20, 32, 4}}},
        {"starting bracelet kind 27", {{kBasic + 24, 27, 4}}},
        {"automatic placement turns 101", {{kBasic + 28, 101, 4}}},
        {"themed house flag 2", {{kBasic + 70, 2, 1}}},
        {"option flag 2", {{kBasic + 86, 2, 1}}},
        {"starting bracelet flag 255", {{kBasic + 84, 255, 1}}},
        {"enemy hit points 0", {{enemy(5, 0), 0, 4}}},
        {"enemy hit points 10000", {{enemy(5, 0), 10000, 4}}},
        {"enemy attack 1000", {{enemy(0, 4), 1000, 4}}},
        {"enemy attack -1", {{enemy(0, 4), -1, 4}}},
        {"enemy defence 101", {{enemy(177, 8), 101, 4}}},
        {"enemy experience 1000000", {{enemy(9, 12), 1000000, 4}}},
        {"special action 30", {{enemy(2, 16), 30, 4}}},
        {"special action -1", {{enemy(2, 16), -1, 4}}},
        {"parameter beyond the action's choices", {{enemy(2, 16), 3, 4}, {enemy(2, 20), 16, 4}}},
        {"parameter for no action", {{enemy(2, 16), 0, 4}, {enemy(2, 20), 1, 4}, {enemy(2, 24), 0, 4}, {enemy(2, 28), 0, 4}}},
        {"range index 10", {{enemy(2, 16), 4, 4}, {enemy(2, 20), 0, 4}, {enemy(2, 24), 10, 4}}},
        {"range index for an action without range", {{enemy(2, 16), 1, 4}, {enemy(2, 20), 0, 4}, {enemy(2, 24), 1, 4}}},
        {"use count 8", {{enemy(2, 16), 8, 4}, {enemy(2, 20), 0, 4}, {enemy(2, 24), 0, 4}, {enemy(2, 28), 8, 4}}},
        {"HP share 101", {{enemy(40, 32), 101, 4}}},
        {"chance out of sight -1", {{enemy(40, 48), -1, 4}}},
        {"drop chance 101", {{enemy(40, 64), 101, 4}}},
        {"floor enemy kind 178", {{floor(3, 4 * 15), 178, 4}}},
        {"floor enemy kind -1", {{floor(3, 0), -1, 4}}},
        {"commonness level 13", {{floor(3, 64 + 4 * 15), 13, 4}}},
        {"monster house level 8", {{floor(30, 128), 8, 4}}},
        {"themed house level 6", {{floor(30, 132), 6, 4}}},
        {"big room level 13", {{floor(30, 136), 13, 4}}},
        {"water level 8", {{floor(30, 140), 8, 4}}},
        {"all-water level 4", {{floor(30, 144), 4, 4}}},
        {"enemy count level 10", {{floor(30, 148), 10, 4}}},
        {"item count level 8", {{floor(30, 152), 8, 4}}},
        {"shop level 8", {{floor(30, 156), 8, 4}}},
        {"special enemy 7", {{floor(30, 160), 7, 4}}},
        {"special enemy level 6", {{floor(30, 164), 6, 4}}},
        {"special enemy notice 2", {{floor(30, 168), 2, 1}}},
        {"item set number 0", {{floor(1, 169), 0, 1}}},
        {"shop set number 100", {{floor(1, 170), 100, 1}}},
        {"trap set number 0", {{floor(1, 171), 0, 1}}},
        {"single-kind-shop set number 255", {{floor(1, 172), 255, 1}}},
        {"themed house enemy level 7", {{floor(1, 173), 7, 1}}},
        {"single-kind-shop level 6", {{floor(1, 174), 6, 1}}},
        {"default floor slot 0 out of range", {{floor(0, 169), 0, 1}}},
        {"unused floor slot out of range", {{floor(99, 0), 500, 4}}},
        {"item weight 65536", {{kItemSet0 + 4 * 100, 65536, 4}}},
        {"item weight -1", {{kItemSet0 + 4 * 384, -1, 4}}},
        {"equipment curse level 8", {{kItemSet0 + 1544, 8, 4}}},
        {"single-kind flag 2", {{kItemSet0 + 1555, 2, 1}}},
        {"plus-value flag 2", {{kItemSet0 + 1564, 2, 1}}},
        {"other curse level 8", {{kItemSet0 + 1565, 8, 1}}},
        {"shop weight 70000", {{kShopSet1 + 4 * 7, 70000, 4}}},
        {"trap level 8 of kind 0", {{kTrapSet3 + 0, 8, 4}}},
        {"trap level -1 of kind 23", {{kTrapSet3 + 4 * 23, -1, 4}}},
        {"trap count level 8", {{kTrapSet3 + 100, 8, 4}}},
    };
    for (const Case& c : cases) {
        Bytes changed = payload;
        for (const Write& w : c.writes) {
            if (w.width == 4) {
                PutLe32(changed, w.offset, w.value);
            } else {
                // Byte fields must be written singly; a four-byte write would also change the
                // three fields behind them.
                changed[w.offset] = static_cast<BYTE>(w.value);
            }
        }
        auto d = NewFloorData();
        // The unchanged payload goes through the same wrapping and must load, so the refusal below
        // comes from the changed field. It also fills the definition that has to be cleared.
        ASSERT_TRUE(Load(*d, ImageOfPayload(payload)));
        EXPECT_FALSE(Load(*d, ImageOfPayload(changed))) << c.name;
        ExpectCleared(*d, c.name);
    }
}

TEST(FloorDataTest, ValuesAtTheEdgesOfTheirRangesLoad)
{
    const Bytes payload = SamplePayload();
    struct Case {
        const char* name;
        std::size_t offset;
        std::int32_t value;
    };
    // Counterparts of the refused values, plus some that look wrong but are allowed. Kind 0 can
    // take action 5 without further changes because its parameter, range and use indexes in the
    // sample are 0.
    const Case cases[] = {
        {"floor count 99", kBasic + 0, 99},
        {"turn limit 200", kBasic + 4, 200},
        {"maximum-HP cap 999", kBasic + 12, 999},
        {"enemy hit points 9999", kEnemies + 0, 9999},
        {"enemy kind 8 in a floor slot", kFloors + 204 + 12, 8},
        {"an action of another family (kind 0 with action 5)", kEnemies + 16, 5},
        {"reserved enemy word", kEnemies + 72, -123456},
        {"unused item-kind slot at 65535", kSets + 4 * (35 * 3 + 34), 65535},
    };
    for (const Case& c : cases) {
        Bytes changed = payload;
        PutLe32(changed, c.offset, c.value);
        auto d = NewFloorData();
        EXPECT_TRUE(Load(*d, ImageOfPayload(changed))) << c.name;
    }
}

TEST(FloorDataTest, ShortPayloadLoadsWithMissingSetsZero)
{
    // The counts promise one set of each, but the payload ends 100 bytes into the item set.
    Bytes payload = SamplePayload();
    // One set of each kind, so the item set's bytes stay where they were, directly at the start of
    // the sets.
    payload[0] = payload[1] = payload[2] = 1;
    // 100 bytes hold 25 weights, indexes 0 to 24. Index 25 is the first missing one and must read
    // as zero.
    payload.resize(kSets + 100);
    auto d = NewFloorData();
    ASSERT_TRUE(Load(*d, ImageOfPayload(payload)));
    // The raw size is the length really unpacked, not the one the counts would need.
    EXPECT_EQ(d->rawSize, kSets + 100);
    EXPECT_EQ(d->itemSets[0].weights[0][0], 1000);
    EXPECT_EQ(d->itemSets[0].weights[0][25], 0);
    EXPECT_EQ(d->shopSets[0], ItemSet{});
    EXPECT_EQ(d->trapSets[0], TrapSet{});
}

TEST(FloorDataTest, PayloadEndingInsideTheRecordsIsRefused)
{
    // Missing enemy records read as zero, and zero hit points are out of range.
    Bytes payload = SamplePayload();
    // Leaves out exactly one 76-byte record, that of kind 177, along with everything behind it.
    payload.resize(kFloors - 76);
    auto d = NewFloorData();
    EXPECT_FALSE(Load(*d, ImageOfPayload(payload)));
}

TEST(FloorDataTest, ChecksumLeavesOutTheLastPartialWord)
{
    Bytes payload = SamplePayload();
    // Three bytes past a multiple of four: 42580 becomes 42583, and the words summed remain the
    // same 10645.
    payload.resize(payload.size() + 3);
    payload[payload.size() - 1] = 0x77;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
        sum += Le32(&payload[i]);
    }
    Bytes image = ImageOfPayload(payload);
    // Confirms that the header's checksum ignores the 0x77 before the load is tried.
    ASSERT_EQ(Le32(&image[48]), sum);
    auto d = NewFloorData();
    EXPECT_TRUE(Load(*d, image));
    // The extra bytes do not prevent loading and still count towards the raw size.
    EXPECT_EQ(d->rawSize, payload.size());
}

TEST(FloorDataTest, NamesAreClampedAndReadIndependentlyOfTheHeader)
{
    auto source = NewFloorData();
    FillSample(*source);
    ASSERT_TRUE(source->Pack());
    Bytes payload(source->workBuffer, source->workBuffer + source->rawSize);
    for (int i = 0; i < kDungeonNameUnits; ++i) {  // nine units, no terminating zero
        // Each unit is stored low byte first. The nine units fill offsets 32 to 49 of the
        // settings, right up to the author at 50.
        payload[kBasic + 32 + 2 * i] = 'A';
        payload[kBasic + 33 + 2 * i] = 0;
    }
    payload[kBasic + 50] = 0;  // empty author
    payload[kBasic + 51] = 0;
    auto d = NewFloorData();
    ASSERT_TRUE(Load(*d, ImageOfPayload(payload)));
    // The last unit of the field is not counted, so nine units without a zero give a length of
    // eight.
    EXPECT_EQ(d->nameLength, 8);
    EXPECT_EQ(d->authorLength, 0);
    EXPECT_EQ(d->nameBlock[0], u'名');  // the header's copy, not the settings' name
    EXPECT_EQ(d->basic.name[0], u'A');
}
