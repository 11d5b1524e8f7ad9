/*
 * Writes small packs with CPackWriter and reads them back through the library's file pack,
 * checking contents, sizes, textures and refusals. Each fixture builds on the one before:
 * FilePackTest opens a pack object with a single slot, FilePackTextureTest adds a device for
 * textures, and CorruptPackTest changes single words of a good image. Bad slot or entry numbers
 * fail silently, while faulty files add an entry to DLLErrorLog.txt whose line number tells which
 * check refused them. A pack must be written before it is opened, and loaded data is given back
 * through the pack object.
 */
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "LibraryState.h"
#include "Vemo.h"
#include "common/LittleEndian.h"
#include "common/PackScramble.h"
#include "packwriter/PackWriter.h"
#include "platform/d3dx9.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

using ::testing::EndsWith;

// The log's last entry; earlier tests of the run may have written entries before it.
std::string LogEntry(int line)
{
    return "File : FilePackDerived\r\nLine : " + std::to_string(line) + "\r\n";
}

// Bytes rise by 13 from the seed and wrap at 256: seed 1 gives 1, 14, 27. As 13 is odd, a value
// returns only after 256 bytes, so shifted data doesn't match.
std::vector<std::uint8_t> Pattern(std::size_t bytes, std::uint8_t seed)
{
    std::vector<std::uint8_t> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        data[i] = static_cast<std::uint8_t>(seed + i * 13);
    }
    return data;
}

struct EntryCase {
    std::size_t bytes;
    PackScrambleMode mode;
};

// 0 bytes, a part of a word, exactly the 51 partially scrambled words, more than 64 words.
const EntryCase kEntries[] = {
    {0, PackScrambleMode::Whole},   {0, PackScrambleMode::Partial},   {3, PackScrambleMode::Whole},
    {3, PackScrambleMode::Partial}, {204, PackScrambleMode::Whole},   {204, PackScrambleMode::Partial},
    {1031, PackScrambleMode::Whole}, {1031, PackScrambleMode::Partial},
};

class FilePackTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_pack = CreateFilePack();
        ASSERT_NE(m_pack, nullptr);
        // One slot is asked for, so 0 is the only valid slot number in these tests.
        ASSERT_TRUE(m_pack->Initialize(1));
    }

    void TearDown() override
    {
        m_pack->Release();
        // A derived fixture stores its device in g_library; clearing it keeps a released device
        // from reaching the next test.
        g_library = LibraryState{};
        TempFolderTest::TearDown();
    }

    static void WritePack(const std::string& path, const std::vector<EntryCase>& entries)
    {
        CPackWriter writer;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The entry's index is its seed, so reading the wrong entry shows up as different
            // bytes. Tests must pass the same index to Pattern.
            writer.Add(Pattern(entries[i].bytes, static_cast<std::uint8_t>(i)), entries[i].mode);
        }
        ASSERT_TRUE(writer.Write(path));
    }

    // Loads an entry and checks its size; empty when it cannot be read.
    std::vector<std::uint8_t> Load(int entry, bool partial)
    {
        int byteSize = -1;
        auto* data = static_cast<std::uint8_t*>(m_pack->LoadData(0, entry, &byteSize, partial, nullptr));
        // An entry of zero bytes also gives an empty vector, so this helper can't tell it from a
        // failed load. Tests that need the difference call LoadData directly.
        if (data == nullptr) {
            return {};
        }
        std::vector<std::uint8_t> bytes(data, data + byteSize);
        m_pack->FreeData(data);
        return bytes;
    }

    Vemo::CFilePack* m_pack = nullptr;
};

TEST_F(FilePackTest, EveryEntryReadsBackInItsMode)
{
    WritePack("Pack.dat", {std::begin(kEntries), std::end(kEntries)});
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        // The pack is told the mode by the caller, so the flag has to match the mode the entry was
        // written with.
        const bool partial = kEntries[i].mode == PackScrambleMode::Partial;
        int byteSize = -1;
        void* data = m_pack->LoadData(0, static_cast<int>(i), &byteSize, partial, nullptr);
        // Even an entry of 0 bytes must give a buffer, because null means failure.
        ASSERT_NE(data, nullptr) << "entry " << i;
        EXPECT_EQ(byteSize, static_cast<int>(kEntries[i].bytes)) << "entry " << i;
        const std::vector<std::uint8_t> expected = Pattern(kEntries[i].bytes, static_cast<std::uint8_t>(i));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), static_cast<const std::uint8_t*>(data)))
            << "entry " << i;
        m_pack->FreeData(data);
    }
    EXPECT_FALSE(std::filesystem::exists("DLLErrorLog.txt"));
}

