// Deduction, creation draws and merging.
#include "heroine/Item.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ItemTestWorld.h"
#include "common/DungeonRecords.h"
#include "common/ItemKindLayout.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"

namespace {

// An unsigned 1 is shifted, so that seal 31 is also a valid bit.
constexpr DWORD Bit(int seal)
{
    return 1u << seal;
}

// Starts a run with hidden kinds. The setting has to come before StartRun, which with 0 makes the
// kinds known from the start and would leave nothing to deduce.
class ItemRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Basic().namesUnidentified = 1;
        ASSERT_TRUE(items.StartRun(true, 7));
    }

    ItemTestWorld world;
    CItem& items = *g_pItem;
};

TEST_F(ItemRulesTest, ASeenPriceLimitsTheCandidatesToKindsOfTheSamePrice)
{
    world.SetBuyPrice(ItemStaff, 3, 777);
    world.SetBuyPrice(ItemStaff, 9, 777);
    items.NoteKindSeen(ItemStaff, 3);
    // The two candidates are staff 3 itself and staff 9, which has the same price. With two left,
    // CheckCandidates must not settle on either.
    EXPECT_EQ(items.CountCandidates(IdentRowStaff, 3), 2);
    items.CheckCandidates(IdentRowStaff, 3);
    EXPECT_FALSE(items.known[IdentRowStaff][3]);

    // Once the other kind of that price is known, the price alone identifies the kind.
    items.SetKindKnown(IdentRowStaff, 9, false);
    items.CheckCandidates(IdentRowStaff, 3);
    EXPECT_TRUE(items.known[IdentRowStaff][3]);
    EXPECT_TRUE(items.seen[IdentRowStaff][3]);
}

TEST_F(ItemRulesTest, IdentifyingAllButOneKindIdentifiesTheLastInCascade)
{
    // Makes 19 of the 20 amulets known. With false as last argument the deduction does not run on,
    // so kind 19 is still unknown after the loop.
    for (int kind = 0; kind < 19; ++kind) {
        items.SetKindKnown(IdentRowAmulet, kind, false);
    }
    EXPECT_FALSE(items.known[IdentRowAmulet][19]);
    // Kind 18 is known already. The call is repeated only for the last argument, which now lets
    // the deduction go through the row and find the single kind left.
    items.SetKindKnown(IdentRowAmulet, 18, true);
    EXPECT_TRUE(items.known[IdentRowAmulet][19]);
}

TEST_F(ItemRulesTest, UseResultsExcludeKindsButNeverTheKindItself)
{
    items.NoteUseResult(ItemBracelet, 4, 5);  // code k + 1 names the kind itself
    EXPECT_FALSE(items.deduction[IdentRowBracelet][4][4]);
    // Codes count from 1, so 8 excludes kind 7. One of the 27 bracelets drops out and 26
    // candidates remain.
    items.NoteUseResult(ItemBracelet, 4, 8);
    EXPECT_TRUE(items.deduction[IdentRowBracelet][4][7]);
    EXPECT_EQ(items.CountCandidates(IdentRowBracelet, 4), 26);
    // Codes from outside the row's kinds are ignored.
    items.NoteUseResult(ItemBracelet, 4, 0);
    items.NoteUseResult(ItemBracelet, 4, 99);
    EXPECT_EQ(items.CountCandidates(IdentRowBracelet, 4), 26);
}

TEST_F(ItemRulesTest, AKindMissingFromTheFloorSetIsExcludedWhenAnItemOfTheSetIsSeen)
{
    // Only scrolls 2 and 5 have a weight in this set, so the other kinds are excluded for scroll
    // 2. Once 5 is known, 2 is the only possibility.
    ItemSet set{};
    set.weights[ItemScroll][2] = 10;
    set.weights[ItemScroll][5] = 10;
    items.ExcludeBySet(ItemScroll, 2, &set);
    EXPECT_EQ(items.CountCandidates(IdentRowScroll, 2), 2);
    items.SetKindKnown(IdentRowScroll, 5, false);
    items.CheckCandidates(IdentRowScroll, 2);
    EXPECT_TRUE(items.known[IdentRowScroll][2]);
}

