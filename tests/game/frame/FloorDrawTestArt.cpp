/*
 * Paints a sheet of map tiles pixel by pixel, turns images into PNG bytes and back through a
 * Direct3D device, and assembles a small dungeon file in memory. The painters write straight into
 * the shared sheet and later calls cover earlier ones, so PaintMapSheet lays ground before the
 * shapes that leave part of it visible. Colours depend on coordinates alone, which makes each run
 * paint the same sheet. Both PNG functions return an empty result on failure instead of reporting
 * an error.
 */
#include "FloorDrawTestArt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "common/ZeroFilled.h"
#include "platform/d3dx9.h"

namespace {

constexpr int kCell = 64;

// Clamping keeps a shaded value from spilling into the next channel: 300 becomes 255 and -5
// becomes 0. Alpha is always full.
DWORD Rgb(int r, int g, int b)
{
    auto c = [](int v) { return static_cast<DWORD>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// A hash of the position rather than a random draw, so the grain repeats between runs. Unsigned
// arithmetic makes the overflow of the products well defined.
int Noise(int x, int y)
{
    unsigned int h = static_cast<unsigned int>(x) * 73856093u ^ static_cast<unsigned int>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    // The top byte modulo 13 gives 0 to 12, shifted to -6 to 6, so grain brightens and darkens
    // evenly around the base colour.
    return static_cast<int>((h >> 24) % 13) - 6;
}

// x1 and y1 are exclusive, and nothing is clipped here, so the rectangle must lie inside the
// image.
void Fill(Image& image, int x0, int y0, int x1, int y1, DWORD colour)
{
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            image.At(x, y) = colour;
        }
    }
}

// A cell of ground: a base colour with grain and a darker seam along its top and left sides.
void PaintGround(Image& image, int left, int top, int r, int g, int b)
{
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Sampled at sheet coordinates, so cells with the same base colour still get different
            // grain.
            const int grain = Noise(left + x, top + y);
            const bool seam = x == 0 || y == 0;
            const int shade = seam ? -22 : grain;
            image.At(left + x, top + y) = Rgb(r + shade, g + shade, b + shade);
        }
    }
}

void PaintWall(Image& image, int left, int top)
{
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const int row = y / 16;
            // Bricks are 32 wide and 16 high, with odd rows shifted by half a brick: joints fall
            // at x 0 and 32 in row 0 and at 16 and 48 in row 1.
            const bool mortar = y % 16 == 0 || (x + (row % 2) * 16) % 32 == 0;
            const bool lip = y % 16 == 1;
            const int grain = Noise(left + x, top + y) / 2;
            image.At(left + x, top + y) = mortar ? Rgb(44, 36, 31) : lip ? Rgb(96, 82, 70) : Rgb(74 + grain, 61 + grain, 52 + grain);
        }
    }
}

void PaintBoulder(Image& image, int left, int top)
{
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const int dx = x - 32;
            const int dy = y - 34;
            const int d2 = dx * dx + dy * dy;
            // Pixels outside the disc of radius 23 are left untouched, so the ground must already
            // be painted.
            if (d2 > 23 * 23) {
                continue;
            }
            // Light comes from the upper left: an offset of (-10, -10) adds 10 and (10, 10) takes
            // 10 away.
            const int light = -(dx + dy) / 2;
            image.At(left + x, top + y) = d2 > 21 * 21 ? Rgb(58, 58, 64) : Rgb(124 + light, 124 + light, 132 + light);
        }
    }
}

void PaintCrystal(Image& image, int left, int top)
{
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // The sum of the two distances gives a diamond instead of a circle; 24 to 26 form its
            // dark rim, and pixels beyond keep the ground.
            const int d = std::abs(x - 32) + std::abs(y - 32);
            if (d <= 26) {
                image.At(left + x, top + y) = d > 23 ? Rgb(40, 70, 140) : Rgb(110 + (32 - y), 160 + (32 - x) / 2, 230);
            }
        }
    }
}

void PaintHeated(Image& image, int left, int top)
{
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Two sets of diagonal lines cross, 21 and 27 pixels apart along a row.
            const bool crack = (x + y) % 21 == 0 || (x - y + 64) % 27 == 0;
            const int grain = Noise(left + x, top + y);
            image.At(left + x, top + y) = crack ? Rgb(246, 206, 70) : Rgb(188 + grain, 70 + grain, 34);
        }
    }
}