// The stream word depends on the entry's offset only, so a second read needs no state of the first.
TEST_F(FilePackTest, ReadingAnEntryTwiceGivesIdenticalBytes)
{
    WritePack("Pack.dat", {{1031, PackScrambleMode::Whole}, {1031, PackScrambleMode::Partial}});
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    for (const int entry : {0, 1}) {
        const bool partial = entry == 1;
        const std::vector<std::uint8_t> first = Load(entry, partial);
        EXPECT_EQ(first.size(), 1031u);
        EXPECT_EQ(Load(entry, partial), first);
    }
}

TEST_F(FilePackTest, PathsWithBackslashesAreFound)
{
    std::filesystem::create_directory("Data");
    WritePack("Data/Pack.dat", {{3, PackScrambleMode::Whole}});
    ASSERT_TRUE(m_pack->OpenPack("Data\\Pack.dat", 0));
    EXPECT_EQ(Load(0, false), Pattern(3, 0));
}

TEST_F(FilePackTest, LoadDataReplacesThePreviousBuffer)
{
    WritePack("Pack.dat", {{10, PackScrambleMode::Whole}, {300, PackScrambleMode::Whole}});
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    void* previous = m_pack->LoadData(0, 1, nullptr, false, nullptr);
    ASSERT_NE(previous, nullptr);
    int byteSize = 0;
    // Passing the old buffer hands it over: LoadData frees it, and it must be neither used nor
    // freed afterwards.
    void* fresh = m_pack->LoadData(0, 1, &byteSize, false, previous);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(byteSize, 300);
    EXPECT_EQ(std::memcmp(fresh, Pattern(300, 1).data(), 300), 0);
    // A failing load has freed its previous buffer too (the sanitiser build sees a leak otherwise).
    EXPECT_EQ(m_pack->LoadData(0, 2, nullptr, false, fresh), nullptr);
}

// The padding up to a whole word is part of the buffer; the reported size excludes it.
TEST_F(FilePackTest, ABufferHoldsWholeWords)
{
    WritePack("Pack.dat", {{5, PackScrambleMode::Whole}});
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    int byteSize = 0;
    auto* data = static_cast<std::uint8_t*>(m_pack->LoadData(0, 0, &byteSize, false, nullptr));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(byteSize, 5);
    // 5 bytes take two words, or 8 bytes, so bytes 5 to 7 are padding and must read as zero.
    EXPECT_EQ(std::vector<std::uint8_t>(data + 5, data + 8), std::vector<std::uint8_t>(3, 0));
    m_pack->FreeData(data);
}

TEST_F(FilePackTest, MissingSlotsAndEntriesFailWithoutALogLine)
{
    WritePack("Pack.dat", {{4, PackScrambleMode::Whole}});
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_pack->LoadData(0, 0, nullptr, false, nullptr), nullptr) << "slot not opened yet";
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    EXPECT_FALSE(m_pack->OpenPack("Pack.dat", 1));
    EXPECT_FALSE(m_pack->OpenPack("Pack.dat", -1));
    // The pairs are slot and entry: one past the last entry, a negative entry, one past the last
    // slot and a negative slot.
    for (const auto& [pack, entry] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
        EXPECT_EQ(m_pack->LoadData(pack, entry, nullptr, false, nullptr), nullptr) << pack << "/" << entry;
        EXPECT_FALSE(m_pack->LoadTexture(&texture, pack, entry)) << pack << "/" << entry;
    }
    EXPECT_FALSE(std::filesystem::exists("DLLErrorLog.txt"));
}

TEST_F(FilePackTest, AMissingFileIsLogged)
{
    EXPECT_FALSE(m_pack->OpenPack("Data\\Nothing.dat", 0));
    EXPECT_THAT(ReadFile("DLLErrorLog.txt"), EndsWith(LogEntry(714)));
}

// An entry whose file shrank after the directory was read fails on its read, and says where.
TEST_F(FilePackTest, AnEntryCutShortAfterOpeningFailsItsRead)
{
    WritePack("Pack.dat", {{40, PackScrambleMode::Whole}});
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    // The directory was checked while the file was whole, so opening succeeded. Only the read of
    // the 40 bytes, now one short, can notice the loss.
    std::filesystem::resize_file("Pack.dat", std::filesystem::file_size("Pack.dat") - 1);
    EXPECT_EQ(m_pack->LoadData(0, 0, nullptr, false, nullptr), nullptr);
    EXPECT_THAT(ReadFile("DLLErrorLog.txt"), EndsWith(LogEntry(912)));
}

// Textures come from partially scrambled PNG entries, on the library's device.
class FilePackTextureTest : public FilePackTest {
protected:
    static constexpr UINT kWidth = 13;
    static constexpr UINT kHeight = 11;

