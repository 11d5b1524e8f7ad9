/*
 * Paints the 512 by 256 map sheet cell by cell and queues it as one texture job; the floor,
 * obstacle and blocking tile painters are also open to other sheets. Ground cells are worked out
 * per pixel from tiled noise with fixed seeds, so each run gives the same picture, while arrows,
 * bolts and solid blocks are built as a CModel and handed to RenderModel. Wall and water edges
 * share one nearest-side test, sampled through a table that ties each mask to its place on the
 * sheet. The ground painters use only the corner of the cell they are given and fill 64 by 64
 * pixels from there.
 */
#include "MapArt.h"

#include <algorithm>
#include <cmath>

#include "DataParts.h"
#include "HeroineArt.h"
#include "ModelRenderer.h"
#include "Painter.h"

namespace {

// Side of a full cell in pixels. The edge tests and the piece table spell out 63, 56 and 64
// themselves, so they have to change together with this value.
constexpr int kTile = 64;

// Colours of the dungeon.
const Rgba kSeam = Hex(0x4e453f);
const Rgba kFloorDark = Hex(0x786d62);
const Rgba kFloorLight = Hex(0x8d8274);
const Rgba kBevel = Hex(0xa89b8a);
const Rgba kWallDark = Hex(0x3e3641);
const Rgba kWallLight = Hex(0x514752);
const Rgba kEdgeLine = Hex(0x1c171f);
const Rgba kRimLight = Hex(0xa3959e);
const Rgba kRimMid = Hex(0x7c6f79);
const Rgba kRimShadow = Hex(0x4a3f49);
const Rgba kFaceDark = Hex(0x3a3038);
const Rgba kFaceMid = Hex(0x4f444e);

// Stone slabs, two by two, each with a dark seam on its top and left and a lit bevel inside it.
// The pattern repeats every 64 pixels, so floor cells join without a seam.
void DrawSlabs(CImage& image, const PixelRect& cell, Rgba dark, Rgba light, std::uint32_t seed)
{
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // The right-hand column is shifted by half a slab, so its horizontal seams fall
            // between those of the left one. Pixel (40, 20) gives sx = 8 and sy = (20 + 16) % 32 =
            // 4, a slab face; (40, 16) gives sy = 0, a seam.
            const int sx = x % 32, sy = (y + (x / 32) * 16) % 32;
            const float n = TiledNoise(x / 6.0f, y / 6.0f, kTile / 6 + 1, seed) * 0.6f +
                            TiledNoise(x / 2.0f, y / 2.0f, 32, seed + 1) * 0.4f;
            Rgba colour = Mix(dark, light, n);
            // The order of the tests matters: where a seam crosses a bevel line the seam has to
            // win, and the random dark specks come last so that they land only on the plain face
            // of a slab.
            if (sx == 0 || sy == 0) {
                colour = kSeam;
            } else if (sx == 1 || sy == 1) {
                colour = Mix(colour, kBevel, 0.55f);
            } else if (sx == 31 || sy == 31) {
                colour = Mix(colour, kSeam, 0.35f);
            } else if (Hash01(x, y, seed + 7) > 0.985f) {
                colour = Mix(colour, kSeam, 0.5f);
            }
            image.Set(cell.x + x, cell.y + y, colour);
        }
    }
}

void DrawWallTop(CImage& image, const PixelRect& cell)
{
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const float n = TiledNoise(x / 8.0f, y / 8.0f, 8, 21) * 0.7f + TiledNoise(x / 3.0f, y / 3.0f, 21, 22) * 0.3f;
            Rgba colour = Mix(kWallDark, kWallLight, n);
            // The noise passes through 0.5 along winding lines, so its distance from 0.5 is close
            // to zero only near those lines. A small threshold on it therefore draws thin cracks,
            // and a second, wider one gives them a border. It has its own seed so that the cracks
            // do not follow the mottling.
            const float ridge = std::fabs(TiledNoise(x / 10.0f, y / 10.0f, 6, 23) - 0.5f);
            if (ridge < 0.025f) {
                colour = Mix(colour, kEdgeLine, 0.45f);
            } else if (ridge < 0.05f) {
                colour = Mix(colour, kRimMid, 0.25f);
            }
            image.Set(cell.x + x, cell.y + y, colour);
        }
    }
}

