// The art half of the data pack, built by the data builder, written with the pack writer and read
// back through the engine's pack reader, as the game reads it.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DataParts.h"
#include "EntryRegistry.h"
#include "LibraryState.h"
#include "Vemo.h"
#include "common/DungeonRecords.h"
#include "common/EffectFiles.h"
#include "common/EnemyFamilies.h"
#include "common/EnemySpriteLayout.h"
#include "common/PackEntries.h"

namespace {

// Four bytes a pixel (red, green, blue, alpha), row by row without padding. The accessors don't
// check their coordinates, so callers compare them with width and height first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // At width 256, pixel (3, 2) is number 515, so its alpha is byte 515 * 4 + 3 = 2063.
    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
    const std::uint8_t* Texel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// A header libpng refuses leaves the picture at 0x0, which the size checks in the tests then
// report.
bool DecodePng(const std::vector<std::uint8_t>& bytes, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    // Asking for RGBA gives every texture the same layout whatever its file holds, and fixes the
    // size computed below.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

// The art built once for the program, packed into a temporary folder and read back through the
// engine: every entry as it comes out of the pack (textures partially scrambled, the rest whole).
class BuiltArt {
public:
    // The static local is constructed on the first call and shared by all later ones, so the
    // costly build and pack round trip happens once.
    static BuiltArt& Get()
    {
        static BuiltArt art;
        return art;
    }

    // Set at the very end of ReadBack; a failed build, folder, pack write or pack opening leaves
    // it false.
    bool built = false;
    CEntryRegistry registry;  // as drawn on four threads
    std::map<int, std::vector<std::uint8_t>> textures;
    std::map<int, std::vector<std::uint8_t>> wholeEntries;

private:
    // Reports no error itself: each early return leaves built false, and the tests assert on that
    // flag.
    BuiltArt()
    {
        if (!BuildArt(registry, 4)) {
            return;
        }
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the real folder name.
        std::string folder = (std::filesystem::temp_directory_path() / "quill-art-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) {
            return;
        }
        const std::string path = folder + "/Pack.dat";
        if (registry.WritePack(path)) {
            ReadBack(path);
        }
        // The folder goes whether or not the pack was written and read, as the entries are held in
        // memory by now.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Loads each entry with the partial flag it was registered with, and that flag also picks the
    // map it is stored in. An entry that can't be loaded is left out of both maps, so the tests
    // meet it as missing.
    void ReadBack(const std::string& path)
    {
        Vemo::CFilePack* pack = CreateFilePack();
        if (pack == nullptr || !pack->Initialize(1) || !pack->OpenPack(path.c_str(), 0)) {
            return;
        }
        for (const auto& [number, entry] : registry.Entries()) {
            int size = 0;
            auto* data = static_cast<std::uint8_t*>(pack->LoadData(0, number, &size, entry.partial, nullptr));
            // The bytes are copied before FreeData, because the loaded block belongs to the pack.
            if (data != nullptr) {
                (entry.partial ? textures : wholeEntries)[number].assign(data, data + size);
                pack->FreeData(data);
            }
        }
        // The pack is released before the global library state is put back to its defaults, so
        // that nothing of this pack carries over to later users of the library.
        pack->Release();
        g_library = LibraryState{};
        built = true;
    }
};

struct TextureSize {
    int entry;
    int width;
    int height;
};

// Every texture entry of the art and its size; the enemy textures are added in the test.
const TextureSize kTextureSizes[] = {
    {kConditionSheetEntry, 256, 128},
    {kDefenceGlintEntry, 64, 64},
    {kHeroineSecondSheetEntry, 128, 512},
    {kHeroineSecondSheetEntry + 1, 128, 512},
    {kHeroineSecondSheetEntry + 2, 128, 512},
    {kHeroineSecondSheetEntry + 3, 128, 512},
    {kHeroineBowSheetEntry, 128, 512},
    {kHeroineBodySheetEntry, 256, 512},
    {kHeroineBodySheetEntry + 1, 256, 512},
    {kHeroineBodySheetEntry + 2, 256, 512},
    {kHeroineBodySheetEntry + 3, 256, 512},
    {kHeroineCollapseSheetEntry, 64, 512},
    {kHeroineStaffSheetEntry, 128, 512},
    {kExplosionRingEntry, 128, 128},
    {kFlatRingEntry, 128, 64},
    {kScrollbarEntry, 16, 16},
    {kItemSheetEntry, 256, 256},
    {kEffectSheetEntry, 256, 256},
    {kMapSheetEntry, 512, 256},
    {kCursorEntry, 32, 32},
    {kWindowSkinEntry, 32, 128},
    {kLowHpWindowSkinEntry, 32, 128},
    {kMiniMapMarkEntry, 8, 8},
    {kMiniMapDotsEntry, 8, 8},
    {kPageArrowEntry, 16, 32},
    {kSparkleEntry, 32, 32},
    {kPopupIconsEntry, 128, 128},
    {kFallingSpriteEntry, 64, 64},
    {kDiagonalMarkerEntry, 128, 128},
    {kTrapKindSheetEntry, 512, 256},
    {kTrapLateItemSheetEntry, 256, 256},
    {kTrapItemSheetAEntry, 256, 256},
    {kTrapItemSheetBEntry, 256, 256},
    {kHeroineRaiseSheetEntry, 256, 256},
};

// A rectangle the game's drawing code reads: left, top, right, bottom in pixels.
struct ReadRect {
    // Right and bottom are exclusive: a cell may end exactly at the texture's width or height.
    int entry;
    int x0, y0, x1, y1;
};

// Adds square cells row by row from (left, top). For instance 4 columns and 2 rows from (384, 192)
// with side 32 run from {384, 192, 416, 224} to {480, 224, 512, 256}.
void AddGrid(std::vector<ReadRect>& rects, int entry, int columns, int rows, int left = 0, int top = 0, int side = 64)
{
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            rects.push_back({entry, left + column * side, top + row * side, left + (column + 1) * side, top + (row + 1) * side});
        }
    }
}

// The rectangles are literal numbers, so a cell moved on a sheet has to be moved here as well.
// They may overlap, as each is checked on its own.
std::vector<ReadRect> ReadRects()
{
    std::vector<ReadRect> r;
    // The variants' sheets lie on consecutive entry numbers, the first variant on the base entry.
    for (int variant = 0; variant < kHeroineVariantCount; ++variant) {
        AddGrid(r, kHeroineBodySheetEntry + variant, 4, 8);
        AddGrid(r, kHeroineSecondSheetEntry + variant, 2, 8);
    }
    AddGrid(r, kHeroineBowSheetEntry, 2, 8);
    AddGrid(r, kHeroineCollapseSheetEntry, 1, 8);
    AddGrid(r, kHeroineStaffSheetEntry, 2, 8);
    AddGrid(r, kDiagonalMarkerEntry, 2, 2);
    AddGrid(r, kHeroineRaiseSheetEntry, 4, 1);      // three poses and the lobbed apple
    AddGrid(r, kHeroineRaiseSheetEntry, 4, 2, 0, 64);  // the background tiles 0..7
    r.push_back({kHeroineRaiseSheetEntry, 0, 192, 64, 256});
    r.push_back({kMiniMapMarkEntry, 0, 0, 8, 8});
    // The condition sheet: 26 cells, the note, the call for help and the menu mark.
    const int conditionCells[26][4] = {
        {0, 0, 32, 32},      {32, 0, 57, 29},     {64, 0, 100, 36},    {100, 0, 134, 32},   {140, 5, 160, 43},
        {173, 8, 207, 42},   {214, 0, 256, 24},   {0, 32, 36, 68},     {38, 32, 58, 70},    {60, 38, 74, 52},
        {60, 53, 74, 69},    {76, 38, 110, 72},   {112, 50, 146, 84},  {148, 50, 182, 84},  {216, 26, 230, 42},
        {184, 50, 218, 84},  {184, 50, 201, 84},  {202, 50, 218, 84},  {220, 44, 246, 66},  {2, 70, 26, 104},
        {28, 72, 62, 106},   {64, 74, 88, 104},   {90, 86, 112, 118},  {114, 86, 136, 118}, {138, 86, 166, 122},
        {232, 26, 243, 37},
    };
    for (const auto& c : conditionCells) {
        r.push_back({kConditionSheetEntry, c[0], c[1], c[2], c[3]});
    }
    r.push_back({kConditionSheetEntry, 2, 108, 18, 124});
    // The glyphs have their own widths and stand two pixels apart: the first covers 20 to 34 and
    // the next starts at 36.
    const int glyphX[5] = {20, 36, 50, 62, 76}, glyphW[5] = {14, 12, 10, 12, 6};
    for (int i = 0; i < 5; ++i) {
        r.push_back({kConditionSheetEntry, glyphX[i], 110, glyphX[i] + glyphW[i], 126});
    }
    r.push_back({kConditionSheetEntry, 220, 68, 248, 82});
    r.push_back({kDefenceGlintEntry, 0, 0, 39, 39});
    r.push_back({kExplosionRingEntry, 0, 0, 128, 128});
    r.push_back({kFlatRingEntry, 0, 0, 128, 64});
    // Gives the rows 0..8, 6..10 and 8..16; the middle piece overlaps both ends.
    for (const int top : {0, 6, 8}) {
        r.push_back({kScrollbarEntry, 0, top, 16, top + (top == 6 ? 4 : 8)});
    }
    // The item sheet: category icons, the extra icon, the menu icons and marks.
    for (int category = 0; category < 11; ++category) {
        // Large icons go four to a row and small ones six to a row below y = 192. Category 6 is
        // read at {128, 64, 192, 128} and at {0, 220, 28, 248}.
        r.push_back({kItemSheetEntry, category % 4 * 64, category / 4 * 64, category % 4 * 64 + 64, category / 4 * 64 + 64});
        r.push_back({kItemSheetEntry, category % 6 * 28, 192 + category / 6 * 28, category % 6 * 28 + 28, 192 + category / 6 * 28 + 28});
    }
    // The twelfth cell of the large grid, just after the eleven categories; the next line takes
    // the twelfth of the small grid in the same way.
    r.push_back({kItemSheetEntry, 192, 128, 256, 192});
    r.push_back({kItemSheetEntry, 140, 220, 168, 248});
    r.push_back({kItemSheetEntry, 168, 226, 196, 254});
    for (const auto& mark : {std::pair{168, 192}, std::pair{184, 192}, std::pair{168, 208}}) {
        r.push_back({kItemSheetEntry, mark.first, mark.second, mark.first + 16, mark.second + 16});
    }
    // The effects sheet.
    const int effectCells[][4] = {
        {0, 0, 96, 74},     {99, 3, 189, 71},    {0, 74, 96, 148},  {96, 74, 160, 138}, {192, 128, 256, 192},
        {2, 150, 28, 174},  {0, 192, 64, 256},   {64, 192, 128, 256}, {192, 0, 256, 64}, {192, 64, 256, 128},
        {128, 192, 192, 256}, {192, 192, 256, 256},
    };
    for (const auto& c : effectCells) {
        r.push_back({kEffectSheetEntry, c[0], c[1], c[2], c[3]});
    }
    // Digits are 16 pixels wide at a step of 18, so the fifth covers x from 102 to 118.
    for (int digit = 0; digit < 5; ++digit) {
        r.push_back({kEffectSheetEntry, 30 + 18 * digit, 150, 46 + 18 * digit, 174});
    }
    // The map sheet: tiles, the three water blocks as the drifting water piece reads them,
    // stairs, edge pieces, arrows, the heroine, the rising sprite, shots and bolt cells.
    AddGrid(r, kMapSheetEntry, 8, 1);
    // Skips the first column and row of each 128-pixel block, leaving 127 by 127: the second block
    // is read from (129, 65) to (256, 192).
    for (int phase = 0; phase < 3; ++phase) {
        r.push_back({kMapSheetEntry, phase * 128 + 1, 65, phase * 128 + 128, 192});
    }
    r.push_back({kMapSheetEntry, 448, 64, 512, 128});
    const int edges[24][2] = {{384, 64}, {424, 88}, {384, 80}, {424, 80}, {384, 72}, {416, 80}, {392, 80}, {416, 88},
                              {400, 80}, {400, 88}, {408, 88}, {408, 80}, {384, 184}, {424, 168}, {440, 112}, {424, 160},
                              {384, 176}, {416, 160}, {432, 112}, {416, 168}, {400, 160}, {400, 168}, {408, 168}, {408, 160}};
    const int edgeSizes[12][2] = {{64, 8}, {8, 8}, {8, 64}, {8, 8}, {64, 8}, {8, 8}, {8, 64}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}};
    // The two dozens of edge pieces share one list of twelve sizes. Piece 14 takes size 2, 8 by
    // 64, and so covers {440, 112, 448, 176}.
    for (int i = 0; i < 24; ++i) {
        r.push_back({kMapSheetEntry, edges[i][0], edges[i][1], edges[i][0] + edgeSizes[i % 12][0], edges[i][1] + edgeSizes[i % 12][1]});
    }
    AddGrid(r, kMapSheetEntry, 6, 1, 0, 192);
    AddGrid(r, kMapSheetEntry, 4, 2, 384, 192, 32);
    AddGrid(r, kMapSheetEntry, 2, 2, 448, 128, 32);
    r.push_back({kCursorEntry, 0, 0, 16, 28});
    r.push_back({kCursorEntry, 16, 0, 32, 28});
    // Nine pieces for each skin: 12-pixel corners, and 8 pixels along any axis that starts at 12.
    // Across, they cover 1..13, 12..20 and 19..31, so neighbours share one column.
    for (const int skin : {kWindowSkinEntry, kLowHpWindowSkinEntry}) {
        for (const int x : {1, 12, 19}) {
            for (const int y : {1, 12, 89}) {
                r.push_back({skin, x, y, x + (x == 12 ? 8 : 12), y + (y == 12 ? 8 : 12)});
            }
        }
    }
    // Three of the four quarters of the 8 by 8 texture; the bottom right one is not read.
    for (const auto& dot : {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 4}}) {
        r.push_back({kMiniMapDotsEntry, dot.first, dot.second, dot.first + 4, dot.second + 4});
    }
    r.push_back({kPageArrowEntry, 0, 0, 16, 28});
    r.push_back({kSparkleEntry, 0, 0, 24, 24});
    AddGrid(r, kPopupIconsEntry, 2, 2);
    r.push_back({kFallingSpriteEntry, 0, 0, 64, 64});
    AddGrid(r, kTrapKindSheetEntry, 8, 4);
    for (const int sheet : {kTrapLateItemSheetEntry, kTrapItemSheetAEntry, kTrapItemSheetBEntry}) {
        AddGrid(r, sheet, 4, 4);
    }
    return r;
}

