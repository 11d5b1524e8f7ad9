/*
 * Paints the trap textures: one sheet of traps lying on the floor and three sheets of traps as
 * carried items, in cells of 64 pixels. AddTrapTextures only queues a draw function for each
 * texture entry; the painting happens when a job is called. The sheet functions turn a kind into a
 * cell and hand it to the cell painters, which lay a floor or plate first and then the symbol from
 * DrawTrapSymbol.
 */
#include <cmath>

#include "DataParts.h"
#include "HeroineArt.h"
#include "MapArt.h"
#include "Painter.h"
#include "Symbols.h"

namespace {

// The kinds fill the first three rows of eight. A higher count would run into the fourth row,
// which holds arrows and heroine poses.
constexpr int kTrapKinds = 24;

const Rgba kPlateEdge = Hex(0x2e2730);

// A bevelled plate: lit on its top and left edges, shaded on the others.
void DrawPlate(CImage& image, const PixelRect& plate, Rgba face)
{
    image.Fill({plate.x - 1, plate.y - 1, plate.width + 2, plate.height + 2}, kPlateEdge);
    image.Fill(plate, face);
    image.Fill({plate.x, plate.y, plate.width, 2}, Lighter(face, 0.35f));
    image.Fill({plate.x, plate.y, 2, plate.height}, Lighter(face, 0.25f));
    // The shaded strips come after the lit ones and so win the corners where they meet.
    image.Fill({plate.x, plate.y + plate.height - 2, plate.width, 2}, Darker(face, 0.35f));
    image.Fill({plate.x + plate.width - 2, plate.y, 2, plate.height}, Darker(face, 0.3f));
}

void DrawPit(CImage& image, const PixelRect& cell)
{
    FillEllipse(image, cell.x + 32, cell.y + 34, 23, 17, kPlateEdge);
    FillEllipse(image, cell.x + 32, cell.y + 34, 21, 15, Hex(0x120d14));
    FillEllipse(image, cell.x + 32, cell.y + 37, 17, 10, Hex(0x060408));
    for (int i = 0; i < 10; ++i) {
        // Ten stones, 36 degrees apart, sit on the middle of the rim; the 0.3 only turns the whole
        // set.
        const float a = i * kPi / 5 + 0.3f;
        FillEllipse(image, cell.x + 32 + std::cos(a) * 22, cell.y + 34 + std::sin(a) * 16, 2.6f, 2.0f, Hex(0x6e645c));
    }
}

void DrawMagicCircle(CImage& image, const PixelRect& cell, Rgba colour, int kind)
{
    const float cx = cell.x + 32, cy = cell.y + 33;
    FillRing(image, cx, cy, 24, 21.5f, colour, 0.72f);
    FillRing(image, cx, cy, 16, 14.5f, colour, 0.72f);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        // 13.7 is 19 times the rings' flattening of 0.72, which keeps the dots between the two
        // rings.
        FillEllipse(image, cx + std::cos(a) * 19, cy + std::sin(a) * 13.7f, 1.3f, 1.3f, Lighter(colour, 0.5f));
    }
    DrawTrapSymbol(image, cx, cy, 22, kind);
}

void DrawTrapCell(CImage& image, const PixelRect& cell, int kind)
{
    DrawFloorTile(image, cell);
    // Kind 0 has no symbol, so it returns before any plate is drawn.
    if (kind == 0) {
        DrawPit(image, cell);
        return;
    }
    if (kind == 5 || kind == 22) {
        DrawMagicCircle(image, cell, kind == 5 ? Hex(0x50d8e8) : Hex(0xe84a6a), kind);
        return;
    }
    if (kind == 21) {
        DrawPlate(image, {cell.x + 10, cell.y + 12, 44, 40}, Hex(0x9a8a50));
        DrawTrapSymbol(image, cell.x + 32, cell.y + 32, 34, kind);
        return;
    }
    DrawPlate(image, {cell.x + 12, cell.y + 12, 40, 40}, Hex(0x7a7078));
    DrawTrapSymbol(image, cell.x + 32, cell.y + 32, 30, kind);
}

// A trap carried as an item: the plate alone, in stone (set A) or in brass (set B).
void DrawTrapItem(CImage& image, const PixelRect& cell, int kind, bool brass)
{
    const Rgba face = brass ? Hex(0xb08a48) : Hex(0x7a7078);
    DrawPlate(image, {cell.x + 14, cell.y + 16, 36, 36}, face);
    if (kind == 0) {
        FillEllipse(image, cell.x + 32, cell.y + 34, 12, 9, Hex(0x120d14));
    } else {
        DrawTrapSymbol(image, cell.x + 32, cell.y + 34, 26, kind);
    }
    // A carrying ring on top.
    FillRing(image, cell.x + 32, cell.y + 13, 5, 3, brass ? Hex(0xe0c070) : Hex(0xa8b0bc), 1);
    // The outline comes last so that it runs around plate and ring together.
    AddOutline(image, cell, kPlateEdge);
}

CImage DrawTrapSheet()
{
    CImage sheet(512, 256);
    for (int kind = 0; kind < kTrapKinds; ++kind) {
        // Eight cells a row: kind 13 lands at x 320, y 64.
        DrawTrapCell(sheet, {kind % 8 * 64, kind / 8 * 64, 64, 64}, kind);
    }
    // The heroine's direction arrows for up, left, down and right.
    for (int i = 0; i < 4; ++i) {
        DrawArrowMark(sheet, i * 64 + 32, 192 + 32, 22, i * 90.0f, Hex(0xffe070), Hex(0x3a2a10));
    }
    DrawHeroine(sheet, {256, 192, 64, 64}, HeroinePose::EatBite, 4, 0);
    DrawHeroine(sheet, {320, 192, 64, 64}, HeroinePose::EatChew0, 4, 0);
    DrawHeroine(sheet, {384, 192, 64, 64}, HeroinePose::EatChew1, 4, 0);
    DrawHeroine(sheet, {448, 192, 64, 64}, HeroinePose::Tumble, 4, 0);
    return sheet;
}

// 16 cells, four a row, of trap items starting at a kind, in one set.
CImage DrawTrapItemSheet(int firstKind, int count, bool brass, int secondFirstKind = -1)
{
    CImage sheet(256, 256);
    for (int i = 0; i < 16; ++i) {
        int kind = firstKind + i;
        bool set = brass;
        if (secondFirstKind >= 0) {
            kind = i < 8 ? firstKind + i : secondFirstKind + i - 8;
            // With a second kind given, the brass argument is ignored: the first eight cells are
            // stone, the last eight brass. For the late sheet, cell 10 is kind 16 + 10 - 8 = 18 in
            // brass.
            set = i >= 8;
        }
        if (i < count) {
            DrawTrapItem(sheet, {i % 4 * 64, i / 4 * 64, 64, 64}, kind, set);
        }
    }
    return sheet;
}

}  // namespace

void AddTrapTextures(TextureJobs& jobs)
{
    jobs.push_back({kTrapKindSheetEntry, DrawTrapSheet});
    jobs.push_back({kTrapLateItemSheetEntry, [] { return DrawTrapItemSheet(16, 16, false, 16); }});
    jobs.push_back({kTrapItemSheetAEntry, [] { return DrawTrapItemSheet(0, 16, false); }});
    jobs.push_back({kTrapItemSheetBEntry, [] { return DrawTrapItemSheet(0, 16, true); }});
}
