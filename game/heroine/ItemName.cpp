// Display names and price tags of items.
#include "heroine/Item.h"

#include "common/ItemKindLayout.h"
#include "frame/Globals.h"
#include "heroine/Trap.h"

#include <algorithm>
#include <cstdio>

namespace {

// Leaves one unit for the terminator, which PutText writes at index position + length and so at
// most at the last unit.
constexpr int kNameCapacity = kItemNameUnits - 1;
// The item tables hold names of at most this many units, so that every suffix fits after one.
constexpr int kLongestKindName = ItemKindLayout::kNameUnits - 1;
constexpr int kLongestNameSuffix = 5;  // "[-12]"
// Gear suffixes such as "+12" and uses such as "[12]" are shorter than the longest one, so this
// bound covers them too.
static_assert(kLongestKindName + kLongestNameSuffix <= kNameCapacity);
constexpr int kPriceTagCapacity = kItemPriceTagUnits - 1;
constexpr WCHAR kDigits[] = u"0123456789";
constexpr WCHAR kBombName[] = u"爆弾";
// Must stay equal to the first entry of kBombPrices in ItemPrices.cpp, since the tag and the price
// are worked out separately.
constexpr int kBombBuyPrice = 500;

// Writes the text at the position when it fits the capacity; returns the new length, or -1.
int PutText(WCHAR* buffer, int capacity, int position, const WCHAR* text, int length)
{
    // A failed check writes nothing, so the buffer keeps its old text and terminator. A missing
    // record arrives here as null text and yields -1, which callers clamp before using it as a
    // position. A length of 0 with real text is valid and rewrites the terminator.
    if (text == nullptr || length < 0 || position + length > capacity) {
        return -1;
    }
    std::copy(text, text + length, buffer + position);
    buffer[position + length] = 0;
    return position + length;
}

// The largest unsigned 64-bit value has 20 digits, so 24 units hold it with its terminator. The
// digits are widened one by one because snprintf produces char, not WCHAR.
int PutDecimal(WCHAR* buffer, int capacity, int position, unsigned long long value)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%llu", value);
    WCHAR text[24];
    for (int i = 0; i < length; ++i) {
        text[i] = static_cast<WCHAR>(digits[i]);
    }
    return PutText(buffer, capacity, position, text, length);
}

// The kind record's text at a byte offset with its length at another.
ItemText RecordText(int category, int kind, int textOffset, int lengthOffset)
{
    // The null text returned for a missing record makes PutText fail, which leaves the caller with
    // an empty name or tag.
    const BYTE* record = CItem::KindRecord(category, kind);
    if (record == nullptr) {
        return {nullptr, 0};
    }
    return {ItemKindText(record, textOffset), ItemKindInt(record, lengthOffset)};
}

// The buying price text of a kind's record.
ItemText PriceText(int category, int kind)
{
    // Each pair is the byte offset of the text and that of its length. The pairs follow the record
    // layout of the category and must change together with it. Bombs, money and traps have no text
    // here; UpdateName makes their tags itself.
    switch (category) {
    case ItemWeapon:
    case ItemShield:
        return RecordText(category, kind, 30, 68);
    case ItemArrows:
        return RecordText(category, kind, 24, 60);
    case ItemBracelet:
    case ItemAmulet:
    case ItemScroll:
        return RecordText(category, kind, 46, 84);
    case ItemRiceBall:
        return RecordText(category, kind, 18, 56);
    case ItemGrass:
    case ItemStaff:
        return RecordText(category, kind, 46, 96);
    default:
        return {nullptr, 0};
    }
}

void SetPriceTag(ItemData* item, const WCHAR* text, int length)
{
    const int written = PutText(item->priceTag, kPriceTagCapacity, 0, text, length);
    // A text that does not fit gives length 0 and an empty tag rather than a cut number, which
    // would read as a lower price.
    item->priceTagLength = std::max(written, 0);
    if (written < 0) {
        item->priceTag[0] = 0;
    }
}

