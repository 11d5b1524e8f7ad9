// The replay file: what a written file holds, and every damaged file refused without a trace.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "ReplayFixture.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "scenes/Replay.h"
#include "support/FileBytes.h"

namespace {

// Byte offsets in a written file. The head starts at 30, which puts its image size at 46, last
// floor at 50, reseed count at 54 and reseed sum at 58. The dungeon image starts at 450.
constexpr std::size_t kHead = 30;
constexpr std::size_t kImageSizeAt = kHead + 16;
constexpr std::size_t kLastFloorAt = kHead + 20;
constexpr std::size_t kReseedCountAt = kHead + 24;
constexpr std::size_t kReseedSumAt = kHead + 28;
constexpr std::size_t kImageAt = 450;

// Replaces an existing file but creates no folders; the parent folder must already be there.
void WriteBytes(const std::filesystem::path& path, const std::vector<BYTE>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Adds modulo 2^32 to the little-endian word at `at`, without a bounds check.
void AddTo(std::vector<BYTE>& bytes, std::size_t at, DWORD delta)
{
    StoreLE32(bytes.data() + at, LoadLE32(bytes.data() + at) + delta);
}

void Set(std::vector<BYTE>& bytes, std::size_t at, DWORD value)
{
    StoreLE32(bytes.data() + at, value);
}

// The floor table follows the dungeon image, whose length is read from the file: the fixture's 300
// bytes put the table at 450 + 300 = 750. Call it before damaging the image size word. An entry
// takes 12 bytes, with the block's offset at 0, its size at 4 and its sum at 8, and is found at 12
// times the floor number.
std::size_t FloorTableAt(const std::vector<BYTE>& bytes)
{
    return kImageAt + LoadLE32(bytes.data() + kImageSizeAt);
}

}  // namespace

class ReplayFileTest : public ReplayFixture {};

TEST_F(ReplayFileTest, TheFileLaysOutItsPartsBackToBack)
{
    const std::vector<BYTE> image = FileImage();
    const std::size_t table = FloorTableAt(image);
    // The table has room for 100 entries of 12 bytes, so with the fixture's image the first block
    // starts at 750 + 1200 = 1950.
    std::size_t expected = table + 1200;
    for (int floor = 1; floor <= 2; ++floor) {
        EXPECT_EQ(LoadLE32(image.data() + table + 12 * floor), expected);  // the block's offset
        expected += LoadLE32(image.data() + table + 12 * floor + 4);
    }
    EXPECT_EQ(image.size(), expected + 2 * 16);  // the two reseed records end the file
    // Floor 3 was never recorded, so its entry holds no offset.
    EXPECT_EQ(LoadLE32(image.data() + table + 12 * 3), 0u);
    EXPECT_EQ(LoadLE32(image.data() + kHead), 0u);  // the version word
    EXPECT_EQ(image[4 + 24], 1);                    // the summary's floor-text length
}

TEST_F(ReplayFileTest, AFileWithWrongBlockOffsetsIsStillRead)
{
    std::vector<BYTE> image = FileImage();
    // Only floor 1's offset is wrong. Floor 2 still reads correctly, so the reader must find the
    // blocks by adding up their sizes, not by the stored offsets.
    AddTo(image, FloorTableAt(image) + 12, 1000);
    ASSERT_TRUE(g_pReplay->Parse(image.data(), image.size()));
    EXPECT_EQ(g_pReplay->floorRecords[2].commandCount, 5);
    EXPECT_EQ(g_pReplay->reseeds.size(), 2u);
}

// Each case damages one thing in a fresh copy of a good file. FileImage packs whatever g_pReplay
// holds, so getting the good bytes again after a refusal shows that Parse changed nothing that is
// written to a file.
TEST_F(ReplayFileTest, DamagedFilesAreRefusedAndLeaveTheRecordingAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    const auto table = [](std::vector<BYTE>& b) { return FloorTableAt(b); };
    const Case cases[] = {
        {"a wrong magic", [](auto& b) { b[0] ^= 1; }},
        {"one byte appended", [](auto& b) { b.push_back(0); }},
        {"an image size past the end", [](auto& b) { AddTo(b, kImageSizeAt, 5000); }},
        {"an image size that wraps 32 bits", [](auto& b) { Set(b, kImageSizeAt, 0xFFFFFFFFu); }},
        {"a block size past the end", [&](auto& b) { AddTo(b, table(b) + 12 * 2 + 4, 1); }},
        {"a block size that wraps 32 bits", [&](auto& b) { Set(b, table(b) + 12 + 4, 0xFFFFFFF0u); }},
        {"a last floor of 0", [](auto& b) { Set(b, kLastFloorAt, 0); }},
        {"a last floor above 99", [](auto& b) { Set(b, kLastFloorAt, 100); }},
        {"more reseeds than bytes left", [](auto& b) { Set(b, kReseedCountAt, 3); }},
        // 16 x 0x10000000 wraps to 0 in 32 bits, with an empty sum.
        {"a reseed count that wraps 32 bits", [](auto& b) {
             // The fixture's file ends in 32 bytes of reseed records, so a size check done in 32
             // bits would see 0 bytes needed and accept the count.
             Set(b, kReseedCountAt, 0x10000000u);
             Set(b, kReseedSumAt, 0);
         }},
        {"a wrong floor sum", [&](auto& b) { AddTo(b, table(b) + 12 * 2 + 8, 1); }},
        {"a wrong reseed sum", [](auto& b) { AddTo(b, kReseedSumAt, 1); }},
        {"a reseed word changed", [](auto& b) { b[b.size() - 1] ^= 0x40; }},
        {"a block that does not unpack", [&](auto& b) { b[LoadLE32(b.data() + table(b) + 12)] ^= 0xFF; }},
    };
    const std::vector<BYTE> good = FileImage();
    // Shows that the undamaged file is accepted, so the refusals below come from the damage.
    ASSERT_TRUE(g_pReplay->Parse(good.data(), good.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bad = good;
        c.damage(bad);
        EXPECT_FALSE(g_pReplay->Parse(bad.data(), bad.size()));
        EXPECT_EQ(FileImage(), good);
    }
    // Tries every shorter length, from an empty file to one byte missing. ASSERT stops at the
    // first length accepted instead of reporting thousands.
    for (std::size_t size = 0; size < good.size(); ++size) {
        ASSERT_FALSE(g_pReplay->Parse(good.data(), size)) << "cut to " << size << " bytes";
    }
    EXPECT_EQ(FileImage(), good);
}

// The damage is done to the record before packing, and FileImage expects the packing to succeed.
// The refusal must therefore come from reading. The fixture gives floor 2 one item, so slot 1 is
// already beyond the inventory.
TEST_F(ReplayFileTest, FloorRecordsTheHeroineCouldNotHoldAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(ReplayFloorRecord&)> damage;
    };
    const Case cases[] = {
        {"2003 commands", [](auto& r) { r.commandCount = 2003; }},
        {"a negative command count", [](auto& r) { r.commandCount = -1; }},
        {"21 items", [](auto& r) { r.values[StartItemCount] = 21; }},
        {"level 0", [](auto& r) { r.values[StartLevel] = 0; }},
        {"level 100", [](auto& r) { r.values[StartLevel] = 100; }},
        {"an equipped slot beyond the inventory", [](auto& r) { r.items[1].equipped = 1; }},
        {"an item category beyond the tables", [](auto& r) { r.items[0].category = 11; }},
        {"an item kind beyond its table", [](auto& r) { r.items[0].kind = 35; }},
        {"a name longer than its field", [](auto& r) { r.items[0].nameLength = 15; }},
        {"a price tag longer than its field", [](auto& r) { r.items[0].priceTagLength = 8; }},
        {"a colour class beyond the six", [](auto& r) { r.items[0].colourClass = 6; }},
    };
    const std::vector<BYTE> good = FileImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplayFloorRecord kept = g_pReplay->floorRecords[2];
        c.damage(g_pReplay->floorRecords[2]);
        const std::vector<BYTE> bad = FileImage();
        // The record is restored before Parse, so the comparison below tests the refusal and not
        // the damage made here.
        g_pReplay->floorRecords[2] = kept;
        EXPECT_FALSE(g_pReplay->Parse(bad.data(), bad.size()));
        EXPECT_EQ(FileImage(), good);
    }
}

