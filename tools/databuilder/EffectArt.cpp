/*
 * Paints the effect textures from shapes and formulas. AddEffectTextures only lists the jobs; each
 * job later creates its own image, fills it and returns it, sharing no changing state with the
 * others in this code. Marks with a hard edge go through OutlinedMark in fixed rectangles of a
 * sheet, while glows and rings are worked out pixel by pixel from a distance to their centre. The
 * coordinates are the layout of the sheets, so a mark's rectangle and the shapes inside it have to
 * move together.
 */
#include <algorithm>
#include <cmath>

#include "DataParts.h"
#include "HeroineArt.h"
#include "MapArt.h"
#include "ModelRenderer.h"
#include "Painter.h"
#include "PixelFont.h"
#include "Symbols.h"

namespace {

// Two corners, with x1 and y1 just outside the area. Mind the difference from PixelRect, which
// Fill takes and which holds a width and height: {32, 0, 57, 29} as a Box is 25 wide.
struct Box {
    int x0, y0, x1, y1;
    float cx() const { return (x0 + x1) / 2.0f; }
    float cy() const { return (y0 + y1) / 2.0f; }
    float w() const { return static_cast<float>(x1 - x0); }
    float h() const { return static_cast<float>(y1 - y0); }
    PixelRect rect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

// The draw function paints in the coordinates of the whole sheet, not of the box. Shapes are kept
// a little inside the box to leave room for the outline.
template <typename Draw>
void OutlinedMark(CImage& sheet, const Box& box, Draw draw, Rgba outline = kInk)
{
    DrawOutlined(sheet, box.rect(), draw, outline);
}

// Two circles and a triangle that overlap into one shape. s is nearly the full width: each side
// reaches 0.22 + 0.26 = 0.48 of s from the centre, so s = 30 gives about 29 pixels.
void DrawHeart(CImage& image, float cx, float cy, float s, Rgba colour)
{
    FillEllipse(image, cx - s * 0.22f, cy - s * 0.12f, s * 0.26f, s * 0.26f, colour);
    FillEllipse(image, cx + s * 0.22f, cy - s * 0.12f, s * 0.26f, s * 0.26f, colour);
    FillPolygon(image, {{cx - s * 0.46f, cy - s * 0.06f}, {cx + s * 0.46f, cy - s * 0.06f}, {cx, cy + s * 0.45f}}, colour);
}

// One zigzag polygon, 0.96 of s high and 0.6 of s wide around its centre, so s = 31 stands about
// 30 pixels high.
void DrawLightning(CImage& image, float cx, float cy, float s, Rgba colour)
{
    FillPolygon(image,
                {{cx + s * 0.12f, cy - s * 0.48f}, {cx - s * 0.3f, cy + s * 0.06f}, {cx - s * 0.02f, cy + s * 0.06f},
                 {cx - s * 0.14f, cy + s * 0.48f}, {cx + s * 0.3f, cy - s * 0.1f}, {cx + s * 0.02f, cy - s * 0.1f}},
                colour);
}

void DrawDoll(CImage& image, float cx, float cy, float s, int step)
{
    const Rgba straw = Hex(0xd8b868), band = Hex(0xb03a3a);
    // Step 1 gives no swing and a straight pose. Step 0 moves each foot outwards, to 0.30 of s
    // from the middle, and step 2 moves them past each other, to 0.06 of s on the opposite side.
    // The arms tilt one way or the other with the same value.
    const float swing = (step - 1) * s * 0.18f;
    DrawThickLine(image, cx, cy + s * 0.12f, cx - s * 0.12f + swing, cy + s * 0.45f, s * 0.07f, straw);
    DrawThickLine(image, cx, cy + s * 0.12f, cx + s * 0.12f - swing, cy + s * 0.45f, s * 0.07f, straw);
    // The body comes after the legs so that it covers the point where they meet.
    FillEllipse(image, cx, cy, s * 0.17f, s * 0.22f, straw);
    DrawThickLine(image, cx - s * 0.3f, cy - s * 0.05f - swing * 0.5f, cx + s * 0.3f, cy - s * 0.05f + swing * 0.5f, s * 0.06f, straw);
    FillEllipse(image, cx, cy - s * 0.3f, s * 0.16f, s * 0.16f, straw);
    image.Fill({static_cast<int>(cx - s * 0.17f), static_cast<int>(cy + s * 0.05f), static_cast<int>(s * 0.34f), 2}, band);
    image.Set(static_cast<int>(cx - s * 0.06f), static_cast<int>(cy - s * 0.32f), kInk);
    image.Set(static_cast<int>(cx + s * 0.06f), static_cast<int>(cy - s * 0.32f), kInk);
}

void DrawIceCrystal(CImage& image, const Box& b)
{
    const float cx = b.cx(), cy = b.cy();
    FillPolygon(image,
                {{cx, static_cast<float>(b.y0) + 1}, {cx + b.w() * 0.45f, cy - b.h() * 0.2f}, {cx + b.w() * 0.4f, cy + b.h() * 0.3f},
                 {cx, static_cast<float>(b.y1) - 1}, {cx - b.w() * 0.4f, cy + b.h() * 0.3f}, {cx - b.w() * 0.45f, cy - b.h() * 0.2f}},
                Hex(0xa8e4ff, 230));
    // These two facets reuse corners of the outline above, so their edges meet it exactly. The
    // wedge between them on the right keeps the colour of the body.
    FillPolygon(image, {{cx, static_cast<float>(b.y0) + 1}, {cx + b.w() * 0.45f, cy - b.h() * 0.2f}, {cx, cy}}, Hex(0xe4f8ff, 240));
    FillPolygon(image, {{cx, cy}, {cx + b.w() * 0.4f, cy + b.h() * 0.3f}, {cx, static_cast<float>(b.y1) - 1}}, Hex(0x68b8f0, 230));
    DrawLine(image, static_cast<int>(cx), b.y0 + 2, static_cast<int>(cx), b.y1 - 2, Hex(0xffffff, 200));
}

void DrawChain(CImage& image, const Box& b)
{
    const Rgba metal = Hex(0xa8b0c0);
    FillRing(image, b.cx(), b.cy() + 6, 13, 9, metal, 0.55f);
    for (int i = 0; i < 4; ++i) {
        // Links sit 8 pixels apart and every second one hangs 2 pixels lower: for the box starting
        // at (28, 72) the centres are (33, 80), (41, 82), (49, 80) and (57, 82).
        const float x = b.x0 + 5 + i * 8.0f, y = b.y0 + 8 + (i % 2) * 2.0f;
        FillRing(image, x, y, 4, 2, metal, 1.3f);
    }
}

// Each mark has its own rectangle on a 256 by 128 sheet, and the rectangles are packed closely, so
// check the neighbours before enlarging one. Within a mark later shapes cover earlier ones, which
// is why highlights and pupils come last.
void DrawConditionSheet(CImage& s)
{
    OutlinedMark(s, {0, 0, 32, 32}, [](CImage& l) { DrawArrowMark(l, 16, 16, 22, 0, Hex(0xff5a3a), Hex(0x8a1a10)); });
    OutlinedMark(s, {32, 0, 57, 29}, [](CImage& l) {
        FillPolygon(l, {{35, 3}, {54, 3}, {53, 15}, {44.5f, 27}, {36, 15}}, Hex(0x4a8ae0));
        FillPolygon(l, {{38, 5}, {44.5f, 5}, {44.5f, 24}, {38.5f, 14}}, Hex(0x8ac0ff));
    });
    OutlinedMark(s, {64, 0, 100, 36}, [](CImage& l) {
        DrawStar(l, 82, 18.5f, 16.5f, 7, 5, 0, Hex(0xffd040));
        DrawStar(l, 81, 17, 8, 3.5f, 5, 0, Hex(0xfff4b0));
    });
    OutlinedMark(s, {100, 0, 134, 32}, [](CImage& l) { DrawArrowMark(l, 117, 16, 22, 180, Hex(0xf0f0f0), Hex(0x909090)); });
    OutlinedMark(s, {140, 5, 160, 43}, [](CImage& l) {
        FillPolygon(l, {{147, 7}, {153, 7}, {153, 30}, {150, 36}, {147, 30}}, Hex(0xd0d8e4));
        l.Fill({142, 11, 16, 3}, Hex(0xd4a238));
        l.Fill({148, 7, 4, 4}, Hex(0x7a4a24));
    });
    OutlinedMark(s, {173, 8, 207, 42}, [](CImage& l) {
        DrawSpiral(l, 190, 25, 28, Hex(0xf8d838));
        DrawStar(l, 199, 14, 4, 1.5f, 4, 0, Hex(0xffffff));
    });
    OutlinedMark(s, {214, 0, 256, 24}, [](CImage& l) {
        FillEllipse(l, 235, 12, 19, 10, Hex(0xf4f4f0));
        FillEllipse(l, 235, 12, 7, 7, Hex(0x3a5ab0));
        FillEllipse(l, 235, 12, 3.5f, 3.5f, kInk);
        FillEllipse(l, 233, 10, 1.5f, 1.5f, Hex(0xffffff));
    });
    // The darkness that spreads over the eye from the top left.
    for (int y = 32; y < 68; ++y) {
        for (int x = 0; x < 36; ++x) {
            const float dx = (x + 0.5f - 18) / 18, dy = (y + 0.5f - 50) / 18;
            // Noise makes the rim ragged and also tints the pixel. Where n is 0 the limit of 0.75
            // puts the edge about 15.6 pixels from the centre at (18, 50); a higher n pushes it
            // outwards. These pixels go straight to the sheet and get no outline.
            const float n = TiledNoise(x / 4.0f, y / 4.0f, 32, 91);
            if (dx * dx + dy * dy < 0.75f + n * 0.35f) {
                s.Set(x, y, Mix(Hex(0x141020, 235), Hex(0x3a3050, 235), n));
            }
        }
    }
    OutlinedMark(s, {38, 32, 58, 70}, [](CImage& l) {
        l.Fill({41, 34, 14, 34}, Hex(0xf2e6c0));
        l.Fill({41, 34, 14, 2}, Hex(0xfff8e0));
    });
    OutlinedMark(s, {60, 38, 74, 52}, [](CImage& l) {
        DrawThickLine(l, 63, 41, 71, 49, 1.2f, Hex(0xffffff));
        DrawThickLine(l, 71, 41, 63, 49, 1.2f, Hex(0xffffff));
    });
    OutlinedMark(s, {60, 53, 74, 69}, [](CImage& l) {
        FillRing(l, 67, 61, 6, 3.8f, Hex(0xffffff), 1);
        FillEllipse(l, 67, 61, 1.6f, 1.6f, Hex(0xffffff));
    });
    OutlinedMark(s, {76, 38, 110, 72}, [](CImage& l) {
        for (int i = 0; i < 4; ++i) {
            // The extra quarter of pi turns the four arms onto the diagonals. They run from 4 to
            // 13 pixels from the centre, which leaves the middle open.
            const float a = i * kPi / 2 + kPi / 4;
            DrawThickLine(l, 93 + std::cos(a) * 4, 55 + std::sin(a) * 4, 93 + std::cos(a) * 13, 55 + std::sin(a) * 13, 3.0f,
                          Hex(0xe83030));
        }
    });
    OutlinedMark(s, {112, 50, 146, 84}, [](CImage& l) {
        FillPolygon(l, {{129, 52}, {136, 62}, {141, 57}, {143, 72}, {136, 82}, {122, 82}, {115, 72}, {118, 60}, {123, 65}},
                    Hex(0xe8402a));
        FillPolygon(l, {{129, 62}, {135, 72}, {133, 80}, {125, 80}, {123, 72}}, Hex(0xffc040));
    });
    OutlinedMark(s, {148, 50, 182, 84}, [](CImage& l) { DrawLightning(l, 165, 67, 31, Hex(0xfff048)); });
    OutlinedMark(s, {216, 26, 230, 42}, [](CImage& l) { DrawZ(l, 223, 34, 10, Hex(0xd8ecff)); });
    // Fragile: a glass heart with a crack down the middle, where the two halves come apart.
    OutlinedMark(s, {184, 50, 218, 84}, [](CImage& l) {
        DrawHeart(l, 201, 67, 30, Hex(0xf06a8a));
        FillEllipse(l, 194, 61, 3.5f, 3, Hex(0xffd0dc));
        for (int y = 54; y < 82; ++y) {
            // The crack changes column every two rows: rows 54 and 55 use 202, rows 56 and 57 use
            // 201, and so on.
            l.Set(y % 4 < 2 ? 201 : 202, y, kInk);
        }
    });
    OutlinedMark(s, {220, 44, 246, 66}, [](CImage& l) {
        FillEllipse(l, 232, 61, 11, 3, Hex(0xa8c070));
        FillEllipse(l, 230, 54, 7.5f, 7, Hex(0xc07a3a));
        DrawSpiral(l, 230, 54, 11, Hex(0x6a3a1a));
        DrawThickLine(l, 241, 60, 243, 51, 0.7f, Hex(0x7a9050));
    });
    OutlinedMark(s, {2, 70, 26, 104}, [](CImage& l) {
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if (GlyphPixel('?', column, row)) {
                    // Each set pixel of the font glyph becomes a block of 4 by 4.
                    l.Fill({4 + column * 4, 73 + row * 4, 4, 4}, Hex(0xf8f0ff));
                }
            }
        }
    });
    OutlinedMark(s, {28, 72, 62, 106}, [](CImage& l) { DrawChain(l, {28, 72, 62, 106}); });
    const Box dolls[3] = {{64, 74, 88, 104}, {90, 86, 112, 118}, {114, 86, 136, 118}};
    // The first doll stands straight and the other two hold the opposite ends of the swing,
    // matching the steps of DrawDoll.
    const int dollSteps[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        OutlinedMark(s, dolls[i], [&](CImage& l) { DrawDoll(l, dolls[i].cx(), dolls[i].cy(), dolls[i].h() * 0.95f, dollSteps[i]); });
    }
    // The crystal's box is one pixel smaller on each side than the mark's, which leaves room for
    // the outline, here blue instead of ink.
    OutlinedMark(s, {138, 86, 166, 122}, [](CImage& l) { DrawIceCrystal(l, {139, 87, 165, 121}); }, Hex(0x2a4a7a));
    DrawStar(s, 237.5f, 31.5f, 5.5f, 1.5f, 4, 0, Hex(0xffffff));
    FillEllipse(s, 237.5f, 31.5f, 1.5f, 1.5f, Hex(0xffffff));
    // A note for the song, white so that each note takes its own colour.
    OutlinedMark(s, {2, 108, 18, 124}, [](CImage& l) {
        FillEllipse(l, 8, 120, 3.5f, 2.8f, Hex(0xffffff));
        l.Fill({10, 110, 2, 10}, Hex(0xffffff));
        DrawThickLine(l, 11, 110, 15, 114, 0.9f, Hex(0xffffff));
    });
    // The call for help: H, E, L, P and !, each in its own rectangle.
    const int glyphX[5] = {20, 36, 50, 62, 76}, glyphW[5] = {14, 12, 10, 12, 6};
    const char glyphs[5] = {'H', 'E', 'L', 'P', '!'};
    for (int i = 0; i < 5; ++i) {
        const Box box{glyphX[i], 110, glyphX[i] + glyphW[i], 126};
        OutlinedMark(s, box, [&](CImage& l) {
            const int scale = 2;
            // Half the drawn width is taken from the centre, so each letter sits in the middle of
            // its rectangle whatever that rectangle's width.
            const int left = static_cast<int>(box.cx()) - (kGlyphWidth * scale) / 2;
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int column = 0; column < kGlyphWidth; ++column) {
                    if (GlyphPixel(glyphs[i], column, row)) {
                        l.Fill({left + column * scale, 111 + row * scale, scale, scale}, Hex(0xffe060));
                    }
                }
            }
        });
    }
    // The menu's mark under the digit being edited.
    OutlinedMark(s, {220, 68, 248, 82}, [](CImage& l) {
        FillPolygon(l, {{234, 70}, {239, 75}, {229, 75}}, Hex(0xffe060));
        l.Fill({223, 76, 22, 3}, Hex(0xffe060));
    });
}

