// The draw sort: the depth rule, the order of entries (depth, on-top flag, screen x, then the order
// they were added in), and the entries a frame's list is built from.
#include "frame/DrawSortObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "presentation/Effect.h"
#include "headless/HeadlessGame.h"

namespace {

// Gives each test a fresh headless game and an empty sort list. The game is a member, so it is
// constructed before SetUp reads the global pointer.
class DrawSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sort = g_pDrawSort;
        sort->Clear();
    }

    void Add(float x, float depth, bool onTop)
    {
        // Writes straight into the next free entry, without a check against kMaxEntries, and wipes
        // it first so that nothing from earlier use takes part in the sort.
        DrawSortEntry& entry = sort->entries[sort->count++];
        entry = {};
        entry.x = x;
        entry.depth = depth;
        entry.onTop = onTop ? 1 : 0;
    }

    // Holds indices into entries in drawing order, not the entries themselves, and has a meaning
    // only once the list was sorted.
    std::vector<int> Order() const { return std::vector<int>(sort->order, sort->order + sort->count); }

    HeadlessGame game;
    CDrawSortObject* sort = nullptr;
};

TEST_F(DrawSortTest, DepthFollowsTheDepthLine)
{
    // Both samples fit 0.75 - (y + 64) / 65536, so y = 640 gives 0.75 - 704 / 65536. Dividing by a
    // power of two leaves these values exact in a float, which allows comparing for equality.
    EXPECT_EQ(CDrawSortObject::DepthOf(0.0f, false), 0.75f - 64.0f / 65536.0f);
    EXPECT_EQ(CDrawSortObject::DepthOf(640.0f, false), 0.75f - 704.0f / 65536.0f);
    // In front counts as two rows lower.
    EXPECT_EQ(CDrawSortObject::DepthOf(640.0f, true), CDrawSortObject::DepthOf(768.0f, false));
    // Lower on the floor lies nearer.
    EXPECT_LT(CDrawSortObject::DepthOf(128.0f, false), CDrawSortObject::DepthOf(64.0f, false));
}