void SetDecimalPriceTag(ItemData* item, long long value)
{
    const int written = PutDecimal(item->priceTag, kPriceTagCapacity, 0, static_cast<unsigned long long>(value));
    item->priceTagLength = std::max(written, 0);
    if (written < 0) {
        item->priceTag[0] = 0;
    }
}

// The tests run from least to most knowledge, so their order decides the class. An unknown curse
// hides everything else, and a known curse outranks the kind and the values. Extra seals show only
// once curse, kind and values are all known.
int ColourClass(const ItemData* item)
{
    const bool gear = item->category == ItemWeapon || item->category == ItemShield;
    if (!item->curseKnown) {
        return ItemColourCurseUnknown;
    }
    if (item->cursed) {
        return gear && !item->valuesKnown ? ItemColourCursedGearValuesUnknown : ItemColourCursedKnown;
    }
    if (!item->kindKnown || !item->valuesKnown) {
        return ItemColourCurseKnown;
    }
    return CItem::HasExtraSeal(item) ? ItemColourKnownAddedSeals : ItemColourKnown;
}

}  // namespace

// Writes at the position, ends the text and returns the new end. There is no capacity check: the
// longest result, style 4, needs five units and the terminator after the position.
int CItem::AppendNumber(WCHAR* text, int position, int value, int style)
{
    // Unsigned, so that the most negative value a stored record may carry has a magnitude too.
    const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    const auto digits = [&](int at) {
        // At most the last two digits are written: 7 gives "7", 42 gives "42" and 142 gives "42".
        if (magnitude >= 10) {
            text[at++] = kDigits[magnitude % 100 / 10];
        }
        text[at++] = kDigits[magnitude % 10];
        return at;
    };
    int at = position;
    switch (style) {
    case 0:
        // A plus of zero adds nothing; 3 gives "+3" and -2 gives "-2".
        if (value != 0) {
            text[at++] = value > 0 ? u'+' : u'-';
            at = digits(at);
        }
        break;
    case 1:
    case 2:
        // A single arrow or bomb has no count before its name; 12 arrows give "12本の".
        if (value > 1) {
            at = digits(at);
            text[at++] = style == 1 ? u'本' : u'個';
            text[at++] = u'の';
        }
        break;
    case 3:
        // Zero is written too, so an item with no uses left shows "[0]".
        text[at++] = u'[';
        at = digits(at);
        text[at++] = u']';
        break;
    case 4:
        text[at++] = u'[';
        text[at++] = u'-';
        at = digits(at);
        text[at++] = u']';
        break;
    default:
        break;
    }
    // Written for every style, so a style that adds nothing still leaves the text ended at the
    // position.
    text[at] = 0;
    return at;
}

// The name of a kind identified by kind: its real name, its shuffled appearance or the player's name.
void CItem::WriteKnownName(ItemData* item, bool ignoreUserNames, int* chosenLength)
{
    // Called for the five categories whose kinds may be unidentified. The slot's value is the
    // length of the player's name; 0 means none was given, and the shuffled appearance is used
    // instead.
    ItemText text = item->kindKnown ? GetKindRealName(item->category, item->kind) : ItemText{nullptr, 0};
    if (!item->kindKnown) {
        int* value = nullptr;
        WCHAR* userName = GetUserNameSlot(item->category, item->kind, &value);
        text = (*value == 0 || ignoreUserNames) ? GetShuffledAppearance(item->category, item->kind)
                                               : ItemText{userName, *value};
    }
    const int length = PutText(item->name, kNameCapacity, 0, text.text, text.length);
    *chosenLength = std::max(length, 0);
}