// A four-pointed glint in the top left 39 by 39 pixels; the rest of the texture stays empty. The
// colour is plain white throughout, and the shape lies in the alpha alone.
CImage DrawDefenceGlint()
{
    CImage glint(64, 64);
    for (int y = 0; y < 39; ++y) {
        for (int x = 0; x < 39; ++x) {
            const float dx = x + 0.5f - 19.5f, dy = y + 0.5f - 19.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The first factor keeps only pixels within 1.6 of an axis, and the second fades the
            // ray out at 19 pixels. Ten pixels to the right of the centre the halo has ended and
            // the ray gives 1 - 10 / 19, about 0.47, so the alpha is 120.
            const float ray = std::max(std::max(0.0f, 1 - std::fabs(dx) / 1.6f), std::max(0.0f, 1 - std::fabs(dy) / 1.6f)) *
                              std::max(0.0f, 1 - d / 19.0f);
            const float halo = std::max(0.0f, 1 - d / 9.0f);
            const float v = std::min(1.0f, ray + halo * 0.7f);
            if (v > 0.05f) {
                glint.Set(x, y, Rgba{255, 255, 255, static_cast<std::uint8_t>(v * 255)});
            }
        }
    }
    return glint;
}

// The shock ring of an explosion: fire on the outside, hot white on the inside edge.
CImage DrawExplosionRing()
{
    CImage ring(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Distance is 1 at the middle of each side of the texture, so the ring's centre line
            // at 0.8 lies about 51 pixels out.
            const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 64;
            const float n = TiledNoise(x / 6.0f, y / 6.0f, 22, 101);
            // Band is 1 on the centre line and falls to 0 at the ring's edges. Noise varies the
            // half width, which is 0.14, or about 9 pixels, where n is 0.
            const float band = 1 - std::fabs(d - 0.8f) / (0.14f + n * 0.06f);
            if (band <= 0) {
                continue;
            }
            // Colours follow the band value, so the palest lies along the centre line and the red
            // on both rims. The alpha below is full from a band of 0.625 upwards and fades only
            // near the rims.
            const Rgba colour = band > 0.75f ? Hex(0xfff4c0) : band > 0.45f ? Hex(0xffb040) : Hex(0xe05020);
            ring.Set(x, y, WithAlpha(colour, static_cast<std::uint8_t>(std::min(1.0f, band * 1.6f) * 255)));
        }
    }
    return ring;
}