// One pixel that isn't fully transparent is enough. The rectangle must lie inside the picture,
// because Alpha doesn't check it.
bool HasPixels(const Picture& picture, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (picture.Alpha(x, y) != 0) {
                return true;
            }
        }
    }
    return false;
}

class ArtPackTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so the tests can rely on the pack
    // having been read.
    void SetUp() override { ASSERT_TRUE(BuiltArt::Get().built); }

    // Decodes a texture on its first use and keeps it. The returned reference stays valid while
    // others are added, because a std::map doesn't move its elements. An entry missing from the
    // pack is cached as a 0x0 picture, so it fails the size checks instead of throwing.
    static const Picture& Texture(int entry)
    {
        static std::mutex mutex;
        static std::map<int, Picture> decoded;
        std::lock_guard lock(mutex);
        auto found = decoded.find(entry);
        if (found == decoded.end()) {
            Picture picture;
            const auto& textures = BuiltArt::Get().textures;
            if (textures.count(entry) != 0) {
                DecodePng(textures.at(entry), picture);
            }
            found = decoded.emplace(entry, std::move(picture)).first;
        }
        return found->second;
    }
};

TEST_F(ArtPackTest, EveryTextureDecodesAtItsSize)
{
    std::vector<TextureSize> sizes(std::begin(kTextureSizes), std::end(kTextureSizes));
    for (int texture = 0; texture < kEnemyTextureCount; ++texture) {
        // Enemy textures are numbered without gaps from the first one, and all are squares of the
        // same side.
        sizes.push_back({kEnemyFirstTextureEntry + texture, kEnemyTextureSide, kEnemyTextureSide});
    }
    for (const TextureSize& expected : sizes) {
        const Picture& picture = Texture(expected.entry);
        // Non-fatal checks let one run list every texture with a wrong size.
        EXPECT_EQ(picture.width, expected.width) << "entry " << expected.entry;
        EXPECT_EQ(picture.height, expected.height) << "entry " << expected.entry;
    }
}

