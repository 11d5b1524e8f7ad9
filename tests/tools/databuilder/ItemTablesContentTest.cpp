// The item tables the builder makes from the source tables, read back through the engine's pack
// reader and the game's item-table reader, and held against what the game's rules expect of
// each kind.
#include "ContentPack.h"

#include "common/ItemKindLayout.h"
#include "content/TableFile.h"
#include "frame/ItemTables.h"
#include "items/ItemTableBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace L = ItemKindLayout;

std::u16string Text(const BYTE* record, int offset)
{
    return std::u16string(ItemKindText(record, offset));
}

// Widening character by character works because a decimal number holds only ASCII characters,
// which have the same values in UTF-16.
std::u16string Digits(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The pack is a member, so it is open before SetUp runs and closes only after TearDown. The tables
// are therefore freed while the reader they are handed back to still exists.
class ItemTablesContentTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can read the global
    // tables without checking them first.
    void SetUp() override { ASSERT_TRUE(LoadItemTables(m_pack.Pack())); }
    void TearDown() override { FreeItemTables(m_pack.Pack()); }

    CContentPack m_pack;
};

// Equipment records have one fixed size and lie back to back, so a kind is found by
// multiplication. The other item tables are reached through an array with one pointer per kind.
const BYTE* Weapon(int kind) { return g_weaponKinds + kind * L::Equipment::kSize; }
const BYTE* Shield(int kind) { return g_shieldKinds + kind * L::Equipment::kSize; }

// Every text the menus show is filled, fits its slot and agrees with the value it stands for.
TEST_F(ItemTablesContentTest, TheGameReadsEveryTableWithTheExpectedCounts)
{
    for (int category = 0; category < kItemTableCategoryCount; ++category) {
        EXPECT_EQ(g_itemKindCounts[category], kExpectedKindCounts[category]) << "category " << category;
    }
    EXPECT_EQ(g_appearanceNameCount, 127);
}

TEST_F(ItemTablesContentTest, EquipmentTextsMatchTheirValues)
{
    for (const auto& [records, count] : {std::pair{g_weaponKinds, 35}, std::pair{g_shieldKinds, 32}}) {
        for (int kind = 0; kind < count; ++kind) {
            const BYTE* r = records + kind * L::Equipment::kSize;
            const std::u16string name = Text(r, L::Equipment::kName);
            EXPECT_FALSE(name.empty());
            // The stored length counts UTF-16 units without a terminator, unlike the description
            // lengths of the other tables, which are one greater than the text.
            EXPECT_EQ(static_cast<int>(name.size()), ItemKindInt(r, L::Equipment::kNameLength));
            // The record keeps each number twice, as a value and as ready-made text. A strength of
            // 15 must come with the text "15", or the menu would show something other than what
            // the rules use.
            EXPECT_EQ(Text(r, L::Equipment::kStrengthText), Digits(ItemKindInt(r, L::Equipment::kStrength)));
            EXPECT_EQ(Text(r, L::Equipment::kSlotsText), Digits(ItemKindInt(r, L::Equipment::kSealSlots)));
            EXPECT_EQ(Text(r, L::Equipment::kBuyText), Digits(ItemKindInt(r, L::Equipment::kBuyPrice)));
            EXPECT_EQ(Text(r, L::Equipment::kSellText), Digits(ItemKindInt(r, L::Equipment::kSellPrice)));
            // The comparison is strict, so a kind with equal prices fails too, even when both are
            // 0.
            EXPECT_LT(ItemKindInt(r, L::Equipment::kSellPrice), ItemKindInt(r, L::Equipment::kBuyPrice));
        }
    }
}

// Describes where one table keeps its lengths and its description, so that a single loop can check
// records of different layouts. The last three fields are offsets into a record.
struct VariableTable {
    const BYTE** records;
    int count;
    int nameLength;
    int descriptionLength;
    int description;
};