void DrawDriedMud(CImage& image, const PixelRect& cell)
{
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const float n = TiledNoise(x / 7.0f, y / 7.0f, 9, 31);
            Rgba colour = Mix(Hex(0x7e6e52), Hex(0x97866a), n);
            const float crack = std::fabs(TiledNoise(x / 9.0f, y / 9.0f, 7, 32) - 0.5f);
            // The narrow band is tested first, which leaves the paler lip on both sides of the
            // crack: 0.01 is crack, 0.03 is lip, 0.04 is plain mud.
            if (crack < 0.02f) {
                colour = Hex(0x584a36);
            } else if (crack < 0.035f) {
                colour = Mix(colour, Hex(0xb0a080), 0.5f);
            }
            image.Set(cell.x + x, cell.y + y, colour);
        }
    }
}

void DrawRubble(CImage& image, const PixelRect& cell)
{
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const float n = TiledNoise(x / 5.0f, y / 5.0f, 12, 41);
            image.Set(cell.x + x, cell.y + y, Mix(Hex(0x5e5450), Hex(0x72675f), n));
        }
    }
    // Loose cobbles on a 16-pixel grid, jittered, each a small lit stone.
    for (int gy = 0; gy < 4; ++gy) {
        for (int gx = 0; gx < 4; ++gx) {
            // With a hash between 0 and 1 the centre lies 4 to 12 pixels into its own 16-pixel
            // square. For gx = 2 and a hash of 0.5, cx is 32 + 4 + 4 = 40.
            const float cx = gx * 16 + 4 + Hash01(gx, gy, 42) * 8, cy = gy * 16 + 4 + Hash01(gx, gy, 43) * 8;
            const float r = 3.0f + Hash01(gx, gy, 44) * 2.5f;
            const Ramp ramp = MakeRamp(Mix(Hex(0x6c625c), Hex(0x8a8078), Hash01(gx, gy, 45)));
            // Painted before the stone, slightly larger and one pixel lower, so the disc on top
            // leaves a dark rim that is thickest underneath.
            FillEllipse(image, cell.x + cx + 0.5f, cell.y + cy + 1, r + 0.8f, r * 0.8f + 0.8f, ramp[kRampOutline]);
            ShadeDisc(image, cell.x + cx, cell.y + cy, r, ramp, 0.8f);
        }
    }
}

void DrawHeatedFloor(CImage& image, const PixelRect& cell)
{
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const float n = TiledNoise(x / 6.0f, y / 6.0f, 11, 51);
            Rgba colour = Mix(Hex(0x3a2624), Hex(0x54342c), n);
            const float vein = std::fabs(TiledNoise(x / 8.0f, y / 8.0f, 8, 52) - 0.5f);
            // Nested bands around one line, brightest in the middle: 0.01 gives yellow, 0.03
            // orange, and 0.06 a red glow mixed into the rock. Testing a wider band first would
            // swallow the narrower ones.
            if (vein < 0.02f) {
                colour = Hex(0xffe070);
            } else if (vein < 0.045f) {
                colour = Hex(0xff8a24);
            } else if (vein < 0.07f) {
                colour = Mix(colour, Hex(0xb83a18), 0.6f);
            }
            image.Set(cell.x + x, cell.y + y, colour);
        }
    }
}