TEST_F(ArtPackTest, EveryCellTheGameReadsIsInsideAndDrawn)
{
    for (const ReadRect& rect : ReadRects()) {
        const Picture& picture = Texture(rect.entry);
        // Fatal because HasPixels would otherwise read beyond the decoded pixels; a missing
        // texture, being 0x0, stops here too.
        ASSERT_TRUE(rect.x1 <= picture.width && rect.y1 <= picture.height)
            << "entry " << rect.entry << " rectangle " << rect.x0 << "," << rect.y0 << " lies outside";
        EXPECT_TRUE(HasPixels(picture, rect.x0, rect.y0, rect.x1, rect.y1))
            << "entry " << rect.entry << " rectangle " << rect.x0 << "," << rect.y0 << "," << rect.x1 << "," << rect.y1
            << " is empty";
    }
}

// Every pose of every kind, through the shared cell tables, lands in the kind's own textures on
// a drawn cell.
TEST_F(ArtPackTest, EveryEnemyPoseCellIsDrawnInTheKindsTextures)
{
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        // The kind leads to its family and the family to its layout, whose record names the small
        // and big cell tables. Kinds with the same layout thus share cells and differ in their
        // texture base.
        const int layout = EnemyFamilySpriteLayout(FamilyOfKind(kind));
        const EnemySpriteLayout& record = EnemySpriteLayoutRecord(layout);
        std::vector<EnemySpriteCell> cells;
        for (int cell = 0; cell < kSmallCellCount; ++cell) {
            cells.push_back(EnemySmallCell(record.smallLayout, cell));
        }
        for (int cell = 0; cell < kBigCellCount; ++cell) {
            cells.push_back(EnemyBigCell(record.bigLayout, cell));
        }
        for (const EnemySpriteCell& cell : cells) {
            // An offset at or above the layout's count would point past the kind's own textures,
            // where a drawn cell could belong to something else and hide the mistake.
            ASSERT_LT(cell.textureOffset, EnemyLayoutTextureCount(layout)) << "kind " << kind;
            const int entry = kEnemyFirstTextureEntry + EnemyTextureBase(kind) + cell.textureOffset;
            const Picture& picture = Texture(entry);
            // Also guards the pixel reads below, as a texture that wasn't decoded has width 0.
            ASSERT_EQ(picture.width, kEnemyTextureSide) << "entry " << entry;
            const int x = cell.column * kEnemyCellSide, y = cell.row * kEnemyCellSide;
            EXPECT_TRUE(HasPixels(picture, x, y, x + kEnemyCellSide, y + kEnemyCellSide))
                << "kind " << kind << " texture " << entry << " cell " << int{cell.column} << "," << int{cell.row};
        }
    }
}