    void SetUp() override
    {
        FilePackTest::SetUp();
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 8;
        parameters.BackBufferHeight = 8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &m_device),
                  D3D_OK);
        // LoadTexture takes no device argument; the device has to be in g_library before a texture
        // is loaded.
        g_library.device = m_device;
    }

    void TearDown() override
    {
        // The device is still null when its creation failed in SetUp, and TearDown runs even then.
        // It is released before the Direct3D object that made it.
        if (m_device != nullptr) {
            m_device->Release();
        }
        m_d3d->Release();
        FilePackTest::TearDown();
    }

    // The products wrap as unsigned values, and only the low 24 bits are kept under a full alpha:
    // Colour(1, 0) is 0xFF3779B1. Being a pure function of the position, it also gives the
    // expected texel later.
    static std::uint32_t Colour(UINT x, UINT y) { return 0xFF000000u | (((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFFu); }

    // A noisy image, so that its PNG runs well past the 51 scrambled words.
    std::vector<std::uint8_t> MakePng()
    {
        IDirect3DSurface9* surface = nullptr;
        EXPECT_EQ(m_device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                        nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        surface->LockRect(&locked, nullptr, 0);
        for (UINT y = 0; y < kHeight; ++y) {
            for (UINT x = 0; x < kWidth; ++x) {
                const std::uint32_t colour = Colour(x, y);
                // Rows are found through Pitch, as a locked row may be longer than the 13 * 4 = 52
                // bytes of its pixels.
                std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + x * 4, &colour, 4);
            }
        }
        surface->UnlockRect();
        ID3DXBuffer* buffer = nullptr;
        EXPECT_EQ(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_PNG, surface, nullptr, nullptr), D3D_OK);
        surface->Release();
        const auto* bytes = static_cast<const std::uint8_t*>(buffer->GetBufferPointer());
        std::vector<std::uint8_t> png(bytes, bytes + buffer->GetBufferSize());
        buffer->Release();
        return png;
    }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

TEST_F(FilePackTextureTest, APngEntryBecomesATextureOfItsImageSize)
{
    const std::vector<std::uint8_t> png = MakePng();
    // Twice the scrambled part is 51 * 4 * 2 = 408 bytes. A longer PNG has plenty of data on both
    // sides of the border, so a wrong border would damage the image.
    ASSERT_GT(png.size(), kPartialScrambleWords * 4 * 2);
    CPackWriter writer;
    writer.Add(png, PackScrambleMode::Partial);
    ASSERT_TRUE(writer.Write("Pack.dat"));
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));

    IDirect3DTexture9* texture = nullptr;
    ASSERT_TRUE(m_pack->LoadTexture(&texture, 0, 0));
    D3DSURFACE_DESC description{};
    texture->GetLevelDesc(0, &description);
    EXPECT_EQ(description.Width, kWidth);
    EXPECT_EQ(description.Height, kHeight);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    std::uint32_t texel = 0;
    // Column 5 of row 7 lies off the diagonal, so swapped coordinates would read another colour.
    std::memcpy(&texel, static_cast<const BYTE*>(locked.pBits) + 7 * locked.Pitch + 5 * 4, 4);
    texture->UnlockRect(0);
    EXPECT_EQ(texel, Colour(5, 7));
    m_pack->ReleaseTexture(texture);
    // Releasing null must be accepted.
    m_pack->ReleaseTexture(nullptr);
}

// Entries that are no image fail in the image loader, which never gets more than the entry: an
// entry holding only the start of a PNG header is not read past its end for the image size.
TEST_F(FilePackTextureTest, AnEntryThatIsNoImageFailsInTheLoader)
{
    // The 16 bytes end just after the chunk name, exactly where the image width would begin.
    const std::uint8_t headerStart[16] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const std::vector<std::uint8_t> png = MakePng();
    CPackWriter writer;
    writer.Add(Pattern(300, 9), PackScrambleMode::Partial);
    writer.Add({std::begin(headerStart), std::end(headerStart)}, PackScrambleMode::Partial);
    // A real PNG without its last byte: the header is intact, so the loader has to notice that the
    // end is missing.
    writer.Add({png.begin(), png.end() - 1}, PackScrambleMode::Partial);
    ASSERT_TRUE(writer.Write("Pack.dat"));
    ASSERT_TRUE(m_pack->OpenPack("Pack.dat", 0));
    for (const int entry : {0, 1, 2}) {
        // The log is removed before each load, otherwise the entry of the previous round would
        // satisfy the check.
        std::filesystem::remove("DLLErrorLog.txt");
        IDirect3DTexture9* texture = nullptr;
        EXPECT_FALSE(m_pack->LoadTexture(&texture, 0, entry)) << entry;
        EXPECT_THAT(ReadFile("DLLErrorLog.txt"), EndsWith(LogEntry(854))) << entry;
    }
}