// The flat ring of dust and flame that spreads over the floor.
CImage DrawFlatRing()
{
    CImage ring(128, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Dividing by 64 across and 32 down turns the circle into an ellipse twice as wide as
            // it is high, filling the texture's shape.
            const float dx = (x + 0.5f - 64) / 64, dy = (y + 0.5f - 32) / 32;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float n = TiledNoise(x / 5.0f, y / 5.0f, 26, 111);
            const float band = 1 - std::fabs(d - 0.78f) / (0.18f + n * 0.08f);
            if (band <= 0) {
                continue;
            }
            const Rgba colour = band > 0.7f ? Hex(0xffe0a0) : band > 0.4f ? Hex(0xd89050) : Hex(0x8a6a50);
            // The alpha stops at 230, so even the brightest part of the ring lets a little of the
            // floor through.
            ring.Set(x, y, WithAlpha(colour, static_cast<std::uint8_t>(std::min(1.0f, band * 1.5f) * 230)));
        }
    }
    return ring;
}

CImage DrawSparkle()
{
    // Everything is centred on (12, 12), so the sparkle fills the top left 24 by 24 pixels and the
    // remainder stays empty. The turned star and the core go on last, over the larger star.
    CImage sparkle(32, 32);
    DrawStar(sparkle, 12, 12, 11.5f, 2.6f, 4, 0, Hex(0xfff4b0));
    DrawStar(sparkle, 12, 12, 6.5f, 2.0f, 4, 45, Hex(0xffffff));
    FillEllipse(sparkle, 12, 12, 2.5f, 2.5f, Hex(0xffffff));
    return sparkle;
}

