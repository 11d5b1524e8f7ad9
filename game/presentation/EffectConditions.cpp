// The condition marks: a small animated picture in a 48-pixel box above a character's sprite, one
// routine a condition. With several conditions the marks take turns every 64 frames, each shown as
// a still frame.
#include "presentation/Effect.h"

#include "frame/Globals.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws one condition mark per call from quads cut out of the condition sheet, plus one overlay
// from a second texture. DrawCondition turns the shared animCounter into a condition and a frame
// number, packs them into a ConditionFrame and jumps through a table to that condition's routine.
// A routine computes offsets, alpha and tint from the frame alone, apart from two that also read
// the character's walk or the counter, and hands the result to the layer helpers, which fill the
// shared quad and draw it at once. ResetConditionPhase moves the counter back so that a mark
// starts its cycle afresh.
constexpr int kMarkedConditions = 17;
constexpr DWORD kMarkedMask = (1u << kMarkedConditions) - 1;
constexpr int kTurnFrames = 64;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDepthStep = 1.0f / 65536.0f;
// Depth below the first layer of the second, third and fourth layers.
constexpr float kLayerDepths[4] = {0.0f, kDepthStep, 2 * kDepthStep, 3 * kDepthStep};

// Cycle lengths in frames, indexed by the condition's bit number like kStillFrames and the routine
// table in DrawCondition, so the three must keep one order. The routines' frame thresholds assume
// these lengths.
constexpr int kCycles[kMarkedConditions] = {256, 256, 64, 256, 128, 64, 192, 256, 192,
                                            96,  224, 256, 192, 160, 224, 256, 128};
// The frame shown while marks take turns, each picked from a steady part of its cycle. Frame 127
// of the last entry, for instance, comes after its final glint has ended, so the ice is drawn
// bare.
constexpr int kStillFrames[kMarkedConditions] = {128, 0, 0, 32, 32, 0, 128, 192, 128, 32, 128, 64, 128, 96, 128, 0, 127};

struct Box {
    int left, top, right, bottom;
};
// Edges in pixels from the top-left corner of the 48-pixel box; entry 4 is 41 - 7 = 34 wide and 48
// - 16 = 32 high. Routines refer to entries by number, so inserting one in the middle would shift
// the marks after it.
constexpr Box kBoxes[28] = {
    {6, 16, 38, 48},  {11, 16, 43, 48}, {12, 15, 37, 44}, {5, 9, 44, 48},   {7, 16, 41, 48},  {14, 8, 34, 46},
    {7, 13, 41, 47},  {3, 18, 45, 42},  {6, 12, 42, 48},  {7, 12, 43, 48},  {14, 10, 34, 48}, {17, 14, 31, 28},
    {17, 28, 31, 44}, {7, 14, 41, 48},  {7, 14, 41, 48},  {4, 32, 18, 48},  {17, 26, 31, 42}, {30, 20, 44, 36},
    {7, 14, 41, 48},  {7, 14, 24, 48},  {25, 14, 41, 48}, {11, 26, 37, 48}, {12, 14, 36, 48}, {7, 14, 41, 48},
    {12, 16, 36, 46}, {13, 16, 35, 48}, {12, 16, 34, 48}, {10, 12, 38, 48},
};

// Each part must be within 0 to 255: nothing is masked, so a larger value would spill into the
// next channel. The casts come before the shifts to keep alpha out of a signed int's top bit.
constexpr D3DCOLOR Argb(int a, int r, int g, int b)
{
    return static_cast<D3DCOLOR>(a) << 24 | static_cast<D3DCOLOR>(r) << 16 | static_cast<D3DCOLOR>(g) << 8 |
           static_cast<D3DCOLOR>(b);
}

// Halves red, green and blue, rounding up; alpha stays.
D3DCOLOR Dimmed(D3DCOLOR colour)
{
    const int r = static_cast<int>((colour >> 16) & 0xFF);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    return (colour & 0xFF000000) | Argb(0, (r + 1) / 2, (g + 1) / 2, (b + 1) / 2);
}

// Rounded half away from zero, then moved half a pixel for texel alignment.
float Corner(float value)
{
    return std::round(value) - 0.5f;
}