TEST_F(ItemTablesContentTest, EveryKindHasANameAndADescription)
{
    // The description begins right behind the fixed part of the record, which is why kFixedSize
    // serves as its offset. The counts are written out here and must be changed together with the
    // tables.
    const VariableTable tables[] = {
        {g_arrowKinds, 6, L::Arrow::kNameLength, L::Arrow::kDescriptionLength, L::Arrow::kFixedSize},
        {g_braceletKinds, 27, L::Accessory::kNameLength, L::Accessory::kDescriptionLength, L::Accessory::kFixedSize},
        {g_amuletKinds, 20, L::Accessory::kNameLength, L::Accessory::kDescriptionLength, L::Accessory::kFixedSize},
        {g_riceBallKinds, 6, L::RiceBall::kNameLength, L::RiceBall::kDescriptionLength, L::RiceBall::kFixedSize},
        {g_grassKinds, 23, L::Plant::kNameLength, L::Plant::kDescriptionLength, L::Plant::kFixedSize},
        {g_staffKinds, 28, L::Plant::kNameLength, L::Plant::kDescriptionLength, L::Plant::kFixedSize},
        {g_scrollKinds, 30, L::Scroll::kNameLength, L::Scroll::kDescriptionLength, L::Scroll::kFixedSize},
    };
    for (const VariableTable& table : tables) {
        // The set starts empty for each table, so names must differ within a category but may
        // recur in another.
        std::set<std::u16string> names;
        for (int kind = 0; kind < table.count; ++kind) {
            const BYTE* r = table.records[kind];
            // Offset 0 is used for all seven tables, so the test relies on every one of these
            // layouts beginning with the name.
            const std::u16string name = Text(r, 0);
            EXPECT_FALSE(name.empty());
            EXPECT_LE(name.size(), 8u);
            EXPECT_EQ(static_cast<int>(name.size()), ItemKindInt(r, table.nameLength));
            EXPECT_TRUE(names.insert(name).second) << "a name is used twice";
            const std::u16string description = Text(r, table.description);
            EXPECT_FALSE(description.empty());
            // The stored length is one more than the number of units in the text: a description of
            // 20 units is stored as 21.
            EXPECT_EQ(static_cast<int>(description.size()) + 1, ItemKindInt(r, table.descriptionLength));
        }
    }
}

// Readings complete player-given names: each names one kind only, in hiragana and in katakana.
TEST_F(ItemTablesContentTest, ReadingsSingleOutTheirKind)
{
    // Arrows and rice balls are left out. The loop reads grass, staffs and scrolls with the
    // Accessory offsets as well, so it holds only while those layouts keep their readings in the
    // same place.
    const std::pair<const BYTE**, int> tables[] = {
        {g_braceletKinds, 27}, {g_amuletKinds, 20}, {g_grassKinds, 23}, {g_staffKinds, 28}, {g_scrollKinds, 30}};
    for (const auto& [records, count] : tables) {
        std::set<std::u16string> readings;
        for (int kind = 0; kind < count; ++kind) {
            const std::u16string hiragana = Text(records[kind], L::Accessory::kReading1);
            const std::u16string katakana = Text(records[kind], L::Accessory::kReading2);
            EXPECT_FALSE(hiragana.empty());
            // Both spellings have the same number of units, as one kana of either script is one
            // UTF-16 unit, but the texts themselves must differ.
            EXPECT_EQ(hiragana.size(), katakana.size());
            EXPECT_NE(hiragana, katakana);
            EXPECT_TRUE(readings.insert(hiragana).second) << "a reading is used twice";
        }
    }
}