// Four icons in cells of 64 by 64, numbered along the rows: the column plus twice the row gives
// the number, so icon 2 starts at (0, 64).
CImage DrawPopupIcons()
{
    CImage icons(128, 128);
    // 0: a wall breaks: flying rubble round a burst.
    OutlinedMark(icons, {0, 0, 64, 64}, [](CImage& l) {
        DrawStar(l, 32, 32, 26, 12, 8, 0, Hex(0xf0d070));
        DrawStar(l, 32, 32, 14, 7, 8, 22, Hex(0xfff4c0));
        // Each row holds a stone's centre x, centre y and radius.
        const float rocks[5][3] = {{10, 12, 4}, {54, 14, 3.5f}, {8, 50, 3.5f}, {55, 52, 4.5f}, {32, 6, 3}};
        for (const auto& r : rocks) {
            ShadeDisc(l, r[0], r[1], r[2], MakeRamp(Hex(0x8a7f78)));
        }
    });
    // 1: an alarm mark.
    OutlinedMark(icons, {64, 0, 128, 64}, [](CImage& l) {
        FillEllipse(l, 96, 32, 24, 24, Hex(0xf8d040));
        FillEllipse(l, 96, 32, 20, 20, Hex(0xffe680));
        l.Fill({92, 14, 8, 22}, Hex(0xd02a20));
        l.Fill({92, 41, 8, 8}, Hex(0xd02a20));
    });
    // 2: weakened equipment: a cracked shield with a falling arrow.
    OutlinedMark(icons, {0, 64, 64, 128}, [](CImage& l) {
        DrawTrapSymbol(l, 28, 96, 44, 13);
        DrawArrowMark(l, 50, 104, 16, 180, Hex(0x5a8ae0), Hex(0x1a2a5a));
    });
    // 3: dark magic: a skull in a purple flame.
    OutlinedMark(icons, {64, 64, 128, 128}, [](CImage& l) {
        FillPolygon(l, {{96, 68}, {106, 80}, {114, 76}, {118, 98}, {110, 120}, {82, 120}, {74, 98}, {78, 78}, {86, 82}},
                    Hex(0x7a3ad0));
        DrawSkullMark(l, 96, 100, 30, Hex(0xe8e0f0));
    });
    return icons;
}

