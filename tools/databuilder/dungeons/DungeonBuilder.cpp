/*
 * Turns the readable tables into stored dungeon images. Build loads the three shared tables into
 * members first, because the dungeons copy enemy records, item weights and trap levels from them.
 * BuildDungeon then fills one CFloorData from its own table, in the order basic rules, item sets,
 * shop sets, trap sets and floors; the floors are checked against the counts read before them. An
 * error is recorded in the table at hand and copied to m_error by Fail, and the first one ends the
 * build.
 */
#include "dungeons/DungeonBuilder.h"

#include "common/DungeonFileWriter.h"
#include "common/DungeonLimits.h"
#include "common/EnemyFamilies.h"
#include "common/FloorData.h"
#include "content/GameText.h"
#include "content/TableFile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

using namespace DungeonLimits;

// The position of a word is the category number used to index weights, so the order must match the
// game's. ReadItemSets also searches just the leading kSingleKindShopCategories words for
// single-kind shops.
constexpr const char* kCategoryWords[kItemCategoryCount] = {"weapon", "shield", "arrow", "bomb",   "bracelet", "amulet",
                                                            "rice",   "grass",  "staff", "scroll", "money"};
// Kinds a set can weigh, by category: arrows and bombs by bundle size, money by amount.
constexpr int kSetKindCounts[kItemCategoryCount] = {35, 32, 30, 5, 27, 20, 6, 23, 28, 30, 8};
// The position of a word is its index in themedHouseAllowed.
constexpr const char* kHouseWords[kThemedHouseCount] = {"dragon", "demon",     "ghost", "bird",      "beast",
                                                        "artificial", "demihuman", "thief", "sacrifice", "mandrake"};

// Actions 0 and 8 are accepted for every kind; beyond these a kind may use just the two its family
// lists.
bool IsFamilyAction(int kind, int action)
{
    const FamilyActions own = FamilyActionTable[FamilyOfKind(kind)];
    return action == 0 || action == 8 || action == own.a || action == own.b;
}

// The shopkeeper and the bodyguard belong to the game's own rules; floors never list them.
bool IsFloorKind(int kind)
{
    return kind != 8 && kind != kEmptyEnemySlotKind;
}

// Splits at any run of white space, so empty text gives no words.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Returns -1 for an unknown word. Callers must test for that before using the result as an index.
int IndexOfWord(const std::string& word, const char* const* list, int count)
{
    for (int i = 0; i < count; ++i) {
        if (word == list[i]) {
            return i;
        }
    }
    return -1;
}

