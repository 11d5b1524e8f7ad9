/*
 * Draws small symbols from filled polygons, ellipses, rings and thick lines, placed as fractions
 * of a size around a centre, with y growing downwards. DrawTrapSymbol turns a kind number into one
 * of them and draws it on a separate layer through DrawOutlined, so the finished shape gets its
 * outline as a whole. The private Draw helpers serve that switch, while the public functions can
 * also draw straight on an image. Later shapes cover earlier ones, so the order of calls inside a
 * helper often matters.
 */
#include "Symbols.h"

#include <cmath>
#include <functional>
#include <vector>

#include "Colour.h"
#include "Painter.h"

namespace {

// Turns a point about the origin, counter-clockwise on screen because y grows downwards. At 90
// degrees (0, -0.5), straight up, becomes (-0.5, 0), straight left.
Vec2 Rotated(Vec2 p, float degrees)
{
    const float a = Radians(degrees);
    return {p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a)};
}

// Scales first, then turns, then moves, so the shape turns about its own origin, and that origin
// lands on (cx, cy).
std::vector<Vec2> Placed(const std::vector<Vec2>& shape, float cx, float cy, float scale, float degrees)
{
    std::vector<Vec2> out;
    for (const Vec2 p : shape) {
        const Vec2 r = Rotated({p.x * scale, p.y * scale}, degrees);
        out.push_back({cx + r.x, cy + r.y});
    }
    return out;
}

void DrawArrowSymbol(CImage& image, float cx, float cy, float s, Rgba head)
{
    // The shaft ends 0.15 above the centre and the head starts at 0.12, so the head drawn next
    // covers the join.
    DrawThickLine(image, cx, cy + s * 0.42f, cx, cy - s * 0.15f, s * 0.06f, Hex(0x9c6a3a));
    FillPolygon(image, {{cx, cy - s * 0.45f}, {cx + s * 0.18f, cy - s * 0.12f}, {cx - s * 0.18f, cy - s * 0.12f}}, head);
    FillPolygon(image, {{cx, cy + s * 0.28f}, {cx + s * 0.16f, cy + s * 0.46f}, {cx, cy + s * 0.38f}}, Hex(0xeeeae0));
    FillPolygon(image, {{cx, cy + s * 0.28f}, {cx - s * 0.16f, cy + s * 0.46f}, {cx, cy + s * 0.38f}}, Hex(0xd8d2c4));
}

void DrawBearTrap(CImage& image, float cx, float cy, float s)
{
    // Seen at a slant: the ring is flattened to 0.7, and the teeth follow it with radii of 0.34
    // across and 0.24 down.
    FillRing(image, cx, cy, s * 0.42f, s * 0.32f, Hex(0x8a929e), 0.7f);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        const float x = cx + std::cos(a) * s * 0.34f, y = cy + std::sin(a) * s * 0.24f;
        FillPolygon(image, {{x - s * 0.05f, y}, {x + s * 0.05f, y}, {cx + std::cos(a) * s * 0.2f, cy + std::sin(a) * s * 0.13f}},
                    Hex(0xd0d6de));
    }
    FillEllipse(image, cx, cy, s * 0.08f, s * 0.06f, Hex(0x5a6270));
}

void DrawTalisman(CImage& image, float cx, float cy, float s)
{
    // The rectangle is cut to whole pixels while the marks on it keep fractions. At s 30 it is 12
    // wide and 25 tall.
    image.Fill({static_cast<int>(cx - s * 0.2f), static_cast<int>(cy - s * 0.42f), static_cast<int>(s * 0.4f),
                static_cast<int>(s * 0.84f)},
               Hex(0xf2e6c0));
    FillEllipse(image, cx, cy - s * 0.12f, s * 0.12f, s * 0.12f, Hex(0xc8302a));
    DrawThickLine(image, cx - s * 0.1f, cy + s * 0.12f, cx + s * 0.1f, cy + s * 0.12f, s * 0.03f, Hex(0xc8302a));
    DrawThickLine(image, cx, cy + s * 0.05f, cx, cy + s * 0.32f, s * 0.03f, Hex(0xc8302a));
}