// Brings an angle into -pi up to but not including pi by at most one turn, so the input must lie
// within one turn of that range.
float WrappedAngle(float a)
{
    if (a < -kPi) {
        return a + 2 * kPi;
    }
    return a >= kPi ? a - 2 * kPi : a;
}

// The decline mark's tint between its red and its blue.
int Blend(int from, int to, int t)
{
    // Each product is divided on its own, so both truncate: from 5 to 113 at t = 16 gives 2 + 56 =
    // 58, not 59. At t = 0 and t = 32 the ends come out exact.
    return ((32 - t) * from) / 32 + (t * to) / 32;
}

// Red turns to blue over frames 0 to 31, blue holds to 127, turns back over 128 to 159, and red
// holds after that. The holds come from leaving t at 32, which yields the "to" colour alone.
D3DCOLOR DeclineTint(int f)
{
    constexpr int kRed[3] = {231, 5, 5};
    constexpr int kBlue[3] = {54, 113, 209};
    const int* from = kRed;
    const int* to = kBlue;
    int t = 32;
    if (f < 32) {
        t = f;
    } else if (f >= 128 && f < 160) {
        from = kBlue;
        to = kRed;
        t = f - 128;
    } else if (f >= 160) {
        to = kRed;
    }
    return Argb(255, Blend(from[0], to[0], t), Blend(from[1], to[1], t), Blend(from[2], to[2], t));
}

// Rises by 8 a frame from start: with start 64, frame 70 gives 48 and frame 95 gives 248, then it
// stays at 255.
int FadeIn(int f, int start)
{
    return f < start ? 0 : f < start + 32 ? 8 * f - 8 * start : 255;
}

}  // namespace

// What a routine needs for one draw, built anew by DrawCondition on each call.
struct CEffect::ConditionFrame {
    float bx, by;  // the box's top-left corner
    float depth;
    // The frame within the condition's cycle, or its entry in kStillFrames when several is set.
    int f;
    bool dimmed;
    bool several;
};

// The count should equal the number of set bits in mask, since it sets the length of the rotation
// while the mask supplies the marks. If it is larger, the surplus turns find no bit and draw
// nothing.
void CEffect::DrawCondition(float x, float y, float depth, DWORD mask, int count, bool dimmed)
{
    if (count <= 0) {
        return;
    }
    mask &= kMarkedMask;
    // With mask bits 1, 2 and 4, count 3 and the counter at 70, the turn is 70 / 64 = 1, and the
    // loop below stops at the second set bit, bit 2.
    const int wanted = static_cast<int>((animCounter / kTurnFrames) % static_cast<unsigned int>(count));
    int condition = -1;
    for (int bit = 0, number = 0; bit < kMarkedConditions; ++bit) {
        if ((mask & (1u << bit)) != 0 && number++ == wanted) {
            condition = bit;
            break;
        }
    }
    if (condition < 0) {
        return;
    }
    const int f = count < 2 ? static_cast<int>(animCounter % static_cast<unsigned int>(kCycles[condition]))
                            : kStillFrames[condition];
    // The 48-pixel box starts 8 pixels right of x and its lower edge rests on y.
    const ConditionFrame c{x + 8, y - 48, depth, f, dimmed, count >= 2};
    using Routine = void (CEffect::*)(const ConditionFrame&);
    static constexpr Routine kRoutines[kMarkedConditions] = {
        &CEffect::DrawAttackUp, &CEffect::DrawDefenceUp, &CEffect::DrawInvulnerable, &CEffect::DrawDecline,
        &CEffect::DrawMiss,     &CEffect::DrawConfused,  &CEffect::DrawBlind,        &CEffect::DrawSealed,
        &CEffect::DrawRampage,  &CEffect::DrawParalysed, &CEffect::DrawAsleep,       &CEffect::DrawFragile,
        &CEffect::DrawSlowed,   &CEffect::DrawUnrecognisable, &CEffect::DrawFeetBound, &CEffect::DrawScapegoat,
        &CEffect::DrawFrozen,
    };
    (this->*kRoutines[condition])(c);
}