// A basic row's value: "basic | field | value".
const TableRow* FindBasic(const CTableFile& table, const std::string& field)
{
    for (const TableRow& row : table.Rows()) {
        // Requiring exactly three fields lets callers read fields[2] without a check. A basic row
        // of another width is passed over and so reported as missing, and the first of two rows
        // with the same field wins. The pointer refers to the table's own rows and lasts until the
        // table is loaded again.
        if (row.fields.size() == 3 && row.fields[0] == "basic" && row.fields[1] == field) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

bool CDungeonBuilder::Build()
{
    // The shared tables must be in memory before the first dungeon is built, as the set readers
    // look up their columns by name.
    if (!LoadEnemies() || !LoadItemWeights() || !LoadTrapLevels()) {
        return false;
    }
    for (const BuiltInDungeon& dungeon : kBuiltInDungeons) {
        if (!BuildDungeon(dungeon)) {
            return false;
        }
    }
    return true;
}

bool CDungeonBuilder::Fail(const CTableFile& table)
{
    // Copies the message out of a table that is local to the caller and about to be destroyed.
    // Call it after the table itself has recorded the error.
    if (m_error.empty()) {
        m_error = table.Error();
    }
    return false;
}

// kind | name | hp | attack | defence | exp | action | param | range | uses | hp high | hp low |
// reach | sight | unseen | wake placed | wake room | wake adjacent | drop
bool CDungeonBuilder::LoadEnemies()
{
    CTableFile table;
    if (!table.Load(m_folder + "/enemies.txt")) {
        return Fail(table);
    }
    // An exact row count makes it valid to index the rows by kind in the loop below.
    if (table.Rows().size() != kEnemyKindCount) {
        table.Fail("has " + std::to_string(table.Rows().size()) + " kinds, expected 178");
        return Fail(table);
    }
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        const TableRow& row = table.Rows()[kind];
        EnemyParam& e = m_enemies[kind];
        int number = -1;
        // The order follows columns 10 to 18 of the row, from the upper HP bound to the drop
        // chance; moving an entry would silently read a neighbour's column.
        int* const chances[] = {&e.specialHpHigh,   &e.specialHpLow,    &e.specialChanceInReach,
                                &e.specialChanceInSight, &e.specialChanceOutOfSight, &e.wakeOnPlacement,
                                &e.wakeOnRoomEntry, &e.wakeWhenAdjacent, &e.dropChance};
        // The checks form one && chain, so the first failure skips the rest. Since table.Fail
        // returns false, "condition || table.Fail(...)" records a message and stops the chain in
        // one expression. Column 1, the name, is there for the reader and is not used.
        bool ok = table.Width(row, 19) && table.Int(row, 0, 0, kEnemyKindCount - 1, number) &&
                  (number == kind || table.Fail(row, "kind " + std::to_string(number) + " is out of order")) &&
                  table.Int(row, 2, kHitPoints.lo, kHitPoints.hi, e.hitPoints) &&
                  table.Int(row, 3, kAttack.lo, kAttack.hi, e.attack) &&
                  table.Int(row, 4, kDefence.lo, kDefence.hi, e.defence) &&
                  table.Int(row, 5, kExperience.lo, kExperience.hi, e.experience) &&
                  table.Int(row, 6, kSpecialAction.lo, kSpecialAction.hi, e.specialAction);
        ok = ok && (IsFamilyAction(kind, e.specialAction) ||
                    table.Fail(row, "action " + std::to_string(e.specialAction) + " is not one of the family's"));
        // The number of choices for these three columns depends on the action, so the action has
        // to be read and checked first. A choice is an index from 0, hence the upper bound of
        // count - 1.
        ok = ok && table.Int(row, 7, 0, SpecialParamChoices(e.specialAction) - 1, e.specialParam) &&
             table.Int(row, 8, 0, SpecialRangeChoices(e.specialAction) - 1, e.specialRange) &&
             table.Int(row, 9, 0, SpecialUseChoices(e.specialAction) - 1, e.specialUses);
        for (std::size_t i = 0; ok && i < std::size(chances); ++i) {
            ok = table.Int(row, 10 + i, kPercent.lo, kPercent.hi, *chances[i]);
        }
        // Equal bounds pass, giving a window of a single value.
        ok = ok && (e.specialHpLow <= e.specialHpHigh || table.Fail(row, "the HP window is empty"));
        if (!ok) {
            return Fail(table);
        }
    }
    return true;
}

// category | kind | name | one weight per named column
bool CDungeonBuilder::LoadItemWeights()
{
    CTableFile table;
    if (!table.Load(m_folder + "/itemweights.txt")) {
        return Fail(table);
    }
    // The counts add up to 244 kinds, so with the heading row the table must hold 245 rows.
    int expected = 0;
    for (int count : kSetKindCounts) {
        expected += count;
    }
    if (static_cast<int>(table.Rows().size()) != expected + 1) {
        table.Fail("needs a \"columns\" row and " + std::to_string(expected) + " kind rows");
        return Fail(table);
    }
    const TableRow& names = table.Rows()[0];
    if (names.fields.size() < 4 || names.fields[0] != "columns") {
        table.Fail(names, "the first row names the columns: columns | kind | name | <set> ...");
        return Fail(table);
    }
    // The first three headings describe the row itself; the rest are set names, and field 3 + c of
    // a later row belongs to columns[c].
    const std::vector<std::string> columns(names.fields.begin() + 3, names.fields.end());
    for (const std::string& column : columns) {
        // Starting from zero matters because categories have fewer kinds than the array may have
        // room for, and the unused places are copied into the sets as well.
        m_itemColumns[column] = ItemWeights{};
    }
    int category = 0;
    int kind = 0;
    for (std::size_t r = 1; r < table.Rows().size(); ++r) {
        const TableRow& row = table.Rows()[r];
        int number = -1;
        if (!table.Width(row, 3 + columns.size()) || !table.Int(row, 1, 0, kKindsPerCategory - 1, number)) {
            return Fail(table);
        }
        // Rows must run through the categories in order with kinds counted from 0, so a missing or
        // swapped row is reported where it occurs instead of shifting the weights after it.
        if (row.fields[0] != kCategoryWords[category] || number != kind) {
            table.Fail(row, std::string("expected ") + kCategoryWords[category] + " kind " + std::to_string(kind));
            return Fail(table);
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!table.Int(row, 3 + c, kItemWeight.lo, kItemWeight.hi, m_itemColumns[columns[c]][category][kind])) {
                return Fail(table);
            }
        }
        // After weapon kind 34 the count reaches 35, and the next row must be shield kind 0. After
        // the last money row category is one past the end, but the row count checked above ends
        // the loop there.
        if (++kind == kSetKindCounts[category]) {
            kind = 0;
            ++category;
        }
    }
    return true;
}