// The sword is modelled along the z axis with its tip at the lowest z: the last limb tapers from
// 2.4 to 0.3 to form the point, and guard, grip and pommel follow at 39.5, 45 and 50.5.
CImage DrawFallingSword()
{
    ModelPalette palette{MakeMaterial(Hex(0xd0dae6), true), MakeMaterial(Hex(0xe0b040), true), MakeMaterial(Hex(0x6a4a8a))};
    CModel m;
    m.Box({0, 0, 20}, {2.6f, 0.8f, 19}, 0);
    m.Box({0, 0, 39.5f}, {8, 1.4f, 1.4f}, 1);
    m.Box({0, 0, 45}, {1.5f, 1.5f, 4.5f}, 2);
    m.Sphere({0, 0, 50.5f}, 2.2f, 1);
    m.Limb({0, 0, 1}, {0, 0, -1.5f}, 2.4f, 0.3f, 0);
    ModelView view;
    view.elevationDegrees = 5;
    view.originY = 60;
    CImage sword(64, 64);
    RenderModel(m, palette, view, sword, {0, 0, 64, 64});
    return sword;
}

// The reading circle: rings and runes on the floor, 96 x 74 with its centre at (48, 37).
// Returns how strongly a pixel belongs to it (0 outside, 1 solid) and where along the circle's
// drawing it lies (0 first .. 1 last).
float CirclePresence(float x, float y, float* order)
{
    // The offsets are scaled by the radii 46 and 30, so all tests below can treat the flattened
    // circle as round. The outer ring at 0.93 is thus about 43 pixels from the centre sideways and
    // 28 up or down.
    const float dx = (x - 48) / 46, dy = (y - 37) / 30;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float angle = std::atan2(dx, -dy);  // 0 at the top, clockwise
    // Sweep runs from 0 to just under 1 over a full turn: the right-hand side gives 0.25 and the
    // left, where atan2 is negative, 0.75.
    const float sweep = (angle < 0 ? angle + 2 * kPi : angle) / (2 * kPi);
    float presence = 0;
    if (std::fabs(d - 0.93f) < 0.05f || std::fabs(d - 0.62f) < 0.04f) {
        presence = 1;
    }
    // A six-pointed star between the rings, and runes on the outer band.
    for (int i = 0; i < 6; ++i) {
        // Each line joins two of six corners that lie 120 degrees apart. Even values of i draw one
        // triangle and odd values the other, and together they make the star.
        const float a0 = i * kPi / 3, a1 = a0 + 2 * kPi / 3;
        const float x0 = std::sin(a0) * 0.62f, y0 = -std::cos(a0) * 0.62f, x1 = std::sin(a1) * 0.62f, y1 = -std::cos(a1) * 0.62f;
        // This finds the nearest point of the line by projection; the clamp stops the line at its
        // corners instead of letting it run on through the ring.
        const float t = std::clamp(((dx - x0) * (x1 - x0) + (dy - y0) * (y1 - y0)) / ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)),
                                   0.0f, 1.0f);
        const float ex = dx - (x0 + (x1 - x0) * t), ey = dy - (y0 + (y1 - y0) * t);
        if (std::sqrt(ex * ex + ey * ey) < 0.035f) {
            presence = 1;
        }
    }
    if (d > 0.72f && d < 0.84f) {
        // The band is cut into 24 equal cells. Each gets an upright stroke over its first 18
        // percent and a short bar at half height that reaches 55 percent.
        const float rune = std::fmod(sweep * 24, 1.0f);
        const float radial = (d - 0.72f) / 0.12f;
        if ((rune < 0.18f && radial > 0.15f && radial < 0.85f) || (rune < 0.55f && std::fabs(radial - 0.5f) < 0.14f)) {
            presence = 1;
        }
    }
    *order = std::min(0.98f, sweep * 0.9f + std::min(d, 1.0f) * 0.08f);
    // The order depends mainly on the angle and slightly on the distance, so the circle is drawn
    // clockwise from the top, inner parts a little ahead. It is set for pixels outside the shape
    // too, so callers must look at the presence first.
    return presence;
}