// Rounds the counter down to a multiple of the cycle, so a lone mark starts at frame 0: with cycle
// 192, 500 becomes 384. The counter is shared, so this also shifts the turns. With several bits
// set, the reductions run in bit order and the last one decides the final value.
void CEffect::ResetConditionPhase(DWORD mask)
{
    for (int bit = 0; bit < kMarkedConditions; ++bit) {
        if ((mask & (1u << bit)) != 0) {
            animCounter -= animCounter % static_cast<unsigned int>(kCycles[bit]);
        }
    }
}

// r is half the quad's diagonal and h the angle between that diagonal and the upright axis. Angle
// 0 points down the screen, so -pi is the upright position, giving corners in the order top left,
// top right, bottom left, bottom right. A growing angle turns the picture anticlockwise. Only x
// and y are written; depth, colour and texture coordinates must be set separately.
void CEffect::SetRotatedQuad(SpriteVertex (&target)[4], float angle, float cx, float cy, float r, float h) const
{
    const float angles[4] = {angle + h, angle - h, angle + kPi - h, angle + kPi + h};
    for (int i = 0; i < 4; ++i) {
        const float a = WrappedAngle(angles[i]);
        target[i].x = Corner(cx + r * std::sin(a));
        target[i].y = Corner(cy + r * std::cos(a));
    }
}

// ---------------------------------------------------------------------------------------------
// Layers

void CEffect::DrawConditionTinted(const ConditionFrame& c, int layer, const SheetCell& cell, float x0, float y0,
                                  float x1, float y1, D3DCOLOR colour, bool mirrored, IDirect3DBaseTexture9* texture)
{
    // Routines pass alpha 0 for layers not yet visible or already faded, and these cost no draw.
    if ((colour >> 24) == 0) {
        return;
    }
    // Higher layers get a smaller depth. The layer number indexes kLayerDepths unchecked, so it
    // must be 0 to 3.
    SetQuadRect(x0, y0, x1, y1, c.depth - kLayerDepths[layer], c.dimmed ? Dimmed(colour) : colour);
    SetQuadUV(cell);
    // The mirroring works on the coordinates just set, so it has to follow SetQuadUV.
    if (mirrored) {
        MirrorQuadU();
    }
    DrawQuad(texture);
}

// Draws untinted from the condition sheet. Alpha is clamped here because Argb does not mask its
// arguments, so routines may pass a fade formula's raw result.
void CEffect::DrawConditionLayer(const ConditionFrame& c, int layer, const SheetCell& cell, float x0, float y0,
                                 float x1, float y1, int alpha, bool mirrored)
{
    DrawConditionTinted(c, layer, cell, x0, y0, x1, y1, Argb(std::clamp(alpha, 0, 255), 255, 255, 255), mirrored,
                        TextureOf(TexConditions));
}

void CEffect::DrawConditionLayer(const ConditionFrame& c, int layer, const SheetCell& cell, int box, int alpha,
                                 bool mirrored)
{
    const Box& b = kBoxes[box];
    DrawConditionLayer(c, layer, cell, c.bx + static_cast<float>(b.left), c.by + static_cast<float>(b.top),
                       c.bx + static_cast<float>(b.right), c.by + static_cast<float>(b.bottom), alpha, mirrored);
}

// An upright layer drawn turned about (cx, cy).
void CEffect::DrawConditionRotated(const ConditionFrame& c, const SheetCell& cell, float angle, float cx, float cy,
                                   float r, float h)
{
    // The empty rectangle only serves to set depth and colour; SetRotatedQuad then overwrites the
    // corners, so it must come after this call.
    SetQuadRect(0, 0, 0, 0, c.depth, c.dimmed ? Dimmed(0xFFFFFFFF) : 0xFFFFFFFF);
    SetQuadUV(cell);
    SetRotatedQuad(quad, angle, cx, cy, r, h);
    DrawQuad(TextureOf(TexConditions));
}

// A part of the condition sheet given in sheet pixels, drawn at (x0, y0) at its own size.
void CEffect::DrawConditionPart(const ConditionFrame& c, int layer, float left, float top, float right, float bottom,
                                float x0, float y0, bool mirrored, int alpha)
{
    const CTexture* sheet = textures[TexConditions];
    if (sheet == nullptr || sheet->GetTexture() == nullptr) {
        return;
    }
    // SetRect turns the sheet pixels into texture coordinates, which lets a routine cut out a
    // piece whose size changes from frame to frame.
    SheetCell part{};
    sheet->SetRect(left, top, right, bottom, part.u, part.v);
    DrawConditionLayer(c, layer, part, x0, y0, x0 + (right - left), y0 + (bottom - top), alpha, mirrored);
}