// Rebuilds the name, its length, the colour class and, for the listed categories, the price tag
// from the item's fields. Gear also gets its strength here. Call it after changing the count, the
// plus or one of the known flags, or the texts show the old state.
void CItem::UpdateName(ItemData* item, bool ignoreUserNames)
{
    // PutText leaves the buffer alone when it fails, so without this the previous name would
    // remain.
    item->name[0] = 0;
    int length = 0;
    const int category = item->category;
    const int kind = item->kind;
    switch (category) {
    case ItemWeapon:
    case ItemShield: {
        const ItemText name = GetKindRealName(category, kind);
        length = std::max(PutText(item->name, kNameCapacity, 0, name.text, name.length), 0);
        const int base = BaseStrength(category, kind);
        // Unidentified gear reports its base strength, so the hidden plus does not leak through
        // the number. With base 5 and plus 3, strength is 5 before identification and 8 after.
        item->strength = base;
        if (item->valuesKnown) {
            if (length > 0) {
                length = AppendNumber(item->name, length, item->plus, 0);
            }
            item->strength = base + item->plus;
        }
        const ItemText price = PriceText(category, kind);
        SetPriceTag(item, price.text, price.length);
        break;
    }
    case ItemArrows: {
        length = AppendNumber(item->name, 0, item->count, 1);
        const ItemText name = GetKindRealName(category, kind);
        // An arrow name too long for the units left after the count is cut, not dropped. After
        // "12本の", four units, it may take kNameCapacity - 4.
        const int cut = std::min(name.length, kNameCapacity - length);
        length = std::max(PutText(item->name, kNameCapacity, length, name.text, std::max(cut, 0)), length);
        // GetKindValue has already multiplied by the count, so the tag shows the price of the
        // whole bundle.
        SetDecimalPriceTag(item, static_cast<long long>(GetKindValue(item, 0)));
        break;
    }
    case ItemBombs: {
        const int prefix = AppendNumber(item->name, 0, item->count, 2);
        // The 2 is the number of units in kBombName and must change with it.
        const int written = PutText(item->name, kNameCapacity, prefix, kBombName, 2);
        length = written < 0 ? prefix : written;
        // Widened before multiplying, so a large count cannot overflow int.
        SetDecimalPriceTag(item, static_cast<long long>(kBombBuyPrice) * item->count);
        break;
    }
    case ItemBracelet:
    case ItemGrass:
    case ItemScroll:
    case ItemAmulet:
    case ItemStaff: {
        WriteKnownName(item, ignoreUserNames, &length);
        if (category == ItemAmulet || category == ItemStaff) {
            // Room for "[-12]", its terminator and two spare units.
            WCHAR uses[8];
            int usesLength = 0;
            if (item->valuesKnown) {
                // Known values show the remaining count, as "[5]". Otherwise a positive plus is
                // shown as a negative number, as "[-3]", and with neither the suffix is empty.
                usesLength = AppendNumber(uses, 0, item->count, 3);
            } else if (item->plus > 0) {
                usesLength = AppendNumber(uses, 0, item->plus, 4);
            }
            const int written = PutText(item->name, kNameCapacity, length, uses, usesLength);
            length = written < 0 ? length : written;
        }
        const ItemText price = PriceText(category, kind);
        SetPriceTag(item, price.text, price.length);
        break;
    }
    case ItemRiceBall: {
        const ItemText name = GetKindRealName(category, kind);
        length = std::max(PutText(item->name, kNameCapacity, 0, name.text, name.length), 0);
        const ItemText price = PriceText(category, kind);
        SetPriceTag(item, price.text, price.length);
        break;
    }
    case ItemMoneyOrTrap: {
        // For money the seals field carries the amount.
        if (IsMoney(category, kind)) {
            length = std::max(PutDecimal(item->name, kNameCapacity, 0, item->seals), 0);
            // The unit letter follows amounts of up to six digits: 123456 becomes "123456G", while
            // 1234567 stays bare.
            if (length <= 6) {
                length = std::max(PutText(item->name, kNameCapacity, length, u"G", 1), length);
            }
        } else {
            const ItemText name = GetKindRealName(category, kind);
            length = std::max(PutText(item->name, kNameCapacity, 0, name.text, name.length), 0);
        }
        SetPriceTag(item, u"0", 1);
        break;
    }
    default:
        break;
    }
    // Other categories arrive with length 0 and get an empty name; their price tag is left as it
    // was.
    item->name[length] = 0;
    item->nameLength = std::min(length, kItemNameUnits);
    item->colourClass = ColourClass(item);
}
