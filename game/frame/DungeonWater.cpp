// The water layout of the floor layout generator: one to three lakes and meandering channels.
#include "frame/Dungeon.h"

#include "frame/Globals.h"
#include "frame/PercentChance.h"
#include "frame/Random.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLakeCountTable[4] = {1, 2, 2, 3};
constexpr int kChannelCountTable[8] = {0, 0, 0, 1, 1, 1, 2, 2};
constexpr int kAlongStep[16] = {1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 8, 8, 9, 12, 16};
constexpr int kAcrossStep[16] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 7, 8};
constexpr int kAwayBias[8] = {50, 35, 25, 20, 15, 10, 5, 2};
constexpr int kBiasRange = 8;
constexpr int kMaxChannelLegs = 116;
constexpr int kHalfChance = 32768;
constexpr int kToOtherLakeThreshold = 16384;

}  // namespace

void CDungeon::CreateWaterway()
{
    std::memset(waterGrid, 0, sizeof(waterGrid));
    std::memset(lakes, 0, sizeof(lakes));
    lakeCount = kLakeCountTable[g_pRandom->Range(0, 4)];
    for (int i = 0; i < lakeCount; ++i) {
        DrawLake(lakes[i], lakeCount);
    }
    for (int i = 0; i < lakeCount; ++i) {
        const Point centre{lakes[i].centreX, lakes[i].centreY};
        for (int k = kChannelCountTable[g_pRandom->Range(0, 8)]; k > 0; --k) {
            const Point point = RandomWaterPoint(centre);
            DrawChannel(centre, point);
            if (lakeCount >= 2 && g_pRandom->Next16() < kToOtherLakeThreshold) {
                int other = i + 1 + g_pRandom->Range(0, lakeCount - 1);
                if (other >= lakeCount) {
                    other -= lakeCount;
                }
                DrawChannel(point, {lakes[other].centreX, lakes[other].centreY});
            } else {
                DrawChannel(point, RandomWaterPoint(point));
            }
        }
    }
}

// An ellipse whose four half-axes are the centre's distances to the rectangle's edges, scaled by
// a drawn factor of 0.8 to 1.2.
void CDungeon::DrawLake(DungeonLake& lake, int lakes)
{
    const int lo = lakes == 1 ? 16 : 11;
    const int hi = lakes == 1 ? 29 : 24;
    lake.width = g_pRandom->Range(lo, hi);
    lake.height = g_pRandom->Range(lo, hi);
    lake.x0 = g_pRandom->Range(1, 56 - lake.width);
    lake.x1 = lake.x0 + lake.width;
    lake.y0 = g_pRandom->Range(1, 36 - lake.height);
    lake.y1 = lake.y0 + lake.height;
    lake.centreX = lake.x0 + lake.width / 4 + g_pRandom->Range(0, lake.width / 2);
    lake.centreY = lake.y0 + lake.height / 4 + g_pRandom->Range(0, lake.height / 2);
    const int left = (lake.centreX - lake.x0) * (lake.centreX - lake.x0);
    const int top = (lake.centreY - lake.y0) * (lake.centreY - lake.y0);
    const int right = (lake.x1 - lake.centreX - 1) * (lake.x1 - lake.centreX - 1);
    const int bottom = (lake.y1 - lake.centreY - 1) * (lake.y1 - lake.centreY - 1);
    const int largest = std::max({left, top, right, bottom});
    // Single precision, operation for operation: replays depend on the exact rounding.
    const float span = 1.2f - 0.8f;
    const float factor = static_cast<float>(g_pRandom->Next16()) * span / 65536.0f + 0.8f;
    lake.limit = static_cast<int>(static_cast<float>(largest) * factor);
    for (int x = lake.x0; x < lake.x1; ++x) {
        for (int y = lake.y0; y < lake.y1; ++y) {
            const int dx = lake.centreX - x;
            const int dy = lake.centreY - y;
            const int horizontal = dx * dx * largest / (dx >= 0 ? left : right);
            const int vertical = dy * dy * largest / (dy >= 0 ? top : bottom);
            if (horizontal + vertical <= lake.limit) {
                waterGrid[CellIndex(x, y)] = 1;
            }
        }
    }
}

