// Prices of items, the shop marks on floor items and the per-kind values of damage rules.
#include "heroine/Item.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/GrassKind.h"
#include "heroine/ScrollKind.h"
#include "heroine/StaffKind.h"

#include <algorithm>

namespace {

// Indexed by column: 0 is the buying price read by KindBuyPrice, 1 the lower price summed by
// SumUnmarkedShopPrices.
constexpr int kBombPrices[2] = {500, 125};
constexpr int kShopSumCap = 999999;

// A missing record counts as a price of 0.
int RecordPrice(int category, int kind, int offset)
{
    const BYTE* record = CItem::KindRecord(category, kind);
    return record != nullptr ? ItemKindInt(record, offset) : 0;
}

}  // namespace

// The two prices of a record lie side by side, four bytes apart, so a weapon's are at 60 and 64.
// The column must be 0 or 1, as it is not checked.
int CItem::GetKindValue(const ItemData* item, int column)
{
    const int category = item->category;
    const int kind = item->kind;
    switch (category) {
    case ItemWeapon:
    case ItemShield:
        return RecordPrice(category, kind, 60 + 4 * column);
    case ItemArrows:
        // Arrows and bombs are priced by the piece, so three bombs in column 1 come to 375. In the
        // other categories the count does not affect the price.
        return RecordPrice(category, kind, 52 + 4 * column) * item->count;
    case ItemBombs:
        return kBombPrices[column] * item->count;
    case ItemBracelet:
    case ItemAmulet:
    case ItemScroll:
        return RecordPrice(category, kind, 76 + 4 * column);
    case ItemRiceBall:
        return RecordPrice(category, kind, 48 + 4 * column);
    case ItemGrass:
    case ItemStaff:
        return RecordPrice(category, kind, 88 + 4 * column);
    default:
        return 0;
    }
}

int CItem::KindBuyPrice(int category, int kind)
{
    ItemData item{};
    item.category = category;
    item.kind = kind;
    // Arrows and bombs multiply by the count; left at 0 it would make them free.
    item.count = 1;
    return GetKindValue(&item, 0);
}

void CItem::ClearMarksOutsideShop()
{
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        // A charged mark is dropped wherever the item lies, an unpaid mark only outside the shop.
        // Unpaid goods still in the shop keep their mark.
        if (item->charged || (item->unpaid && !g_pMap->IsInShop(item->cellX, item->cellY))) {
            item->unpaid = 0;
            item->charged = 0;
        }
    }
}

// Uses the same test as MarkShopItems and must run before it: once the items are marked, the sum
// is 0.
int CItem::SumUnmarkedShopPrices()
{
    int sum = 0;
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        if (g_pMap->IsInShop(item->cellX, item->cellY) && !item->unpaid && !item->charged &&
            item->category != ItemMoneyOrTrap) {
            // Capped after each item, so the running total never passes 999999 however many items
            // lie there.
            sum = std::min(sum + GetKindValue(item, 1), kShopSumCap);
        }
    }
    return sum;
}

// Turns the unmarked items lying in the shop into unpaid goods. Money and traps share a category
// and are left out.
void CItem::MarkShopItems()
{
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        if (g_pMap->IsInShop(item->cellX, item->cellY) && !item->unpaid && !item->charged &&
            item->category != ItemMoneyOrTrap) {
            item->unpaid = 1;
            item->charged = 0;
        }
    }
}

void CItem::ClearShopMarks()
{
    for (ItemData* item = m_floorHead; item != nullptr; item = item->next) {
        item->unpaid = 0;
        item->charged = 0;
    }
}

// Grass kinds without an entry, and items of other categories, give 1 rather than 0.
int CItem::KindConstant(const ItemData* item, int)
{
    if (item->category != ItemGrass) {
        return 1;
    }
    switch (static_cast<GrassKind>(item->kind)) {
    case GrassKind::MinorHealing: return 80;
    case GrassKind::Healing: return 150;
    case GrassKind::MajorHealing: return 999;
    case GrassKind::MaxHpUp: return 250;
    default: return 1;
    }
}

// The flag is set by the drain and wound staffs and otherwise keeps the caller's value, so the
// caller must initialise it.
int CItem::KindValueRule(const EnemyData* enemy, const ItemData* item, bool* ignoreDefenceUp, bool weakToFire,
                         bool halvesFire)
{
    if (item->category != ItemStaff) {
        return 1;
    }
    const CCharacter& heroine = *g_pCharacter;
    const int enemyHp = g_pEnemy->GetHp(enemy);
    switch (item->kind) {
    case StaffDamageBolt: {
        const int damage = weakToFire ? 500 : 100;
        // Gives 500 or 100, halved to 250 or 50.
        return halvesFire ? damage / 2 : damage;
    }
    case StaffPush:
        return 5;
    case StaffDrain:
        *ignoreDefenceUp = true;
        // Takes no more than the enemy has or she lacks: at 30 of 50 HP against an enemy with 12,
        // the result is 12. At full health it is 0.
        return std::min(enemyHp, heroine.maxHp - heroine.hp);
    case StaffWound: {
        *ignoreDefenceUp = true;
        // Computed in float, since an integer quotient would be 0 for any HP below the maximum. At
        // 50 of 100 HP against an enemy with a maximum of 40, the damage is 40 * 0.5 * 1.5 = 30.
        const float missing = 1.0f - static_cast<float>(heroine.hp) / static_cast<float>(heroine.maxHp);
        int damage = static_cast<int>(static_cast<float>(g_pEnemy->GetMaxHp(enemy)) * missing * 1.5f);
        // Rounding down could give 0 for a slight wound; being hurt at all guarantees 1 before the
        // cap by the enemy's HP.
        if (heroine.hp < heroine.maxHp) {
            damage = std::max(damage, 1);
        }
        return std::min(damage, enemyHp);
    }
    case StaffHealing:
        return 200;
    case StaffDigging:
        return 10;
    default:
        return 1;
    }
}

int CItem::ExplosionDamage(const EnemyData* enemy, const ItemData* item)
{
    const int maxHp = g_pEnemy->GetMaxHp(enemy);
    if (item == nullptr || item->category != ItemScroll) {
        return 1;
    }
    switch (item->kind) {
    case ScrollHalfBlow:
        // Half rounded up: a maximum of 15 gives 15 - 7 = 8.
        return maxHp - maxHp / 2;
    case ScrollRandomBlow: {
        // With a 16-bit draw, d runs from 0 to 4095, so the factor runs from 0.3 to just under 0.9
        // of the maximum HP.
        const int d = g_pRandom->Next16() >> 4;
        return static_cast<int>(static_cast<double>(maxHp) * (0.3 + static_cast<double>(d) * 0.000146484375));
    }
    default:
        return 1;
    }
}

// Looks at the kind alone, so the caller must make sure that the item is a staff.
int CItem::StaffKindClass(const ItemData* item)
{
    switch (item->kind) {
    case StaffDamageBolt:
        return 2;
    case StaffHeatedFloor:
    case StaffWall:
        return 0;
    default:
        return 1;
    }
}