// ---------------------------------------------------------------------------------------------
// The routines, by condition

void CEffect::DrawAttackUp(const ConditionFrame& c)
{
    const int f = c.f;
    if (f >= 240) {
        return;
    }
    // The picture fades in over frames 0 to 31, and its mirrored copy follows from frame 64.
    int a1 = f < 32 ? 8 * f : 255;
    int a2 = FadeIn(f, 64);
    // Both fade together from 240 at frame 225 to 16 at frame 239; the last 16 frames of the cycle
    // stay blank.
    if (f >= 225) {
        a1 = a2 = 256 - 16 * (f - 224);
    }
    DrawConditionLayer(c, 0, conditionCells[0], 0, a1, false);
    DrawConditionLayer(c, 1, conditionCells[0], 1, a2, true);
}

void CEffect::DrawDefenceUp(const ConditionFrame& c)
{
    const int f = c.f;
    DrawConditionLayer(c, 0, conditionCells[1], 2, 255, false);
    // The overlay rises by 2 a frame from 64, reaching 254 at 191, holds at 255 to 224, then falls
    // by 8 a frame to end the cycle at 8.
    const int alpha = f < 64 ? 0 : f < 192 ? 2 * f - 128 : f <= 224 ? 255 : 2048 - 8 * f;
    const Box& b = kBoxes[3];
    DrawConditionTinted(c, 1, texture17Cell, c.bx + static_cast<float>(b.left), c.by + static_cast<float>(b.top),
                        c.bx + static_cast<float>(b.right), c.by + static_cast<float>(b.bottom),
                        Argb(std::clamp(alpha, 0, 255), 255, 255, 255), false, TextureOf(TexCondition17));
}

// The shield turns about its upright axis.
void CEffect::DrawInvulnerable(const ConditionFrame& c)
{
    // Runs 0 to 32 and back, so the width follows a cosine from 36 down to nothing at frame 32 and
    // up again.
    const int v = c.f < 32 ? c.f : 64 - c.f;
    int w = static_cast<int>(36.0f * std::cos(static_cast<float>(v) * kPi / 64.0f));
    // An even width leaves equal whole-pixel margins. At frame 16 the cosine gives 25, raised to
    // 26, and the left edge lands at (48 - 26) / 2 = 11.
    if (w % 2 != 0) {
        ++w;
    }
    if (w <= 0) {
        return;
    }
    const float x0 = c.bx + static_cast<float>((48 - w) / 2);
    DrawConditionLayer(c, 0, conditionCells[2], x0, c.by + 12, x0 + static_cast<float>(w), c.by + 48, 255, false);
}

void CEffect::DrawDecline(const ConditionFrame& c)
{
    const Box& b = kBoxes[4];
    DrawConditionTinted(c, 0, conditionCells[3], c.bx + static_cast<float>(b.left), c.by + static_cast<float>(b.top),
                        c.bx + static_cast<float>(b.right), c.by + static_cast<float>(b.bottom), DeclineTint(c.f),
                        false, TextureOf(TexConditions));
}

// The mark tilts left and back, rests, tilts right and back, rests.
void CEffect::DrawMiss(const ConditionFrame& c)
{
    const int f = c.f;
    // Sixteen steps make 45 degrees, the furthest tilt, reached at frames 16 and 80. Angles count
    // from -pi or pi because both are upright in SetRotatedQuad.
    const float step = kPi / 64.0f;
    float angle = 0.0f;
    if (f < 16) {
        angle = static_cast<float>(f) * step - kPi;
    } else if (f < 32) {
        angle = static_cast<float>(32 - f) * step - kPi;
    } else if (f >= 64 && f < 80) {
        angle = kPi - static_cast<float>(f - 64) * step;
    } else if (f >= 80 && f < 96) {
        angle = kPi - static_cast<float>(96 - f) * step;
    } else {
        DrawConditionLayer(c, 0, conditionCells[4], 5, 255, false);
        return;
    }
    // The radius and angle describe a 20 by 38 picture, the size of box 5: half sides 10 and 19
    // give 100 + 361 = 461. The centre is that box's centre too, so the mark does not jump between
    // rest and tilt.
    DrawConditionRotated(c, conditionCells[4], angle, c.bx + 24, c.by + 27, std::sqrt(461.0f),
                         std::atan(10.0f / 19.0f));
}