TEST_F(ReplayFileTest, ARefusedReplayStartsNoPlayback)
{
    std::vector<BYTE> bad = FileImage();
    bad.pop_back();
    WriteBytes("bad.rilorpl", bad);
    const int mode = g_gameMode;
    // The same cut file is offered both ways, first by path and then as bytes in memory. Neither
    // may switch the game mode or touch the file on disk.
    EXPECT_FALSE(g_pReplay->StartPlayback(u"bad.rilorpl", true, nullptr, 0, false));
    EXPECT_FALSE(g_pReplay->StartPlayback(nullptr, false, bad.data(), bad.size(), true));
    EXPECT_FALSE(g_pReplay->playingBack);
    EXPECT_EQ(g_gameMode, mode);
    EXPECT_EQ(ReadFileBytes("bad.rilorpl"), bad);
}

TEST_F(ReplayFileTest, WritingNeverReplacesAnExistingReplayNorLeavesAPartialFile)
{
    const char16_t* path = u"SaveData\\Replay\\same.rilorpl";
    ASSERT_TRUE(g_pReplay->WriteFile(path));
    const std::vector<BYTE> first = ReadFileBytes("SaveData/Replay/same.rilorpl");
    EXPECT_EQ(first, FileImage());
    // Makes the recording differ from the file, so that an overwrite by the second write would
    // show in the bytes.
    g_pReplay->floorRecords[1].commandCount = 2;
    EXPECT_FALSE(g_pReplay->WriteFile(path));
    EXPECT_EQ(ReadFileBytes("SaveData/Replay/same.rilorpl"), first);
    // A result whose floor text has no terminator cannot be summarised: nothing is written.
    std::fill(std::begin(g_pReplay->result.floorText), std::end(g_pReplay->result.floorText), u'9');
    EXPECT_FALSE(g_pReplay->WriteFile(u"SaveData\\Replay\\other.rilorpl"));
    // Counting the entries also catches a leftover under a temporary name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("SaveData/Replay"), {}), 1);
}