// A 64-pixel water texture for one animation phase; it repeats every 64 pixels both ways.
Rgba WaterColour(int x, int y, int phase)
{
    const float shift = phase * 2.1f;
    // The phase only moves the sampling point, or picks another seed, and leaves the scale alone.
    // 64 pixels must stay a whole number of noise periods for the texture to repeat: 64 / 8 = 8
    // and 64 / 4 = 16 here.
    const float n = TiledNoise(x / 8.0f + shift * 0.3f, y / 8.0f, 8, 61) * 0.6f +
                    TiledNoise(x / 4.0f, y / 4.0f + shift * 0.5f, 16, 62 + phase) * 0.4f;
    Rgba colour = Mix(Hex(0x1f4f9a), Hex(0x3373c4), n);
    const float wave = std::fabs(TiledNoise(x / 16.0f + shift * 0.25f, y / 8.0f, 4, 63) - 0.5f);
    if (wave < 0.012f) {
        colour = Hex(0x9fd0f4);
    } else if (wave < 0.03f) {
        colour = Mix(colour, Hex(0x5a9ae0), 0.7f);
    }
    return colour;
}

// Lays the 64-pixel texture down four times to fill a 128-pixel square; the modulo restarts it, so
// column 70 shows the colours of column 6.
void DrawWaterBlock(CImage& image, int left, int top, int phase)
{
    for (int y = 0; y < 2 * kTile; ++y) {
        for (int x = 0; x < 2 * kTile; ++x) {
            image.Set(left + x, top + y, WaterColour(x % kTile, y % kTile, phase));
        }
    }
}

// Edge pieces: what a wall or water cell shows near its open sides. A piece is cut from a whole
// cell drawn for the mask it stands for, so the strips and corners always join up.
enum Side { kUp = 1, kUpLeft = 2, kLeft = 4, kDownLeft = 8, kDown = 16, kDownRight = 32, kRight = 64, kUpRight = 128 };

struct OpenSide {
    int bit = 0;  // 0: no side of the mask is open
    int distance = 64;
};

// The open side (or corner) of a mask nearest to pixel (x, y) of the cell.
OpenSide NearestOpenSide(int x, int y, int mask)
{
    // A corner's distance is the larger of its two side distances, which makes square bands around
    // the corner pixel. It is never smaller than the distance to either adjoining side, so a
    // corner shows only where a nearer side is not open.
    const OpenSide sides[] = {
        {kUp, y},
        {kLeft, x},
        {kDown, 63 - y},
        {kRight, 63 - x},
        {kUpLeft, std::max(x, y)},
        {kDownLeft, std::max(x, 63 - y)},
        {kDownRight, std::max(63 - x, 63 - y)},
        {kUpRight, std::max(63 - x, y)},
    };
    OpenSide nearest;
    for (const OpenSide& side : sides) {
        // Strictly less, so a tie goes to the earlier entry; the four sides must stay ahead of the
        // corners in the list. With up and up-left both open, pixel (3, 3) is 3 from each and
        // counts as up.
        if ((mask & side.bit) != 0 && side.distance < nearest.distance) {
            nearest = side;
        }
    }
    return nearest;
}

// Colours one pixel of a wall cell by its distance from the nearest open side. The lower side gets
// a front face 8 pixels deep, the other sides a rim of 3, and pixels further in stay clear.
Rgba WallEdgeColour(int x, int y, int mask)
{
    const auto [bit, distance] = NearestOpenSide(x, y, mask);
    if (bit == 0) {
        return kClear;
    }
    if (bit == kDown || bit == kDownLeft || bit == kDownRight) {
        // The front face of the wall, seen from above: a band of dressed stone under a lit lip.
        if (distance == 0) {
            return kEdgeLine;
        }
        if (distance <= 5) {
            // The lower right corner counts its columns from the right edge, so it mirrors the
            // lower left one: x = 63 becomes column 0 and gets the dark upright joint, just as x =
            // 0 does on the left.
            const int column = bit == kDownRight ? 63 - x : x;
            return column % 8 == 0 || distance == 3 ? kFaceDark : kFaceMid;
        }
        if (distance == 6) {
            return kRimLight;
        }
        return distance == 7 ? kEdgeLine : kClear;
    }
    // Light falls from the left: left rims get the bright tones, right rims the dark ones, and the
    // upper rim, which is neither, the tones between.
    const bool lit = bit == kLeft || bit == kUpLeft;
    const bool shaded = bit == kRight || bit == kUpRight;
    if (distance == 0) {
        return kEdgeLine;
    }
    if (distance == 1) {
        return lit ? kRimLight : shaded ? kRimShadow : kRimMid;
    }
    if (distance == 2) {
        return lit ? kRimMid : shaded ? kFaceDark : kRimShadow;
    }
    return kClear;
}