void CEffect::DrawConfused(const ConditionFrame& c)
{
    if (c.f == 0) {
        DrawConditionLayer(c, 0, conditionCells[5], 6, 255, false);
        return;
    }
    // One full turn in 64 frames; frame 16 gives -pi / 2, a quarter turn from upright.
    DrawConditionRotated(c, conditionCells[5], static_cast<float>(c.f) * kPi / 32.0f - kPi, c.bx + 24, c.by + 30,
                         17.0f * std::sqrt(2.0f), kPi / 4.0f);
}

// A band, then an eye growing shut on each side of it.
void CEffect::DrawBlind(const ConditionFrame& c)
{
    const int f = c.f;
    const int alpha = f >= 176 ? 0 : f > 160 ? 16 * (176 - f) : 255;
    DrawConditionLayer(c, 0, conditionCells[6], 7, alpha, false);
    if (f == 0) {
        return;
    }
    if (f < 18) {
        // The cut-out grows by 2 pixels a frame from a fixed top-left corner, so frame 10 shows 20
        // by 20. From frame 18 the full 36-pixel box 8, which has the same corner, takes over.
        const float side = static_cast<float>(2 * f);
        DrawConditionPart(c, 1, 0, 32, side, 32 + side, c.bx + 6, c.by + 12, false, alpha);
    } else {
        DrawConditionLayer(c, 1, conditionCells[7], 8, alpha, false);
    }
    if (f < 24) {
        return;
    }
    const int g = f - 24;
    if (g < 18) {
        // The second eye repeats the first 24 frames later, mirrored. Subtracting side from the
        // left edge pins the right edge at 43, so it grows leftwards.
        const float side = static_cast<float>(2 * g);
        DrawConditionPart(c, 2, 0, 32, side, 32 + side, c.bx + 7 + 36 - side, c.by + 12, true, alpha);
    } else {
        DrawConditionLayer(c, 2, conditionCells[7], 9, alpha, true);
    }
}

// A seal with two red marks appearing and fading in turn; both added layers lie at one depth.
void CEffect::DrawSealed(const ConditionFrame& c)
{
    const int f = c.f;
    DrawConditionLayer(c, 0, conditionCells[8], 10, 255, false);
    if (f >= 240) {
        return;
    }
    int a1 = f < 32 ? 8 * f : 255;
    // Red is two thirds of c1: 170 while the mark fades in, 128 at frame 40 (c1 = 192), and 0 from
    // frame 64. The second mark runs the same course 64 frames later.
    int c1 = f < 32 ? 255 : f < 64 ? std::min(8 * (64 - f), 255) : 0;
    int a2 = FadeIn(f, 64);
    int c2 = f < 96 ? 255 : f < 128 ? std::min(8 * (128 - f), 255) : 0;
    if (f >= 225) {
        a1 = a2 = 16 * (240 - f);
        c1 = c2 = 0;
    }
    // The two boxes meet at y = 28 without overlapping, which is why one depth serves both.
    const Box& b1 = kBoxes[11];
    const Box& b2 = kBoxes[12];
    auto box = [&c](const Box& b, float (&r)[4]) {
        r[0] = c.bx + static_cast<float>(b.left);
        r[1] = c.by + static_cast<float>(b.top);
        r[2] = c.bx + static_cast<float>(b.right);
        r[3] = c.by + static_cast<float>(b.bottom);
    };
    float r[4];
    box(b1, r);
    DrawConditionTinted(c, 1, conditionCells[9], r[0], r[1], r[2], r[3], Argb(std::clamp(a1, 0, 255), 2 * c1 / 3, 0, 0),
                        false, TextureOf(TexConditions));
    box(b2, r);
    DrawConditionTinted(c, 1, conditionCells[10], r[0], r[1], r[2], r[3],
                        Argb(std::clamp(a2, 0, 255), 2 * c2 / 3, 0, 0), false, TextureOf(TexConditions));
}

