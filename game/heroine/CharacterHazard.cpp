// How damage reaches the heroine (the modifiers of each cause), the guard amulets, and what the floor
// under her does to her: being carried off a tile she cannot stand on, the monster-house trigger and
// wall or heated-floor damage.
#include <algorithm>

#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/BitWord.h"
#include "heroine/Character.h"
#include "heroine/HeroinePose.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "presentation/MessageWindow.h"

namespace {

// Drawn against Next16() in TakeDamage, and only for the two blow causes.
constexpr int kDoubleDamageChance = 6553;

// What a blow costs her more at each defence weakening level.
constexpr float kIntakeFactor[CCharacter::kMaxWeakening + 1] = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};

// Values of carriedMode, set by CheckHazards and read by UpdateCarriedStep, which picks from them
// how long the carried-off state lasts. Another value falls to its default wait of
// kCarriedWaitFrames.
constexpr int kCarriedWarp = 1;
constexpr int kCarriedTerrain = 2;
constexpr int kCarriedHouse = 3;
constexpr int kCarriedWaitFrames = 18;
constexpr int kTerrainFrames = 16;
constexpr int kHouseFrames = 60;

// d x single / 100 with the seal, d x doubled / 100 with the doubled seal.
int ScaleBySeal(int d, DWORD seals, DWORD doubledSeals, int seal, int doubled, int single, int divisor)
{
    // The doubled seal is tested first, so it wins when both bits are set. With 50, 75 and 100, a
    // damage of 40 becomes 20 under the doubled seal and 30 under the single one. The integer
    // division can reach 0, which TakeDamage later raises to 1.
    if (HasBit(doubledSeals, seal)) {
        return d * doubled / divisor;
    }
    if (HasBit(seals, seal)) {
        return d * single / divisor;
    }
    return d;
}

int AmuletGuardType(int kind)
{
    // A missing table or a kind out of range answers 0 instead of reading past the table.
    if (g_amuletKinds == nullptr || kind < 0 || kind >= g_itemKindCounts[ItemAmulet]) {
        return 0;
    }
    return ItemKindInt(g_amuletKinds[kind], ItemKindLayout::Accessory::kValue);
}

// The amulet kind that guards against the type, or -1.
int AmuletKindOfGuard(int guardType)
{
    for (int kind = 0; g_amuletKinds != nullptr && kind < g_itemKindCounts[ItemAmulet]; ++kind) {
        if (AmuletGuardType(kind) == guardType) {
            return kind;
        }
    }
    return -1;
}

