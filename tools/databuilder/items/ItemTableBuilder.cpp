/*
 * Turns the readable item tables into the binary entries of the data pack, stopping at the first
 * bad value. Build runs the table builders one after the other; those with kind rows first have
 * LoadKindTable check row count, field counts and kind numbers. Each such row is read through a
 * CKindRow, which checks fields and writes them into the row's CKindRecord, and JoinRecords packs
 * the finished records into one entry of m_entries. A failure goes through Finish, which keeps the
 * first message in m_error. Entries finished before a failure stay in m_entries, so the set is
 * complete only when Build has returned true.
 */
#include "items/ItemTableBuilder.h"

#include "common/ItemKindLayout.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "content/GameText.h"
#include "content/TableFile.h"
#include "items/KindRecord.h"

#include <set>

namespace {

namespace L = ItemKindLayout;

// Six digits at most. Prices stores the texts without looking at PutText's result, so a higher
// limit needs a kPriceTextUnits slot that still holds every digit and the terminator.
constexpr int kMaxPrice = 999999;
// The description window: lines of at most 472 pixels, five of them below the prices, four when
// the turns line follows the description (grass and staffs).
constexpr int kDescriptionWidth = 472;
constexpr int kDescriptionLines = 5;
constexpr int kPlantDescriptionLines = 4;
// The longest display name is 13 units: an amulet's or staff's name with "[-12]" after it.
constexpr int kLongestShownName = 8;
// One unit of the slot is kept for the terminator. Readings names the limit as 6 in its error
// text, so the two change together.
constexpr int kReadingLength = L::kReadingUnits - 1;

// Where a category keeps its prices and price texts.
struct PriceSlots {
    // All six are offsets into the record, filled by position in the constants below; as they are
    // plain ints, two swapped offsets would still compile.
    int buyText, sellText, buy, sell, buyTextLength, sellTextLength;
};

// Reads one row's fields into a kind record, reporting through the table.
class CKindRow {
public:
    // The three references are only borrowed. The record lives in the caller's vector, where the
    // next emplace_back may move it, so a CKindRow serves one row and is made anew for the next.
    CKindRow(CTableFile& table, const TableRow& row, CKindRecord& record)
        : m_table(table), m_row(row), m_record(record)
    {
    }

    bool Name(std::size_t field, int offset, int lengthOffset)
    {
        std::u16string name;
        if (!Text(field, name)) {
            return false;
        }
        // The length counts UTF-16 units, as the stored length does. It is checked before PutText
        // because PutText writes nothing when a text is too long for its slot, and its result is
        // not looked at here.
        if (name.empty() || static_cast<int>(name.size()) > kLongestShownName) {
            return m_table.Fail(m_row, "a name needs 1 to 8 characters");
        }
        m_record.PutText(offset, L::kNameUnits, name);
        m_record.PutInt(lengthOffset, static_cast<int>(name.size()));
        return true;
    }

    // A hiragana reading; the second reading is its katakana form, so typed hiragana and typed
    // katakana each complete the name once.
    bool Readings(std::size_t field, int offset1, int offset2, int lengthOffset)
    {
        std::u16string reading;
        if (!Text(field, reading)) {
            return false;
        }
        if (reading.empty() || static_cast<int>(reading.size()) > kReadingLength) {
            return m_table.Fail(m_row, "a reading needs 1 to 6 kana");
        }
        for (char16_t c : reading) {
            // The long vowel mark ー lies outside the range from ぁ to ゖ, so it is let in by its own
            // test.
            if (!((c >= u'ぁ' && c <= u'ゖ') || c == u'ー')) {
                return m_table.Fail(m_row, "a reading is written in hiragana");
            }
        }
        // Only one length is stored for both readings, which holds as long as ToKatakana turns
        // each unit into one unit.
        m_record.PutText(offset1, L::kReadingUnits, reading);
        m_record.PutText(offset2, L::kReadingUnits, ToKatakana(reading));
        m_record.PutInt(lengthOffset, static_cast<int>(reading.size()));
        return true;
    }