// How many draws of the game generator one creation takes.
int DrawsOf(const std::function<void()>& create)
{
    CRandom reference;
    // Both generators start from the same seeds, so they give the same sequence until the creation
    // takes draws from the game's one.
    g_pRandom->Seed(11, 22);
    reference.Seed(11, 22);
    create();
    const int next = g_pRandom->Next16();
    // The value after the creation is searched for in the untouched sequence. If the creation took
    // two draws, it is the reference's third value and the loop returns 2. With ten draws or more
    // nothing is matched by the loop's own count, and the result is -1.
    for (int draws = 0; draws < 10; ++draws) {
        if (reference.Next16() == next) {
            return draws;
        }
    }
    return -1;
}

// One way to create an item and the number of draws it must take. The count matters because each
// later draw of the same generator depends on it: a draw more or less shifts whatever is created
// next.
struct CreationCase {
    const char* name;
    int category;
    int kind;
    bool special;
    int inherentSeal;  // of weapon or shield kind `kind`
    bool plusAlwaysZero;
    int draws;
};

TEST_F(ItemRulesTest, EachCreatedItemTakesExactlyItsDraws)
{
    const CreationCase cases[] = {
        {"weapon: curse, plus", ItemWeapon, 1, false, 0, false, 2},
        {"digging weapon: curse, plus, uses", ItemWeapon, 2, false, 10, false, 3},
        {"weapon of a plus-0 set: curse", ItemWeapon, 1, false, 0, true, 1},
        {"curse-proof weapon: plus", ItemWeapon, 3, false, 22, false, 1},
        {"clean starting weapon", ItemWeapon, 1, true, 0, false, 0},
        {"edible shield: curse, plus, bites", ItemShield, 4, false, 12, false, 3},
        {"arrows: count", ItemArrows, 7, false, 0, false, 1},
        {"bombs: count", ItemBombs, 2, false, 0, false, 1},
        {"bracelet: curse", ItemBracelet, 3, false, 0, false, 1},
        {"curse-proof bracelet", ItemBracelet, 6, false, 0, false, 0},
        {"amulet: uses", ItemAmulet, 3, false, 0, false, 1},
        {"rice ball", ItemRiceBall, 2, false, 0, false, 0},
        {"grass: curse", ItemGrass, 5, false, 0, false, 1},
        {"staff: curse, uses", ItemStaff, 5, false, 0, false, 2},
        {"scroll: curse", ItemScroll, 3, false, 0, false, 1},
        {"curse-proof scroll", ItemScroll, 17, false, 0, false, 0},
        {"money: amount", ItemMoneyOrTrap, 7, false, 0, false, 1},
        {"fixed money", ItemMoneyOrTrap, 7, true, 0, false, 0},
        {"invalid kind becomes grass 0", ItemGrass, 23, false, 0, false, 0},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.category == ItemWeapon || c.category == ItemShield) {
            // Written for each weapon and shield, also when it is 0, so the row's own seal applies
            // and not one left in the kind table by the loaded data or an earlier row.
            world.SetKindInt(c.category, c.kind, ItemKindLayout::Equipment::kInherentSeal, c.inherentSeal);
        }
        ItemSet set{};
        set.equipmentCurseLevel = 3;
        set.otherCurseLevel = 3;
        set.plusValueAlwaysZero = c.plusAlwaysZero;
        ItemData item{};
        EXPECT_EQ(DrawsOf([&] {
                      // The draws follow from the row: a weapon takes one for the curse and one
                      // for the plus value. Digging or edible gear takes a third for its uses, and
                      // a curse-proof seal or a set without plus values each save one. The special
                      // option saves the draws for the starting weapon and the fixed money.
                      items.InitItem(&item, c.category, c.kind, {.rebuildName = true, .special = c.special}, 2, &set);
                  }),
                  c.draws);
    }
}

TEST_F(ItemRulesTest, CurseLevelsDecideTheCurseAndWhetherItShows)
{
    // Keeps the values of new equipment hidden, so that the test can tell the curse becoming known
    // apart from the values becoming known.
    world.Basic().equipmentUnidentified = 1;
    // Level 0 curses nothing and level 7 everything. In both cases there is nothing left to guess,
    // so the curse counts as known. Twenty rolls each make a lucky pass unlikely.
    for (int level : {0, 7}) {
        ItemSet set{};
        set.equipmentCurseLevel = level;
        for (int i = 0; i < 20; ++i) {
            ItemData item{};
            items.InitItem(&item, ItemWeapon, 1, {.rebuildName = true}, 2, &set);
            EXPECT_EQ(item.cursed, level == 7);
            EXPECT_TRUE(item.curseKnown) << "level " << level;
            EXPECT_FALSE(item.valuesKnown);
        }
    }
    ItemSet set{};
    set.equipmentCurseLevel = 200;  // out of the table: read as the nearest level
    ItemData item{};
    items.InitItem(&item, ItemWeapon, 1, {.rebuildName = true}, 2, &set);
    EXPECT_TRUE(item.cursed);
}