// Layer 0: the circle as a reveal map. Red and green hold when each pixel appears (see the
// splash reveal program in the effect files); alpha is its shape.
void DrawRevealMap(CImage& sheet)
{
    for (int y = 0; y < 74; ++y) {
        for (int x = 0; x < 96; ++x) {
            float order = 0;
            if (CirclePresence(x + 0.5f, y + 0.5f, &order) <= 0) {
                continue;
            }
            // Red and green act as two digits. Order 0.25 gives a threshold of about 0.564, stored
            // as red 255 and green 144. Order 0.8 gives about -0.396, so red drops to 254 and
            // green holds 0.604 of 255, which is 154. The limit of 0.98 on the order keeps the
            // threshold above -1, so one step of red is enough.
            const float threshold = 1 - order * 1.745098f;
            Rgba texel{255, 0, 255, 255};
            if (threshold >= 0) {
                texel.g = static_cast<std::uint8_t>(std::lround(threshold * 255));
            } else {
                texel.r = 254;
                texel.g = static_cast<std::uint8_t>(std::lround((threshold + 1) * 255));
            }
            sheet.Set(x, y, texel);
        }
    }
}

// Uses the same presence test at the same pixel centres as DrawRevealMap, so the finished circle
// covers exactly the pixels that the map reveals. The order is ignored, and the outline is added
// once the whole shape is there.
void DrawCircleFinished(CImage& sheet, int left, int top)
{
    for (int y = 0; y < 74; ++y) {
        for (int x = 0; x < 96; ++x) {
            float order = 0;
            if (CirclePresence(x + 0.5f, y + 0.5f, &order) > 0) {
                sheet.Set(left + x, top + y, Hex(0xf0fcff));
            }
        }
    }
    AddOutline(sheet, {left, top, 96, 74}, Hex(0x60d0f0, 200));
}

