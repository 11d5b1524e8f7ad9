// The flying object: thrown items, arrows, bolts, shots, lobs and the heroine blown away.
#include "presentation/Effect.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "platform/d3d9.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Runs a single flying object at a time, held in the effect's own fields. StartFlying decides
// whether any of the flight can be seen, then records its type, start and target; MoveFlying must
// then be called once a frame and returns true when the flight is over. Positions are map pixels,
// with the camera subtracted only for the screen. DrawFlying draws every type but the hop, which
// DrawSortedFlying draws at a depth given by its caller. The passing tests tell whether the object
// is currently over a given cell along its line of flight.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kWallStopDistance = 26.0f;
constexpr int kStraightSteps[5] = {13, 13, 12, 13, 13};  // 64 pixels every 5 frames
constexpr int kHopFrames = 16;
// Added only when drawing, so flyingY stays on the ground line during a hop. The peak of 24 comes
// at frame 8.
constexpr int kHopHeights[kHopFrames] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 21, 18, 15, 12, 9, 6, 3};
constexpr float kSpinEndX = kScreenWidth + 32.0f;
// Frames by distance in cells, 0 to kMaxArcCells. The values are even so that PlaceOnArc, which
// halves them, ends at height 0.
constexpr int kArcDurations[16] = {18, 18, 22, 26, 30, 34, 38, 42, 46, 48, 50, 52, 54, 56, 58, 60};
constexpr int kMaxArcCells = 15;
constexpr int kMinArcHeight = 144;  // 48 x 3
// The arrow's sheet cell by direction; directions 4 to 7 reuse them turned.
constexpr int kArrowCellOf[8] = {0, 1, 2, 3, 0, 3, 2, 1};

// The number of steps when a diagonal step counts as one: from (2, 3) to (7, 5) it is 5.
int CellDistance(int ax, int ay, int bx, int by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

}  // namespace

// Returns false, leaving any flight already under way active, when the type is out of range or
// nothing would be seen. The spin is accepted without a visibility check and has no target, since
// MoveSpin ends it by screen position.
bool CEffect::StartFlying(int type, int category, int fromX, int fromY, int toX, int toY, int direction,
                          FlightFlags flags, int kind)
{
    bothEndsLit = 0;
    // Later code uses the direction as a table index, so it must stay within 0 to 7.
    direction &= 7;
    if (type == FlightSpin) {
        flyingActive = 1;
        flightType = FlightSpin;
        flightStartCellX = fromX;
        flightStartCellY = fromY;
        startX = flyingX = static_cast<float>(fromX) * kChipWidth;
        startY = flyingY = static_cast<float>(fromY) * kChipHeight;
        flightFrame = 0;
        spinAngle = -kPi;
        return true;
    }
    if (type < FlightStraight || type > FlightArc ||
        !IsFlightVisible(fromX, fromY, toX, toY, direction, flags.offScreen, flags.pathCheck, flags.force)) {
        return false;
    }
    flyingActive = 1;
    flightType = type;
    flightCategory = category;
    flightKind = kind;
    flightDirection = direction;
    flightStartCellX = fromX;
    flightStartCellY = fromY;
    offScreenFlight = flags.offScreen ? 1 : 0;
    startX = flyingX = static_cast<float>(fromX) * kChipWidth;
    startY = flyingY = static_cast<float>(fromY) * kChipHeight;
    arcDuration = 0;
    arcHeight = 0.0f;
    flightFrame = 0;
    // This reads startX, startY and flightDirection, so those fields have to be filled in first.
    SetFlightTarget(toX, toY, flags.offScreen, flags.wallStop);
    if (type == FlightArc) {
        SetUpArc(toX, toY);
    }
    // A start in the dark is moved only for path-checked flights, and not for those forced off the
    // screen, which are accepted without looking at the light.
    if (flags.pathCheck && !(flags.force && flags.offScreen) &&
        !IsScreenRectLit(startX - CameraX(), startY - CameraY(), kChipWidth, kChipHeight)) {
        MoveStartIntoLight();
    }
    return true;
}