// A point 14 to 27 columns and 12 to 23 rows away on a drawn side of each axis, kept inside.
CDungeon::Point CDungeon::RandomWaterPoint(Point from)
{
    const bool right = g_pRandom->Next16() >= kHalfChance;
    const int dx = g_pRandom->Range(14, 28);
    const int x = std::clamp(right ? from.x + dx : from.x - dx, 1, 56);
    const bool down = g_pRandom->Next16() >= kHalfChance;
    const int dy = g_pRandom->Range(12, 24);
    const int y = std::clamp(down ? from.y + dy : from.y - dy, 1, 36);
    return {x, y};
}

// A channel walks by alternating legs along its main axis (toward the target) and across it
// (drifting, biased toward the target when near it), and stops after 116 legs wherever it is.
// Worked in (main, cross) coordinates: x and y for a horizontal-major channel, y and x otherwise.
void CDungeon::DrawChannel(Point from, Point to)
{
    const int ex = std::abs(to.x - from.x);
    const int ey = std::abs(to.y - from.y);
    if (ex == 0 && ey == 0) {
        return;
    }
    const bool horizontalMajor = ex >= ey;
    int main = horizontalMajor ? from.x : from.y;
    int cross = horizontalMajor ? from.y : from.x;
    const int targetMain = horizontalMajor ? to.x : to.y;
    const int targetCross = horizontalMajor ? to.y : to.x;
    const int crossMax = horizontalMajor ? 36 : 56;
    const int mainStep = main < targetMain ? 1 : -1;
    auto fillAcross = [&](int atMain, int crossFrom, int crossTo) {
        const int lo = std::min(crossFrom, crossTo);
        const int hi = std::max(crossFrom, crossTo);
        if (horizontalMajor) {
            FillColumn(waterGrid, atMain, lo, hi, 1);
        } else {
            FillRow(waterGrid, atMain, lo, hi, 1);
        }
    };
    auto fillAlong = [&](int atCross, int mainFrom, int mainTo) {
        const int lo = std::min(mainFrom, mainTo);
        const int hi = std::max(mainFrom, mainTo);
        if (horizontalMajor) {
            FillRow(waterGrid, atCross, lo, hi, 1);
        } else {
            FillColumn(waterGrid, atCross, lo, hi, 1);
        }
    };
    bool along = g_pRandom->Next16() >= kHalfChance;
    for (int leg = 0; leg < kMaxChannelLegs; ++leg, along = !along) {
        if (main == targetMain) {
            fillAcross(targetMain, cross, targetCross);
            return;
        }
        if (along) {
            int next = main + mainStep * kAlongStep[g_pRandom->Range(0, 16)];
            next = mainStep > 0 ? std::min(next, targetMain) : std::max(next, targetMain);
            fillAlong(cross, main, next);
            main = next;
            continue;
        }
        // Whether the leg goes toward smaller cross values (up, or left for a vertical-major
        // channel): away from a target below only by the bias when near it, toward a target above
        // unless the bias holds when near it.
        bool toSmaller;
        if (cross < targetCross) {
            const int distance = targetCross - cross;
            toSmaller = distance < kBiasRange && PercentChance(kAwayBias[distance]);
        } else {
            const int distance = cross - targetCross;
            toSmaller = distance >= kBiasRange || !PercentChance(kAwayBias[distance]);
        }
        const int step = kAcrossStep[g_pRandom->Range(0, 16)];
        const int next = toSmaller ? std::max(1, cross - step) : std::min(crossMax, cross + step);
        fillAcross(main, cross, next);
        cross = next;
    }
}

void CDungeon::SetWaterway(BYTE* tileKinds) const
{
    for (int i = 0; i < kMapCells; ++i) {
        if (waterGrid[i] != 0 && tileKinds[i] == TileWall) {
            tileKinds[i] = TileWater;
        }
    }
}