void DrawMoon(CImage& image, float cx, float cy, float s)
{
    FillEllipse(image, cx - s * 0.05f, cy, s * 0.3f, s * 0.3f, Hex(0xf4dc70));
    // Painting with kClear bites the crescent out of the disc. It would clear the ground as well,
    // so this belongs on a layer of its own, as DrawTrapSymbol gives it.
    FillEllipse(image, cx + s * 0.08f, cy - s * 0.08f, s * 0.26f, s * 0.26f, kClear);
    // Drawn after the bite, because its middle lies inside the cleared disc.
    DrawZ(image, cx + s * 0.22f, cy - s * 0.22f, s * 0.22f, Hex(0xb8d8ff));
}

void DrawCrackedShield(CImage& image, float cx, float cy, float s)
{
    FillPolygon(image,
                {{cx - s * 0.3f, cy - s * 0.35f}, {cx + s * 0.3f, cy - s * 0.35f}, {cx + s * 0.28f, cy + s * 0.05f},
                 {cx, cy + s * 0.42f}, {cx - s * 0.28f, cy + s * 0.05f}},
                Hex(0x8a96a8));
    // Much the same outline again, smaller, leaves the first colour showing as a rim.
    FillPolygon(image,
                {{cx - s * 0.22f, cy - s * 0.27f}, {cx + s * 0.22f, cy - s * 0.27f}, {cx + s * 0.2f, cy + s * 0.02f},
                 {cx, cy + s * 0.3f}, {cx - s * 0.2f, cy + s * 0.02f}},
                Hex(0xb84a3a));
    // Three strokes share their end points and make one zigzag crack from the top edge nearly to
    // the bottom tip.
    DrawThickLine(image, cx - s * 0.05f, cy - s * 0.35f, cx + s * 0.05f, cy - s * 0.1f, s * 0.025f, kInk);
    DrawThickLine(image, cx + s * 0.05f, cy - s * 0.1f, cx - s * 0.06f, cy + s * 0.12f, s * 0.025f, kInk);
    DrawThickLine(image, cx - s * 0.06f, cy + s * 0.12f, cx + s * 0.03f, cy + s * 0.4f, s * 0.025f, kInk);
}

void DrawMould(CImage& image, float cx, float cy, float s)
{
    FillEllipse(image, cx, cy + s * 0.1f, s * 0.38f, s * 0.26f, Hex(0x5a8a30));
    // Each row is an x offset, a y offset and a radius, as fractions of s.
    const float blobs[4][3] = {{-0.18f, -0.05f, 0.12f}, {0.12f, -0.12f, 0.1f}, {0.2f, 0.12f, 0.08f}, {-0.08f, 0.2f, 0.09f}};
    for (const auto& b : blobs) {
        FillEllipse(image, cx + b[0] * s, cy + b[1] * s, b[2] * s, b[2] * s, Hex(0x9ad050));
        // A highlight moved up and left by 0.3 of the blob's radius. With s 30, the first blob has
        // radius 3.6 and its highlight about 1.3.
        FillEllipse(image, cx + b[0] * s - b[2] * s * 0.3f, cy + b[1] * s - b[2] * s * 0.3f, b[2] * s * 0.35f,
                    b[2] * s * 0.35f, Hex(0xe0f8a0));
    }
}

void DrawSnail(CImage& image, float cx, float cy, float s)
{
    FillEllipse(image, cx + s * 0.05f, cy + s * 0.22f, s * 0.4f, s * 0.1f, Hex(0xa8c070));
    FillEllipse(image, cx + s * 0.38f, cy + s * 0.12f, s * 0.09f, s * 0.12f, Hex(0xa8c070));
    DrawThickLine(image, cx + s * 0.38f, cy + s * 0.05f, cx + s * 0.45f, cy - s * 0.12f, s * 0.02f, Hex(0x7a9050));
    FillEllipse(image, cx - s * 0.05f, cy - s * 0.02f, s * 0.26f, s * 0.24f, Hex(0xc07a3a));
    // A spiral of size 0.4 reaches 0.2 from its centre, which keeps it inside the shell's 0.24.
    DrawSpiral(image, cx - s * 0.05f, cy - s * 0.02f, s * 0.4f, Hex(0x6a3a1a));
}