// Whether anything of the flight would be seen: an end in the light, or with the path check any
// cell of the path.
bool CEffect::IsFlightVisible(int fromX, int fromY, int toX, int toY, int direction, bool offScreen, bool pathCheck,
                              bool force)
{
    // Comes before the enabled test, so a forced flight off the screen goes ahead even with
    // effects disabled.
    if (offScreen && force) {
        return true;
    }
    if (!enabled) {
        return false;
    }
    if (!pathCheck) {
        const bool fromLit = g_pMap->IsLit(fromX, fromY);
        const bool toLit = g_pMap->IsLit(toX, toY);
        // Remembered for the arc, which is then drawn whole and does not search for light on its
        // first move.
        bothEndsLit = fromLit && toLit ? 1 : 0;
        return fromLit || toLit;
    }
    if (g_pMap->IsLit(fromX, fromY)) {
        return true;
    }
    // A flight off the screen has no end cell to count to, so the map's width bounds the walk;
    // leaving the grid ends it sooner.
    const int steps = offScreen ? kMapWidth : CellDistance(fromX, fromY, toX, toY);
    int x = fromX;
    int y = fromY;
    for (int i = 0; i < steps; ++i) {
        CCharacter::StepToward(x, y, direction);
        if (!IsInGrid(x, y)) {
            return false;
        }
        if (g_pMap->IsLit(x, y)) {
            return true;
        }
    }
    return false;
}

// Without offScreen the target cell, pulled back from a wall when asked; with it a point just off
// the screen in the flight's direction.
void CEffect::SetFlightTarget(int toX, int toY, bool offScreen, bool wallStop)
{
    if (!offScreen) {
        targetX = static_cast<float>(toX) * kChipWidth;
        targetY = static_cast<float>(toY) * kChipHeight;
        // The grid test must come first, as it guards the tile lookup. The target moves back 26
        // pixels against the flight, (direction + 4) % 8 being the opposite direction.
        if (wallStop && IsInGrid(toX, toY) && g_pMap->TileAt(toX, toY) == TileWall) {
            CCharacter::OffsetToward(targetX, targetY, targetX, targetY, kWallStopDistance, (flightDirection + 4) % 8);
        }
        return;
    }
    const float cx = CameraX();
    const float cy = CameraY();
    // The left and top lines lie one chip further out because positions are top-left corners: only
    // there has the whole picture left the screen.
    const float left = cx - kChipWidth;
    const float right = cx + kScreenWidth;
    const float top = cy - kChipHeight;
    const float bottom = cy + kScreenHeight;
    // Indexed by direction, starting with up at 0 and turning anticlockwise through left at 2,
    // down at 4 and right at 6. Straight flights keep the start's column or row, while diagonal
    // ones aim at a corner.
    const float targets[8][2] = {{startX, top},  {left, top},     {left, startY},  {left, bottom},
                                 {startX, bottom}, {right, bottom}, {right, startY}, {right, top}};
    targetX = targets[flightDirection][0];
    targetY = targets[flightDirection][1];
}

// A start outside the light moves along the direction to the edge of the lit cells.
void CEffect::MoveStartIntoLight()
{
    const CellRect& lit = g_pMap->litCells;
    const float left = static_cast<float>(lit.x0) * kChipWidth;
    const float top = static_cast<float>(lit.y0) * kChipHeight;
    const float right = static_cast<float>(lit.x1) * kChipWidth;
    const float bottom = static_cast<float>(lit.y1) * kChipHeight;
    float x = startX;
    float y = startY;
    switch (flightDirection) {
    // The straight cases place the object just outside the lit edge it will cross, touching it.
    case 0: y = bottom; break;
    case 2: x = right; break;
    case 4: y = top - kChipHeight; break;
    case 6: x = left - kChipWidth; break;
    case 1: {
        // Both axes move by the same amount to stay on the diagonal, and the larger gap wins so
        // that both edges are reached. With gaps of 100 and 40 pixels, it moves 100 on each axis.
        const float d = std::trunc(std::max(x - right, y - bottom));
        x -= d;
        y -= d;
        break;
    }
    case 3: {
        const float d = std::trunc(std::max(x - right, top - (y + kChipHeight)));
        x -= d;
        y += d;
        break;
    }
    case 5: {
        const float d = std::trunc(std::max(left - (x + kChipWidth), top - (y + kChipHeight)));
        x += d;
        y += d;
        break;
    }
    default: {
        const float d = std::trunc(std::max(left - (x + kChipWidth), y - bottom));
        x += d;
        y -= d;
        break;
    }
    }
    startX = flyingX = x;
    startY = flyingY = y;
}