// Layer 0 of the splash is a reveal map: each of its pixels must appear before the rise ends,
// when the threshold has fallen to (254/255, 0.255), and the finished layer 2 shows the same shape.
TEST_F(ArtPackTest, SplashRevealMapShowsTheFinishedPictureBeforeTheRiseEnds)
{
    const Picture& sheet = Texture(kEffectSheetEntry);
    // The threshold is about 254.255 / 255. Red 255 reaches it with any green, red 254 needs green
    // of at least 66 (66 / 255 is about 0.259), and red 253 falls short even with green 255.
    const float finalThreshold = 254.0f / 255 + 0.255f / 255;
    int revealed = 0;
    for (int y = 0; y < 74; ++y) {
        for (int x = 0; x < 96; ++x) {
            const std::uint8_t* texel = sheet.Texel(x, y);
            const bool shaped = texel[3] != 0;
            // Layer 2 lies 74 rows below layer 0 on the same sheet. Its pixel must be fully opaque
            // where the map has any alpha, and must not be where the map has none.
            EXPECT_EQ(shaped, sheet.Alpha(x, 74 + y) == 255) << x << "," << y;
            if (!shaped) {
                continue;
            }
            ++revealed;
            // Red is the coarse part of the value and green the fine one, dividing a single step
            // of red into 255.
            const float value = texel[0] / 255.0f + texel[1] / 255.0f / 255.0f;
            EXPECT_GE(value, finalThreshold) << x << "," << y;
            EXPECT_GE(texel[2], 200) << "revealed pixels are drawn bright";
        }
    }
    // Without a minimum, two empty layers would agree everywhere and pass; the area has 96 * 74 =
    // 7104 pixels.
    EXPECT_GT(revealed, 500);
}