void DrawGlove(CImage& image, float cx, float cy, float s)
{
    FillEllipse(image, cx, cy + s * 0.08f, s * 0.2f, s * 0.22f, Hex(0xe8c8a0));
    for (int i = 0; i < 4; ++i) {
        const float x = cx - s * 0.15f + i * s * 0.1f;
        // The two middle fingers end 0.275 above the centre and the outer two 0.225, as the
        // distance from 1.5 is 0.5 or 1.5.
        DrawThickLine(image, x, cy - s * 0.05f, x, cy - s * 0.3f + std::abs(i - 1.5f) * s * 0.05f, s * 0.045f, Hex(0xe8c8a0));
    }
    DrawThickLine(image, cx - s * 0.2f, cy + s * 0.05f, cx - s * 0.34f, cy - s * 0.08f, s * 0.045f, Hex(0xe8c8a0));
    // The cuff comes last to cover the lower edge of the palm.
    image.Fill({static_cast<int>(cx - s * 0.2f), static_cast<int>(cy + s * 0.26f), static_cast<int>(s * 0.4f),
                static_cast<int>(s * 0.1f)},
               Hex(0x5a6ab0));
}

void DrawBanana(CImage& image, float cx, float cy, float s)
{
    for (int i = 0; i < 3; ++i) {
        // Angles of -0.9, 0 and 0.9 radians measured from straight down, so the strips hang left,
        // middle and right.
        const float a = (i - 1) * 0.9f;
        DrawThickLine(image, cx, cy, cx + std::sin(a) * s * 0.38f, cy + std::cos(a) * s * 0.3f, s * 0.07f, Hex(0xf0d040));
    }
    FillEllipse(image, cx, cy - s * 0.02f, s * 0.1f, s * 0.08f, Hex(0xe8c030));
    DrawThickLine(image, cx, cy - s * 0.05f, cx + s * 0.03f, cy - s * 0.2f, s * 0.04f, Hex(0x7a5a20));
}

void DrawEyeSpiral(CImage& image, float cx, float cy, float s)
{
    FillEllipse(image, cx, cy, s * 0.42f, s * 0.26f, Hex(0xf8f0f8));
    FillEllipse(image, cx, cy, s * 0.2f, s * 0.2f, Hex(0xd050c0));
    DrawSpiral(image, cx, cy, s * 0.36f, Hex(0x5a1a5a));
}

void DrawBell(CImage& image, float cx, float cy, float s)
{
    FillPolygon(image,
                {{cx - s * 0.08f, cy - s * 0.32f}, {cx + s * 0.08f, cy - s * 0.32f}, {cx + s * 0.24f, cy + s * 0.02f},
                 {cx + s * 0.34f, cy + s * 0.24f}, {cx - s * 0.34f, cy + s * 0.24f}, {cx - s * 0.24f, cy + s * 0.02f}},
                Hex(0xe8b83a));
    FillEllipse(image, cx, cy - s * 0.33f, s * 0.08f, s * 0.06f, Hex(0xe8b83a));
    FillEllipse(image, cx, cy + s * 0.3f, s * 0.08f, s * 0.07f, Hex(0xa07020));
    DrawThickLine(image, cx - s * 0.1f, cy - s * 0.18f, cx - s * 0.18f, cy + s * 0.12f, s * 0.03f, Hex(0xfff0b0));
}