// True means no flight is running any more, whether it just ended, was skipped or never started.
// The end clears flyingActive, which also switches off the passing tests.
bool CEffect::MoveFlying()
{
    if (!flyingActive) {
        return true;
    }
    if (IsAnimationSkipped()) {
        flyingActive = 0;
        return true;
    }
    bool done = false;
    switch (flightType) {
    case FlightHop: done = MoveHop(); break;
    case FlightSpin: done = MoveSpin(); break;
    case FlightArc: done = MoveArc(); break;
    default: done = MoveStraight(); break;
    }
    if (done) {
        flyingActive = 0;
    }
    return done;
}

bool CEffect::MoveStraight()
{
    const float step = static_cast<float>(kStraightSteps[flightFrame % 5]);
    // The step comes before the light test because MoveStartIntoLight can leave the object merely
    // touching the lit edge, which OverlapsLitCells does not count.
    CCharacter::OffsetToward(flyingX, flyingY, flyingX, flyingY, step, flightDirection);
    ++flightFrame;
    // Once out of the light there is nothing left to see, so the object jumps to its target, and
    // the test below ends the flight in the same frame.
    if (!offScreenFlight && !OverlapsLitCells(flyingX, flyingY)) {
        flyingX = targetX;
        flyingY = targetY;
    }
    return IsTargetReached();
}

// Compares with "at or past" because steps of 12 and 13 pixels need not land exactly on the
// target. A diagonal flight must have passed it on both axes.
bool CEffect::IsTargetReached() const
{
    const float x = flyingX;
    const float y = flyingY;
    switch (flightDirection) {
    case 0: return y <= targetY;
    case 1: return x <= targetX && y <= targetY;
    case 2: return x <= targetX;
    case 3: return x <= targetX && y >= targetY;
    case 4: return y >= targetY;
    case 5: return x >= targetX && y >= targetY;
    case 6: return x >= targetX;
    default: return x >= targetX && y <= targetY;
    }
}

bool CEffect::OverlapsLitCells(float x, float y) const
{
    // The lit rectangle excludes x1 and y1, and the strict comparisons make a shared edge no
    // overlap.
    const CellRect& lit = g_pMap->litCells;
    return x < static_cast<float>(lit.x1) * kChipWidth &&
           x + kChipWidth > static_cast<float>(lit.x0) * kChipWidth &&
           y < static_cast<float>(lit.y1) * kChipHeight &&
           y + kChipHeight > static_cast<float>(lit.y0) * kChipHeight;
}

bool CEffect::MoveHop()
{
    ++flightFrame;
    // The sixteenth move ends the hop without placing the object on the target; the last position
    // set is 15/16 of the way.
    if (flightFrame >= kHopFrames) {
        return true;
    }
    const float f = static_cast<float>(flightFrame);
    flyingX = std::trunc(startX + (targetX - startX) / 16.0f * f);
    flyingY = std::trunc(startY + (targetY - startY) / 16.0f * f);
    return false;
}

// She drifts right, somersaults, then speeds off the right edge of the screen, turning.
bool CEffect::MoveSpin()
{
    const int f = ++flightFrame;
    if (f < 3) {
        flyingX += static_cast<float>(f);
        spinAngle = -kPi;
    } else if (f <= 52) {
        flyingX += 3.0f;
        // One somersault in 28 frames: the angle falls from pi by pi / 14 a frame from frame 8,
        // reaching -13 pi / 14 at frame 34, and frame 35 is upright again.
        spinAngle = f < 8 || f > 34 ? -kPi : kPi - static_cast<float>(f - 7) * kPi / 14.0f;
    } else {
        // Speed grows by a pixel each frame, and the climb and the turning grow with it: frame 60
        // moves 10 right, 3 up and turns by 10 pi / 128.
        const int speed = (f - 53) + 3;
        flyingX += static_cast<float>(speed);
        flyingY -= static_cast<float>((f - 53) / 2);
        spinAngle -= static_cast<float>(speed) * kPi / 128.0f;
        if (spinAngle < -kPi) {
            spinAngle += 2.0f * kPi;
        }
    }
    return flyingX - CameraX() >= kSpinEndX;
}

void CEffect::SetUpArc(int toX, int toY)
{
    // The cap keeps the index inside kArcDurations. A distance of 5 gives 34 frames and a height
    // of 240, while 3 cells or fewer get the minimum of 144.
    const int distance = std::min(CellDistance(flightStartCellX, flightStartCellY, toX, toY), kMaxArcCells);
    arcDuration = kArcDurations[distance];
    arcHeight = static_cast<float>(std::max(48 * distance, kMinArcHeight));
}