TEST_F(ArtPackTest, EffectEntriesNameTheTwoPixelPrograms)
{
    const auto& entries = BuiltArt::Get().wholeEntries;
    // Both entries must have been registered as not partial to be in this map. The fatal checks
    // also come before at(), which throws for a missing number.
    ASSERT_EQ(entries.count(kFrozenTintEffectEntry), 1u);
    ASSERT_EQ(entries.count(kSplashRevealEffectEntry), 1u);
    const std::string frozen(entries.at(kFrozenTintEffectEntry).begin(), entries.at(kFrozenTintEffectEntry).end());
    const std::string splash(entries.at(kSplashRevealEffectEntry).begin(), entries.at(kSplashRevealEffectEntry).end());
    EXPECT_NE(frozen.find(std::string("program ") + kFrozenTintProgram), std::string::npos);
    EXPECT_NE(splash.find(std::string("program ") + kSplashRevealProgram), std::string::npos);
    EXPECT_NE(frozen.find("technique TechniqueMain"), std::string::npos);
    EXPECT_NE(splash.find("technique TechniqueMain"), std::string::npos);
}

// Drawing on one thread or on four gives the same bytes: nothing depends on time, on thread
// order or on memory left uninitialised.
TEST(ArtBuildTest, BuildsAreIdenticalWhateverTheThreads)
{
    // This test doesn't use the fixture, so it has to check the shared build itself.
    ASSERT_TRUE(BuiltArt::Get().built);
    const CEntryRegistry& several = BuiltArt::Get().registry;
    CEntryRegistry single;
    ASSERT_TRUE(BuildArt(single, 1));
    // Equal counts, with each number of one registry found in the other, prove that both hold the
    // same entries.
    ASSERT_EQ(single.Entries().size(), several.Entries().size());
    for (const auto& [number, entry] : single.Entries()) {
        ASSERT_EQ(several.Entries().count(number), 1u);
        // Compares the registered bytes, not those read from the pack. A plain equality keeps the
        // failure message to the entry number instead of the contents.
        EXPECT_TRUE(entry.bytes == several.Entries().at(number).bytes) << "entry " << number;
        EXPECT_EQ(entry.partial, several.Entries().at(number).partial) << "entry " << number;
    }
}

}  // namespace