TEST_F(ItemRulesTest, APlusValueNeverTakesTheStrengthBelowZero)
{
    world.SetKindInt(ItemWeapon, 1, ItemKindLayout::Equipment::kStrength, 2);
    for (int i = 0; i < 200; ++i) {
        // The argument is the base strength, so -2 is the lowest roll that still leaves a strength
        // of 0. Many rolls are taken because one would seldom reach that border.
        EXPECT_GE(items.RollPlus(2), -2);
    }
}

// The plus values of two weapons before a merge and the one expected on the target after it.
struct MergeCase {
    const char* name;
    int targetPlus;
    int otherPlus;
    bool half;
    int expected;
};

TEST_F(ItemRulesTest, MergingAddsPlusValuesWithinTheirLimits)
{
    // In half mode the larger value counts in full and half of the smaller is added, rounded away
    // from zero: half of -3 becomes -2 and 5 - 2 = 3, half of 3 becomes 2 and 4 + 2 = 6. The lower
    // limit comes from the target's base strength of 5, so -4 - 4 = -8 is raised to -5.
    const MergeCase cases[] = {
        {"sum", 5, -3, false, 2},
        {"half mode rounds the smaller half away from zero", 5, -3, true, 3},
        {"half mode with two positives", 4, 3, true, 6},
        {"capped at 99", 60, 50, false, 99},
        {"never below minus the base", -4, -4, false, -5},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ItemData target = ItemTestWorld::MakeItem(ItemWeapon, 1);
        ItemData other = ItemTestWorld::MakeItem(ItemWeapon, 2);
        target.plus = c.targetPlus;
        other.plus = c.otherPlus;
        target.count = other.count = 0;
        items.MergeWeapons(&target, &other, c.half);
        EXPECT_EQ(target.plus, c.expected);
    }
}

TEST_F(ItemRulesTest, MergingDoublesSharedSealsAndAddsOthersWhileSlotsLast)
{
    // Two slots on the target, one of them taken by seal 3. The shared seal is doubled and needs
    // no further slot, so one is free for seals 1, 2 and 20 of the other weapon, and seal 1 gets
    // it.
    world.SetKindInt(ItemWeapon, 1, ItemKindLayout::Equipment::kSealSlots, 2);
    ItemData target = ItemTestWorld::MakeItem(ItemWeapon, 1);
    ItemData other = ItemTestWorld::MakeItem(ItemWeapon, 2);
    target.seals = Bit(3);
    other.seals = Bit(3) | Bit(2) | Bit(1) | Bit(20);
    other.cursed = 1;
    items.MergeWeapons(&target, &other, false);
    EXPECT_EQ(target.doubledSeals, Bit(3));
    // Slot order 1, 2, ...: only the first one fits beside seal 3.
    EXPECT_EQ(target.seals, Bit(3) | Bit(1));
    EXPECT_TRUE(target.cursed);

    ItemData proof = ItemTestWorld::MakeItem(ItemWeapon, 1);
    // Seal 22 makes the target curse-proof, so the curse that passed over in the merge above is
    // not taken on here.
    proof.seals = Bit(22);
    ItemData cursed = ItemTestWorld::MakeItem(ItemWeapon, 2);
    cursed.cursed = 1;
    items.MergeWeapons(&proof, &cursed, false);
    EXPECT_FALSE(proof.cursed) << "seal 22 keeps the merged weapon clean";
}