void CEffect::PlaceOnArc()
{
    const float f = static_cast<float>(flightFrame);
    const float duration = static_cast<float>(arcDuration);
    flyingX = std::trunc((targetX - startX) / duration * f + startX);
    flyingY = std::trunc((targetY - startY) / duration * f + startY);
    const int half = arcDuration / 2;
    const int k = std::abs(flightFrame - half);
    const int height = static_cast<int>(arcHeight);
    // A parabola over the straight path, zero at both ends and full height halfway. With 34 frames
    // and height 240, frame 10 has k = 7, so 49 * 240 / 289 = 40 is taken off and the object is
    // lifted by 200.
    flyingY -= static_cast<float>(height - k * k * height / (half * half));
}

// The first move skips the part of the arc that lies outside the light.
bool CEffect::MoveArc()
{
    if (flightFrame == 0) {
        // If no point of the arc is lit, the loop runs to the last frame and the flight ends on
        // this first move.
        while (flightFrame < arcDuration) {
            ++flightFrame;
            PlaceOnArc();
            if (bothEndsLit || IsScreenRectLit(flyingX - CameraX(), flyingY - CameraY(), kChipWidth, kChipHeight)) {
                break;
            }
        }
    } else {
        ++flightFrame;
        PlaceOnArc();
    }
    return flightFrame >= arcDuration;
}

// Tells the draw sort that the object needs a place in it, which only an active hop does.
bool CEffect::IsSortedFlying() const
{
    return flyingActive && flightType == FlightHop && enabled;
}

// ---------------------------------------------------------------------------------------------
// Passing over an enemy

bool CEffect::IsOnFlightLine(int cellX, int cellY) const
{
    // Tests for a cell on the ray from the start cell; cells behind it fail, the start cell itself
    // passes.
    const int dx = cellX - flightStartCellX;
    const int dy = cellY - flightStartCellY;
    switch (flightDirection) {
    case 0: return dx == 0 && dy <= 0;
    case 1: return dx <= 0 && dy <= 0 && dx == dy;
    case 2: return dy == 0 && dx <= 0;
    case 3: return dx <= 0 && dy >= 0 && -dx == dy;
    case 4: return dx == 0 && dy >= 0;
    case 5: return dx >= 0 && dy >= 0 && dx == dy;
    case 6: return dy == 0 && dx >= 0;
    default: return dx >= 0 && dy <= 0 && dx == -dy;
    }
}

bool CEffect::IsPassing(float x, float y, int cellX, int cellY, int typeA, int typeB) const
{
    // The pictures must overlap and the cell must lie on the flight line. Overlap alone would also
    // catch neighbours that a diagonal flight merely brushes.
    return flyingActive && (flightType == typeA || flightType == typeB) && flyingX < x + kChipWidth &&
           flyingX + kChipWidth > x && flyingY < y + kChipHeight && flyingY + kChipHeight > y &&
           IsOnFlightLine(cellX, cellY);
}

bool CEffect::IsShotPassing(float x, float y, int cellX, int cellY) const
{
    return IsPassing(x, y, cellX, cellY, FlightShot, FlightPointer);
}