void PaintStairs(Image& image, int left, int top)
{
    PaintGround(image, left, top, 176, 150, 108);
    for (int step = 0; step < 4; ++step) {
        // The steps start 10, 22, 34 and 46 pixels down and are 9 high, so the last ends at 55,
        // inside the cell. Each is darker than the one above.
        const int y = top + 10 + step * 12;
        Fill(image, left + 10, y, left + 54, y + 9, Rgb(64 - step * 8, 52 - step * 6, 40 - step * 4));
        Fill(image, left + 10, y, left + 54, y + 2, Rgb(150, 130, 100));
    }
}

// Three blocks of water, each repeating every 64 pixels so that any 64-pixel window of it tiles;
// the crests move a little from block to block.
void PaintWater(Image& image)
{
    for (int y = 64; y < 192; ++y) {
        for (int x = 0; x < 384; ++x) {
            const int block = x / 128;
            const int wx = x % 64;
            const int wy = y % 64;
            // Moving by 64 in x or y adds a multiple of 64, so the pattern meets itself at the
            // seams; block shifts it by 21 per block.
            const int crest = (wx + 2 * wy + block * 21) % 64;
            // Adding 64 keeps the sum above 0 even at wx 0 and wy 63. A negative remainder would
            // pass the test for less than 2 and paint false ripples.
            const int ripple = (3 * wx - wy + 64 + block * 9) % 32;
            DWORD colour = Rgb(38, 88, 168);
            if (crest < 5) {
                colour = Rgb(92, 150, 222);
            } else if (ripple < 2) {
                colour = Rgb(58, 112, 192);
            }
            image.At(x, y) = colour;
        }
    }
}

struct PieceRect {
    int x0, y0, x1, y1;
};

// The edge pieces' rectangles as the map's drawing reads them.
constexpr PieceRect kWallEdges[12] = {
    {384, 64, 448, 72}, {424, 88, 432, 96}, {384, 80, 392, 144}, {424, 80, 432, 88},
    {384, 72, 448, 80}, {416, 80, 424, 88}, {392, 80, 400, 144}, {416, 88, 424, 96},
    {400, 80, 408, 88}, {400, 88, 408, 96}, {408, 88, 416, 96}, {408, 80, 416, 88}};
constexpr PieceRect kWaterEdges[12] = {
    {384, 184, 448, 192}, {424, 168, 432, 176}, {440, 112, 448, 176}, {424, 160, 432, 168},
    {384, 176, 448, 184}, {416, 160, 424, 168}, {432, 112, 440, 176}, {416, 168, 424, 176},
    {400, 160, 408, 168}, {400, 168, 408, 176}, {408, 168, 416, 176}, {408, 160, 416, 168}};

// Both tables share one order: pieces 0 and 4 are the horizontal strips, 2 and 6 the vertical
// ones, the rest 8 by 8 corners. The array reference makes a table of another length fail to
// compile.
void PaintEdges(Image& image, const PieceRect (&pieces)[12], DWORD colour, DWORD seam)
{
    for (const PieceRect& piece : pieces) {
        Fill(image, piece.x0, piece.y0, piece.x1, piece.y1, colour);
    }
    // A darker line through the straight pieces, toward the cell's inside.
    Fill(image, pieces[0].x0, pieces[0].y1 - 2, pieces[0].x1, pieces[0].y1, seam);
    // Piece 0 has its seam in its last two rows and piece 4 in its first two, so for walls the
    // seams cover rows 70 to 73.
    Fill(image, pieces[4].x0, pieces[4].y0, pieces[4].x1, pieces[4].y0 + 2, seam);
    Fill(image, pieces[2].x1 - 2, pieces[2].y0, pieces[2].x1, pieces[2].y1, seam);
    Fill(image, pieces[6].x0, pieces[6].y0, pieces[6].x0 + 2, pieces[6].y1, seam);
}

}  // namespace

Image PaintMapSheet()
{
    // Pixels start as 0, alpha included, so areas that no painter reaches stay fully transparent.
    Image sheet{512, 256, std::vector<DWORD>(512 * 256, 0)};
    PaintWall(sheet, 0, 0);
    PaintGround(sheet, 64, 0, 176, 150, 108);   // floor
    PaintGround(sheet, 128, 0, 176, 150, 108);  // cleared room floor looks the same
    PaintGround(sheet, 192, 0, 140, 124, 100);  // drained water
    PaintGround(sheet, 256, 0, 154, 134, 104);  // broken wall
    PaintGround(sheet, 320, 0, 176, 150, 108);
    PaintBoulder(sheet, 320, 0);
    PaintHeated(sheet, 384, 0);
    PaintGround(sheet, 448, 0, 176, 150, 108);
    PaintCrystal(sheet, 448, 0);
    PaintStairs(sheet, 448, 64);
    PaintWater(sheet);
    PaintEdges(sheet, kWallEdges, Rgb(200, 184, 150), Rgb(120, 104, 84));
    PaintEdges(sheet, kWaterEdges, Rgb(226, 240, 255), Rgb(150, 190, 230));
    return sheet;
}