    // The selling price is read from the field right after buyField, so the two columns must stay
    // side by side. buy is handed back because the callers that check price groups need it after
    // the row is done.
    bool Prices(std::size_t buyField, const PriceSlots& slots, int& buy)
    {
        int sell = 0;
        if (!m_table.Int(m_row, buyField, 1, kMaxPrice, buy) || !m_table.Int(m_row, buyField + 1, 0, kMaxPrice, sell)) {
            return false;
        }
        if (sell > buy) {
            return m_table.Fail(m_row, "the selling price is above the buying price");
        }
        const std::u16string buyText = DecimalText(buy);
        const std::u16string sellText = DecimalText(sell);
        m_record.PutText(slots.buyText, L::kPriceTextUnits, buyText);
        m_record.PutText(slots.sellText, L::kPriceTextUnits, sellText);
        m_record.PutInt(slots.buy, buy);
        m_record.PutInt(slots.sell, sell);
        m_record.PutInt(slots.buyTextLength, static_cast<int>(buyText.size()));
        m_record.PutInt(slots.sellTextLength, static_cast<int>(sellText.size()));
        return true;
    }

    // Called once for a row, since each call adds another text to the end of the record. Offsets
    // into the fixed part stay valid, so the callers can still fill fixed fields afterwards.
    bool Description(std::size_t field, int lengthOffset, int maxLines, int* lines = nullptr)
    {
        std::u16string text;
        if (!Text(field, text)) {
            return false;
        }
        if (text.empty()) {
            return m_table.Fail(m_row, "the description is empty");
        }
        // Both limits must hold: five short lines fail for a plant, where maxLines is 4, and one
        // line wider than 472 pixels fails in any table.
        if (LineCount(text) > maxLines || WidestLine(text) > kDescriptionWidth) {
            return m_table.Fail(m_row, "the description does not fit the description window (" +
                                           std::to_string(maxLines) + " lines of 16 characters)");
        }
        if (lines != nullptr) {
            *lines = LineCount(text);
        }
        m_record.AppendDescription(lengthOffset, text);
        return true;
    }

    // A value shown as a short text ("12", "∞") beside the value itself.
    bool ShortText(int value, int offset, int lengthOffset)
    {
        // The mark ∞ stands for any value from kEndlessTurns up, whatever is being shown, so that
        // constant must stay above 99 or a large strength or power would lose its digits.
        const std::u16string text = value >= L::kEndlessTurns ? u"∞" : DecimalText(value);
        if (!m_record.PutText(offset, L::kShortTextUnits, text)) {
            return m_table.Fail(m_row, "the value " + std::to_string(value) + " has more than 2 digits");
        }
        m_record.PutInt(lengthOffset, static_cast<int>(text.size()));
        return true;
    }

    // Turns: a number of 1 to 99, "∞" for no time-out, or "-" when the effect does not last.
    bool Turns(std::size_t field, int& turns)
    {
        // The field is read as text first to catch the two marks; a number is then parsed from the
        // same field by Int. Numbers start at 1, so a result of 0 can only mean "-", which
        // BuildPlants relies on.
        std::string text;
        if (!m_table.Text(m_row, field, text)) {
            return false;
        }
        if (text == "-") {
            turns = 0;
            return true;
        }
        if (text == "∞") {
            turns = L::kEndlessTurns;
            return true;
        }
        return m_table.Int(m_row, field, 1, 99, turns);
    }

    bool Int(std::size_t field, int lo, int hi, int offset)
    {
        int value = 0;
        if (!m_table.Int(m_row, field, lo, hi, value)) {
            return false;
        }
        m_record.PutInt(offset, value);
        return true;
    }

private:
    bool Text(std::size_t field, std::u16string& text)
    {
        std::string utf8;
        if (!m_table.Text(m_row, field, utf8)) {
            return false;
        }
        // Fields are counted from 0 in the code and from 1 in the message, so a bad name in field
        // 1 is reported as field 2.
        if (!ToGameText(utf8, text)) {
            return m_table.Fail(m_row, "field " + std::to_string(field + 1) + " is not valid UTF-8 text");
        }
        return true;
    }