// The values the game's rules read from the records.
TEST_F(ItemTablesContentTest, RuleValuesFollowTheKindNumbers)
{
    std::set<int> guards;
    for (int kind = 0; kind < 27; ++kind) {
        // Bracelet values run in kind order, from 1 for kind 0 to 27 for kind 26. The amulet
        // values below may come in a different order.
        EXPECT_EQ(ItemKindInt(g_braceletKinds[kind], L::Accessory::kValue), kind + 1);
    }
    for (int kind = 0; kind < 20; ++kind) {
        guards.insert(ItemKindInt(g_amuletKinds[kind], L::Accessory::kValue));
    }
    // Twenty distinct whole numbers with 1 as the smallest and 20 as the largest must be exactly
    // 1..20, so these three checks show that no guard is missing or repeated.
    EXPECT_EQ(guards.size(), 20u);
    EXPECT_EQ(*guards.begin(), 1);
    EXPECT_EQ(*guards.rbegin(), 20);

    // The flag is checked in both directions: these seven scrolls must ask for a target and the
    // other 23 must not.
    const std::set<int> targetKinds = {0, 13, 14, 15, 16, 21, 27};
    for (int kind = 0; kind < 30; ++kind) {
        EXPECT_EQ(ItemKindInt(g_scrollKinds[kind], L::Scroll::kDeductionCode), kind + 1);
        EXPECT_EQ(ItemKindInt(g_scrollKinds[kind], L::Scroll::kAsksTarget) != 0, targetKinds.count(kind) == 1)
            << "scroll " << kind;
    }
    // Turns the effects run for: the heated floor, the conditions given to the room, the paralysis
    // after the recovery, and the reader's own seal and slowness.
    for (int kind : {3, 6, 7, 8, 9, 10, 18, 25, 26}) {
        EXPECT_GT(ItemKindInt(g_scrollKinds[kind], L::Scroll::kEffectValue), 0) << "scroll " << kind;
    }

    // The weapon that two worn-out pickaxes become digs without wearing.
    EXPECT_EQ(ItemKindInt(Weapon(31), L::Equipment::kInherentSeal), 21);
    EXPECT_EQ(ItemKindInt(Weapon(20), L::Equipment::kInherentSeal), 10);
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_GT(ItemKindInt(g_arrowKinds[kind], L::Arrow::kPower), 0);
    }
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_GT(ItemKindInt(g_riceBallKinds[kind], L::RiceBall::kFill), 0);
    }
    // Kind 4 is the one rice ball whose raise is checked; the fill above is required of all six.
    EXPECT_GT(ItemKindInt(g_riceBallKinds[4], L::RiceBall::kRaise), 0);
}

// Staffs 0..9 give a condition for the turns of their record, and so do the grass kinds whose
// effect lasts; a value of 0 would mean the kind has no effect.
TEST_F(ItemTablesContentTest, LastingEffectsHaveTurns)
{
    // Staffs 25 and 26 are held to the same rule as 0..9, with turns for both the heroine and an
    // enemy.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 25, 26}) {
        const BYTE* r = g_staffKinds[kind];
        EXPECT_GT(ItemKindInt(r, L::Plant::kHeroineValue), 0) << "staff " << kind;
        EXPECT_GT(ItemKindInt(r, L::Plant::kEnemyValue), 0) << "staff " << kind;
        EXPECT_NE(ItemKindInt(r, L::Plant::kEnemyTurnsPresent), 0);
    }
    for (int kind : {9, 10, 11, 16, 17, 18, 19, 20, 22}) {
        const BYTE* r = g_grassKinds[kind];
        EXPECT_GT(ItemKindInt(r, L::Plant::kHeroineValue), 0) << "grass " << kind;
        EXPECT_GT(ItemKindInt(r, L::Plant::kEnemyValue), 0) << "grass " << kind;
        EXPECT_EQ(Text(r, L::Plant::kHeroineTurnsText), Digits(ItemKindInt(r, L::Plant::kHeroineValue)));
    }
    // Staff 3 is the exception to number and text agreeing: the enemy's value is the kEndlessTurns
    // marker and the text is the infinity sign. The loop above also includes this staff, so the
    // marker has to be positive.
    EXPECT_EQ(Text(g_staffKinds[3], L::Plant::kEnemyTurnsText), u"∞");
    EXPECT_EQ(ItemKindInt(g_staffKinds[3], L::Plant::kEnemyValue), L::kEndlessTurns);
    // These grass kinds must have the turns flag cleared, in contrast to the lasting kinds checked
    // above.
    for (int kind : {0, 1, 2, 12}) {
        EXPECT_EQ(ItemKindInt(g_grassKinds[kind], L::Plant::kHeroineTurnsPresent), 0) << "grass " << kind;
    }
}

