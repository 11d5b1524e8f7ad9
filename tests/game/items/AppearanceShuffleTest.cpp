/*
 * Compares the item appearance shuffle with a second implementation written here, then checks what
 * item names show before and after a kind is known. The reference generator is passed from one
 * category to the next, so the categories must be shuffled in the same order as in CItem for the
 * numbers to agree. The name tests start a run first, because the run decides from
 * namesUnidentified whether kinds begin hidden.
 */
#include "heroine/Item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ItemTestWorld.h"
#include "frame/Globals.h"

namespace {

// The generator of the shuffle, written out independently: 15 bits of a 32-bit congruential step.
struct Lcg {
    DWORD state;
    // The unsigned arithmetic wraps modulo 2^32, which the step relies on. Bits 16 to 30 of the
    // new state are returned, so the result is 0 to 32767.
    int Next()
    {
        state = state * 2100005341u + 418634279u;
        return static_cast<int>(state >> 16 & 0x7FFF);
    }
};

// Takes the generator by reference, so each call goes on where the last one stopped and uses up
// exactly n draws.
std::vector<int> ReferenceShuffle(Lcg& lcg, int n)
{
    std::vector<int> pool(n);
    for (int i = 0; i < n; ++i) {
        pool[i] = i;
    }
    std::vector<int> out;
    for (int j = 0; j < n; ++j) {
        // Scales the draw to an index into what is left of the pool. With 30 left the largest draw
        // gives 30 * 32767 / 32768 = 29, so the index stays in range. The last element still costs
        // a draw although the index can only be 0.
        const int k = (n - j) * lcg.Next() / 32768;
        out.push_back(pool[k]);
        pool.erase(pool.begin() + k);
    }
    return out;
}

TEST(AppearanceShuffleTest, DrawsOncePerKindInCategoryOrderAndIsRepeatable)
{
    ItemTestWorld world;
    CItem& items = *g_pItem;
    const DWORD seed = 0x12345678u;
    items.ShuffleAppearances(seed);

    Lcg lcg{seed};
    const std::vector<int> bracelets = ReferenceShuffle(lcg, 27);
    const std::vector<int> amulets = ReferenceShuffle(lcg, 20);
    const std::vector<int> grass = ReferenceShuffle(lcg, 22);
    const std::vector<int> staffs = ReferenceShuffle(lcg, 28);
    const std::vector<int> scrolls = ReferenceShuffle(lcg, 30);
    // Equal states after 127 steps mean that the shuffle took neither more nor fewer draws than
    // the reference.
    EXPECT_EQ(items.appearanceState, lcg.state) << "27 + 20 + 22 + 28 + 30 draws";
    EXPECT_EQ(items.itemSeed, seed);
    EXPECT_TRUE(std::equal(bracelets.begin(), bracelets.end(), items.appearanceBracelets));
    EXPECT_TRUE(std::equal(amulets.begin(), amulets.end(), items.appearanceAmulets));
    EXPECT_EQ(items.appearanceGrass[0], 0);
    // Grass is shifted by one: entry 0 stays 0 and the 22 shuffled values begin at entry 1.
    EXPECT_TRUE(std::equal(grass.begin(), grass.end(), items.appearanceGrass + 1));
    EXPECT_TRUE(std::equal(staffs.begin(), staffs.end(), items.appearanceStaffs));
    EXPECT_TRUE(std::equal(scrolls.begin(), scrolls.end(), items.appearanceScrolls));
    std::vector<int> sorted(items.appearanceScrolls, items.appearanceScrolls + 30);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(sorted[i], i) << "a permutation";
    }

    int first[30];
    std::copy(items.appearanceScrolls, items.appearanceScrolls + 30, first);
    items.ShuffleAppearances(seed);
    EXPECT_TRUE(std::equal(first, first + 30, items.appearanceScrolls));
}

TEST(AppearanceShuffleTest, UnknownKindsShowTheirShuffledAppearanceAndKnownOnesTheirName)
{
    ItemTestWorld world;
    CItem& items = *g_pItem;
    world.Basic().namesUnidentified = 1;
    ASSERT_TRUE(items.StartRun(true, 99));
    ItemData scroll = ItemTestWorld::MakeItem(ItemScroll, 4);
    scroll.kindKnown = 0;
    items.UpdateName(&scroll);
    // Only the last two digits of the record number reach the name: an appearance of 5 gives 102
    // and the name Z02.
    const int record = 97 + items.appearanceScrolls[4];
    const WCHAR expected[] = {u'Z', static_cast<WCHAR>(u'0' + record / 10 % 10), static_cast<WCHAR>(u'0' + record % 10), 0};
    EXPECT_EQ(std::u16string(scroll.name), std::u16string(expected));

    items.SetUserName(ItemScroll, 4, u"あいう", 3);
    items.UpdateName(&scroll);
    EXPECT_EQ(std::u16string(scroll.name), u"巻：あいう");
    // With true as second argument the name given by the user is passed over and the shuffled
    // appearance shows again.
    items.UpdateName(&scroll, true);
    EXPECT_EQ(std::u16string(scroll.name), std::u16string(expected));

    items.SetKindKnown(IdentRowScroll, 4, false);
    EXPECT_TRUE(items.known[IdentRowScroll][4]);
    // SetKindKnown changes the tables of the run, not this local item, so its own flag is set by
    // hand before the name is rebuilt.
    scroll.kindKnown = 1;
    items.UpdateName(&scroll);
    EXPECT_EQ(std::u16string(scroll.name), u"Ae");
}

TEST(AppearanceShuffleTest, WithoutHiddenKindsEveryKindIsKnownFromTheStart)
{
    ItemTestWorld world;
    world.Basic().namesUnidentified = 0;
    ASSERT_TRUE(g_pItem->StartRun(true, 5));
    // The last kind of each row is looked at, 26 of 27 bracelets and 29 of 30 scrolls, so a loop
    // that ends one too early is noticed.
    EXPECT_TRUE(g_pItem->known[IdentRowBracelet][26]);
    EXPECT_TRUE(g_pItem->known[IdentRowScroll][29]);
    EXPECT_TRUE(g_pItem->seen[IdentRowStaff][27]);
}

}  // namespace