TEST_F(ReplayFileTest, TheBackupIsReplacedOnlyByAWholeSuccessor)
{
    ASSERT_TRUE(g_pReplay->Save(true));
    const std::vector<BYTE> backup = ReadFileBytes("SaveData/RplBackUp.rilorpl");
    EXPECT_EQ(backup, FileImage());
    // Fills the whole name field, leaving no terminator, so that this save fails after a good
    // backup exists.
    std::fill(std::begin(g_pReplay->result.dungeonName), std::end(g_pReplay->result.dungeonName), u'x');
    EXPECT_FALSE(g_pReplay->Save(true));
    EXPECT_EQ(ReadFileBytes("SaveData/RplBackUp.rilorpl"), backup);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("SaveData"), {}), 1);
}

TEST_F(ReplayFileTest, ADeletedReplayBecomesTheBackup)
{
    // WriteBytes does not create folders, and no replay has been saved in this test.
    std::filesystem::create_directories("SaveData/Replay");
    WriteBytes("SaveData/RplBackUp.rilorpl", {1, 2, 3});
    WriteBytes("SaveData/Replay/a.rilorpl", {4, 5});
    // With true the file is moved over the older backup, whose bytes 1, 2, 3 are lost. A second
    // call returns false because the file is gone. With false, as used below on the backup itself,
    // the file is simply deleted.
    EXPECT_TRUE(CReplay::RemoveFile(u"SaveData\\Replay\\a.rilorpl", true));
    EXPECT_EQ(ReadFileBytes("SaveData/RplBackUp.rilorpl"), (std::vector<BYTE>{4, 5}));
    EXPECT_FALSE(std::filesystem::exists("SaveData/Replay/a.rilorpl"));
    EXPECT_FALSE(CReplay::RemoveFile(u"SaveData\\Replay\\a.rilorpl", true));
    EXPECT_TRUE(CReplay::RemoveFile(u"SaveData\\RplBackUp.rilorpl", false));
    EXPECT_FALSE(std::filesystem::exists("SaveData/RplBackUp.rilorpl"));
}

// Both slashes count as separators. In the first case the backslash is at 8, so the name starts at
// 9 and the last dot, not the one inside the name, is at 16. Without a slash or a dot both
// functions return 0.
TEST(ReplayNameTest, TheNameIsWhatLiesBetweenTheLastSlashAndTheLastDot)
{
    struct Case {
        std::u16string path;
        int start;
        int dot;
    };
    const Case cases[] = {
        {u"Dungeons\\My.Cave.rilomap", 9, 16},
        {u"a/b\\c.x", 4, 5},
        {u"plain", 0, 0},
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(c.path.size());
        EXPECT_EQ(CReplay::FindNameStart(c.path.c_str(), length), c.start);
        EXPECT_EQ(CReplay::FindExtensionDot(c.path.c_str(), length), c.dot);
    }
}