// The dungeon editor's tooltips quote these kinds; the tables agree with them.
TEST_F(ItemTablesContentTest, KindsQuotedByTheEditorAgree)
{
    struct Equipment {
        const BYTE* record;
        int strength, slots, seal, price;
    };
    // Each row gives strength, seal slots, inherent seal and buying price. Shield 19, for example,
    // must have strength 50, two slots, seal 9 and a price of 27000.
    const Equipment equipment[] = {
        {Weapon(0), 3, 4, 0, 300},   {Weapon(11), 15, 3, 1, 16000}, {Weapon(20), 2, 3, 10, 5000},
        {Shield(0), 3, 2, 0, 300},   {Shield(19), 50, 2, 9, 27000},
    };
    for (const Equipment& e : equipment) {
        EXPECT_EQ(ItemKindInt(e.record, L::Equipment::kStrength), e.strength);
        EXPECT_EQ(ItemKindInt(e.record, L::Equipment::kSealSlots), e.slots);
        EXPECT_EQ(ItemKindInt(e.record, L::Equipment::kInherentSeal), e.seal);
        EXPECT_EQ(ItemKindInt(e.record, L::Equipment::kBuyPrice), e.price);
    }
    EXPECT_EQ(ItemKindInt(g_arrowKinds[0], L::Arrow::kPower), 5);
    EXPECT_EQ(ItemKindInt(g_arrowKinds[0], L::Arrow::kBuyPrice), 30);
    EXPECT_EQ(ItemKindInt(g_arrowKinds[4], L::Arrow::kPower), 7);
    EXPECT_EQ(ItemKindInt(g_arrowKinds[4], L::Arrow::kBuyPrice), 80);
    // The position in this array is the kind number, so swapping two rows of the arrow table fails
    // here even if every name is still present.
    const std::u16string arrowNames[] = {u"木の矢", u"鋼鉄の矢", u"漆黒の矢", u"必殺の矢", u"貫通矢", u"毒の矢"};
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(Text(g_arrowKinds[kind], L::Arrow::kName), arrowNames[kind]);
    }
    EXPECT_EQ(ItemKindInt(g_braceletKinds[0], L::Accessory::kBuyPrice), 2500);
    EXPECT_EQ(ItemKindInt(g_braceletKinds[16], L::Accessory::kBuyPrice), 15000);
    EXPECT_EQ(ItemKindInt(g_amuletKinds[0], L::Accessory::kValue), 1);
    EXPECT_EQ(ItemKindInt(g_amuletKinds[0], L::Accessory::kBuyPrice), 400);
    EXPECT_EQ(ItemKindInt(g_riceBallKinds[0], L::RiceBall::kFill), 50);
    EXPECT_EQ(ItemKindInt(g_riceBallKinds[0], L::RiceBall::kBuyPrice), 150);
    EXPECT_EQ(ItemKindInt(g_grassKinds[0], L::Plant::kBuyPrice), 50);
    EXPECT_EQ(ItemKindInt(g_staffKinds[0], L::Plant::kBuyPrice), 1500);
    EXPECT_EQ(ItemKindInt(g_scrollKinds[0], L::Scroll::kBuyPrice), 500);
}

// Appearance names fit behind them the longest count a name can carry ("[-12]").
TEST_F(ItemTablesContentTest, AppearanceNamesFitTheDisplayName)
{
    std::set<std::u16string> names;
    for (int i = 0; i < g_appearanceNameCount; ++i) {
        const AppearanceName appearance = ReadAppearanceName(i);
        const std::u16string name(appearance.name);
        // For an appearance the value field holds the length of the name in UTF-16 units.
        EXPECT_EQ(appearance.value, static_cast<int>(name.size()));
        EXPECT_GE(name.size(), 1u);
        // The count "[-12]" takes five units, so a name may have at most eight: 8 + 5 = 13.
        EXPECT_LE(name.size() + 5, 13u);
        names.insert(name);
    }
    // The set drops repeats, so it reaches 127 only if every appearance name is different. Two
    // kinds with the same appearance could not be told apart by it.
    EXPECT_EQ(names.size(), 127u);
}

