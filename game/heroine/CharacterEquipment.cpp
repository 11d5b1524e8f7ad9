// What the heroine's weapon and shield do beyond their values: wear, healing on a hit, bonus drops,
// digging wear, the three-way swing's care for peaceful enemies; and the bracelets that identify
// themselves when put on, and the identification of what lies under her.
#include "heroine/BitWord.h"
#include "heroine/Character.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "heroine/WeaponSeal.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr int kWearThreshold = 0xC000;  // 75 percent of the 16-bit draws
constexpr int kDropThresholdDoubled = 6553;
constexpr int kDropThresholdSingle = 3276;

// The bracelets that show what they are as soon as they are worn.
constexpr BraceletAbility kEquipIdentifyAbilities[] = {BraceletPowerUp, BraceletDefenceUp, BraceletTrueSight,
                                                      BraceletFastRegeneration, BraceletHunger};
constexpr int kEquipIdentifyFrames = 18;
constexpr int kActionWaitFrames = 18;

// 2 for a doubled seal, 1 for a seal in the seal word only, 0 without.
int SealLevel(DWORD seals, DWORD doubledSeals, int seal)
{
    return HasBit(doubledSeals, seal) ? 2 : HasBit(seals, seal) ? 1 : 0;
}

// A strong wear seal wears three times in four; a single one every time; none never.
bool RollWear(int level)
{
    return level == 2 ? g_pRandom->Next16() < kWearThreshold : level == 1;
}

bool RollBonusDrop(const ItemData* killingItem, int seal)
{
    if (killingItem == nullptr || killingItem->category != ItemWeapon) {
        return false;
    }
    switch (SealLevel(killingItem->seals, killingItem->doubledSeals, seal)) {
    case 2: return g_pRandom->Next16() < kDropThresholdDoubled;
    case 1: return g_pRandom->Next16() < kDropThresholdSingle;
    default: return false;
    }
}

bool IsEquipIdentifyKind(int kind)
{
    for (const BraceletAbility ability : kEquipIdentifyAbilities) {
        if (BraceletKindOf(ability) == kind) {
            return true;
        }
    }
    return false;
}

int EquipmentValue(const ItemData& item)
{
    return CItem::BaseStrength(item.category, item.kind) + item.plus;
}

}  // namespace

bool CCharacter::CanStrikePeaceful(EnemyData* enemy, int direction)
{
    return direction == facing || !g_pEnemy->HasTrait(enemy, TraitPeaceful);
}

void CCharacter::HealOnHit(int damage)
{
    const int level = SealLevel(weaponSeals, weaponSeals2, WeaponSealHealsOnHit);
    if (level != 0) {
        const float share = level == 2 ? 0.15f : 0.1f;
        AddHP(static_cast<int>(static_cast<float>(damage) * share), false);
    }
}

bool CCharacter::RollRiceBallDrop(const ItemData* killingItem)
{
    return RollBonusDrop(killingItem, WeaponSealRiceBallDrop);
}

bool CCharacter::RollMoneyDrop(const ItemData* killingItem)
{
    return RollBonusDrop(killingItem, WeaponSealMoneyDrop);
}

// ---------------------------------------------------------------------------------------------
// Wear

void CCharacter::WearWeapon()
{
    if (RollWear(SealLevel(weaponSeals, weaponSeals2, WeaponSealWears))) {
        LoseWeaponPlus();
    }
}

void CCharacter::LoseWeaponPlus()
{
    ItemData* weapon = FindEquipped(ItemWeapon);
    if (weapon == nullptr || EquipmentValue(*weapon) <= 0) {
        return;
    }
    --weapon->plus;
    if (weapon->unpaid) {
        weapon->charged = 1;
    }
    g_pItem->UpdateName(weapon);
    UpdateEquipment();
}

void CCharacter::ApplyShieldWear()
{
    if (RollWear(SealLevel(shieldSeals, shieldSeals2, ShieldSealWears))) {
        LoseShieldPlus(FindEquipped(ItemShield), true);
    }
}

void CCharacter::LoseShieldPlus(ItemData* shield, bool charge)
{
    if (shield == nullptr || EquipmentValue(*shield) < 1) {
        return;
    }
    --shield->plus;
    if (charge && shield->unpaid) {
        shield->charged = 1;
    }
    g_pItem->UpdateName(shield);
    UpdateEquipment();
}

bool CCharacter::WearDiggingWeapon()
{
    if (HasBit(weaponSeals | weaponSeals2, WeaponSealDigsWithoutWear)) {
        return false;
    }
    ItemData* weapon = FindEquipped(ItemWeapon);
    if (weapon == nullptr) {
        return false;
    }
    if (weapon->unpaid) {
        weapon->charged = 1;
    }
    if (weapon->count > 1) {
        g_pItem->UseCharges(weapon, false, 1, false);
        return false;
    }
    g_pMessageWindow->QueueIdentified(IdentifiedBroken, weapon);
    const int slot = static_cast<int>(weapon - items);
    UnequipSlot(slot);
    RemoveItem(slot);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Identification on equipping and underfoot

// An unknown kind among the self-identifying bracelets starts the sequence; any other bracelet
// shows that it is none of them.
bool CCharacter::StartEquipIdentify(int slot)
{
    if (!IsValidSlot(slot) || items[slot].category != ItemBracelet) {
        return false;
    }
    const int kind = items[slot].kind;
    if (IsEquipIdentifyKind(kind) && g_pItem->IsKindUnknown(ItemBracelet, kind)) {
        actionState = StateEquipIdentify;
        equipIdentifySlot = slot;
        equipIdentifyFrame = 0;
        return true;
    }
    for (const BraceletAbility ability : kEquipIdentifyAbilities) {
        g_pItem->NoteUseResult(ItemBracelet, kind, ability);
    }
    return false;
}

void CCharacter::UpdateEquipIdentify()
{
    if (++equipIdentifyFrame < kEquipIdentifyFrames) {
        return;
    }
    if (IsValidSlot(equipIdentifySlot)) {
        ItemData& bracelet = items[equipIdentifySlot];
        g_pItem->SetKindKnown(IdentRowBracelet, bracelet.kind, true);
        g_pPlaySE->Play(SoundRevealed, true);
        g_pMessageWindow->ShowItemEvent(ItemSeemsToBe, &bracelet);
    }
    FinishWithWait(kActionWaitFrames, {.full = true, .countTurn = true});
}

void CCharacter::IdentifyUnderfoot()
{
    if (ItemData* item = g_pItem->GetFloorItem(cellX, cellY)) {
        g_pItem->ApplyIdentify(item);
    }
}
