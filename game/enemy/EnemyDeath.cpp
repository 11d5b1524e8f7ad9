// What a dying enemy leaves: its carried item, a random floor item, or the killer weapon's bonus.
#include "enemy/Enemy.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/Effect.h"

namespace {

// Turns a death or a forced drop into at most one item: a kind is chosen, FillDropItem builds it
// in dropItem, and the flight effect carries it to dropX, dropY, where LandDrop puts it down.
// There is one such slot for the whole class, and dropPending is 1 just while its item is in the
// air. After a drop starts, UpdateDropFlight has to be called until it returns true, since that
// call lands the item.
enum DropKind : int { DropFloorItem = 0, DropRiceBall = 1, DropMoney = 2, DropCarried = 3, DropNone = -1 };

constexpr BYTE kDropHandled = 1;
constexpr int kOriginBonus = 1;
constexpr int kOriginEnemy = 2;
constexpr int kFlyingItem = 1;

// Kinds whose special action makes them carry better things draw from the richer weight tables.
int WeightTableFor(int specialAction)
{
    if (specialAction == 22 || specialAction == 23) {
        return 1;
    }
    return specialAction == 24 || specialAction == 25 ? 2 : 0;
}

}  // namespace

bool CEnemy::DropOnDeath(EnemyData* enemy, ItemData* killer)
{
    enemy->dead = 1;
    // Later calls for the same enemy roll nothing and just report whether the item is still
    // flying, so a death handled over several frames drops once.
    if ((enemy->dropBits & kDropHandled) != 0) {
        return dropPending != 0;
    }
    enemy->dropBits |= kDropHandled;
    dropPending = 0;
    int kind = DropNone;
    if (enemy->carriesItem != 0) {
        kind = DropCarried;
    } else {
        const int chance = enemy->dropChanceUsed != 0 ? 0 : kindParams[enemy->kind].dropChance;
        // A chance of 5 gives 5 * 65536 / 100 = 3276 as the limit the random number must stay
        // below. The number is drawn even when the chance is 0.
        if (g_pRandom->Next16() < chance * 65536 / 100) {
            kind = DropFloorItem;
        } else if (g_pCharacter->RollRiceBallDrop(killer)) {
            kind = DropRiceBall;
        } else if (g_pCharacter->RollMoneyDrop(killer)) {
            kind = DropMoney;
        }
    }
    if (kind != DropNone) {
        StartDrop(enemy, kind);
    }
    return dropPending != 0;
}

// A drop forced on a living enemy (a trip) is not its death drop: the cleared carried item and the
// used drop chance keep it from dropping the same again, while her weapon's bonus stays for its death.
bool CEnemy::ForceDrop(EnemyData* enemy)
{
    if ((enemy->dropBits & kDropHandled) != 0) {
        return false;
    }
    dropPending = 0;
    if (enemy->carriesItem != 0) {
        enemy->carriesItem = 0;
        StartDrop(enemy, DropCarried);
    } else if (enemy->dropChanceUsed == 0 && kindParams[enemy->kind].dropChance != 0) {
        StartDrop(enemy, DropFloorItem);
    }
    enemy->dropChanceUsed = 1;
    return dropPending != 0;
}

void CEnemy::StartDrop(EnemyData* enemy, int kind)
{
    // Without a cell, or without an item to fill in, dropPending stays 0 and the callers report
    // nothing to wait for.
    if (!g_pMap->FindItemCellNear(dropX, dropY, enemy->x, enemy->y, false)) {
        return;
    }
    if (!FillDropItem(enemy, kind)) {
        return;
    }
    dropPending = 1;
    g_pItem->UpdateName(&dropItem);
    const bool seen = g_pEffect->StartFlying(kFlyingItem, dropItem.category, enemy->x, enemy->y, dropX, dropY,
                                             enemy->facing, {}, dropItem.kind);
    if (!seen) {
        // An unseen flight is skipped: the item lands at once, and dropPending is 0 again when the
        // caller reads it.
        LandDrop();
    }
}

bool CEnemy::FillDropItem(EnemyData* enemy, int kind)
{
    CItem& items = *g_pItem;
    dropItem = ItemData{};
    switch (kind) {
    case DropFloorItem: {
        int category = 0;
        int itemKind = 0;
        if (!items.PickRandomKind(&category, &itemKind, WeightTableFor(kindParams[enemy->kind].specialAction))) {
            return false;
        }
        items.InitItem(&dropItem, category, itemKind, {}, kOriginEnemy, nullptr);
        return true;
    }
    case DropRiceBall:
        items.InitItem(&dropItem, ItemRiceBall, 0, {}, kOriginBonus, nullptr);
        return true;
    case DropMoney:
        items.InitItem(&dropItem, ItemMoneyOrTrap, 0, {}, kOriginBonus, nullptr);
        return true;
    default:
        dropItem = enemy->carriedItem;
        items.RefreshIdentState(&dropItem);
        return true;
    }
}

bool CEnemy::UpdateDropFlight()
{
    if (dropPending == 0) {
        return true;
    }
    if (!g_pEffect->MoveFlying()) {
        return false;
    }
    LandDrop();
    return true;
}

// Returns true when the death need not wait for the drop. With dropFrame 10, frame 9 returns true,
// frame 10 starts the drop and returns false if it flies, and later frames move it until it lands.
// The count must pass through 10 itself, or nothing is dropped.
bool CEnemy::AdvanceDeathDrop(EnemyData* enemy, int frame, int dropFrame)
{
    if (frame == dropFrame) {
        return !DropOnDeath(enemy, nullptr);
    }
    return frame < dropFrame || UpdateDropFlight();
}

void CEnemy::LandDrop()
{
    dropPending = 0;
    g_pItem->DropAt(dropX, dropY, &dropItem, true, true);
}