TEST_F(ItemRulesTest, TwoDiggingWeaponsWithEnoughUsesBecomeTheEverlastingDigger)
{
    // Both kinds need seal 10 as their inherent seal to count as digging weapons. The seals of the
    // items themselves are set to match.
    world.SetKindInt(ItemWeapon, 4, ItemKindLayout::Equipment::kInherentSeal, 10);
    world.SetKindInt(ItemWeapon, 5, ItemKindLayout::Equipment::kInherentSeal, 10);
    ItemData target = ItemTestWorld::MakeItem(ItemWeapon, 4);
    ItemData other = ItemTestWorld::MakeItem(ItemWeapon, 5);
    target.seals = other.seals = Bit(10);
    target.count = 80;
    other.count = 69;
    // A copy for the case that falls short, since MergeWeapons changes its target and the original
    // is still needed. 80 + 69 = 149 uses are simply added up, while 80 + 70 = 150 turn the weapon
    // into kind 31.
    ItemData below = target;
    items.MergeWeapons(&below, &other, false);
    EXPECT_EQ(below.kind, 4);
    EXPECT_EQ(below.count, 149);

    other.count = 70;
    // A plus value and a curse are set first, so that the checks show both being wiped. The new
    // kind also starts with seal 21 alone and no count of uses.
    target.plus = 7;
    target.cursed = 1;
    items.MergeWeapons(&target, &other, false);
    EXPECT_EQ(target.kind, 31);
    EXPECT_EQ(target.seals, Bit(21));
    EXPECT_EQ(target.plus, 0);
    EXPECT_EQ(target.count, 0);
    EXPECT_FALSE(target.cursed);
    EXPECT_EQ(target.origin, ItemOriginFixed);
}

TEST_F(ItemRulesTest, NamesShowCountsPlusValuesAndUses)
{
    ItemData arrows = ItemTestWorld::MakeItem(ItemArrows, 0);
    arrows.count = 1;
    items.UpdateName(&arrows);
    // A single arrow shows the bare name. The count goes in front only from two on.
    EXPECT_EQ(std::u16string(arrows.name), u"Aa");
    arrows.count = 12;
    items.UpdateName(&arrows);
    EXPECT_EQ(std::u16string(arrows.name), u"12本のAa");

    ItemData weapon = ItemTestWorld::MakeItem(ItemWeapon, 1);
    for (const auto& [plus, name] : {std::pair{0, u"Ab"}, {-3, u"Ab-3"}, {12, u"Ab+12"}}) {
        weapon.plus = plus;
        items.UpdateName(&weapon);
        EXPECT_EQ(std::u16string(weapon.name), name);
    }
    // The loop ends with plus 12, and UpdateName has added it to the base strength of 5.
    EXPECT_EQ(weapon.strength, 5 + 12);

    ItemData amulet = ItemTestWorld::MakeItem(ItemAmulet, 0);
    amulet.valuesKnown = 0;
    amulet.count = 7;
    items.UpdateName(&amulet);
    EXPECT_EQ(std::u16string(amulet.name), u"Aa");
    // While the values are hidden the brackets show the plus field with a minus sign, and nothing
    // when it is 0. Once they are known the real count of 7 takes its place.
    amulet.plus = 1;
    items.UpdateName(&amulet);
    EXPECT_EQ(std::u16string(amulet.name), u"Aa[-1]");
    amulet.valuesKnown = 1;
    items.UpdateName(&amulet);
    EXPECT_EQ(std::u16string(amulet.name), u"Aa[7]");

    ItemData money = ItemTestWorld::MakeItem(ItemMoneyOrTrap, 0);
    // Money keeps its amount in the seals field. Six digits are followed by G, seven fill the name
    // without it.
    money.seals = 999999;
    items.UpdateName(&money);
    EXPECT_EQ(std::u16string(money.name), u"999999G");
    money.seals = 1234567;
    items.UpdateName(&money);
    EXPECT_EQ(std::u16string(money.name), u"1234567");
}

