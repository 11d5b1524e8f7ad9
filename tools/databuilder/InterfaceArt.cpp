/*
 * Draws the menu and mini-map textures in code and registers them as jobs. Each Draw function in
 * the unnamed namespace returns a complete image, and AddInterfaceTextures pairs it with its
 * entry. DrawTitleTile instead draws into a cell of an image that the caller owns. Shapes are
 * mostly layered from dark outline to fill to highlight, so the order of the drawing calls
 * matters.
 */
#include "InterfaceArt.h"

#include <cmath>

#include "DataParts.h"
#include "ItemArt.h"
#include "Painter.h"
#include "PixelFont.h"
#include "Symbols.h"

namespace {

// Window skin: the frame fills (1, 1) to (31, 101) of a 32 x 128 texture. Everything between
// the 12-pixel corners is the same along the edge, since the menus stretch those pieces.
CImage DrawWindowSkin(Rgba border, Rgba borderShade, Rgba fill)
{
    // Five nested shapes, each one pixel further in with a radius one smaller, from 5 down to 1.
    // Each leaves a one-pixel ring of the shape before it visible: ink, border, shade, ink, then
    // the fill. Changing one inset or radius alone makes a ring uneven.
    CImage skin(32, 128);
    const PixelRect frame{1, 1, 30, 100};
    FillRoundRect(skin, frame, 5, kInk);
    FillRoundRect(skin, {frame.x + 1, frame.y + 1, frame.width - 2, frame.height - 2}, 4, border);
    FillRoundRect(skin, {frame.x + 2, frame.y + 2, frame.width - 4, frame.height - 4}, 3, borderShade);
    FillRoundRect(skin, {frame.x + 3, frame.y + 3, frame.width - 6, frame.height - 6}, 2, kInk);
    FillRoundRect(skin, {frame.x + 4, frame.y + 4, frame.width - 8, frame.height - 8}, 1, fill);
    // A lit line along the top and left of the border.
    for (int x = frame.x + 4; x < frame.x + frame.width - 4; ++x) {
        skin.Set(x, frame.y + 1, Lighter(border, 0.45f));
    }
    // Runs from y 5 to 96, four pixels short of both frame ends, so the line keeps off the rounded
    // corners.
    for (int y = frame.y + 4; y < frame.y + frame.height - 4; ++y) {
        skin.Set(frame.x + 1, y, Lighter(border, 0.3f));
    }
    return skin;
}

CImage DrawCursor()
{
    CImage cursor(32, 32);
    // Two 16-pixel frames side by side, the same arrow in yellow and then in grey; x moves all the
    // points together.
    for (int frame = 0; frame < 2; ++frame) {
        const float x = frame * 16.0f;
        const Rgba fill = frame == 0 ? Hex(0xffd848) : Hex(0x9a9aa8);
        FillPolygon(cursor, {{x + 2, 6}, {x + 14, 14}, {x + 2, 22}}, kInk);
        FillPolygon(cursor, {{x + 3.5f, 8.5f}, {x + 12, 14}, {x + 3.5f, 19.5f}}, fill);
        FillPolygon(cursor, {{x + 3.5f, 8.5f}, {x + 9, 12.2f}, {x + 3.5f, 12.2f}}, Lighter(fill, 0.5f));
    }
    return cursor;
}

CImage DrawChevron()
{
    CImage chevron(16, 32);
    const std::vector<Vec2> outer = {{2, 2}, {8, 2}, {15, 14}, {8, 26}, {2, 26}, {9, 14}};
    const std::vector<Vec2> inner = {{4, 4}, {7.4f, 4}, {13.2f, 14}, {7.4f, 24}, {4, 24}, {10.6f, 14}};
    FillPolygon(chevron, outer, kInk);
    FillPolygon(chevron, inner, Hex(0xfff0b0));
    return chevron;
}

CImage DrawScrollKnob()
{
    CImage knob(16, 16);
    const Ramp ramp = MakeRamp(Hex(0xb0b8d8));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A rounded bar: caps in the top and bottom 6 rows, straight between.
            const float dy = y < 6 ? 6 - (y + 0.5f) : y >= 10 ? (y + 0.5f) - 10 : 0;
            // Distance to the bar's centre line. In a middle row dy is 0: column 0 is 7.5 away and
            // stays clear, column 1 is 6.5 away and gets ink, and column 2 is 5.5 away and gets
            // the ramp.
            const float dx = std::fabs(x + 0.5f - 8) ;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 6.5f) {
                continue;
            }
            Rgba colour = d > 5.6f ? kInk : x < 7 ? ramp[kRampLight] : x > 10 ? ramp[kRampShadow] : ramp[kRampBase];
            if (d <= 5.6f && x == 5 && y > 3 && y < 12) {
                colour = ramp[kRampHighlight];
            }
            knob.Set(x, y, colour);
        }
    }
    return knob;
}