    CTableFile& m_table;
    const TableRow& m_row;
    CKindRecord& m_record;
};

constexpr PriceSlots kEquipmentPrices{L::Equipment::kBuyText,  L::Equipment::kSellText,
                                      L::Equipment::kBuyPrice, L::Equipment::kSellPrice,
                                      L::Equipment::kBuyTextLength, L::Equipment::kSellTextLength};
constexpr PriceSlots kArrowPrices{L::Arrow::kBuyText,       L::Arrow::kSellText,       L::Arrow::kBuyPrice,
                                  L::Arrow::kSellPrice,     L::Arrow::kBuyTextLength, L::Arrow::kSellTextLength};
constexpr PriceSlots kAccessoryPrices{L::Accessory::kBuyText,  L::Accessory::kSellText,
                                      L::Accessory::kBuyPrice, L::Accessory::kSellPrice,
                                      L::Accessory::kBuyTextLength, L::Accessory::kSellTextLength};
constexpr PriceSlots kRiceBallPrices{L::RiceBall::kBuyText,  L::RiceBall::kSellText,
                                     L::RiceBall::kBuyPrice, L::RiceBall::kSellPrice,
                                     L::RiceBall::kBuyTextLength, L::RiceBall::kSellTextLength};
constexpr PriceSlots kPlantPrices{L::Plant::kBuyText,  L::Plant::kSellText,       L::Plant::kBuyPrice,
                                  L::Plant::kSellPrice, L::Plant::kBuyTextLength, L::Plant::kSellTextLength};
constexpr PriceSlots kScrollPrices{L::Scroll::kBuyText,  L::Scroll::kSellText,       L::Scroll::kBuyPrice,
                                   L::Scroll::kSellPrice, L::Scroll::kBuyTextLength, L::Scroll::kSellTextLength};

// Identification by a shop price only tells kinds apart when several kinds share each price.
bool HasPriceGroups(CTableFile& table, const std::vector<int>& prices)
{
    // Counts how often each price occurs: 100, 100, 250 fails at 250, which occurs once. A price
    // alone in its group would give its kind away at once. An empty list passes.
    std::multiset<int> all(prices.begin(), prices.end());
    for (int price : prices) {
        if (all.count(price) < 2) {
            return table.Fail("the buying price " + std::to_string(price) + " is the only one of its group");
        }
    }
    return true;
}

}  // namespace

bool CItemTableBuilder::Build()
{
    // The chain stops at the first builder that returns false, so later tables are not read. 24
    // and 21 are the highest inherent seal numbers allowed, and the final true or false tells
    // whether the table has a guard column.
    return BuildEquipment("weapons.txt", kWeaponTableEntry, L::kWeaponKinds, 24) &&
           BuildEquipment("shields.txt", kShieldTableEntry, L::kShieldKinds, 21) && BuildArrows() &&
           BuildAccessories("bracelets.txt", kBraceletTableEntry, L::kBraceletKinds, false) &&
           BuildAccessories("amulets.txt", kAmuletTableEntry, L::kAmuletKinds, true) && BuildRiceBalls() &&
           BuildPlants("grass.txt", kGrassTableEntry, L::kGrassKinds) &&
           BuildPlants("staffs.txt", kStaffTableEntry, L::kStaffKinds) && BuildScrolls() && BuildAppearances();
}

// Every failure here has already gone through Finish, so callers just return false. On success the
// rows can be indexed by kind from 0 to count - 1.
bool CItemTableBuilder::LoadKindTable(const char* file, int count, std::size_t width, CTableFile& table)
{
    if (!table.Load(m_folder + "/" + file)) {
        return Finish(table, false);
    }
    if (static_cast<int>(table.Rows().size()) != count) {
        table.Fail("has " + std::to_string(table.Rows().size()) + " kinds, expected " + std::to_string(count));
        return Finish(table, false);
    }
    for (int kind = 0; kind < count; ++kind) {
        const TableRow& row = table.Rows()[kind];
        int number = 0;
        if (!table.Width(row, width) || !table.Int(row, 0, 0, count - 1, number)) {
            return Finish(table, false);
        }
        // The place of a record in its entry gives its kind, so the rows must be in order: in a
        // table of four or more, 0, 1, 3 fails at the third row with 3 where 2 is expected.
        if (number != kind) {
            table.Fail(row, "kind " + std::to_string(number) + " is out of order, expected " + std::to_string(kind));
            return Finish(table, false);
        }
    }
    return true;
}

bool CItemTableBuilder::Finish(CTableFile& table, bool ok)
{
    // The table is a local of the calling builder, so its message is copied out before it goes. A
    // message already held is left alone, which keeps the first error.
    if (!ok && m_error.empty()) {
        m_error = table.Error();
    }
    return ok;
}