// The calm face is replaced from the bottom up by the angry one, which later fades.
void CEffect::DrawRampage(const ConditionFrame& c)
{
    const int f = c.f;
    if (f < 68) {
        // The two pieces always add up to 34 rows. At frame 20, the calm face keeps its top 24
        // rows and the angry one fills the lower 10, each cut from the matching rows of its own
        // picture.
        const int grown = f / 2;
        const float calm = static_cast<float>(34 - grown);
        DrawConditionPart(c, 0, 76, 38, 110, 38 + calm, c.bx + 7, c.by + 14, false, 255);
        DrawConditionPart(c, 1, 112, 50 + calm, 146, 84, c.bx + 7, c.by + 14 + calm, false, 255);
        return;
    }
    const int alpha = f <= 160 ? 255 : f <= 175 ? 16 * (176 - f) : 0;
    // The calm face is drawn underneath only once the angry one turns translucent, which then
    // moves up to layer 1.
    const bool calmShown = alpha < 255;
    if (calmShown) {
        DrawConditionLayer(c, 0, conditionCells[11], 13, 255, false);
    }
    DrawConditionLayer(c, calmShown ? 1 : 0, conditionCells[12], 13, alpha, false);
}

void CEffect::DrawParalysed(const ConditionFrame& c)
{
    // The shake takes the first 8 frames; the rest of the cycle is still.
    constexpr int kShake[8] = {0, -2, -4, -2, 0, 2, 4, 2};
    const float shift = static_cast<float>(c.f < 8 ? kShake[c.f] : 0);
    const Box& b = kBoxes[14];
    DrawConditionLayer(c, 0, conditionCells[13], c.bx + static_cast<float>(b.left) + shift,
                       c.by + static_cast<float>(b.top), c.bx + static_cast<float>(b.right) + shift,
                       c.by + static_cast<float>(b.bottom), 255, false);
}

void CEffect::DrawAsleep(const ConditionFrame& c)
{
    const int f = c.f;
    if (f >= 208) {
        return;
    }
    // Three signs appear 32 frames apart in boxes 15 to 17, each further right and higher. The
    // boxes overlap by a pixel column, so each gets its own layer.
    int alphas[3] = {f < 32 ? 8 * f : 255, FadeIn(f, 32), FadeIn(f, 64)};
    if (f > 192) {
        alphas[0] = alphas[1] = alphas[2] = 16 * (208 - f);
    }
    for (int i = 0; i < 3; ++i) {
        DrawConditionLayer(c, i, conditionCells[14], 15 + i, alphas[i], false);
    }
}

// The cracked mark splits in two halves that drift apart and fade.
void CEffect::DrawFragile(const ConditionFrame& c)
{
    const int f = c.f;
    if (f < 160) {
        DrawConditionLayer(c, 0, conditionCells[15], 18, f < 32 ? 8 * f : 255, false);
        return;
    }
    if (f >= 240) {
        return;
    }
    const int alpha = f <= 224 ? 255 : 16 * (240 - f);
    // The steps last 2, 4 and 8 frames, so the halves slow down as they part, stopping 4 pixels
    // out on each side.
    const int split = f == 160 ? 0 : f <= 162 ? 1 : f <= 166 ? 2 : f <= 174 ? 3 : 4;
    const float s = static_cast<float>(split);
    DrawConditionLayer(c, 0, conditionCells[16], c.bx + 7 - s, c.by + 14, c.bx + 24 - s, c.by + 48, alpha, false);
    DrawConditionLayer(c, 1, conditionCells[17], c.bx + 25 + s, c.by + 14, c.bx + 41 + s, c.by + 48, alpha, false);
}

void CEffect::DrawSlowed(const ConditionFrame& c)
{
    constexpr int kSettle[4] = {10, 9, 7, 4};
    const int f = c.f;
    // Rises a pixel every 4 frames, hangs at 10 from frame 40, then drops through 10, 9, 7 and 4
    // to rest at frame 76.
    const int d = f < 40 ? f / 4 : f < 72 ? 10 : f < 76 ? kSettle[f - 72] : 0;
    const float lift = static_cast<float>(d);
    DrawConditionLayer(c, 0, conditionCells[18], c.bx + 11, c.by + 26 - lift, c.bx + 37, c.by + 48 - lift, 255, false);
}