CImage DrawItemSheet()
{
    CImage sheet(256, 256);
    // Each category is drawn twice: at 64 pixels, four to a row from the top, and at 28 pixels,
    // six to a row from y 192. Category 7 lands at (192, 64) and (28, 220).
    for (int category = 0; category < kItemCategoryCount; ++category) {
        DrawItemIcon(sheet, {category % 4 * 64, category / 4 * 64, 64, 64}, category);
        DrawItemIcon(sheet, {category % 6 * 28, 192 + category / 6 * 28, 28, 28}, category);
    }
    // The index after the last category. With eleven categories that is 11, which BuildItem draws
    // as the cannonball, and this cell is the next free one in the grid.
    DrawItemIcon(sheet, {192, 128, 64, 64}, kItemCategoryCount);
    // The trap object and stairs icons of the menus.
    FillRoundRect(sheet, {143, 224, 22, 22}, 2, kInk);
    FillRoundRect(sheet, {144, 225, 20, 20}, 2, Hex(0x7a7078));
    DrawTrapSymbol(sheet, 154, 235, 16, 3);
    sheet.Fill({170, 228, 24, 24}, kInk);
    // The treads darken as they go down. The integer step / 2 adds one extra row from the third
    // on, so they start at y 229, 234, 240 and 245 and end within the ink box.
    for (int step = 0; step < 4; ++step) {
        const Rgba tread = Mix(Hex(0xb0a494), Hex(0x2a222c), step / 4.0f);
        sheet.Fill({171, 229 + step * 5 + step / 2, 22, 4}, tread);
        sheet.Fill({171, 229 + step * 5 + step / 2, 22, 1}, Lighter(tread, 0.3f));
    }
    // Marks: equipped, tried and read.
    FillEllipse(sheet, 176, 200, 7.5f, 7.5f, kInk);
    // The marks lie right of x 168, where the sixth small-icon column ends.
    FillEllipse(sheet, 176, 200, 6.5f, 6.5f, Hex(0x3a6ad0));
    DrawPixelText(sheet, 174, 197, "E", Hex(0xfff0a0));
    FillRoundRect(sheet, {185, 193, 14, 14}, 3, kInk);
    FillRoundRect(sheet, {186, 194, 12, 12}, 2, Hex(0xe0a030));
    DrawPixelText(sheet, 190, 197, "?", Hex(0xffffff));
    FillRoundRect(sheet, {169, 209, 14, 14}, 3, kInk);
    FillRoundRect(sheet, {170, 210, 12, 12}, 2, Hex(0x40a060));
    DrawThickLine(sheet, 172.5f, 216, 175, 219, 0.8f, Hex(0xffffff));
    DrawThickLine(sheet, 175, 219, 180, 212.5f, 0.8f, Hex(0xffffff));
    return sheet;
}

CImage DrawMiniMapMark()
{
    CImage mark(8, 8);
    FillEllipse(mark, 4, 4, 4, 4, kInk);
    FillEllipse(mark, 4, 4, 3, 3, Hex(0xffc830));
    mark.Set(3, 2, Hex(0xfff8d0));
    return mark;
}

CImage DrawMiniMapDots()
{
    // Three 4-pixel dots, each rounded by leaving out its four corners; the lower right quarter
    // stays clear.
    CImage dots(8, 8);
    const Rgba colours[3] = {Hex(0xff4a3a), Hex(0x28c828), Hex(0xd040c0)};
    const int at[3][2] = {{0, 0}, {4, 0}, {0, 4}};
    for (int i = 0; i < 3; ++i) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
                if (!corner) {
                    dots.Set(at[i][0] + x, at[i][1] + y, x == 1 && y == 1 ? Lighter(colours[i], 0.5f) : colours[i]);
                }
            }
        }
    }
    return dots;
}