// kind | name | strength | seal slots | inherent seal | buy | sell
bool CItemTableBuilder::BuildEquipment(const char* file, int entry, int count, int sealCount)
{
    CTableFile table;
    if (!LoadKindTable(file, count, 7, table)) {
        return false;
    }
    std::vector<CKindRecord> records;
    for (const TableRow& row : table.Rows()) {
        CKindRecord& record = records.emplace_back(L::Equipment::kSize);
        CKindRow fields(table, row, record);
        int strength = 0;
        int slots = 0;
        int buy = 0;
        // The chain runs left to right and stops at the first bad field. strength and slots must
        // be read before the ShortText calls that print them; a strength of 12 is stored both as
        // the number and as a short text.
        const bool ok = fields.Name(1, L::Equipment::kName, L::Equipment::kNameLength) &&
                        table.Int(row, 2, 0, 99, strength) && table.Int(row, 3, 0, 9, slots) &&
                        fields.Int(4, 0, sealCount, L::Equipment::kInherentSeal) &&
                        fields.Prices(5, kEquipmentPrices, buy) &&
                        fields.ShortText(strength, L::Equipment::kStrengthText, L::Equipment::kStrengthTextLength) &&
                        fields.ShortText(slots, L::Equipment::kSlotsText, L::Equipment::kSlotsTextLength);
        if (!ok) {
            return Finish(table, false);
        }
        record.PutInt(L::Equipment::kStrength, strength);
        record.PutInt(L::Equipment::kSealSlots, slots);
    }
    // Reached only when every row passed, so a table that fails leaves no entry behind.
    m_entries[entry] = JoinRecords(records);
    return true;
}

// kind | name | power | buy | sell | description
bool CItemTableBuilder::BuildArrows()
{
    CTableFile table;
    if (!LoadKindTable("arrows.txt", L::kArrowKinds, 6, table)) {
        return false;
    }
    std::vector<CKindRecord> records;
    for (const TableRow& row : table.Rows()) {
        CKindRecord& record = records.emplace_back(L::Arrow::kFixedSize);
        CKindRow fields(table, row, record);
        int power = 0;
        int buy = 0;
        const bool ok = fields.Name(1, L::Arrow::kName, L::Arrow::kNameLength) && table.Int(row, 2, 1, 99, power) &&
                        fields.ShortText(power, L::Arrow::kPowerText, L::Arrow::kPowerTextLength) &&
                        fields.Prices(3, kArrowPrices, buy) &&
                        fields.Description(5, L::Arrow::kDescriptionLength, kDescriptionLines);
        if (!ok) {
            return Finish(table, false);
        }
        record.PutInt(L::Arrow::kPower, power);
    }
    m_entries[kArrowTableEntry] = JoinRecords(records);
    return true;
}

// Bracelets: kind | name | reading | buy | sell | description (kind k has the ability k + 1).
// Amulets:   kind | name | reading | guard | buy | sell | description (each guard once).
bool CItemTableBuilder::BuildAccessories(const char* file, int entry, int count, bool guards)
{
    CTableFile table;
    // The guard column shifts the prices and the description one field to the right, hence the two
    // widths here and the two values of priceField.
    if (!LoadKindTable(file, count, guards ? 7 : 6, table)) {
        return false;
    }
    const std::size_t priceField = guards ? 4 : 3;
    std::vector<CKindRecord> records;
    std::vector<int> prices;
    std::set<int> guarded;
    for (int kind = 0; kind < count; ++kind) {
        const TableRow& row = table.Rows()[kind];
        CKindRecord& record = records.emplace_back(L::Accessory::kFixedSize);
        CKindRow fields(table, row, record);
        int buy = 0;
        // Bracelets keep this number, so kind 0 stores 1. For amulets it is replaced by the guard
        // column below.
        int value = kind + 1;
        bool ok = fields.Name(1, L::Accessory::kName, L::Accessory::kNameLength) &&
                  fields.Readings(2, L::Accessory::kReading1, L::Accessory::kReading2, L::Accessory::kReading1Length) &&
                  fields.Prices(priceField, kAccessoryPrices, buy) &&
                  fields.Description(priceField + 2, L::Accessory::kDescriptionLength, kDescriptionLines);
        if (ok && guards) {
            // insert reports false for a guard seen before. With count rows, all different and all
            // from 1 to count, each guard ends up in the table exactly once.
            ok = table.Int(row, 3, 1, count, value) && (guarded.insert(value).second || table.Fail(row, "guard repeated"));
        }
        if (!ok) {
            return Finish(table, false);
        }
        record.PutInt(L::Accessory::kValue, value);
        prices.push_back(buy);
    }
    // Checked after the loop because a price's partner may stand in a later row.
    if (!HasPriceGroups(table, prices)) {
        return Finish(table, false);
    }
    m_entries[entry] = JoinRecords(records);
    return true;
}