// A twentieth of the maximum HP times n, plus 1 unless the maximum is a multiple of 20.
int TwentiethsOfMaxHp(int maxHp, int n)
{
    // The extra point depends on maxHp % 20 and not on the remainder of the division: for n = 5,
    // 40 gives 10, 50 gives 12 + 1 = 13, and 24 gives 6 + 1 = 7.
    return maxHp * n / 20 + (maxHp % 20 != 0 ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Damage intake

int CCharacter::CalcBlowIntake(int damage, int direction, bool ignoreFacing)
{
    int d = damage;
    // Directions run from 0 to 7, and the opposite one is four further on. Facing 6, only a blow
    // of direction (6 + 4) % 8 = 2 meets her front and escapes the doubling. With ignoreFacing,
    // the seal doubles whatever the direction.
    if (HasBit(shieldSeals, ShieldSealWeakBack) && (ignoreFacing || direction != (facing + 4) % 8)) {
        d *= 2;
    }
    if (defenseWeakening != 0) {
        // The clamp keeps the index inside the table. The product is cut to an integer: 15 damage
        // at level 13 is 15 x 1.5 = 22.5, so 22.
        d = static_cast<int>(static_cast<float>(d) * kIntakeFactor[std::clamp(defenseWeakening, 0, kMaxWeakening)]);
    }
    return d;
}

// Works out the damage but takes no HP; the caller hands the result to ApplyDamage, as
// TakeTerrainDamage does. A return of 0 means the hit was cancelled, since a hit that goes through
// is at least 1.
int CCharacter::TakeDamage(int damage, DamageCause cause, int direction, int* out, bool noteHurt)
{
    // This exit comes before lastDamageCause is set, so a hit she is immune to leaves the previous
    // cause in place.
    if (HasCondition(ConditionInvulnerable) || HasCondition(ConditionFrozen)) {
        pendingParalysisRelease = 0;
        hurtShown = 0;
        return 0;
    }
    lastDamageCause = cause;
    int d = damage;
    switch (cause) {
    case DamageEnemyBlow:
    case DamageSpecialBlow:
        d = CalcBlowIntake(d, direction, false);
        // The bracelet is tested first, so no random number is drawn without it and the sequence
        // of rolls stays the same.
        if (braceletAbility == BraceletDoubleDamage && g_pRandom->Next16() < kDoubleDamageChance) {
            d *= 2;
            if (out != nullptr) {
                *out = 2;
            }
        }
        // The factors stack in sequence: a blow of 10 doubled by the bracelet and again by this
        // condition is 40 before the scaling for special blows.
        if (HasCondition(ConditionFragile)) {
            d *= 2;
        }
        if (cause == DamageSpecialBlow) {
            d = g_pEnemySec->ScaleSpecialBlowDamage(d);
        }
        break;
    case DamageArrowTrap:
    case DamageEnemyArrow:
        // Arrows from a trap skip the facing and weakening factors; arrows shot by an enemy get
        // them.
        if (cause == DamageEnemyArrow) {
            d = CalcBlowIntake(d, direction, false);
        }
        // The doubled seal cancels the arrow and returns here, before the minimum of 1 could turn
        // it back into a hit.
        if (HasBit(shieldSeals2, ShieldSealArrows)) {
            pendingParalysisRelease = 0;
            hurtShown = 0;
            return 0;
        }
        if (HasBit(shieldSeals, ShieldSealArrows)) {
            d /= 3;
        }
        break;
    case DamageExplosion:
    case DamageBigExplosion:
    case DamageHeatedFloor:
    case DamageCannonball:
    case DamageFireBreath:
    case DamageEnemyExplosion:
        d = ScaleBySeal(d, shieldSeals, shieldSeals2, ShieldSealBlasts, 50, 75, 100);
        break;
    case DamageApple:
        // An apple counts as a blow from no particular side, so a weak back always doubles it. The
        // falling sword below shares the seal but not the blow factors.
        d = CalcBlowIntake(d, direction, true);
        d = ScaleBySeal(d, shieldSeals, shieldSeals2, ShieldSealDrops, 4, 7, 10);
        break;
    case DamageFallingSword:
        d = ScaleBySeal(d, shieldSeals, shieldSeals2, ShieldSealDrops, 4, 7, 10);
        break;
    default:
        break;
    }
    // Applied after the seals and rounded down: 10 becomes 6.
    if (HasCondition(ConditionDefenceUp)) {
        d = d * 2 / 3;
    }
    // Small hits that the divisions above cut to 0 still cost 1 HP.
    d = std::max(d, 1);
    pendingParalysisRelease = 1;
    if (noteHurt) {
        hurtShown = 1;
    }
    return d;
}

void CCharacter::NoteMonsterHit(const EnemyData& attacker)
{
    hitByEnemy = true;
    lastAttackerKind = attacker.kind;
}

void CCharacter::ApplyDamage(int damage)
{
    AddHP(-damage, false);
    // A damage of 0 still gets a sound and a message, so a cancelled hit can be shown through the
    // same call.
    g_pPlaySE->Play(damage != 0 ? SoundHeroineHurt : SoundNoDamage, true);
    ClearPendingParalysis();
    g_pMessageWindow->ShowHeroineEvent(HeroineDamaged, damage, 0);
}

// ---------------------------------------------------------------------------------------------
// Guard amulets and uses

bool CCharacter::UseGuardAmulet(AmuletGuard guardType, bool playSound)
{
    // The first matching amulet with uses left blocks the effect, pays one use and ends the
    // search. True tells the caller that the effect is cancelled.
    for (int slot = 0; slot < itemCount && slot < kMaxItems; ++slot) {
        ItemData* item = &items[slot];
        if (item->category != ItemAmulet || AmuletGuardType(item->kind) != guardType) {
            continue;
        }
        if (item->count > 0) {
            if (playSound) {
                g_pPlaySE->Play(SoundNoEffect, true);
            }
            g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, item);
            ChangeItemUses(item, {.chargeShop = true}, 1, 0);
            IdentifyByEffect(IdentRowAmulet, item->kind);
            return true;
        }
        // A matching amulet without uses blocks nothing. If its kind is already known, its values
        // now become known too, and the search goes on to later slots.
        if (!g_pItem->IsKindUnknown(ItemAmulet, item->kind) && !item->valuesKnown) {
            item->valuesKnown = 1;
            g_pItem->UpdateName(item);
        }
    }
    // Nothing blocked the effect. While the guarding kind is still unknown, the carried amulets of
    // other types are reported with it. The kind is passed plus one, and empty amulets of the
    // right type are left out.
    const int guardKind = AmuletKindOfGuard(guardType);
    if (guardKind >= 0 && g_pItem->IsKindUnknown(ItemAmulet, guardKind)) {
        for (int slot = 0; slot < itemCount && slot < kMaxItems; ++slot) {
            const ItemData& item = items[slot];
            if (item.category == ItemAmulet && AmuletGuardType(item.kind) != guardType) {
                g_pItem->NoteUseResult(ItemAmulet, item.kind, guardKind + 1);
            }
        }
    }
    return false;
}

void CCharacter::ChangeItemUses(ItemData* item, UsesChangeFlags flags, int n, int flag)
{
    if (flags.identifyFirst) {
        g_pItem->Identify(item, false, false);
    }
    item->plus += g_pItem->UseCharges(item, false, n, flag != 0);
    // The charged mark makes an unpaid item enter the debt once, however often it is used. With
    // alreadyCharged, the mark is set without adding debt.
    if (flags.chargeShop && item->unpaid && !item->charged) {
        if (!flags.alreadyCharged) {
            AddShopDebt(item, true);
        }
        item->charged = 1;
    }
    g_pItem->UpdateName(item);
}

// ---------------------------------------------------------------------------------------------
// Hazard tiles

bool CCharacter::IsOnHazardTile()
{
    // The two permissions come from the bracelet through UpdateEquipment, so taking it off inside
    // a wall or on water turns the same tile into a hazard at the next check.
    const BYTE tile = g_pMap->TileAt(cellX, cellY);
    if (tile == TileWall || tile == TileObstacle) {
        return !mayPassWalls;
    }
    return tile == TileWater && !mayStandOnWater;
}

bool CCharacter::IsOnDamagingTile()
{
    // Unlike IsOnHazardTile, this ignores mayPassWalls: a bracelet that lets her stay in a wall
    // does not spare her its damage.
    const BYTE tile = g_pMap->TileAt(cellX, cellY);
    return tile == TileWall || tile == TileObstacle || tile == TileHeatedFloor;
}

bool CCharacter::IsInMonsterHouse() const
{
    // In a big room her cell does not matter. Once the house is no longer asleep this is false,
    // which keeps CheckHazards from triggering it again.
    return g_pMap->IsMonsterHouseAsleep() && (g_pMap->IsInMonsterHouse(cellX, cellY) || g_pMap->isBigRoom);
}

void CCharacter::TakeTerrainDamage()
{
    const BYTE tile = g_pMap->TileAt(cellX, cellY);
    int damage = 0;
    if (tile == TileWall || tile == TileObstacle) {
        // A quarter of the maximum HP, by way of twentieths. Neither cause used here looks at the
        // direction, so 0 is passed.
        damage = TakeDamage(TwentiethsOfMaxHp(maxHp, 5), DamageTerrain, 0, nullptr, false);
    } else if (tile == TileHeatedFloor) {
        // A fifth of the maximum HP rounded up: 50 gives 10 and 51 gives 11. The blast seal can
        // lower it inside TakeDamage.
        damage = TakeDamage((maxHp + 4) / 5, DamageHeatedFloor, 0, nullptr, false);
    } else {
        return;
    }
    ApplyDamage(damage);
}

bool CCharacter::CheckHazards()
{
    // The order matters: she is first moved off a tile she cannot stand on, then the house is
    // checked, then damage. The flag limits the warp to one per action, so landing on another such
    // tile falls through to the later tests instead of looping.
    if (IsOnHazardTile() && !carriedThisAction) {
        carriedThisAction = 1;
        actionState = StateCarriedOff;
        carriedMode = kCarriedWarp;
        carriedFrame = 0;
        WarpAt(cellX, cellY, {});
        return true;
    }
    if (IsInMonsterHouse()) {
        actionState = StateCarriedOff;
        carriedMode = kCarriedHouse;
        carriedFrame = 0;
        g_pEnemy->TriggerMonsterHouse();
        return true;
    }
    // Reached in a wall when she may pass walls or was already carried off. The flag keeps
    // UpdateCarriedOff, which calls this again after the delay, from hurting her over and over.
    if (IsOnDamagingTile() && !terrainDamagedThisAction) {
        terrainDamagedThisAction = 1;
        actionState = StateCarriedOff;
        carriedMode = kCarriedTerrain;
        carriedFrame = 0;
        TakeTerrainDamage();
        return true;
    }
    return false;
}

// Hurt while the wall or the heated floor damages her.
int CCharacter::GetCarriedPose() const
{
    return carriedMode == kCarriedTerrain ? HeroinePoseHurt : 0;
}

// The step of the carried-off sub-mode; true once it has ended.
bool CCharacter::UpdateCarriedStep()
{
    // CheckHazards set carriedFrame to 0 and the count rises before the test, so terrain damage
    // ends on the 16th call. The warp keeps its own end condition, and the house gets a cue on
    // every frame.
    switch (carriedMode) {
    case kCarriedWarp: return UpdateWarp();
    case kCarriedTerrain: return ++carriedFrame >= kTerrainFrames;
    case kCarriedHouse:
        ++carriedFrame;
        g_pEnemy->CueMonsterHouse(carriedFrame);
        return carriedFrame >= kHouseFrames;
    default: return ++carriedFrame >= kCarriedWaitFrames;
    }
}

void CCharacter::UpdateCarriedOff()
{
    if (!UpdateCarriedStep()) {
        return;
    }
    // Death is tested before the next hazard, so a heroine killed by the floor is not warped or
    // hurt again.
    if (hp <= 0) {
        StartDying();
        return;
    }
    // Hazards can follow one another: after a warp, the new cell is checked too and may start
    // another carried-off run before the action ends.
    if (CheckHazards()) {
        return;
    }
    if (stepAction) {
        EndStep(false);
    } else {
        RunEnemyPhase(true, false);
    }
}
