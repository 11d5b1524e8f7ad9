/*
 * Draws three program icons in code and writes each as a PNG at four sizes. WriteProgramIcons
 * walks a table of names and draw functions; each draw function makes a fresh square image, lays
 * the shared tile with DrawIconGround, then paints its own picture on top. No icon is scaled down
 * from a larger one: the shapes are worked out again for each size, with minimum widths that keep
 * thin parts visible at 16 pixels.
 */
#include <cmath>
#include <string>

#include "DataParts.h"
#include "HeroineArt.h"
#include "Painter.h"
#include "PngEncoder.h"

namespace {

// A rounded tile with a gold rim and a falling light inside, the ground of every icon.
void DrawIconGround(CImage& icon, Rgba top, Rgba bottom)
{
    const int size = icon.Width();
    // Integer division would give a rim of 0 below 32 pixels, hence the minimums. Size 16 gets
    // radius 2 and rim 1; size 256 gets radius 42 and rim 8.
    const int radius = std::max(2, size / 6);
    const int rim = std::max(1, size / 32);
    FillRoundRect(icon, {0, 0, size, size}, radius, kInk);
    FillRoundRect(icon, {rim, rim, size - 2 * rim, size - 2 * rim}, radius - rim, Hex(0xd8b050));
    // This scratch image is only a mask: its filled pixels mark where the gradient may go, so the
    // gradient keeps rounded corners and leaves the rim alone.
    CImage inside(size, size);
    const int inset = 2 * rim;
    FillRoundRect(inside, {inset, inset, size - 2 * inset, size - 2 * inset}, std::max(1, radius - inset), kInk);
    for (int y = 0; y < size; ++y) {
        const Rgba colour = Mix(top, bottom, static_cast<float>(y) / size);
        for (int x = 0; x < size; ++x) {
            if (inside.At(x, y).a != 0) {
                icon.Set(x, y, colour);
            }
        }
    }
}

CImage GameIcon(int size)
{
    CImage icon(size, size);
    DrawIconGround(icon, Hex(0x3a5ab0), Hex(0x182850));
    DrawHeroinePortrait(icon, {0, 0, size, size}, size / 30.0f);
    return icon;
}

// A map with a grid of rooms and a quill pen across it.
CImage EditorIcon(int size)
{
    CImage icon(size, size);
    DrawIconGround(icon, Hex(0x5a8a4a), Hex(0x2a4a2a));
    const float s = size / 64.0f;
    const PixelRect sheet{static_cast<int>(10 * s), static_cast<int>(12 * s), static_cast<int>(44 * s), static_cast<int>(40 * s)};
    icon.Fill({sheet.x - 1, sheet.y - 1, sheet.width + 2, sheet.height + 2}, kInk);
    icon.Fill(sheet, Hex(0xf0e2b8));
    const int cells = 5;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // Since 3 and 7 both leave 3 when divided by 4, this picks the cells where i + j is 0,
            // 4 or 8: seven rooms, the same at every size.
            if ((i * 3 + j * 7) % 4 == 0) {
                icon.Fill({sheet.x + i * sheet.width / cells + 1, sheet.y + j * sheet.height / cells + 1,
                           std::max(1, sheet.width / cells - 1), std::max(1, sheet.height / cells - 1)},
                          Hex(0x8a6a40));
            }
        }
    }
    // Left out at 16 pixels, where a cell is only 2 pixels wide and the lines would cover more
    // than half the sheet.
    for (int i = 1; i < cells && size >= 32; ++i) {
        for (int t = 0; t < sheet.height; ++t) {
            icon.Set(sheet.x + i * sheet.width / cells, sheet.y + t, Hex(0xc0a878));
        }
        for (int t = 0; t < sheet.width; ++t) {
            icon.Set(sheet.x + t, sheet.y + i * sheet.height / cells, Hex(0xc0a878));
        }
    }
    DrawThickLine(icon, 50 * s, 10 * s, 26 * s, 46 * s, std::max(0.6f, 1.6f * s), kInk);
    DrawThickLine(icon, 50 * s, 10 * s, 26 * s, 46 * s, std::max(0.5f, 1.0f * s), Hex(0xe8e4f0));
    FillPolygon(icon, {{50 * s, 8 * s}, {58 * s, 6 * s}, {44 * s, 26 * s}, {40 * s, 22 * s}}, Hex(0xd84a4a));
    FillPolygon(icon, {{26 * s, 46 * s}, {24 * s, 50 * s}, {28 * s, 47 * s}}, kInk);
    return icon;
}

// A cog wheel.
CImage SettingsIcon(int size)
{
    CImage icon(size, size);
    DrawIconGround(icon, Hex(0x7a6aa8), Hex(0x3a2a5a));
    const float c = size / 2.0f, s = size / 64.0f;
    const int teeth = 8;
    std::vector<Vec2> gear;
    for (int i = 0; i < teeth * 4; ++i) {
        // Four points make one tooth, 11.25 degrees apart. Points 1 and 2 sit at 22 units and form
        // its top, points 0 and 3 at 17 units form its foot.
        const float a = i * kPi / (teeth * 2) - kPi / (teeth * 4);
        const float r = (i % 4 == 1 || i % 4 == 2) ? 22 * s : 17 * s;
        gear.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    }
    FillPolygon(icon, gear, kInk);
    std::vector<Vec2> inner;
    for (const Vec2 p : gear) {
        inner.push_back({c + (p.x - c) * 0.9f, c + (p.y - c) * 0.9f});
    }
    FillPolygon(icon, inner, Hex(0xc8ccd8));
    FillEllipse(icon, c - 2 * s, c - 2 * s, 10 * s, 10 * s, Hex(0xe8ecf4));
    FillEllipse(icon, c, c, 7 * s, 7 * s, kInk);
    FillEllipse(icon, c, c, 5.5f * s, 5.5f * s, Hex(0x3a2a5a));
    return icon;
}

}  // namespace

bool WriteProgramIcons(const std::string& folder)
{
    struct Program {
        const char* name;
        CImage (*draw)(int);
    };
    const Program programs[] = {{"Quillmoor", GameIcon}, {"RiloMapEditor", EditorIcon}, {"QuillmoorConfig", SettingsIcon}};
    for (const Program& program : programs) {
        for (const int size : {16, 32, 48, 256}) {
            const std::string path = folder + "/" + program.name + "-" + std::to_string(size) + ".png";
            // The first failure ends the run, and icons already written stay on disk.
            if (!WritePngFile(program.draw(size), path)) {
                return false;
            }
        }
    }
    return true;
}