bool CEffect::IsItemPassing(float x, float y, int cellX, int cellY) const
{
    return IsPassing(x, y, cellX, cellY, FlightStraight, FlightFixedIcon);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CEffect::SetArrowCell(const SheetCell& cell)
{
    // The coordinates go in first because the flips change them in place. Direction 4 is the
    // upward cell turned over; 5, 6 and 7 are the cells of 3, 2 and 1 mirrored.
    SetQuadUV(cell);
    if (flightDirection == 4) {
        FlipQuadV();
    } else if (flightDirection >= 5) {
        MirrorQuadU();
    }
}

void CEffect::DrawFlying()
{
    const float half = kChipSize / 2;
    switch (flightType) {
    case FlightStraight:
        if (flightCategory == ItemArrows) {
            SetArrowCell(arrowCells[kArrowCellOf[flightDirection]]);
            DrawSpriteInLight(g_pMap->tileSheet->GetTexture(), flyingX, flyingY, kChipSize, kEffectDepth);
        } else if (IDirect3DBaseTexture9* texture = SetItemIcon(flightCategory, flightKind)) {
            DrawSpriteInLight(texture, flyingX, flyingY, kChipSize, kEffectDepth);
        }
        break;
    case FlightSpin:
        DrawSpin();
        break;
    case FlightShot:
        // Eight pictures in two rows of four, one a frame: frame 6 takes column 2 of row 1. The
        // half-size picture is moved in by a quarter chip to centre it.
        SetQuadUV(shotU[flightFrame % 4], shotV[(flightFrame / 4) % 2]);
        DrawSpriteInLight(g_pMap->tileSheet->GetTexture(), flyingX + half / 2, flyingY + half / 2, half,
                          kEffectDepth);
        break;
    case FlightPointer: {
        const int cell = kArrowCellOf[flightDirection];
        SheetCell pointer{};
        // Four cells in two columns and two rows: direction 7 uses cell 1, column 1 of row 0,
        // which SetArrowCell then mirrors.
        std::copy(directionU[cell % 2], directionU[cell % 2] + 4, pointer.u);
        std::copy(directionV[(cell / 2) % 2], directionV[(cell / 2) % 2] + 4, pointer.v);
        SetArrowCell(pointer);
        DrawSpriteInLight(g_pMap->tileSheet->GetTexture(), flyingX + half / 2, flyingY + half / 2, half,
                          kEffectDepth);
        break;
    }
    case FlightFixedIcon:
        if (g_pItem->sheet != nullptr) {
            SetQuadUV(g_pItem->twelfthU, g_pItem->twelfthV);
            DrawSpriteInLight(g_pItem->sheet->GetTexture(), flyingX, flyingY, kChipSize, kEffectDepth);
        }
        break;
    case FlightArc: {
        IDirect3DBaseTexture9* texture = g_pCharacter->textures[13] != nullptr
                                             ? g_pCharacter->textures[13]->GetTexture()
                                             : nullptr;
        SetQuadUV(arcCell);
        // With both ends lit the arc is drawn in full even where it crosses dark cells; otherwise
        // only through the light-aware call.
        if (bothEndsLit) {
            const float x = flyingX - CameraX();
            const float y = flyingY - CameraY();
            SetQuadRect(x, y, x + kChipWidth, y + kChipHeight, kEffectDepth, 0xFFFFFFFF);
            DrawQuad(texture);
        } else {
            DrawSpriteInLight(texture, flyingX, flyingY, kChipSize, kEffectDepth);
        }
        break;
    }
    default:  // the hop is drawn by the draw sort
        break;
    }
}

void CEffect::DrawSortedFlying(float depth)
{
    if (!IsSortedFlying()) {
        return;
    }
    if (IDirect3DBaseTexture9* texture = SetItemIcon(flightCategory, flightKind)) {
        // The clamp keeps the index inside the table whatever flightFrame holds.
        const float hop = static_cast<float>(kHopHeights[std::clamp(flightFrame, 0, kHopFrames - 1)]);
        DrawSpriteInLight(texture, flyingX, flyingY - hop, kChipSize, depth);
    }
}

void CEffect::DrawSpin()
{
    float u = 0.0f;
    float v = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    IDirect3DTexture9* texture = nullptr;
    g_pCharacter->GetTrapSpriteSource(&u, &v, &w, &h, &texture);
    if (texture == nullptr) {
        return;
    }
    // Listed as top left, top right, bottom left, bottom right, the corner order SetRotatedQuad
    // produces.
    const float us[4] = {u, u + w, u, u + w};
    const float vs[4] = {v, v, v + h, v + h};
    const float x = flyingX - CameraX();
    const float y = flyingY - CameraY();
    SetQuadRect(x, y, x + kChipWidth, y + kChipHeight, kEffectDepth, g_pCharacter->GetSpriteColor(255));
    SetQuadUV(us, vs);
    // An exact comparison works because MoveSpin and StartFlying assign -kPi itself for the
    // upright pose, which keeps the plain rectangle. Otherwise the corners are replaced by a
    // turned 64-pixel square around the same centre.
    if (spinAngle != -kPi) {
        SetRotatedQuad(quad, spinAngle, x + kChipWidth / 2, y + kChipHeight / 2, 32.0f * std::sqrt(2.0f),
                       kPi / 4.0f);
    }
    DrawQuad(texture);
}