TEST_F(DrawSortTest, EntriesAreOrderedByDepthThenOnTopThenScreenX)
{
    struct Case {
        const char* name;
        std::vector<std::vector<float>> entries;  // x, depth, on top
        std::vector<int> order;
    };
    // The row at 64 gets the larger depth, 0.75 - 128 / 65536 against 0.75 - 192 / 65536 for the
    // row at 128. Larger depths are drawn first.
    const float back = CDrawSortObject::DepthOf(64.0f, false);
    const float front = CDrawSortObject::DepthOf(128.0f, false);
    // The expected order names entries by their place in the row. In the third case entry 2 at x
    // 300 comes before entry 1 at x 500, and entry 0 is last despite its x of 10.
    const Case cases[] = {
        {"further back first", {{0, front, 0}, {0, back, 0}}, {1, 0}},
        {"same row, left first", {{300, back, 0}, {100, back, 0}, {200, back, 0}}, {1, 2, 0}},
        {"on top after the others of its depth, whatever its x", {{10, back, 1}, {500, back, 0}, {300, back, 0}},
         {2, 1, 0}},
        {"on top stays behind what lies nearer", {{10, back, 1}, {0, front, 0}}, {0, 1}},
        {"ties keep the order of adding", {{50, back, 0}, {50, back, 0}, {50, back, 0}}, {0, 1, 2}},
        {"two on top: by x", {{90, back, 1}, {20, back, 1}, {400, back, 0}}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sort->Clear();
        for (const auto& e : c.entries) {
            Add(e[0], e[1], e[2] != 0);
        }
        sort->Sort();
        EXPECT_EQ(Order(), c.order);
    }
}

// A full list sorts like a stable sort with the same rule.
TEST_F(DrawSortTest, AFullListSortsStably)
{
    sort->Clear();
    for (int i = 0; i < CDrawSortObject::kMaxEntries; ++i) {
        // Five values of x, four depths and two flags give at most 40 different keys, so a long
        // list holds many ties, spread out rather than side by side.
        Add(static_cast<float>((i * 37) % 5 * 64), CDrawSortObject::DepthOf(static_cast<float>((i * 11) % 4 * 64), false),
            i % 7 == 0);
    }
    sort->Sort();
    std::vector<int> expected(CDrawSortObject::kMaxEntries);
    std::iota(expected.begin(), expected.end(), 0);
    const DrawSortEntry* entries = sort->entries;
    // Entries equal in all three keys compare as false both ways, so stable_sort leaves them in
    // index order, which is the order of adding.
    std::stable_sort(expected.begin(), expected.end(), [entries](int a, int b) {
        const DrawSortEntry& l = entries[a];
        const DrawSortEntry& r = entries[b];
        if (l.depth != r.depth) {
            return l.depth > r.depth;
        }
        if (l.onTop != r.onTop) {
            return l.onTop == 0;
        }
        return l.x < r.x;
    });
    EXPECT_EQ(Order(), expected);
}

TEST_F(DrawSortTest, TheListHoldsTheHeroineAndTheRisingPopupSprite)
{
    // A camera away from the origin separates the two coordinate systems: screen positions have it
    // subtracted, while depths are taken from the position on the map.
    g_pMap->snappedCameraX = 100.0f;
    g_pMap->snappedCameraY = 200.0f;
    g_pCharacter->pixelX = 640.0f;
    g_pCharacter->pixelY = 512.0f;
    g_pCharacter->inFront = 1;
    g_pEffect->popupCount = 1;
    // The popup stands on cell 10, 8. That is pixel 640, 512, the heroine's own spot, so both get
    // screen x 540 and only depth can decide their order.
    g_pEffect->popups[0] = {PopupRisingSprite, 0, 10, 8, 0, 1};
    // Fills the list and sorts it as well; the order is checked further down without a call to
    // Sort.
    sort->SetDrawList();
    ASSERT_EQ(sort->count, 2);
    const DrawSortEntry& heroine = sort->entries[0];
    EXPECT_EQ(heroine.kind, DrawSortHeroine);
    EXPECT_EQ(heroine.x, 540.0f);
    EXPECT_EQ(heroine.y, 312.0f);
    // Standing in front adds 128 to her y, so she sorts as if at 640. The popup stays at 512, has
    // the larger depth and is drawn first.
    EXPECT_EQ(heroine.depth, CDrawSortObject::DepthOf(512.0f + 128.0f, false));
    EXPECT_EQ(heroine.alpha, 255);
    const DrawSortEntry& popup = sort->entries[1];
    EXPECT_EQ(popup.kind, DrawSortPopupSprite);
    EXPECT_EQ(popup.x, 10 * 64 - 100.0f);
    EXPECT_EQ(popup.y, 8 * 64 - 200.0f);
    EXPECT_EQ(popup.onTop, 1);
    EXPECT_EQ(popup.depth, CDrawSortObject::DepthOf(512.0f, false));
    // Both on row 8, but she stands in front: drawn after it.
    EXPECT_EQ(Order(), (std::vector<int>{1, 0}));

    // Only a rising sprite in the first slot goes through the sort; a hidden heroine is left out.
    g_pEffect->popups[0].kind = PopupRings;
    g_pCharacter->spriteShown = false;
    sort->SetDrawList();
    // The list is built anew on each call; the two entries from before are gone.
    EXPECT_EQ(sort->count, 0);
}

TEST_F(DrawSortTest, EnemiesOnScreenAreAddedUnlessAViewHidesThem)
{
    EnemyData second{};
    second.pixelX = 128.0f;
    second.pixelY = 64.0f;
    second.alpha = 255;
    second.shown = 1;
    EnemyData first = second;
    // The enemies live on the test's stack and are chained by hand, first and then second, before
    // the global list is pointed at them.
    first.next = &second;
    first.pixelX = 64.0f;
    g_pEnemy->listHead = &first;
    CCharacter& heroine = *g_pCharacter;
    // Takes the heroine out of the list, so that the count is the number of enemies alone.
    heroine.spriteShown = false;
    heroine.floorVisible = 1;
    struct Case {
        const char* view;
        BYTE mapView, lookView, hidesEnemies;
        int count;
    };
    // The map view hides enemies by itself. The look view does so only together with hidesEnemies,
    // and that flag has no effect once the look view is off.
    const Case cases[] = {
        {"none", 0, 0, 0, 2},
        {"look view", 0, 1, 0, 2},
        {"look view hiding the enemies", 0, 1, 1, 0},
        {"look view let go, its force key seen last", 0, 0, 1, 2},
        {"map view", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        heroine.mapView = c.mapView;
        heroine.lookView = c.lookView;
        heroine.hidesEnemies = c.hidesEnemies;
        sort->SetDrawList();
        EXPECT_EQ(sort->count, c.count);
    }
    heroine.mapView = heroine.lookView = heroine.hidesEnemies = 0;
    // An enemy that is not shown is passed over although it is still in the chain.
    second.shown = 0;
    sort->SetDrawList();
    ASSERT_EQ(sort->count, 1);
    EXPECT_EQ(sort->entries[0].enemy, &first);
    EXPECT_EQ(sort->entries[0].depth, CDrawSortObject::DepthOf(64.0f, false));
    // Unhooks the list from the local enemies, which cease to exist when the test returns.
    g_pEnemy->listHead = nullptr;
}

}  // namespace