void DrawFlame(CImage& image, float cx, float cy, float s, Rgba outer, Rgba inner)
{
    // The points are not mirrored: a notch on the right side only gives the flame its second
    // tongue, so the fill has to handle a concave outline.
    FillPolygon(image,
                {{cx, cy - s * 0.45f}, {cx + s * 0.12f, cy - s * 0.2f}, {cx + s * 0.25f, cy - s * 0.3f},
                 {cx + s * 0.3f, cy + s * 0.05f}, {cx + s * 0.22f, cy + s * 0.3f}, {cx, cy + s * 0.38f},
                 {cx - s * 0.22f, cy + s * 0.3f}, {cx - s * 0.3f, cy + s * 0.05f}, {cx - s * 0.2f, cy - s * 0.22f}},
                outer);
    FillPolygon(image,
                {{cx, cy - s * 0.15f}, {cx + s * 0.15f, cy + s * 0.1f}, {cx + s * 0.1f, cy + s * 0.3f},
                 {cx - s * 0.1f, cy + s * 0.3f}, {cx - s * 0.15f, cy + s * 0.1f}},
                inner);
}

void DrawCloud(CImage& image, float cx, float cy, float s, Rgba colour)
{
    FillEllipse(image, cx - s * 0.18f, cy + s * 0.05f, s * 0.2f, s * 0.17f, colour);
    FillEllipse(image, cx + s * 0.15f, cy + s * 0.03f, s * 0.22f, s * 0.19f, colour);
    FillEllipse(image, cx, cy - s * 0.1f, s * 0.22f, s * 0.2f, colour);
    FillEllipse(image, cx, cy + s * 0.12f, s * 0.36f, s * 0.12f, colour);
}

void DrawBrokenSword(CImage& image, float cx, float cy, float s)
{
    // Two pieces on one diagonal with a gap around the centre; the guard crosses the lower piece
    // at a right angle.
    DrawThickLine(image, cx - s * 0.3f, cy + s * 0.3f, cx - s * 0.05f, cy + s * 0.05f, s * 0.06f, Hex(0xc8d0dc));
    DrawThickLine(image, cx + s * 0.05f, cy - s * 0.05f, cx + s * 0.32f, cy - s * 0.32f, s * 0.06f, Hex(0xc8d0dc));
    DrawThickLine(image, cx - s * 0.38f, cy + s * 0.2f, cx - s * 0.2f, cy + s * 0.38f, s * 0.05f, Hex(0xd4a238));
    DrawThickLine(image, cx - s * 0.3f, cy + s * 0.3f, cx - s * 0.42f, cy + s * 0.42f, s * 0.04f, Hex(0x7a4a24));
}

}  // namespace

void DrawArrowMark(CImage& image, float cx, float cy, float size, float degrees, Rgba fill, Rgba outline)
{
    const std::vector<Vec2> shape = {{0, -0.5f}, {0.42f, -0.05f}, {0.16f, -0.05f}, {0.16f, 0.45f},
                                     {-0.16f, 0.45f}, {-0.16f, -0.05f}, {-0.42f, -0.05f}};
    // The outline is the same shape scaled by 1.18 about its origin, not a border of even width.
    // At size 22 it adds about 2 pixels beyond the tip but only 0.6 beside the stem.
    const std::vector<Vec2> outer = Placed(shape, cx, cy, size * 1.18f, degrees);
    const std::vector<Vec2> inner = Placed(shape, cx, cy, size, degrees);
    FillPolygon(image, outer, outline);
    FillPolygon(image, inner, fill);
    // A lit edge along the upper left of the fill.
    const std::vector<Vec2> light = Placed({{0, -0.38f}, {-0.3f, -0.1f}, {-0.1f, -0.1f}, {-0.1f, 0.35f}, {-0.05f, 0.35f},
                                            {-0.05f, -0.2f}},
                                           cx, cy, size, degrees);
    // The light turns with the arrow: it is on the upper left at 0 degrees but on the lower right
    // at 180.
    FillPolygon(image, light, Lighter(fill, 0.5f));
}