void DrawCircleGlow(CImage& sheet)
{
    for (int y = 0; y < 68; ++y) {
        for (int x = 0; x < 90; ++x) {
            const float dx = (x + 0.5f - 45) / 45, dy = (y + 0.5f - 34) / 34;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 1) {
                // The squared falloff makes the glow drop quickly: the alpha nears 230 in the
                // centre but is only 57 halfway out. The offset of (99, 3) puts it to the right of
                // the 96 pixel wide reveal map.
                sheet.Set(99 + x, 3 + y, WithAlpha(Hex(0x7ae0ff), static_cast<std::uint8_t>((1 - d) * (1 - d) * 230)));
            }
        }
    }
}

void DrawBadge(CImage& sheet)
{
    // Writes text with each font pixel as a 2 by 2 block and one empty font column between
    // letters.
    auto drawGlyphs = [&](const char* text, int left, int top) {
        const int scale = 2;
        int pen = left;
        for (const char* c = text; *c != '\0'; ++c) {
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int column = 0; column < kGlyphWidth; ++column) {
                    if (GlyphPixel(*c, column, row)) {
                        sheet.Fill({pen + column * scale, top + row * scale, scale, scale}, Hex(0xffe070));
                    }
                }
            }
            pen += (kGlyphWidth + 1) * scale;
        }
    };
    FillRoundRect(sheet, {3, 153, 24, 19}, 4, Hex(0x2a3a8a));
    drawGlyphs("Lv", 4, 156);
    AddOutline(sheet, {2, 150, 26, 24}, kInk);
    const char* digits[5] = {"1", "2", "3", "4", "?"};
    for (int i = 0; i < 5; ++i) {
        // The five cells are 16 wide and 18 apart, at x = 30, 48, 66, 84 and 102. The glyph starts
        // 3 pixels inside its cell, so change both offsets together.
        drawGlyphs(digits[i], 33 + 18 * i, 155);
        AddOutline(sheet, {30 + 18 * i, 150, 16, 24}, kInk);
    }
}