std::vector<BYTE> EncodePng(IDirect3DDevice9* device, const Image& image)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(static_cast<UINT>(image.width), static_cast<UINT>(image.height), 1, 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr))) {
        return {};
    }
    D3DLOCKED_RECT locked{};
    std::vector<BYTE> png;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        for (int y = 0; y < image.height; ++y) {
            // Copied row by row because Pitch, the byte distance between texture rows, may be
            // larger than width times 4.
            std::memcpy(static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                        image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                        static_cast<std::size_t>(image.width) * sizeof(DWORD));
        }
        texture->UnlockRect(0);
        IDirect3DSurface9* surface = nullptr;
        ID3DXBuffer* buffer = nullptr;
        if (SUCCEEDED(texture->GetSurfaceLevel(0, &surface)) &&
            SUCCEEDED(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_PNG, surface, nullptr, nullptr))) {
            const BYTE* bytes = static_cast<const BYTE*>(buffer->GetBufferPointer());
            png.assign(bytes, bytes + buffer->GetBufferSize());
            buffer->Release();
        }
        // The surface may have been obtained although saving failed, so it is released apart from
        // the buffer, which exists only after a successful save.
        if (surface != nullptr) {
            surface->Release();
        }
    }
    texture->Release();
    return png;
}

Image DecodePng(IDirect3DDevice9* device, const std::vector<BYTE>& png)
{
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    // The empty check comes first and spares the decoder a call without data. The size and filter
    // arguments keep the picture's own dimensions, so info matches the texture's rows copied
    // below.
    if (png.empty() ||
        FAILED(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), static_cast<UINT>(png.size()),
                                                   D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info,
                                                   nullptr, &texture))) {
        return {};
    }
    Image image{static_cast<int>(info.Width), static_cast<int>(info.Height),
                std::vector<DWORD>(static_cast<std::size_t>(info.Width) * info.Height)};
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                        static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                        static_cast<std::size_t>(image.width) * sizeof(DWORD));
        }
        texture->UnlockRect(0);
    } else {
        // Drops the zeroed pixels, so a failed lock looks like the other failures rather than a
        // black picture.
        image = {};
    }
    texture->Release();
    return image;
}

// The index varies the result: it sets the floor count, the digit in the name, the water levels
// and which dungeon gets shops or a big room.
std::vector<BYTE> TestDungeonImage(int index)
{
    CFloorData* data = CreateZeroFilled<CFloorData>();
    BasicSettings& basic = data->basic;
    basic.floorCount = 3 + index;
    basic.turnLimit = 1000;
    basic.levelCap = 99;
    basic.maxHpCap = 999;
    const char16_t name[] = u"試験の迷宮";
    // Copies the five characters without the terminator; the digit goes into slot 5, and the zero
    // fill ends the string after it.
    std::copy(std::begin(name), std::end(name) - 1, basic.name);
    basic.name[5] = static_cast<WCHAR>(u'1' + index);
    for (EnemyParam& enemy : data->enemyParams) {
        enemy.hitPoints = 1;
    }
    // Floors are numbered from 1, so slot 0 keeps its zeros.
    for (int f = 1; f <= basic.floorCount; ++f) {
        FloorSettings& floor = data->floors[f];
        floor = DefaultFloorSettings();
        // Rises with index and floor up to 7: index 2 on floor 3 gives 6, while index 3 on floor 3
        // would give 8 and is held at 7.
        floor.waterLevel = std::min(7, index * 2 + f - 1);
        floor.bigRoomLevel = index == 3 && f == 2 ? 12 : 0;
        floor.shopLevel = index == 1 ? 7 : 0;
    }
    data->itemSetCount = 1;
    data->shopSetCount = 1;
    data->trapSetCount = 1;
    std::vector<BYTE> image;
    BuildDungeonImage(*data, image);
    // Released only after the image has been built from it; the bytes returned are in their own
    // vector.
    DestroyZeroFilled(data);
    return image;
}