void DrawSkullMark(CImage& image, float cx, float cy, float s, Rgba bone)
{
    FillEllipse(image, cx, cy - s * 0.08f, s * 0.36f, s * 0.32f, bone);
    image.Fill({static_cast<int>(cx - s * 0.2f), static_cast<int>(cy + s * 0.1f), static_cast<int>(s * 0.4f),
                static_cast<int>(s * 0.22f)},
               bone);
    FillEllipse(image, cx - s * 0.14f, cy - s * 0.05f, s * 0.1f, s * 0.11f, kInk);
    FillEllipse(image, cx + s * 0.14f, cy - s * 0.05f, s * 0.1f, s * 0.11f, kInk);
    FillPolygon(image, {{cx, cy + s * 0.06f}, {cx + s * 0.05f, cy + s * 0.14f}, {cx - s * 0.05f, cy + s * 0.14f}}, kInk);
    for (int i = -1; i <= 1; ++i) {
        // The gaps between the teeth stay one pixel wide at any size, and their height falls to 0
        // once s is below 10.
        image.Fill({static_cast<int>(cx + i * s * 0.1f), static_cast<int>(cy + s * 0.22f), 1, static_cast<int>(s * 0.1f)},
                   kInk);
    }
}

void DrawBomb(CImage& image, float cx, float cy, float s, bool big)
{
    const float r = s * (big ? 0.4f : 0.32f);
    ShadeDisc(image, cx, cy + s * 0.06f, r, MakeRamp(Hex(big ? 0x5a2030 : 0x3a3a48)));
    // The two s * 0.06f terms cancel, so the cap starts at cy - r and reaches a little into the
    // top of the body, which begins 0.06 of s lower.
    image.Fill({static_cast<int>(cx - s * 0.06f), static_cast<int>(cy + s * 0.06f - r - s * 0.06f), static_cast<int>(s * 0.12f),
                static_cast<int>(s * 0.08f)},
               Hex(0x8a8a98));
    DrawThickLine(image, cx, cy - r, cx + s * 0.14f, cy - r - s * 0.14f, s * 0.025f, Hex(0xd8c8a0));
    DrawStar(image, cx + s * 0.17f, cy - r - s * 0.17f, s * 0.11f, s * 0.04f, 4, 0, Hex(0xffd040));
    if (big) {
        DrawSkullMark(image, cx, cy + s * 0.08f, s * 0.42f, Hex(0xf0e8d8));
    }
}

void DrawSpiral(CImage& image, float cx, float cy, float size, Rgba colour)
{
    // The radius grows evenly from 0 to size / 2 over 2.2 turns, so size is about the full width.
    // Sixty straight pieces of 13.2 degrees each pass for a curve, and each starts where the last
    // ended.
    const float turns = 2.2f;
    float px = cx, py = cy;
    for (int i = 1; i <= 60; ++i) {
        const float t = i / 60.0f;
        const float a = t * turns * 2 * kPi;
        const float r = t * size * 0.5f;
        const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        DrawThickLine(image, px, py, x, y, std::max(0.6f, size * 0.045f), colour);
        px = x;
        py = y;
    }
}

void DrawStar(CImage& image, float cx, float cy, float outer, float inner, int points, float degrees, Rgba colour)
{
    std::vector<Vec2> shape;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        // Corners alternate between the two radii, starting with an outer one that points up at 0
        // degrees; five points give ten corners 36 degrees apart. Larger degrees turn the star
        // clockwise, the opposite of DrawArrowMark.
        const float a = Radians(degrees) + i * kPi / points;
        shape.push_back({cx + std::sin(a) * r, cy - std::cos(a) * r});
    }
    FillPolygon(image, shape, colour);
}

void DrawZ(CImage& image, float cx, float cy, float s, Rgba colour)
{
    // s is the full width, and the lowest stroke width keeps small letters visible: the one beside
    // the moon at s 30 is 6.6 wide and would otherwise get a stroke of 0.594.
    const float h = s * 0.5f, w = std::max(0.7f, s * 0.09f);
    DrawThickLine(image, cx - h, cy - h, cx + h, cy - h, w, colour);
    DrawThickLine(image, cx + h, cy - h, cx - h, cy + h, w, colour);
    DrawThickLine(image, cx - h, cy + h, cx + h, cy + h, w, colour);
}