// Only the distance counts here, so all sides of the water look alike. A mask with no open side
// gives distance 64 and so a clear pixel.
Rgba WaterEdgeColour(int x, int y, int mask)
{
    const int distance = NearestOpenSide(x, y, mask).distance;
    switch (distance) {
    case 0: return Hex(0xc8b48a);             // wet sand at the shore
    case 1: return Hex(0xeef8ff);             // foam
    case 2: return Hex(0xb8e0fa, 230);
    // From here inwards the foam breaks up: at distance 3 one diagonal in three is bright, and at
    // distance 4 one in four is drawn and the rest is clear.
    case 3: return (x + y) % 3 == 0 ? Hex(0xd8f0ff, 200) : Hex(0x7ab8ec, 150);
    case 4: return (x + y) % 4 == 0 ? Hex(0x9ccff4, 140) : kClear;
    default: return kClear;
    }
}

// The open sides, the part of the 64-pixel cell to cut out, and the top left corners on the sheet
// where the wall and the water version go.
struct EdgePiece {
    int mask;
    PixelRect inCell;
    int wallX, wallY;
    int waterX, waterY;
};

// A mask of one diagonal bit is a corner where only that neighbour is open; the last four entries,
// with two bits, are corners where two open sides meet. The pieces are 8 pixels deep to hold the
// whole wall face. They all lie within x 384 to 447 and y 64 to 191 and must not overlap there.
const EdgePiece kEdgePieces[12] = {
    {kUp, {0, 0, 64, 8}, 384, 64, 384, 184},
    {kUpLeft, {0, 0, 8, 8}, 424, 88, 424, 168},
    {kLeft, {0, 0, 8, 64}, 384, 80, 440, 112},
    {kDownLeft, {0, 56, 8, 8}, 424, 80, 424, 160},
    {kDown, {0, 56, 64, 8}, 384, 72, 384, 176},
    {kDownRight, {56, 56, 8, 8}, 416, 80, 416, 160},
    {kRight, {56, 0, 8, 64}, 392, 80, 432, 112},
    {kUpRight, {56, 0, 8, 8}, 416, 88, 416, 168},
    {kUp | kLeft, {0, 0, 8, 8}, 400, 80, 400, 160},
    {kLeft | kDown, {0, 56, 8, 8}, 400, 88, 400, 168},
    {kDown | kRight, {56, 56, 8, 8}, 408, 88, 408, 168},
    {kRight | kUp, {56, 0, 8, 8}, 408, 80, 408, 160},
};

void DrawEdgePieces(CImage& image)
{
    for (const EdgePiece& piece : kEdgePieces) {
        for (int y = 0; y < piece.inCell.height; ++y) {
            for (int x = 0; x < piece.inCell.width; ++x) {
                // Colours are looked up by position in the cell, not in the piece or on the sheet.
                // Row 0 of the lower strip is cell row 56, at distance 7, the line above the lip;
                // its row 7 is cell row 63, the outer edge.
                const int cx = piece.inCell.x + x, cy = piece.inCell.y + y;
                image.Set(piece.wallX + x, piece.wallY + y, WallEdgeColour(cx, cy, piece.mask));
                image.Set(piece.waterX + x, piece.waterY + y, WaterEdgeColour(cx, cy, piece.mask));
            }
        }
    }
}