// A person editing a table learns the file and line of a mistake, and nothing is built from it.
class ItemTableErrorTest : public ::testing::Test {
protected:
    // Each test edits its own copy of all the tables, so the source tables stay untouched. mkdtemp
    // writes the unique name over the X's, which is why it is given a modifiable string.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-tables-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        for (const auto& file : std::filesystem::directory_iterator(ContentTablesFolder())) {
            std::filesystem::copy(file.path(), m_folder / file.path().filename());
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Replaces the first occurrence of `from` in a table.
    void Edit(const std::string& file, const std::string& from, const std::string& to)
    {
        // Binary mode on both streams leaves the line endings and the UTF-8 text as they are, so
        // the replacement is the only difference.
        std::ifstream in(m_folder / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        // If a table was reworded and the quoted text is gone, the test fails here with that text,
        // instead of building an unchanged table.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a builder reads it.
        std::ofstream(m_folder / file, std::ios::binary) << text;
    }

    std::filesystem::path m_folder;
};

TEST_F(ItemTableErrorTest, MistakesNameTheTableAndLine)
{
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // Each row makes one mistake and gives a part of the expected message. The messages contain
    // line numbers, so adding or removing lines above a quoted row means updating them here. In
    // the second case the name grows to ten characters, beyond the limit of eight.
    const Case cases[] = {
        {"weapons.txt", "1  | 青銅の剣", "2  | 青銅の剣", "weapons.txt: line 5: kind 2 is out of order"},
        {"weapons.txt", "| 木刀  ", "| 木刀木刀木刀木刀木刀", "weapons.txt: line 4: a name needs 1 to 8"},
        {"arrows.txt", "| 30  | 10 |", "| 30  | 40 |", "arrows.txt: line 3: the selling price is above"},
        {"grass.txt", "どこにでも生えている草", "どこにでも生えている草のうちの一つ",
         "grass.txt: line 6: the description does not fit"},
        {"scrolls.txt", "| しきべつ     | 0  | 1 |", "| しきべつ     | 0  | 2 |", "scrolls.txt: line 7: field 5 2 lies outside 0..1"},
        {"bracelets.txt", "| こんらんよけ |", "| コンラン |", "bracelets.txt: line 5: a reading is written in hiragana"},
        {"staffs.txt", "| 10 | 20 | 1500", "| 10 | 200 | 1500", "staffs.txt: line 5: field 5 200 lies outside"},
        {"appearances.txt", "bracelet | 銀の腕輪", "bracelet | 金の腕輪", "appearances.txt: line 7: an appearance needs"},
        {"amulets.txt", "| 1  | 400", "| 2  | 400", "amulets.txt: line 5: guard repeated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Starts each case from fresh copies; otherwise the mistake of the previous case would
        // still be there and could be reported first. The framework's own TearDown removes the
        // folder of the last case.
        TearDown();
        SetUp();
        Edit(c.file, c.from, c.to);
        CItemTableBuilder builder(m_folder.string());
        EXPECT_FALSE(builder.Build());
        EXPECT_NE(builder.Error().find(c.message), std::string::npos) << builder.Error();
    }
}

TEST_F(ItemTableErrorTest, AKindSharingNoPriceIsRefused)
{
    // Moves two scrolls together from 100 to 130, so they still share a price and the build must
    // succeed. In these strings \\n is a backslash followed by an n, as the table spells it, not a
    // line break.
    Edit("scrolls.txt", "| 100  | 30  | 選んだ道具を\\n消してしまう", "| 130  | 30  | 選んだ道具を\\n消してしまう");
    Edit("scrolls.txt", "| 100  | 30  | 読むと 自分の動きが", "| 130  | 30  | 読むと 自分の動きが");
    CItemTableBuilder builder(m_folder.string());
    EXPECT_TRUE(builder.Build()) << builder.Error();
    // Now one of the pair goes to 140, which leaves the other alone at 130. The search text
    // contains 130 because it has to match the row as the first edit left it.
    Edit("scrolls.txt", "| 130  | 30  | 選んだ道具を", "| 140  | 30  | 選んだ道具を");
    CItemTableBuilder refused(m_folder.string());
    EXPECT_FALSE(refused.Build());
    EXPECT_NE(refused.Error().find("the buying price 130 is the only one of its group"), std::string::npos)
        << refused.Error();
}

}  // namespace
