// The kind information the menus show.
#include "heroine/ItemKindInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "ItemTestWorld.h"
#include "frame/Globals.h"
#include "heroine/Item.h"

namespace {

// A null text becomes an empty string whatever the length says, so a missing text fails a
// comparison instead of crashing the test.
std::u16string Text(const WCHAR* text, int length)
{
    return text == nullptr ? std::u16string() : std::u16string(text, static_cast<size_t>(length));
}

// GoogleTest makes a new fixture for each test, so the world and its tables are rebuilt and a
// field changed by one test does not reach the next.
class KindInfoTest : public ::testing::Test {
public:
    // The record as the menu hands it over: whatever it held before.
    ItemKindInfo Filled() const
    {
        ItemKindInfo info;
        // A non-zero pattern makes a field that GetKindInfo leaves unwritten stand out: a 32-bit
        // int would read 0x5A5A5A5A, where a zeroed record would pass for a cleared one.
        std::memset(&info, 0x5A, sizeof info);
        return info;
    }

    ItemKindInfo Get(int category, int kind, bool doubledSeal = false) const
    {
        ItemKindInfo info = Filled();
        g_pItem->GetKindInfo(&info, category, kind, doubledSeal);
        return info;
    }

    ItemTestWorld world;
};

// Weapons and shields describe the seal their kind always carries, in the form asked for, with the
// length of that text.
TEST_F(KindInfoTest, EquipmentDescribesItsInherentSeal)
{
    struct Case {
        int category;
        int seal;
        bool doubled;
        const char16_t* description;
        // Counted in UTF-16 units, with spaces and line feeds as one each: the three-line shield
        // text comes to 12 + 1 + 9 + 1 + 11 = 34.
        int length;
    };
    // Seal 0 and a number without a seal are expected to give the same result, a null description
    // of length 0.
    const Case cases[] = {
        {ItemWeapon, 9, false, u"1度に前3方向を攻撃できる", 13},
        {ItemWeapon, 1, true, u"竜、蛇に2倍ダメージ", 10},
        {ItemWeapon, 0, false, nullptr, 0},
        {ItemShield, 12, true, u"食べると HPが全回復し\nお腹も25回復する\n何度か食べると 壊れる", 34},
        {ItemShield, 21, false, u"杖の使用回数減少を無効化する", 14},
        {ItemShield, 22, false, nullptr, 0},  // no such seal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " seal " << c.seal);
        // Kind 3 is reused in each case and only its seal changes, so the name "Ad" and the 3 seal
        // slots come from the world's constructor.
        world.SetKindInt(c.category, 3, ItemKindLayout::Equipment::kInherentSeal, c.seal);
        const ItemKindInfo info = Get(c.category, 3, c.doubled);
        EXPECT_EQ(Text(info.name, info.nameLength), u"Ad");
        EXPECT_EQ(info.sealSlots, 3);
        // Compares whether both are null first, because building a std::u16string from a null
        // pointer is undefined.
        EXPECT_EQ(info.description == nullptr, c.description == nullptr);
        if (c.description != nullptr) {
            // Built without a length, so this also needs the text to end in a zero unit; the
            // length is checked on its own below.
            EXPECT_EQ(std::u16string(info.description), c.description);
        }
        EXPECT_EQ(info.descriptionLength, c.length);
        EXPECT_FALSE(info.isTrap);
    }
}

TEST_F(KindInfoTest, RecordKindsReadTheirTextsAndClearTheRest)
{
    world.SetKindInt(ItemScroll, 4, ItemKindLayout::Scroll::kDescriptionLength, 10);
    const ItemKindInfo scroll = Get(ItemScroll, 4);
    EXPECT_EQ(Text(scroll.name, scroll.nameLength), u"Ae");
    EXPECT_EQ(scroll.descriptionLength, 9) << "the stored length counts one unit more";
    EXPECT_EQ(scroll.description, ItemKindText(CItem::KindRecord(ItemScroll, 4), 120));
    // The record started out filled with 0x5A, so the nulls and zeros from here on show that
    // GetKindInfo clears the fields a scroll has no use for.
    EXPECT_EQ(scroll.secondText, nullptr);
    EXPECT_EQ(scroll.thirdText, nullptr);
    EXPECT_EQ(scroll.extraText1, nullptr);
    EXPECT_EQ(scroll.sealSlots, 0);
    EXPECT_EQ(scroll.extraValue, 0);
    EXPECT_EQ(scroll.isTrap, 0);

    world.SetKindInt(ItemGrass, 5, ItemKindLayout::Plant::kDescriptionLines, 77);
    // The heroine's turns text gets both its flag and a length, the enemy's only a length. The
    // world's records start zeroed, so a flag that is not set here is 0.
    world.SetKindInt(ItemGrass, 5, ItemKindLayout::Plant::kHeroineTurnsPresent, 1);
    world.SetKindInt(ItemGrass, 5, ItemKindLayout::Plant::kHeroineTurnsLength, 3);
    world.SetKindInt(ItemGrass, 5, ItemKindLayout::Plant::kEnemyTurnsLength, 2);  // its present flag stays 0
    const ItemKindInfo grass = Get(ItemGrass, 5);
    EXPECT_EQ(grass.extraValue, 77);
    EXPECT_EQ(grass.extraText1, ItemKindText(CItem::KindRecord(ItemGrass, 5), 74));
    EXPECT_EQ(grass.extraText1Length, 3);
    // The flag decides, not the length: the stored 2 must not come through, and the text stays
    // null.
    EXPECT_EQ(grass.extraText2, nullptr);
    EXPECT_EQ(grass.extraText2Length, 0);
}

TEST_F(KindInfoTest, BombsMoneyAndTrapsHaveTheGamesOwnTexts)
{
    // The world makes no record for bombs, so the name and prices expected here cannot come from
    // its tables.
    const ItemKindInfo bomb = Get(ItemBombs, 0);
    EXPECT_EQ(Text(bomb.name, bomb.nameLength), u"爆弾");
    EXPECT_EQ(Text(bomb.buyPriceText, bomb.buyPriceTextLength), u"500");
    // A quarter of the buying price: 500 / 4 = 125.
    EXPECT_EQ(Text(bomb.sellPriceText, bomb.sellPriceTextLength), u"125");
    EXPECT_EQ(bomb.secondText, nullptr);

    // Money and traps share one category; kind 0 is money, and kind 17 below is a trap whose
    // trapKind equals its kind.
    const ItemKindInfo money = Get(ItemMoneyOrTrap, 0);
    EXPECT_EQ(Text(money.name, money.nameLength), u"ゴールド");
    EXPECT_EQ(Text(money.description, money.descriptionLength), u"投げると 金額の10分の1のダメージ");
    // Neither money nor a trap has a price, so the price texts must be cleared and not left at the
    // fill pattern.
    EXPECT_EQ(money.buyPriceText, nullptr);
    EXPECT_EQ(money.sellPriceTextLength, 0);
    EXPECT_FALSE(money.isTrap);

    const ItemKindInfo trap = Get(ItemMoneyOrTrap, 17);
    EXPECT_EQ(Text(trap.name, trap.nameLength), u"装備はがしの罠");
    EXPECT_EQ(Text(trap.description, trap.descriptionLength),
              u"装備をはがされる\n敵の場合 特技が使えない状態になる\n武器を持っている敵は さらに\n力が0になる");
    EXPECT_TRUE(trap.isTrap);
    EXPECT_EQ(trap.trapKind, 17);
    EXPECT_EQ(trap.sellPriceText, nullptr);
}

TEST_F(KindInfoTest, AKindOutsideItsCategoryLeavesTheRecordAlone)
{
    const ItemKindInfo untouched = Filled();
    // Covers kinds too high, a negative kind and a category number that has no kinds.
    const std::pair<int, int> outside[] = {{ItemWeapon, 35}, {ItemScroll, 30}, {ItemScroll, -1},
                                           {ItemBombs, 1},   {ItemMoneyOrTrap, 24}, {11, 0}};
    for (const auto& [category, kind] : outside) {
        SCOPED_TRACE(testing::Message() << category << ", " << kind);
        const ItemKindInfo info = Get(category, kind);
        // Compares the whole record byte by byte, so even one field cleared before the range check
        // would show.
        EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
    }
}

}  // namespace