void DrawStairs(CImage& image, const PixelRect& cell)
{
    DrawFloorTile(image, cell);
    // A square opening with steps going down into the dark, lit from the top left.
    const int left = cell.x + 8, top = cell.y + 8, size = 48;
    image.Fill({left - 1, top - 1, size + 2, size + 2}, kEdgeLine);
    // Six steps of 8 pixels, 5 of tread and 3 of riser, fill the 48-pixel opening exactly. The mix
    // ends at 5/6, so the lowest step is still faintly visible.
    for (int step = 0; step < 6; ++step) {
        const int y = top + step * 8;
        const Rgba tread = Mix(Hex(0x9a8e80), Hex(0x221c24), step / 6.0f);
        const Rgba riser = Mix(Hex(0x6a5f56), Hex(0x140f16), step / 6.0f);
        image.Fill({left, y, size, 5}, tread);
        image.Fill({left, y + 5, size, 3}, riser);
        image.Fill({left, y, size, 1}, Mix(tread, Hex(0xffffff), 0.25f));
    }
    // The side walls go on after the steps to cover their ends.
    image.Fill({left, top, 3, size}, Mix(Hex(0x2a222c), Hex(0x000000), 0.2f));
    image.Fill({left + size - 3, top, 3, size}, Hex(0x1a141c));
    // The bevel lies one pixel outside the dark outline, on the top and left only, like the bevels
    // of the slabs.
    for (int i = 0; i < size; ++i) {
        image.Set(left + i, top - 2, kBevel);
        image.Set(left - 2, top + i, kBevel);
    }
}

// A flying arrow pointing in one of four directions (0 up, 1 up-left, 2 left, 3 down-left).
void DrawArrowSprite(CImage& image, const PixelRect& cell, int direction)
{
    // The last argument of the shapes below is an index into this palette: 0 the shaft, 1 the
    // shiny tip, 2 the feathers.
    ModelPalette palette{MakeMaterial(Hex(0x9c6a3a)), MakeMaterial(Hex(0xc0c8d4), true), MakeMaterial(Hex(0xeeeae0))};
    CModel m;
    m.Limb({0, -14, 0}, {0, 12, 0}, 0.8f, 0.8f, 0);
    m.Limb({0, 12, 0}, {0, 17, 0}, 1.8f, 0.2f, 1);
    for (const int side : {-1, 1}) {
        // One feather for each side, tilted up a little by the 0.3 in u. For side 1 the corner
        // (2.6, 4) lands at (2.6, -14 + 4, 2.6 * 0.3) = (2.6, -10, 0.78).
        m.Plate({0, -14, 0}, {static_cast<float>(side), 0, 0.3f}, {0, 1, 0}, {{0, 0}, {2.6f, -2}, {2.6f, 4}, {0, 6}}, 2);
    }
    ModelView view;
    // Seen from straight above, so the length of the arrow is not foreshortened and turning the
    // facing by 45 degrees is enough for each direction.
    view.elevationDegrees = 90;
    view.facingDegrees = direction * 45.0f;
    view.originY = 32;
    RenderModel(m, palette, view, image, cell);
}

// A magic bolt for the 32-pixel direction cells, pointing like the arrows.
void DrawBoltSprite(CImage& image, const PixelRect& cell, int direction)
{
    ModelPalette palette{MakeEmissive(Hex(0xfff6c0)), MakeEmissive(Hex(0x8ad8ff)), MakeEmissive(Hex(0x4a8aff))};
    CModel m;
    m.Limb({0, -10, 0}, {0, 5, 0}, 1.2f, 3.0f, 2);
    m.Limb({0, -6, 0}, {0, 6, 0}, 0.7f, 2.0f, 1);
    m.Sphere({0, 7, 0}, 3.2f, 1);
    m.Sphere({0, 7.5f, 0}, 1.8f, 0);
    ModelView view;
    view.elevationDegrees = 90;
    view.facingDegrees = direction * 45.0f;
    // The middle of a 32-pixel cell; the bolt is built around its own origin and turns about this
    // point.
    view.originX = 16;
    view.originY = 16;
    RenderModel(m, palette, view, image, cell);
}