// kind | name | one level per named column; the first row names the columns.
bool CDungeonBuilder::LoadTrapLevels()
{
    CTableFile table;
    if (!table.Load(m_folder + "/trapweights.txt")) {
        return Fail(table);
    }
    // The heading row takes the place of kind 0, so the total equals kTrapKindCount and row index
    // and trap kind agree from 1 on.
    if (table.Rows().size() != kTrapKindCount) {
        table.Fail("needs a \"columns\" row and 23 trap kind rows");
        return Fail(table);
    }
    const TableRow& names = table.Rows()[0];
    if (names.fields.size() < 3 || names.fields[0] != "columns") {
        table.Fail(names, "the first row names the columns: columns | name | <set> ...");
        return Fail(table);
    }
    // This table has no category column, so the set names start at field 2 rather than 3.
    const std::vector<std::string> columns(names.fields.begin() + 2, names.fields.end());
    for (int kind = 1; kind < kTrapKindCount; ++kind) {
        const TableRow& row = table.Rows()[kind];
        int number = -1;
        if (!table.Width(row, 2 + columns.size()) || !table.Int(row, 0, 1, kTrapKindCount - 1, number)) {
            return Fail(table);
        }
        if (number != kind) {
            table.Fail(row, "expected trap kind " + std::to_string(kind));
            return Fail(table);
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The first access creates the column with all levels zero; level 0 is never read from
            // the table and stays zero.
            if (!table.Int(row, 2 + c, kTrapLevel.lo, kTrapLevel.hi, m_trapColumns[columns[c]][kind])) {
                return Fail(table);
            }
        }
    }
    return true;
}

bool CDungeonBuilder::BuildDungeon(const BuiltInDungeon& dungeon)
{
    CTableFile table;
    if (!table.Load(m_folder + "/" + dungeon.file)) {
        return Fail(table);
    }
    auto data = std::make_unique<CFloorData>();
    // Every dungeon gets its own copy of the shared enemy records, since an image holds the
    // complete definition.
    std::copy(std::begin(m_enemies), std::end(m_enemies), data->enemyParams);
    // The order is required: ReadFloors needs the floor count from ReadBasic, and ReadFloor limits
    // set numbers by the counts the set readers stored.
    if (!ReadBasic(table, *data, dungeon) || !ReadItemSets(table, "itemset", data->itemSets, data->itemSetCount) ||
        !ReadItemSets(table, "shopset", data->shopSets, data->shopSetCount) || !ReadTrapSets(table, *data) ||
        !ReadFloors(table, *data)) {
        return Fail(table);
    }
    std::vector<std::uint8_t> image;
    // The values passed their single checks by now; the writer can still refuse the definition as
    // a whole, and no entry is stored then.
    if (!BuildDungeonImage(*data, image)) {
        table.Fail("the definition lies outside what the game reads");
        return Fail(table);
    }
    m_entries[dungeon.entry] = std::move(image);
    return true;
}