// Crafted directories: every one is refused when the pack is opened, and the slot keeps the pack
// it had before.
class CorruptPackTest : public FilePackTest {
protected:
    static constexpr std::size_t kCount = 2;
    // The order is that of the three arrays in the directory, and SetDirectoryWord multiplies by
    // these values, so they can't be rearranged. kCount has to equal the number of entries
    // GoodImage adds.
    enum Array { kOffsets, kSizes, kWordCounts };

    static std::vector<std::uint8_t> GoodImage()
    {
        // The entries take 3 and 5 words. The count and two directory entries fill the first 4 +
        // 12 * 2 = 28 bytes, and the second entry's data ends the file.
        CPackWriter writer;
        writer.Add(Pattern(10, 0), PackScrambleMode::Whole);
        writer.Add(Pattern(20, 1), PackScrambleMode::Whole);
        std::vector<std::uint8_t> image;
        EXPECT_TRUE(writer.Build(image));
        return image;
    }

    static void SetCount(std::vector<std::uint8_t>& image, std::uint32_t count)
    {
        // The count is stored scrambled, so that the reader unscrambles it to exactly the number
        // the case asks for.
        StoreLE32(image.data(), ScrambleEntryCount(count));
    }

    static void SetDirectoryWord(std::vector<std::uint8_t>& image, Array array, std::size_t entry, std::uint32_t value)
    {
        // A word's scrambling goes by its place in its own array, so the array is rebuilt from its
        // start up to this entry and only the last word is stored. The zeros before it just fill
        // the places.
        std::vector<std::uint32_t> words(entry + 1);
        words[entry] = value;
        ScrambleDirectory(words.data(), words.size());
        // The position skips the 4-byte count and the arrays before this one: the size of entry 1
        // is at 4 + 4 * (1 * 2 + 1) = 16. This holds only for images with kCount entries.
        StoreLE32(image.data() + 4 + 4 * (array * kCount + entry), words[entry]);
    }
};

TEST_F(CorruptPackTest, EveryCorruptDirectoryIsRefused)
{
    using Corruption = void (*)(std::vector<std::uint8_t>&);
    struct Case {
        const char* name;
        Corruption corrupt;
        int line;
    };
    const Case cases[] = {
        {"empty file", [](std::vector<std::uint8_t>& image) { image.clear(); }, 719},
        {"short count", [](std::vector<std::uint8_t>& image) { image.resize(3); }, 719},
        {"count beyond the file", [](std::vector<std::uint8_t>& image) { SetCount(image, 0x40000000u); }, 738},
        {"count one too large", [](std::vector<std::uint8_t>& image) { SetCount(image, 5); }, 738},
        {"directory cut short",
         [](std::vector<std::uint8_t>& image) {
             // Three entries need 4 + 12 * 3 = 40 bytes, and the file is left with 39.
             SetCount(image, 3);
             image.resize(4 + 12 * 3 - 1);
         },
         738},
        {"offset past the end",
         [](std::vector<std::uint8_t>& image) {
             SetDirectoryWord(image, kOffsets, 1, static_cast<std::uint32_t>(image.size()));
         },
         764},
        {"entry runs past the end",
         [](std::vector<std::uint8_t>& image) {
             // Size and word count change together, 24 bytes being 6 words, so they still agree
             // and only the end of the file, 4 bytes too early, can refuse the entry.
             SetDirectoryWord(image, kSizes, 1, 24);
             SetDirectoryWord(image, kWordCounts, 1, 6);
         },
         764},
        {"offset wraps around",
         [](std::vector<std::uint8_t>& image) { SetDirectoryWord(image, kOffsets, 0, 0xFFFFFFFCu); }, 764},
        {"word count too small for the size",
         [](std::vector<std::uint8_t>& image) { SetDirectoryWord(image, kWordCounts, 1, 4); }, 764},
        {"word count larger than the size",
         [](std::vector<std::uint8_t>& image) { SetDirectoryWord(image, kWordCounts, 0, 2); }, 764},
    };
    const std::vector<std::uint8_t> good = GoodImage();
    const std::string goodBytes(good.begin(), good.end());
    WriteFile("Good.dat", goodBytes);
    for (const Case& c : cases) {
        // The good pack is opened anew in every round, so each case starts from a filled slot
        // whatever the previous one did.
        ASSERT_TRUE(m_pack->OpenPack("Good.dat", 0));
        std::filesystem::remove("DLLErrorLog.txt");
        std::vector<std::uint8_t> image = good;
        c.corrupt(image);
        WriteFile("Bad.dat", std::string(image.begin(), image.end()));

        EXPECT_FALSE(m_pack->OpenPack("Bad.dat", 0)) << c.name;
        EXPECT_THAT(ReadFile("DLLErrorLog.txt"), EndsWith(LogEntry(c.line))) << c.name;
        // The second entry is read after the refusal, which shows that the slot still has the
        // directory and data of Good.dat.
        EXPECT_EQ(Load(1, false), Pattern(20, 1)) << c.name;
    }
}

}  // namespace