// kind | name | fill | raise | buy | sell | description
bool CItemTableBuilder::BuildRiceBalls()
{
    CTableFile table;
    if (!LoadKindTable("riceballs.txt", L::kRiceBallKinds, 7, table)) {
        return false;
    }
    std::vector<CKindRecord> records;
    for (const TableRow& row : table.Rows()) {
        CKindRecord& record = records.emplace_back(L::RiceBall::kFixedSize);
        CKindRow fields(table, row, record);
        // Prices has to hand the price back, but it goes no further: rice balls have no price
        // group check.
        int buy = 0;
        const bool ok = fields.Name(1, L::RiceBall::kName, L::RiceBall::kNameLength) &&
                        fields.Int(2, 0, 200, L::RiceBall::kFill) && fields.Int(3, 0, 200, L::RiceBall::kRaise) &&
                        fields.Prices(4, kRiceBallPrices, buy) &&
                        fields.Description(6, L::RiceBall::kDescriptionLength, kDescriptionLines);
        if (!ok) {
            return Finish(table, false);
        }
    }
    m_entries[kRiceBallTableEntry] = JoinRecords(records);
    return true;
}

// kind | name | reading | turns on the heroine | turns on an enemy | buy | sell | description
bool CItemTableBuilder::BuildPlants(const char* file, int entry, int count)
{
    CTableFile table;
    if (!LoadKindTable(file, count, 8, table)) {
        return false;
    }
    std::vector<CKindRecord> records;
    std::vector<int> prices;
    for (const TableRow& row : table.Rows()) {
        CKindRecord& record = records.emplace_back(L::Plant::kFixedSize);
        CKindRow fields(table, row, record);
        int heroine = 0;
        int enemy = 0;
        int buy = 0;
        int lines = 0;
        bool ok = fields.Name(1, L::Plant::kName, L::Plant::kNameLength) &&
                  fields.Readings(2, L::Plant::kReading1, L::Plant::kReading2, L::Plant::kReading1Length) &&
                  fields.Turns(3, heroine) && fields.Turns(4, enemy) && fields.Prices(5, kPlantPrices, buy) &&
                  fields.Description(7, L::Plant::kDescriptionLength, kPlantDescriptionLines, &lines);
        // Only turns that last get a text. With "-" for the heroine and 10 for an enemy, the
        // heroine's text and length stay at the zeros the record began with and her flag is 0,
        // while the enemy gets a text, its length and the flag 1.
        if (ok && heroine != 0) {
            ok = fields.ShortText(heroine, L::Plant::kHeroineTurnsText, L::Plant::kHeroineTurnsLength);
        }
        if (ok && enemy != 0) {
            ok = fields.ShortText(enemy, L::Plant::kEnemyTurnsText, L::Plant::kEnemyTurnsLength);
        }
        if (!ok) {
            return Finish(table, false);
        }
        record.PutInt(L::Plant::kHeroineValue, heroine);
        record.PutInt(L::Plant::kEnemyValue, enemy);
        record.PutInt(L::Plant::kHeroineTurnsPresent, heroine != 0);
        record.PutInt(L::Plant::kEnemyTurnsPresent, enemy != 0);
        record.PutInt(L::Plant::kDescriptionLines, lines);
        prices.push_back(buy);
    }
    if (!HasPriceGroups(table, prices)) {
        return Finish(table, false);
    }
    m_entries[entry] = JoinRecords(records);
    return true;
}