bool CDungeonBuilder::ReadBasic(CTableFile& table, CFloorData& data, const BuiltInDungeon& dungeon)
{
    BasicSettings& b = data.basic;
    // Pairs a row name with its permitted range and its destination, so a further number needs
    // just one more line in the list.
    struct Number {
        const char* field;
        ValueRange range;
        int* value;
    };
    const Number numbers[] = {
        {"floors", kFloorCount, &b.floorCount},   {"turn limit", kTurnLimit, &b.turnLimit},
        {"level cap", kLevelCap, &b.levelCap},   {"hp cap", kMaxHpCap, &b.maxHpCap},
        {"auto spawn", kAutoSpawnTurns, &b.autoSpawnTurns},
    };
    for (const Number& number : numbers) {
        const TableRow* row = FindBasic(table, number.field);
        if (row == nullptr) {
            return table.Fail(std::string("lacks the row: basic | ") + number.field + " | <value>");
        }
        if (!table.Int(*row, 2, number.range.lo, number.range.hi, *number.value)) {
            return false;
        }
    }
    struct Start {
        const char* field;
        ValueRange range;
        int* kind;
        // A "-" clears this flag and leaves the kind as it was; any other text must be a kind
        // within the range.
        BYTE* present;
    };
    const Start starts[] = {{"start weapon", kStartWeaponKind, &b.startWeaponKind, &b.hasStartWeapon},
                            {"start shield", kStartShieldKind, &b.startShieldKind, &b.hasStartShield},
                            {"start bracelet", kStartBraceletKind, &b.startBraceletKind, &b.hasStartBracelet}};
    for (const Start& start : starts) {
        const TableRow* row = FindBasic(table, start.field);
        if (row == nullptr) {
            return table.Fail(std::string("lacks the row: basic | ") + start.field + " | <kind or ->");
        }
        *start.present = row->fields[2] != "-";
        if (*start.present && !table.Int(*row, 2, start.range.lo, start.range.hi, *start.kind)) {
            return false;
        }
    }
    struct Name {
        const char* field;
        WCHAR* text;
    };
    for (const Name& name : {Name{"name", b.name}, Name{"author", b.author}}) {
        const TableRow* row = FindBasic(table, name.field);
        std::u16string text;
        // The size must stay below kDungeonNameUnits so that a terminating zero still fits. The
        // order of the tests matters too: the row is checked for null before its field is
        // converted.
        if (row == nullptr || !ToGameText(row->fields[2], text) || text.empty() || text.size() >= kDungeonNameUnits) {
            return table.Fail(std::string("the ") + name.field + " needs a row of 1 to 8 characters");
        }
        // Copies no terminator, so the name buffer must hold zeros beforehand; the comparison
        // below reads it up to the first zero.
        std::copy(text.begin(), text.end(), name.text);
    }
    // Catches a definition saved under another dungeon's file name, which would otherwise land in
    // the wrong pack entry.
    if (std::u16string(b.name) != dungeon.name) {
        return table.Fail("the name differs from the built-in dungeon's name");
    }
    const TableRow* houses = FindBasic(table, "themed houses");
    const TableRow* options = FindBasic(table, "options");
    if (houses == nullptr || options == nullptr) {
        return table.Fail("lacks the rows basic | themed houses and basic | options");
    }
    for (const std::string& word : Words(houses->fields[2])) {
        const int house = IndexOfWord(word, kHouseWords, kThemedHouseCount);
        // A "-" stands for no houses: it is not in the list, gets -1 and is passed over here
        // instead of being reported.
        if (word != "-" && house < 0) {
            return table.Fail(*houses, "unknown themed house \"" + word + "\"");
        }
        if (house >= 0) {
            b.themedHouseAllowed[house] = 1;
        }
    }
    const struct {
        const char* word;
        BYTE* flag;
    } flags[] = {{"names-unidentified", &b.namesUnidentified},   {"uses-unidentified", &b.usesUnidentified},
                 {"equipment-unidentified", &b.equipmentUnidentified}, {"traps-as-items", &b.trapsUsableAsItems},
                 {"no-enemy-levelups", &b.noLevelUpFromEnemyKills}, {"unbreakable-traps", &b.trapsUnbreakable}};
    for (const std::string& word : Words(options->fields[2])) {
        // As with the houses, "-" fills the field when no option is set. Flags are only switched
        // on here, so an option left out keeps the value the record started with.
        bool known = word == "-";
        for (const auto& flag : flags) {
            if (word == flag.word) {
                *flag.flag = 1;
                known = true;
            }
        }
        if (!known) {
            return table.Fail(*options, "unknown option \"" + word + "\"");
        }
    }
    return true;
}