// One frame of the spinning orb shot (8 frames).
void DrawShotFrame(CImage& image, const PixelRect& cell, int frame)
{
    const float cx = cell.x + 16, cy = cell.y + 16;
    // An eighth of a turn per frame, so the frame after the last would equal the first and the
    // loop closes.
    const float angle = frame * kPi / 4;
    FillEllipse(image, cx, cy, 11, 11, Hex(0x4060e0, 90), true);
    for (int i = 0; i < 3; ++i) {
        const float a = angle + i * 2 * kPi / 3;
        // Each arm runs from radius 4 to radius 10 and ends 0.9 radians further round, which gives
        // the swirl. The core painted next hides the inner ends.
        DrawThickLine(image, cx + std::cos(a) * 4, cy + std::sin(a) * 4, cx + std::cos(a + 0.9f) * 10,
                      cy + std::sin(a + 0.9f) * 10, 1.3f, Hex(0x9ad8ff));
    }
    FillEllipse(image, cx, cy, 6.5f, 6.5f, Hex(0x6ab0ff));
    FillEllipse(image, cx - 1, cy - 1, 4.5f, 4.5f, Hex(0xc8ecff));
    FillEllipse(image, cx - 2, cy - 2, 1.8f, 1.8f, Hex(0xffffff));
}

// A wisp of bad air that rises out of the floor where a harmful effect is about to strike.
void DrawRisingWisp(CImage& image, const PixelRect& cell)
{
    for (int y = 0; y < kTile; ++y) {
        const float t = y / 63.0f;  // 0 at the top
        // This is half the width, since d is measured from the centre line: 6 pixels at the top
        // and about 22 at the bottom.
        const float width = 6 + t * 14 + std::sin(t * 7.0f) * 3;
        // The sway shrinks to nothing at the bottom, so the foot stays at 32 while the tip leans
        // to about 36.
        const float centre = 32 + std::sin(t * 5.0f + 1.0f) * 5 * (1 - t);
        for (int x = 0; x < kTile; ++x) {
            const float d = std::fabs(x + 0.5f - centre) / width;
            if (d > 1) {
                continue;
            }
            const float n = TiledNoise(x / 5.0f, y / 5.0f, 13, 71);
            const float v = (1 - d) * (0.6f + n * 0.6f);
            Rgba colour = v > 0.75f ? Hex(0xe8b8ff) : v > 0.5f ? Hex(0xb070e0) : v > 0.25f ? Hex(0x7a3ab0) : Hex(0x4a2070);
            // Denser parts are more opaque. The second factor is 1 down to t = 0.825 and then
            // falls to 0.3 in the last row, so the wisp fades where it leaves the floor. Both
            // factors are capped, which keeps the product within a byte.
            colour.a = static_cast<std::uint8_t>(std::min(255.0f, 120 + v * 200) * std::min(1.0f, (1 - t) * 4 + 0.3f));
            image.Set(cell.x + x, cell.y + y, colour);
        }
    }
}

// The cells fill the sheet without overlapping, so a piece can only be moved or enlarged by giving
// up another's place.
CImage DrawMapSheet()
{
    CImage sheet(512, 256);
    DrawWallTop(sheet, {0, 0, 64, 64});
    DrawFloorTile(sheet, {64, 0, 64, 64});
    DrawFloorTile(sheet, {128, 0, 64, 64});
    DrawDriedMud(sheet, {192, 0, 64, 64});
    DrawRubble(sheet, {256, 0, 64, 64});
    DrawObstacle(sheet, {320, 0, 64, 64}, true);
    DrawHeatedFloor(sheet, {384, 0, 64, 64});
    DrawBlockingTile(sheet, {448, 0, 64, 64}, true);
    for (int phase = 0; phase < 3; ++phase) {
        DrawWaterBlock(sheet, phase * 128, 64, phase);
    }
    DrawEdgePieces(sheet);
    DrawStairs(sheet, {448, 64, 64, 64});
    for (int direction = 0; direction < 4; ++direction) {
        // Two by two cells: direction 3 goes to (448 + 32, 128 + 32) = (480, 160).
        DrawBoltSprite(sheet, {448 + direction % 2 * 32, 128 + direction / 2 * 32, 32, 32}, direction);
        DrawArrowSprite(sheet, {direction * 64, 192, 64, 64}, direction);
    }
    DrawHeroine(sheet, {256, 192, 64, 64}, HeroinePose::Asleep, 4, 0);
    DrawRisingWisp(sheet, {320, 192, 64, 64});
    for (int frame = 0; frame < 8; ++frame) {
        DrawShotFrame(sheet, {384 + frame % 4 * 32, 192 + frame / 4 * 32, 32, 32}, frame);
    }
    return sheet;
}

}  // namespace