// The highest values the item tables accept at load, through the code that uses them.
TEST_F(ItemRulesTest, TheLargestTableValuesFitNamesSealsAndPrices)
{
    // Overwrites the name at the start of a kind record in the loaded tables, eight units in
    // little-endian order, and stores the length at the offset given. The offset is a parameter
    // because equipment and plant records keep it in different fields.
    const auto putLongestName = [](int category, int kind, int lengthOffset) {
        BYTE* record = const_cast<BYTE*>(CItem::KindRecord(category, kind));
        const std::u16string name = u"ABCDEFGH";
        for (std::size_t i = 0; i < name.size(); ++i) {
            StoreLE16(record + 2 * i, name[i]);
        }
        StoreLE32(record + lengthOffset, static_cast<std::uint32_t>(name.size()));
    };
    putLongestName(ItemWeapon, 1, ItemKindLayout::Equipment::kNameLength);
    putLongestName(ItemStaff, 2, ItemKindLayout::Plant::kNameLength);
    // The field is written as one 32-bit value that holds two 16-bit characters, 0x0039 each.
    world.SetKindInt(ItemWeapon, 1, ItemKindLayout::Equipment::kBuyText, 0x00390039);  // "99"
    world.SetKindInt(ItemWeapon, 1, ItemKindLayout::Equipment::kBuyTextLength, 2);

    ItemData weapon = ItemTestWorld::MakeItem(ItemWeapon, 1);
    for (const auto& [plus, name] : {std::pair{99, u"ABCDEFGH+99"}, {-99, u"ABCDEFGH-99"}}) {
        weapon.plus = plus;
        items.UpdateName(&weapon);
        EXPECT_EQ(std::u16string(weapon.name), name);
        EXPECT_EQ(std::u16string(weapon.priceTag), u"99");  // the name stays out of the price tag beside it
    }
    ItemData staff = ItemTestWorld::MakeItem(ItemStaff, 2);
    staff.valuesKnown = 0;
    staff.plus = 12;
    items.UpdateName(&staff);
    // The longest case: 8 units of name and 5 of brackets make 13. That is one less than the name
    // field holds, which leaves room for the closing zero.
    EXPECT_EQ(std::u16string(staff.name), u"ABCDEFGH[-12]");
    EXPECT_EQ(staff.nameLength, kItemNameUnits - 1);

    world.SetKindInt(ItemWeapon, 3, ItemKindLayout::Equipment::kInherentSeal, 24);
    world.SetKindInt(ItemShield, 3, ItemKindLayout::Equipment::kInherentSeal, 21);
    ItemData made{};
    // Seal numbers from the table become bits of the item, here 24 and then 21. No item set is
    // given, and the curse is taken from the item because of useGivenCurse.
    items.InitItem(&made, ItemWeapon, 3, {.useGivenCurse = true, .rebuildName = true, .special = true}, ItemOriginFixed,
                   nullptr);
    EXPECT_EQ(made.seals, Bit(24));
    items.InitItem(&made, ItemShield, 3, {.useGivenCurse = true, .rebuildName = true, .special = true}, ItemOriginFixed,
                   nullptr);
    EXPECT_EQ(made.seals, Bit(21));

    world.SetKindInt(ItemArrows, 0, ItemKindLayout::Arrow::kBuyPrice, 999999);
    ItemData arrows = ItemTestWorld::MakeItem(ItemArrows, 0);
    arrows.count = 99;
    // 99 * 999999 = 98999901, which a 32-bit int still holds with room to spare.
    EXPECT_EQ(CItem::GetKindValue(&arrows, 0), 98999901);
}

TEST_F(ItemRulesTest, UsingMoreChargesThanLeftRevealsTheCount)
{
    ItemData amulet = ItemTestWorld::MakeItem(ItemAmulet, 0);
    amulet.valuesKnown = 0;
    amulet.count = 2;
    amulet.usesLow = 6;
    amulet.usesHigh = 9;
    // Three charges are asked for but two are left, so the call returns the two really spent.
    // Running dry tells the player the count, hence valuesKnown.
    EXPECT_EQ(items.UseCharges(&amulet, true, 3, false), 2);
    EXPECT_EQ(amulet.count, 0);
    EXPECT_TRUE(amulet.valuesKnown);

    ItemData digger = ItemTestWorld::MakeItem(ItemWeapon, 0);
    digger.count = 1;
    digger.usesLow = 1;
    digger.usesHigh = 3;
    // One use would bring the lower bound from 1 to 0, but it stays at 1.
    items.UseCharges(&digger, true, 1, false);
    EXPECT_EQ(digger.usesLow, 1);
}

TEST(ItemNameNumberTest, NumbersInNamesShowTheirLastTwoDigits)
{
    struct Case {
        int value;
        int style;
        std::u16string text;
    };
    // Style 0 shows a sign and nothing for 0, style 1 a count from two on, styles 3 and 4 brackets
    // without and with a minus. INT_MIN is -2147483648, so its last digits are 48. It has no
    // positive counterpart in an int, so a plain change of sign would overflow.
    const Case cases[] = {
        {3, 0, u"+3"},          {-12, 0, u"-12"},  {0, 0, u""},
        {INT_MIN, 0, u"-48"},   {5, 1, u"5本の"},  {1, 1, u""},      {INT_MIN, 2, u""},
        {INT_MIN, 3, u"[48]"},  {7, 4, u"[-7]"},
    };
    for (const Case& c : cases) {
        WCHAR text[16] = {};
        // Writing starts at index 0, so the end index returned is also the length of the text.
        const int end = CItem::AppendNumber(text, 0, c.value, c.style);
        EXPECT_EQ(std::u16string(text, static_cast<std::size_t>(end)), c.text) << c.value << " style " << c.style;
    }
}

}  // namespace