// Item sets: key | number | column | equipment curse | other curse | plus zero
// Shop sets: the same, then the categories of single-kind shops.
bool CDungeonBuilder::ReadItemSets(CTableFile& table, const char* key, ItemSet* sets, int& count)
{
    const std::vector<TableRow> rows = table.RowsWithKey(key);
    // Both kinds of set share this reader; a shop set has one field more, read at the end of the
    // loop.
    const bool shop = std::string(key) == "shopset";
    count = static_cast<int>(rows.size());
    // Must come before the loop, which writes sets[i] for every row and relies on the count
    // fitting the array.
    if (!kSetCount.Contains(count)) {
        return table.Fail(std::string("needs 1 to 99 ") + key + " rows");
    }
    for (int i = 0; i < count; ++i) {
        const TableRow& row = rows[i];
        ItemSet& set = sets[i];
        int number = 0;
        int plusZero = 0;
        int otherCurse = 0;
        if (!table.Width(row, shop ? 7 : 6) || !table.Int(row, 1, 1, count, number) ||
            (number != i + 1 && !table.Fail(row, "sets are numbered 1, 2, ... in order"))) {
            return false;
        }
        const auto column = m_itemColumns.find(row.fields[2]);
        if (column == m_itemColumns.end()) {
            return table.Fail(row, "no weight column \"" + row.fields[2] + "\" in itemweights.txt");
        }
        for (int c = 0; c < kItemCategoryCount; ++c) {
            // Copies the weights, so several sets may name the same column and differ in their
            // curse levels or plus rule.
            std::copy(column->second[c].begin(), column->second[c].end(), set.weights[c]);
        }
        if (!table.Int(row, 3, kCurseLevel.lo, kCurseLevel.hi, set.equipmentCurseLevel) ||
            !table.Int(row, 4, kCurseLevel.lo, kCurseLevel.hi, otherCurse) || !table.Int(row, 5, 0, 1, plusZero)) {
            return false;
        }
        // The table reads into int, while these members are bytes; the range checks above come
        // before the narrowing.
        set.otherCurseLevel = static_cast<BYTE>(otherCurse);
        set.plusValueAlwaysZero = static_cast<BYTE>(plusZero);
        if (shop) {
            for (const std::string& word : Words(row.fields[6])) {
                // An empty field gives no words and so no single-kind shops; such a row ends in a
                // bar to keep its seven fields. Unlike in the basic rows, "-" is an unknown word
                // here.
                const int category = IndexOfWord(word, kCategoryWords, kSingleKindShopCategories);
                if (category < 0) {
                    return table.Fail(row, "unknown single-kind shop category \"" + word + "\"");
                }
                set.singleKindCategories[category] = 1;
            }
        }
    }
    return true;
}

// trapset | number | column | count level
bool CDungeonBuilder::ReadTrapSets(CTableFile& table, CFloorData& data)
{
    const std::vector<TableRow> rows = table.RowsWithKey("trapset");
    data.trapSetCount = static_cast<int>(rows.size());
    // Checked before the loop for the same reason as in ReadItemSets: the count bounds the writes
    // into trapSets.
    if (!kSetCount.Contains(data.trapSetCount)) {
        return table.Fail("needs 1 to 99 trapset rows");
    }
    for (int i = 0; i < data.trapSetCount; ++i) {
        const TableRow& row = rows[i];
        int number = 0;
        if (!table.Width(row, 4) || !table.Int(row, 1, 1, data.trapSetCount, number) ||
            (number != i + 1 && !table.Fail(row, "sets are numbered 1, 2, ... in order"))) {
            return false;
        }
        const auto column = m_trapColumns.find(row.fields[2]);
        if (column == m_trapColumns.end()) {
            return table.Fail(row, "no level column \"" + row.fields[2] + "\" in trapweights.txt");
        }
        // Includes the unused level of kind 0, which keeps kinds and indexes aligned.
        std::copy(column->second.begin(), column->second.end(), data.trapSets[i].levels);
        if (!table.Int(row, 3, kTrapCountLevel.lo, kTrapCountLevel.hi, data.trapSets[i].countLevel)) {
            return false;
        }
    }
    return true;
}

bool CDungeonBuilder::ReadFloors(CTableFile& table, CFloorData& data)
{
    const std::vector<TableRow> rows = table.RowsWithKey("floor");
    // The floor count from the basic rows must equal the number of floor rows, so neither a floor
    // without settings nor a surplus row gets through.
    if (static_cast<int>(rows.size()) != data.basic.floorCount) {
        return table.Fail("has " + std::to_string(rows.size()) + " floor rows for " +
                          std::to_string(data.basic.floorCount) + " floors");
    }
    for (int i = 0; i < data.basic.floorCount; ++i) {
        // Floors are stored under their own number, so row 0 fills floors[1].
        FloorSettings& floor = data.floors[i + 1];
        // The defaults come first, so whatever the row does not set, such as enemy slots beyond
        // those listed, keeps a defined value.
        floor = DefaultFloorSettings();
        int number = 0;
        // Twenty fields: three up to the enemy list, thirteen levels and four set numbers.
        if (!table.Width(rows[i], 20) || !table.Int(rows[i], 1, 1, data.basic.floorCount, number) ||
            (number != i + 1 && !table.Fail(rows[i], "floors are numbered 1, 2, ... in order")) ||
            !ReadFloor(table, rows[i], data, floor)) {
            return false;
        }
    }
    return true;
}