// The four diagonal arrows, one a quadrant, each near its quadrant's outer corner.
CImage DrawDiagonalMarker()
{
    CImage marker(128, 128);
    const int quadrant[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // up-left, down-left, down-right, up-right
    // The quadrant order must match the angle, which grows by 90 each time. The centres lie 20
    // pixels from the outer edges: 20 in the first half, 64 + 44 = 108 in the second.
    for (int i = 0; i < 4; ++i) {
        const float cx = quadrant[i][0] * 64 + (quadrant[i][0] ? 44 : 20);
        const float cy = quadrant[i][1] * 64 + (quadrant[i][1] ? 44 : 20);
        DrawArrowMark(marker, cx, cy, 22, 45.0f + i * 90.0f, Hex(0xffe070), Hex(0x3a2a10));
    }
    return marker;
}

}  // namespace

void DrawTitleTile(CImage& image, const PixelRect& cell, int tile)
{
    const Rgba base = Hex(0x1e2342), line = Hex(0x2c3360), light = Hex(0x39427a);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float n = TiledNoise(x / 8.0f, y / 8.0f, 8, 81 + tile);
            Rgba colour = Mix(base, Hex(0x232a4e), n);
            // Lines run along the top and left edges only, so tiles set side by side share one
            // line instead of doubling it.
            if (x == 0 || y == 0) {
                colour = line;
            } else if (x == 1 || y == 1) {
                colour = light;
            }
            image.Set(cell.x + x, cell.y + y, colour);
        }
    }
    if (tile == 8) {
        return;
    }
    // An emblem in faint gold: the things of the dungeon, one a tile.
    CImage emblem(64, 64);
    const Rgba gold = Hex(0x8a7a50);
    switch (tile) {
    case 0: DrawStar(emblem, 32, 32, 16, 7, 5, 0, gold); break;
    case 1: DrawArrowMark(emblem, 32, 32, 24, 45, gold, gold); break;
    case 2: DrawSkullMark(emblem, 32, 32, 30, gold); break;
    case 3: DrawSpiral(emblem, 32, 32, 30, gold); break;
    case 4:
        FillEllipse(emblem, 30, 32, 12, 12, gold);
        FillEllipse(emblem, 35, 28, 10, 10, kClear);
        break;
    case 5: DrawStar(emblem, 32, 32, 15, 5, 4, 45, gold); break;
    case 6: DrawZ(emblem, 32, 32, 22, gold); break;
    default:
        FillRing(emblem, 32, 32, 14, 11, gold, 1);
        FillEllipse(emblem, 32, 32, 4, 4, gold);
        break;
    }
    // The emblem is only a mask: any pixel with some alpha gets the same faint gold, blended so
    // that the noise below shows through.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (emblem.At(x, y).a != 0) {
                image.Blend(cell.x + x, cell.y + y, WithAlpha(gold, 80));
            }
        }
    }
}

// Draws nothing itself: it stores functions to be called for the images. The window skins need
// lambdas because they pass colours, one set for normal use and one for low HP.
void AddInterfaceTextures(TextureJobs& jobs)
{
    jobs.push_back({kScrollbarEntry, DrawScrollKnob});
    jobs.push_back({kItemSheetEntry, DrawItemSheet});
    jobs.push_back({kCursorEntry, DrawCursor});
    jobs.push_back({kWindowSkinEntry, [] { return DrawWindowSkin(Hex(0xd8d0b0), Hex(0x8a8268), Hex(0x10163a, 232)); }});
    jobs.push_back(
        {kLowHpWindowSkinEntry, [] { return DrawWindowSkin(Hex(0xe89080), Hex(0x9a4a40), Hex(0x4a1020, 232)); }});
    jobs.push_back({kMiniMapMarkEntry, DrawMiniMapMark});
    jobs.push_back({kMiniMapDotsEntry, DrawMiniMapDots});
    jobs.push_back({kPageArrowEntry, DrawChevron});
    jobs.push_back({kDiagonalMarkerEntry, DrawDiagonalMarker});
}
