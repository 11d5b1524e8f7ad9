// The byte layout of the item kind records of the ten item tables (PackEntries.h numbers them):
// where each field of a kind record lies, and how many kinds each table holds. The data builder
// writes the tables with these offsets and counts and the game's item code and the dungeon editor
// read them with the same ones. Texts are UTF-16 (little-endian), zero-terminated inside their
// slot; a text length counts the units before the terminator, except the description length, which
// counts the terminator too. A variable-size record is its fixed part followed by its description.
#pragma once

#include <array>

namespace ItemKindLayout {

// The kinds of each table, and of the two categories that have none (bombs, traps carried as items).
inline constexpr int kWeaponKinds = 35;
inline constexpr int kShieldKinds = 32;
inline constexpr int kArrowKinds = 6;
inline constexpr int kBombKinds = 1;
inline constexpr int kBraceletKinds = 27;
inline constexpr int kAmuletKinds = 20;
inline constexpr int kRiceBallKinds = 6;
inline constexpr int kGrassKinds = 23;
inline constexpr int kStaffKinds = 28;
inline constexpr int kScrollKinds = 30;
inline constexpr int kCarriedTrapKinds = 24;
// Grass kind 0 is always known, so it has no appearance name.
inline constexpr int kKnownGrassKinds = 1;

// Text slot sizes in UTF-16 units (the terminator included).
inline constexpr int kNameUnits = 9;        // at most 8 characters
inline constexpr int kReadingUnits = 7;     // kana readings used to complete player-given names
inline constexpr int kPriceTextUnits = 7;   // the decimal price, at most 6 digits
inline constexpr int kShortTextUnits = 3;   // a value of at most 2 characters ("12", "∞")

// Weapons and shields: fixed records of kSize bytes.
namespace Equipment {
inline constexpr int kName = 0;
inline constexpr int kStrengthText = 18;    // the base strength as text
inline constexpr int kSlotsText = 24;       // the seal slots as text
inline constexpr int kBuyText = 30;
inline constexpr int kSellText = 44;
inline constexpr int kBuyPrice = 60;
inline constexpr int kSellPrice = 64;
inline constexpr int kBuyTextLength = 68;
inline constexpr int kSellTextLength = 72;
inline constexpr int kNameLength = 76;
inline constexpr int kStrengthTextLength = 80;
inline constexpr int kSlotsTextLength = 84;
inline constexpr int kStrength = 88;        // attack of a weapon, defence of a shield
inline constexpr int kSealSlots = 92;
inline constexpr int kInherentSeal = 96;    // WeaponSeal or ShieldSeal, 0 none
inline constexpr int kSize = 100;
}  // namespace Equipment

// Arrows: prices are per arrow.
namespace Arrow {
inline constexpr int kName = 0;
inline constexpr int kPowerText = 18;
inline constexpr int kBuyText = 24;
inline constexpr int kSellText = 38;
inline constexpr int kBuyPrice = 52;
inline constexpr int kSellPrice = 56;
inline constexpr int kBuyTextLength = 60;
inline constexpr int kSellTextLength = 64;
inline constexpr int kNameLength = 68;
inline constexpr int kPowerTextLength = 72;
inline constexpr int kPower = 76;           // the base strength a shot throws with
inline constexpr int kDescriptionLength = 88;
inline constexpr int kFixedSize = 92;
}  // namespace Arrow

// Bracelets and amulets.
namespace Accessory {
inline constexpr int kName = 0;
inline constexpr int kReading1 = 18;
inline constexpr int kReading2 = 32;
inline constexpr int kBuyText = 46;
inline constexpr int kSellText = 60;
inline constexpr int kBuyPrice = 76;
inline constexpr int kSellPrice = 80;
inline constexpr int kBuyTextLength = 84;
inline constexpr int kSellTextLength = 88;
inline constexpr int kNameLength = 92;
inline constexpr int kValue = 96;           // BraceletAbility of a bracelet, AmuletGuard of an amulet
inline constexpr int kReading1Length = 100;
inline constexpr int kDescriptionLength = 108;
inline constexpr int kFixedSize = 112;
}  // namespace Accessory

// Rice balls.
namespace RiceBall {
inline constexpr int kName = 0;
inline constexpr int kBuyText = 18;
inline constexpr int kSellText = 32;
inline constexpr int kBuyPrice = 48;
inline constexpr int kSellPrice = 52;
inline constexpr int kBuyTextLength = 56;
inline constexpr int kSellTextLength = 60;
inline constexpr int kNameLength = 64;
inline constexpr int kFill = 68;            // belly points restored
inline constexpr int kRaise = 72;           // maximum-belly raise when eaten on a full belly
inline constexpr int kDescriptionLength = 76;
inline constexpr int kFixedSize = 80;
}  // namespace RiceBall

// Grass and staffs.
namespace Plant {
inline constexpr int kName = 0;
inline constexpr int kReading1 = 18;
inline constexpr int kReading2 = 32;
inline constexpr int kBuyText = 46;
inline constexpr int kSellText = 60;
inline constexpr int kHeroineTurnsText = 74;  // extra text 1: the turns on the heroine
inline constexpr int kEnemyTurnsText = 80;    // extra text 2: the turns on an enemy
inline constexpr int kBuyPrice = 88;
inline constexpr int kSellPrice = 92;
inline constexpr int kBuyTextLength = 96;
inline constexpr int kSellTextLength = 100;
inline constexpr int kNameLength = 104;
inline constexpr int kHeroineValue = 108;   // turns of the effect on the heroine, 0 none
inline constexpr int kReading1Length = 112;
inline constexpr int kEnemyValue = 116;     // turns of the effect on an enemy, 0 none
inline constexpr int kHeroineTurnsPresent = 120;
inline constexpr int kEnemyTurnsPresent = 124;
inline constexpr int kHeroineTurnsLength = 128;
inline constexpr int kEnemyTurnsLength = 132;
inline constexpr int kDescriptionLines = 136;  // the extra value: lines of the description
inline constexpr int kDescriptionLength = 140;
inline constexpr int kFixedSize = 144;
}  // namespace Plant

// Scrolls.
namespace Scroll {
inline constexpr int kName = 0;
inline constexpr int kReading1 = 18;
inline constexpr int kReading2 = 32;
inline constexpr int kBuyText = 46;
inline constexpr int kSellText = 60;
inline constexpr int kBuyPrice = 76;
inline constexpr int kSellPrice = 80;
inline constexpr int kBuyTextLength = 84;
inline constexpr int kSellTextLength = 88;
inline constexpr int kNameLength = 92;
inline constexpr int kDeductionCode = 96;   // 1-based kind number
inline constexpr int kReading1Length = 100;
inline constexpr int kEffectValue = 108;    // turns or strength of the effect
inline constexpr int kAsksTarget = 112;     // not 0: the scroll is read on a chosen item
inline constexpr int kDescriptionLength = 116;
inline constexpr int kFixedSize = 120;
}  // namespace Scroll

// Appearance names: records of kSize bytes, the name's length then its kNameUnits units.
namespace Appearance {
inline constexpr int kLength = 0;
inline constexpr int kName = 4;
inline constexpr int kNameUnits = 10;
inline constexpr int kSize = 24;
}  // namespace Appearance

// A turn count of this value or more is shown as "∞" (no time-out).
inline constexpr int kEndlessTurns = 0x7FFFFFFF;

}  // namespace ItemKindLayout

// The kind counts by item category (weapon, shield, arrow, bomb, bracelet, amulet, rice ball, grass,
// staff, scroll, trap): a pack whose tables hold other counts is refused.
inline constexpr int kItemTableCategoryCount = 11;
inline constexpr std::array<int, kItemTableCategoryCount> kExpectedKindCounts = {
    ItemKindLayout::kWeaponKinds,   ItemKindLayout::kShieldKinds,   ItemKindLayout::kArrowKinds,
    ItemKindLayout::kBombKinds,     ItemKindLayout::kBraceletKinds, ItemKindLayout::kAmuletKinds,
    ItemKindLayout::kRiceBallKinds, ItemKindLayout::kGrassKinds,    ItemKindLayout::kStaffKinds,
    ItemKindLayout::kScrollKinds,   ItemKindLayout::kCarriedTrapKinds,
};