// floor | n | enemies | house | themed | themed level | big room | water | all water | enemy count |
// item count | shop | single shop | special | special chance | notice | item set | shop set |
// single shop set | trap set
bool CDungeonBuilder::ReadFloor(CTableFile& table, const TableRow& row, const CFloorData& data, FloorSettings& floor)
{
    const std::vector<std::string> pairs = Words(row.fields[2]);
    if (pairs.empty() || pairs.size() > kFloorEnemySlots) {
        return table.Fail(row, "a floor lists 1 to 16 enemy kinds");
    }
    for (std::size_t slot = 0; slot < pairs.size(); ++slot) {
        const std::size_t colon = pairs[slot].find(':');
        // Builds a small row from "kind:weight" so that the usual checks and messages apply:
        // "12:3" becomes the fields "12" and "3". Without a colon the second field is empty and
        // fails as not a number. The line number is carried over, but the field number in a
        // message counts within the pair.
        TableRow pair{row.line, {pairs[slot].substr(0, colon), colon == std::string::npos ? "" : pairs[slot].substr(colon + 1)}};
        if (!table.Int(pair, 0, kEnemyKind.lo, kEnemyKind.hi, floor.enemyKinds[slot]) ||
            !table.Int(pair, 1, 1, kEnemyWeightLevel.hi, floor.enemyWeightLevels[slot])) {
            return false;
        }
        if (!IsFloorKind(floor.enemyKinds[slot])) {
            return table.Fail(row, "enemy kind " + std::to_string(floor.enemyKinds[slot]) + " never appears on floors");
        }
    }
    struct Level {
        ValueRange range;
        int* value;
    };
    // These three are bytes in the record, while the list below holds int pointers, so they are
    // read here and narrowed once checked.
    int themedLevel = 0;
    int singleShop = 0;
    int notice = 0;
    // The order is that of the columns from field 3 on: entry i reads field 3 + i, up to the
    // notice flag in field 15.
    const Level levels[] = {
        {kMonsterHouseLevel, &floor.monsterHouseLevel}, {kThemedHouseLevel, &floor.themedHouseLevel},
        {kThemedHouseEnemyLevel, &themedLevel},         {kBigRoomLevel, &floor.bigRoomLevel},
        {kWaterLevel, &floor.waterLevel},               {kAllWaterLevel, &floor.allWaterLevel},
        {kEnemyCountLevel, &floor.enemyCountLevel},     {kItemCountLevel, &floor.itemCountLevel},
        {kShopLevel, &floor.shopLevel},                 {kSingleKindShopLevel, &singleShop},
        {kSpecialEnemy, &floor.specialEnemy},           {kSpecialEnemyLevel, &floor.specialEnemyLevel},
        {kFlag, &notice},
    };
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        if (!table.Int(row, 3 + i, levels[i].range.lo, levels[i].range.hi, *levels[i].value)) {
            return false;
        }
    }
    floor.themedHouseEnemyLevel = static_cast<BYTE>(themedLevel);
    floor.singleKindShopLevel = static_cast<BYTE>(singleShop);
    floor.specialEnemyNotice = static_cast<BYTE>(notice);
    // Set numbers name sets that exist in this dungeon.
    const struct {
        int count;
        BYTE* number;
    } sets[] = {{data.itemSetCount, &floor.itemSetNumber},
                {data.shopSetCount, &floor.shopSetNumber},
                {data.shopSetCount, &floor.singleKindShopSetNumber},
                {data.trapSetCount, &floor.trapSetNumber}};
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        int number = 0;
        // Numbers start at 1. With three trap sets, field 19 accepts 1 to 3, so a floor cannot
        // refer to a set the dungeon lacks.
        if (!table.Int(row, 16 + i, 1, sets[i].count, number)) {
            return false;
        }
        *sets[i].number = static_cast<BYTE>(number);
    }
    return true;
}
