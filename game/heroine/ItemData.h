// The item record: one layout for every place an item exists (the floor pool, the inventory, the
// projectile, trap items, an enemy's carried item, menus) and its stored 132-byte form, which replays
// and the suspend save keep byte for byte.
#pragma once

#include "platform/types.h"

enum ItemCategory : int {
    ItemWeapon = 0,
    ItemShield = 1,
    ItemArrows = 2,
    ItemBombs = 3,
    ItemBracelet = 4,
    ItemAmulet = 5,
    ItemRiceBall = 6,
    ItemGrass = 7,
    ItemStaff = 8,
    ItemScroll = 9,
    ItemMoneyOrTrap = 10,
};

enum ItemOrigin : int {
    ItemOriginNone = 0,
    ItemOriginFixed = 1,  // starting items and items made by an effect or an enemy
    ItemOriginFloorSet = 2,
    ItemOriginShopSet = 3,
};

// Which colour the menus give a name.
enum ItemColourClass : int {
    ItemColourKnown = 0,
    ItemColourKnownAddedSeals = 1,
    ItemColourCurseKnown = 2,
    ItemColourCursedKnown = 3,
    ItemColourCurseUnknown = 4,
    ItemColourCursedGearValuesUnknown = 5,
};

constexpr int kItemNameUnits = 14;
constexpr int kItemPriceTagUnits = 7;
constexpr int kItemDataSize = 132;  // the stored form

struct ItemData {
    ItemData* next;  // the list the record is on (pool records only)
    ItemData* prev;
    float pixelX;  // cell x times 64
    float pixelY;
    int cellX;
    int cellY;
    BYTE hidden;  // not drawn (a floor scroll being read)
    DWORD seals;         // WeaponSeal or ShieldSeal bits; money: the amount of gold
    DWORD doubledSeals;  // the seals that are doubled
    int category;        // ItemCategory
    int kind;
    int plus;   // weapon or shield plus value; amulet or staff with unknown uses: uses spent
    int count;  // stack size, or uses left
    int nameLength;
    int strength;  // attack or defence shown
    int priceTagLength;
    int usesLow;
    int usesHigh;
    int origin;       // ItemOrigin
    int colourClass;  // ItemColourClass
    WCHAR name[kItemNameUnits];
    WCHAR priceTag[kItemPriceTagUnits];
    BYTE usesExact;
    BYTE cursed;
    BYTE curseKnown;
    BYTE kindKnown;
    BYTE valuesKnown;
    BYTE seen;
    BYTE read;
    BYTE equipped;
    BYTE unpaid;
    BYTE charged;
};

// Writes the stored form (kItemDataSize bytes, little-endian). The list links of a stored copy mean
// nothing once read back; they are written as 0.
void WriteItemData(const ItemData& item, BYTE* out);
// Reads the stored form; the list links become null.
void ReadItemData(const BYTE* in, ItemData& item);