// kind | name | reading | effect value | asks for a target (0 or 1) | buy | sell | description
bool CItemTableBuilder::BuildScrolls()
{
    CTableFile table;
    if (!LoadKindTable("scrolls.txt", L::kScrollKinds, 8, table)) {
        return false;
    }
    std::vector<CKindRecord> records;
    std::vector<int> prices;
    for (int kind = 0; kind < L::kScrollKinds; ++kind) {
        const TableRow& row = table.Rows()[kind];
        CKindRecord& record = records.emplace_back(L::Scroll::kFixedSize);
        CKindRow fields(table, row, record);
        int buy = 0;
        const bool ok = fields.Name(1, L::Scroll::kName, L::Scroll::kNameLength) &&
                        fields.Readings(2, L::Scroll::kReading1, L::Scroll::kReading2, L::Scroll::kReading1Length) &&
                        fields.Int(3, 0, 999, L::Scroll::kEffectValue) && fields.Int(4, 0, 1, L::Scroll::kAsksTarget) &&
                        fields.Prices(5, kScrollPrices, buy) &&
                        fields.Description(7, L::Scroll::kDescriptionLength, kDescriptionLines);
        if (!ok) {
            return Finish(table, false);
        }
        // Codes run from 1, so 0 is not the code of any scroll.
        record.PutInt(L::Scroll::kDeductionCode, kind + 1);
        prices.push_back(buy);
    }
    if (!HasPriceGroups(table, prices)) {
        return Finish(table, false);
    }
    m_entries[kScrollTableEntry] = JoinRecords(records);
    return true;
}

// category | name, in blocks of one name per kind: bracelets, amulets, grass (but for the kinds
// always known), staffs, scrolls. Every name in its block is different.
bool CItemTableBuilder::BuildAppearances()
{
    struct Block {
        const char* category;
        int count;
    };
    // The entry holds no category marks, only names in this order, so a reader finds a block by
    // the counts before it. Changing the order or a count moves the blocks after it.
    const Block blocks[] = {{"bracelet", L::kBraceletKinds},
                            {"amulet", L::kAmuletKinds},
                            {"grass", L::kGrassKinds - L::kKnownGrassKinds},
                            {"staff", L::kStaffKinds},
                            {"scroll", L::kScrollKinds}};
    CTableFile table;
    if (!table.Load(m_folder + "/appearances.txt")) {
        return Finish(table, false);
    }
    // Room for the record count, which is known only at the end and filled in by StoreLE32 once
    // all blocks are in.
    std::vector<std::uint8_t> entry(4);
    int total = 0;
    for (const Block& block : blocks) {
        const std::vector<TableRow> rows = table.RowsWithKey(block.category);
        if (static_cast<int>(rows.size()) != block.count) {
            table.Fail(std::string("the ") + block.category + " block has " + std::to_string(rows.size()) +
                       " names, expected " + std::to_string(block.count));
            return Finish(table, false);
        }
        // Made anew for each block, so the same name may appear in two categories.
        std::set<std::u16string> seen;
        for (const TableRow& row : rows) {
            std::string utf8;
            std::u16string name;
            if (!table.Width(row, 2) || !table.Text(row, 1, utf8)) {
                return Finish(table, false);
            }
            // The order matters: the name is added to seen only after it has passed the other
            // tests, and insert fails for one already there.
            if (!ToGameText(utf8, name) || name.empty() || static_cast<int>(name.size()) > kLongestShownName ||
                !seen.insert(name).second) {
                table.Fail(row, "an appearance needs 1 to 8 characters and its own name");
                return Finish(table, false);
            }
            CKindRecord record(L::Appearance::kSize);
            record.PutInt(L::Appearance::kLength, static_cast<int>(name.size()));
            record.PutText(L::Appearance::kName, L::Appearance::kNameUnits, name);
            entry.insert(entry.end(), record.Bytes().begin(), record.Bytes().end());
            ++total;
        }
    }
    // A row with an unknown category belongs to no block, so it would go unnoticed but for this
    // count: one such row makes the table one larger than total.
    if (static_cast<int>(table.Rows().size()) != total) {
        table.Fail("holds rows outside the five category blocks");
        return Finish(table, false);
    }
    StoreLE32(entry.data(), static_cast<std::uint32_t>(total));
    m_entries[kAppearanceTableEntry] = std::move(entry);
    return true;
}