// A hop, then a squash.
void CEffect::DrawUnrecognisable(const ConditionFrame& c)
{
    constexpr int kHeights[9] = {0, 2, 4, 5, 6, 6, 7, 7, 7};
    const int f = c.f;
    int lift = 0;
    int squash = 0;
    if (f < 16) {
        lift = kHeights[std::min(f, 16 - f)];
    } else if (f < 32) {
        const int g = f - 16;
        squash = kHeights[std::min(g, 16 - g)];
    }
    // The lower edge stays put during the squash while the top sinks: a squash of 6 makes the 24
    // by 34 mark 30 by 28.
    const float w = static_cast<float>(squash / 2);
    DrawConditionLayer(c, 0, conditionCells[19], c.bx + 12 - w, c.by + 14 - static_cast<float>(lift - squash),
                       c.bx + 36 + w, c.by + 48 - static_cast<float>(lift), 255, false);
}

// The bonds tighten, pressing the mark down and wide, then let go.
void CEffect::DrawFeetBound(const ConditionFrame& c)
{
    constexpr int kTightenEnds[10] = {2, 5, 9, 13, 17, 22, 28, 36, 45, 96};
    constexpr int kRelease[10] = {9, 8, 8, 8, 8, 7, 7, 6, 5, 3};
    constexpr int kWidening[10] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 6};
    const int f = c.f;
    int k = 0;
    if (f < 96) {
        // The last entry, 96, exceeds any frame that gets here, so the search ends with k at most
        // 9. Frame 10 has passed 2, 5 and 9, giving k = 3: the top drops 3 pixels and each side
        // widens by 2.
        while (f >= kTightenEnds[k]) {
            ++k;
        }
    } else if (f < 106) {
        k = kRelease[f - 96];
    }
    const float w = static_cast<float>(kWidening[k]);
    DrawConditionLayer(c, 0, conditionCells[20], c.bx + 7 - w, c.by + 14 + static_cast<float>(k), c.bx + 41 + w,
                       c.by + 48, 255, false);
}

void CEffect::DrawScapegoat(const ConditionFrame& c)
{
    // This mark steps with the character's walk instead of c.f; when marks take turns it is held
    // at step 1.
    const int walk = c.several ? 1 : g_pCharacter->GetWalkFrame();
    if (walk == 0) {
        DrawConditionLayer(c, 0, conditionCells[22], 25, 255, false);
    } else if (walk == 1) {
        DrawConditionLayer(c, 0, conditionCells[21], 24, 255, false);
    } else {
        DrawConditionLayer(c, 0, conditionCells[23], 26, 255, false);
    }
}

// Ice with up to three glints, each at a place that changes every 128 frames of the counter.
void CEffect::DrawFrozen(const ConditionFrame& c)
{
    constexpr unsigned int kSeedFactors[3] = {1812433253u, 1566083941u, 2100005341u};
    constexpr int kGlintStarts[3] = {0, 16, 32};
    constexpr int kGlintFrames = 23;
    DrawConditionLayer(c, 0, conditionCells[24], 27, 255, false);
    for (int i = 0; i < 3; ++i) {
        const int g = c.f - kGlintStarts[i];
        if (g < 0 || g >= kGlintFrames) {
            continue;
        }
        // Unsigned wrap-around is intended: the product keeps its low 32 bits and the division
        // takes the upper half of those. The seed holds for 128 frames, so a glint keeps its place
        // while it lasts.
        const unsigned int seed = ((animCounter / 128u + 65536u) * kSeedFactors[i]) / 65536u;
        if (seed % 10 >= 3) {
            continue;
        }
        // The size is odd, growing from 1 to 11 and shrinking back: g = 5 gives 5, g = 11 and 12
        // give 11, g = 22 gives 1. Adding (11 - n) / 2 below keeps the centre fixed.
        const int n = (g < 12 ? g & ~1 : (23 - g) & ~1) + 1;
        const float x = c.bx + 10 + static_cast<float>((seed / 16) % 20) + static_cast<float>((11 - n) / 2);
        const float y = c.by + 12 + static_cast<float>((seed / 512) % 26) + static_cast<float>((11 - n) / 2);
        const float size = static_cast<float>(n);
        DrawConditionLayer(c, i + 1, conditionCells[25], x, y, x + size, y + size, 255, false);
    }
}