void DrawTrapSymbol(CImage& image, float cx, float cy, float s, int kind)
{
    // The box reaches s to each side, twice the nominal size, because some parts stick out. The
    // spark of the large bomb ends 0.68 of s above the centre, well past one half.
    const int half = static_cast<int>(s);
    DrawOutlined(image, {static_cast<int>(cx) - half, static_cast<int>(cy) - half, 2 * half, 2 * half}, [&](CImage& layer) {
        switch (kind) {
        case 1: DrawArrowSymbol(layer, cx, cy, s, Hex(0xc8d0dc)); break;
        case 2:
            DrawArrowSymbol(layer, cx, cy, s, Hex(0x9a48d0));
            FillEllipse(layer, cx + s * 0.12f, cy - s * 0.1f, s * 0.05f, s * 0.08f, Hex(0x70e040));
            break;
        case 3: DrawBomb(layer, cx, cy, s, false); break;
        case 4: DrawBomb(layer, cx, cy, s, true); break;
        case 5: DrawSpiral(layer, cx, cy, s * 0.8f, Hex(0x60e8f0)); break;
        case 6: DrawBearTrap(layer, cx, cy, s); break;
        case 7: DrawArrowMark(layer, cx, cy, s * 0.55f, 180, Hex(0xd84040), Hex(0x6a1818)); break;
        case 8: DrawBrokenSword(layer, cx, cy, s); break;
        case 9:
            DrawSpiral(layer, cx, cy, s * 0.7f, Hex(0xf0d040));
            DrawStar(layer, cx + s * 0.32f, cy - s * 0.3f, s * 0.1f, s * 0.04f, 4, 0, Hex(0xfff0a0));
            break;
        case 10:
            DrawCloud(layer, cx, cy, s, Hex(0x2a2432));
            FillEllipse(layer, cx - s * 0.1f, cy, s * 0.05f, s * 0.03f, Hex(0xf0f040));
            FillEllipse(layer, cx + s * 0.1f, cy, s * 0.05f, s * 0.03f, Hex(0xf0f040));
            break;
        case 11: DrawTalisman(layer, cx, cy, s); break;
        case 12: DrawMoon(layer, cx, cy, s); break;
        case 13: DrawCrackedShield(layer, cx, cy, s); break;
        case 14: DrawMould(layer, cx, cy, s); break;
        case 15: DrawSkullMark(layer, cx, cy, s * 0.9f, Hex(0xb08ae0)); break;
        case 16: DrawSnail(layer, cx, cy, s); break;
        case 17: DrawGlove(layer, cx, cy, s); break;
        case 18: DrawBanana(layer, cx, cy, s); break;
        case 19: DrawEyeSpiral(layer, cx, cy, s); break;
        case 20: DrawBell(layer, cx, cy, s); break;
        case 21:
            // Five nearly level lines, 0.15 of s apart, each 0.05 lower at its right end.
            for (int i = -2; i <= 2; ++i) {
                DrawThickLine(layer, cx - s * 0.4f, cy + i * s * 0.15f, cx + s * 0.4f, cy + i * s * 0.15f + s * 0.05f,
                              s * 0.035f, Hex(0xc8b060));
            }
            break;
        case 22:
            FillRing(layer, cx, cy, s * 0.45f, s * 0.39f, Hex(0xe04060), 1);
            DrawStar(layer, cx, cy, s * 0.38f, s * 0.16f, 5, 0, Hex(0xf08090));
            break;
        case 23: DrawFlame(layer, cx, cy, s, Hex(0xe83a2a), Hex(0xffc040)); break;
        // Kind 0 and numbers outside 1 to 23 draw nothing.
        default: break;
        }
    });
}