// The seed is fixed, so all floor cells are identical and the floor under stairs or obstacles
// matches its neighbours.
void DrawFloorTile(CImage& image, const PixelRect& cell)
{
    DrawSlabs(image, cell, kFloorDark, kFloorLight, 11);
}

// Without the floor only the model and its shadow are drawn, over whatever the cell already holds.
void DrawObstacle(CImage& image, const PixelRect& cell, bool withFloor)
{
    if (withFloor) {
        DrawFloorTile(image, cell);
    }
    ModelPalette palette{MakeMaterial(Hex(0x7e747c)), MakeMaterial(Hex(0x938a8e)), MakeMaterial(Hex(0x6a7a48))};
    CModel m;
    // The stones reach slightly below z = 0, so they look sunk into the ground rather than
    // balanced on it.
    m.Ellipsoid({0, 0, 9}, {15, 12, 11}, 0);
    m.Ellipsoid({-9, -2, 5}, {8, 8, 6}, 1);
    m.Ellipsoid({9, 3, 5}, {7, 7, 5.5f}, 1);
    m.Ellipsoid({-3, -4, 18}, {6, 5, 3}, 2);
    ModelView view;
    view.originY = 50;
    view.shadowRadiusX = 20;
    view.shadowRadiusY = 8;
    view.shadowAlpha = 90;
    RenderModel(m, palette, view, image, cell);
}

void DrawBlockingTile(CImage& image, const PixelRect& cell, bool withFloor)
{
    if (withFloor) {
        DrawFloorTile(image, cell);
    }
    // The model keeps a pointer to this pattern, not a copy, so it has to live until RenderModel
    // is done.
    static const DecalPattern kRune{".c./ccc/.c./c.c", nullptr};
    ModelPalette palette{MakeMaterial(Hex(0x5a6a8a)), MakeMaterial(Hex(0x7a8cae)), MakeEmissive(Hex(0x7af0e0))};
    CModel m;
    m.Box({0, 0, 11}, {19, 14, 11}, 0);
    // The lid spans z 21.3 to 23.7, overlapping the box top at 22 so that no gap shows. The top
    // rune sits at exactly 23.7, and the side runes on the box faces at y = -14 and 14.
    m.Box({0, 0, 22.5f}, {17, 12, 1.2f}, 1);
    m.Decal({-8, -14, 12}, {0, -1, 0}, kRune, 2);
    m.Decal({0, 14, 12}, {0, 1, 0}, kRune, 2);
    m.Decal({8, 14, 12}, {0, 1, 0}, kRune, 2);
    m.Decal({-8, 14, 12}, {0, 1, 0}, kRune, 2);
    m.Decal({0, 0, 23.7f}, {0, 0, 1}, kRune, 2);
    ModelView view;
    // Turns the face at y = 14, the one with three runes, towards the viewer.
    view.facingDegrees = 180;
    view.originY = 52;
    view.shadowRadiusX = 22;
    view.shadowRadiusY = 8;
    view.shadowAlpha = 90;
    RenderModel(m, palette, view, image, cell);
}

// Hands over the function itself; the sheet is drawn when the job is run.
void AddMapTextures(TextureJobs& jobs)
{
    jobs.push_back({kMapSheetEntry, DrawMapSheet});
}