// The growing sprite of a halving blow: a bolt of lightning.
void DrawGrowingSprite(CImage& sheet)
{
    OutlinedMark(sheet, {0, 192, 64, 256}, [](CImage& l) {
        DrawLightning(l, 32, 222, 58, Hex(0xfff080));
        // The smaller white bolt goes over the yellow one, shifted by a pixel, and leaves a yellow
        // rim around a white core.
        DrawLightning(l, 31, 221, 40, Hex(0xffffff));
    });
}

// The sprite that opens and closes for a random blow: a pair of jaws.
void DrawSplitSprite(CImage& sheet)
{
    OutlinedMark(sheet, {64, 192, 128, 256}, [](CImage& l) {
        // The value of side mirrors one jaw into the other: the outer edges fall at x = 66 and
        // 126, the inner ones at 92 and 100.
        for (const int side : {-1, 1}) {
            const float x = 96 + side * 20;
            FillPolygon(l, {{x, 196}, {x + side * 10, 210}, {x + side * 10, 240}, {x, 254}, {96 + side * 4.0f, 236}, {96 + side * 4.0f, 214}},
                        Hex(0x9a2a4a));
            for (int t = 0; t < 4; ++t) {
                const float ty = 204 + t * 12;
                // The tips reach one pixel past the middle at 96, so the teeth of both jaws
                // overlap there.
                FillPolygon(l, {{96 + side * 4.0f, ty}, {96 + side * 4.0f, ty + 8}, {96 - side * 1.0f, ty + 4}}, Hex(0xf4f0e0));
            }
        }
    });
}

// The areas used here do not overlap, so the order of the calls is free. Anything moved or
// enlarged must be checked against all the other rectangles, including the fixed positions inside
// DrawCircleGlow, DrawBadge and the two sprite functions.
CImage DrawEffectsSheet()
{
    CImage sheet(256, 256);
    DrawRevealMap(sheet);
    DrawCircleGlow(sheet);
    DrawCircleFinished(sheet, 0, 74);
    DrawObstacle(sheet, {96, 74, 64, 64}, false);
    DrawBlockingTile(sheet, {192, 128, 64, 64}, false);
    DrawBadge(sheet);
    DrawGrowingSprite(sheet);
    DrawSplitSprite(sheet);
    DrawHeroine(sheet, {192, 0, 64, 64}, HeroinePose::ReadScroll, 4, 0);
    DrawHeroine(sheet, {192, 64, 64, 64}, HeroinePose::ReadScrollGlow, 4, 0);
    DrawHeroine(sheet, {128, 192, 64, 64}, HeroinePose::RaiseWeapon, 4, 0);
    DrawHeroine(sheet, {192, 192, 64, 64}, HeroinePose::RaiseShield, 4, 0);
    return sheet;
}

}  // namespace

void AddEffectTextures(TextureJobs& jobs)
{
    // DrawConditionSheet paints into an image it is given, so this job creates the image first;
    // the other functions return their own.
    jobs.push_back({kConditionSheetEntry, [] {
                        CImage sheet(256, 128);
                        DrawConditionSheet(sheet);
                        return sheet;
                    }});
    jobs.push_back({kDefenceGlintEntry, DrawDefenceGlint});
    jobs.push_back({kExplosionRingEntry, DrawExplosionRing});
    jobs.push_back({kFlatRingEntry, DrawFlatRing});
    jobs.push_back({kEffectSheetEntry, DrawEffectsSheet});
    jobs.push_back({kSparkleEntry, DrawSparkle});
    jobs.push_back({kPopupIconsEntry, DrawPopupIcons});
    jobs.push_back({kFallingSpriteEntry, DrawFallingSword});
}
