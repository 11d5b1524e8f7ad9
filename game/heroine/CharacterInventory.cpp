// The heroine's inventory, gold and equipment, and the item commands of the menu.
#include "heroine/Character.h"

#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "heroine/Item.h"
#include "heroine/Scroll.h"
#include "heroine/Trap.h"
#include "heroine/WeaponSeal.h"
#include "presentation/Effect.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

#include <algorithm>

namespace {

constexpr int kActionWaitFrames = 18;
// Fills exactly the kGoldDigits places of the gold text.
constexpr int kMaxGold = 999999;
constexpr int kMaxStackCount = 99;
constexpr int kGoldDigits = 6;
constexpr int kValueDigits = 4;
// The panel slides between these two positions; 126 pixels at 6 per update take 21 updates.
constexpr int kGoldPanelHiddenX = 640;
constexpr int kGoldPanelShownX = 514;
constexpr int kGoldPanelStep = 6;
constexpr int kGoldPanelFrames = 180;
// Stands in the note byte where SetArrowsEquipped otherwise writes slot + 1, so slot + 1 has to
// stay below it for the two to be told apart.
constexpr int kNoteUnequipArrows = 21;
constexpr int kArrowFlight = 26;
constexpr int kThrowFlight = 18;

bool IsStack(int category)
{
    return category == ItemArrows || category == ItemBombs;
}

bool IsGear(int category)
{
    return category == ItemWeapon || category == ItemShield || category == ItemBracelet;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The inventory

void CCharacter::AddItem(const ItemData* item)
{
    // A full bag drops the item without a word, so callers that must not lose it check itemCount
    // first, as TakeItem does.
    if (itemCount >= kMaxItems) {
        return;
    }
    int j = 0;
    // Finds the place that keeps the bag sorted by category, with equal kinds side by side. A
    // known kind goes behind its last copy, a new kind to the end of its category. With categories
    // 1, 1, 3, an item of category 2 gets slot 2.
    while (j < itemCount) {
        if (item->category < items[j].category) {
            break;
        }
        if (item->category == items[j].category && item->kind == items[j].kind) {
            while (j < itemCount && items[j].category == item->category && items[j].kind == item->kind) {
                ++j;
            }
            break;
        }
        ++j;
    }
    // Moves from the end down so that no entry is overwritten before it is copied. Slot numbers
    // and pointers from j upward name other items afterwards.
    for (int k = itemCount; k > j; --k) {
        items[k] = items[k - 1];
    }
    items[j] = *item;
    // The carried copy must not keep pointing at the neighbours of the item it was copied from.
    items[j].next = items[j].prev = nullptr;
    ++itemCount;
}

void CCharacter::RemoveItem(int slot)
{
    if (!IsValidSlot(slot)) {
        return;
    }
    // Closes the gap and keeps the order, so slot numbers above the removed one drop by one. The
    // equipment values are not recomputed here; callers take the item off first.
    for (int k = slot; k + 1 < itemCount; ++k) {
        items[k] = items[k + 1];
    }
    --itemCount;
    items[itemCount] = ItemData{};
}

void CCharacter::CopyItemData(ItemData* to, const ItemData* from)
{
    // Takes over what the item is but keeps where the target is: links, pixel and cell position
    // and the hidden flag. The local copy lets these be read from the target before it is
    // overwritten.
    ItemData copy = *from;
    copy.next = to->next;
    copy.prev = to->prev;
    copy.pixelX = to->pixelX;
    copy.pixelY = to->pixelY;
    copy.cellX = to->cellX;
    copy.cellY = to->cellY;
    copy.hidden = to->hidden;
    *to = copy;
}

void CCharacter::QueueItemRemoval(int slot)
{
    // A slot listed twice would cost a second item, because after the first removal the next item
    // has moved into that slot.
    if (!IsValidSlot(slot) || removalCount >= kMaxItems
        || std::find(removalSlots, removalSlots + removalCount, slot) != removalSlots + removalCount) {
        return;
    }
    // The item stays in the bag until FlushRemovals, but its effect on her values ends now.
    if (items[slot].equipped) {
        UnequipSlot(slot);
    }
    removalSlots[removalCount++] = slot;
}

void CCharacter::ClearRemovalList()
{
    removalCount = 0;
}

// Highest slot first, so that every listed slot still names its own item when its turn comes.
void CCharacter::FlushRemovals()
{
    // With slots 2 and 5 listed, 5 goes first; removing 2 first would move the other item to slot
    // 4.
    std::sort(removalSlots, removalSlots + removalCount, [](int a, int b) { return a > b; });
    for (int i = 0; i < removalCount; ++i) {
        RemoveItem(removalSlots[i]);
    }
    ClearRemovalList();
}

// Takes an item in one of three ways: money goes into the gold, arrows and bombs join a matching
// stack, and anything else needs a free slot. Without announce there is no message and the floor
// is left alone, which suits SwapItem, where the item has already been lifted.
void CCharacter::TakeItem(ItemData* item, bool announce, bool withSound)
{
    if (CItem::IsMoney(item->category, item->kind)) {
        if (withSound) {
            g_pPlaySE->Play(SoundMoney, true);
        }
        // For money the seals field holds the amount. It is capped while still unsigned, so that a
        // huge value cannot turn negative in the cast.
        AddGold(static_cast<int>(std::min<DWORD>(item->seals, kMaxGold)), false, true);
        if (announce) {
            g_pMessageWindow->ShowItemEvent(ItemPickedUp, item);
            g_pItem->RemoveFromFloor(item, true, false);
        }
        return;
    }
    // Looked up before the test for a full bag, so arrows and bombs can still join their stack
    // when no slot is free.
    const int stack = FindStackSlot(item);
    if (stack >= 0) {
        g_pPlaySE->Play(SoundPickUp, true);
        MergeStacks(&items[stack], item);
        if (announce) {
            g_pMessageWindow->ShowItemEvent(ItemPickedUp, item);
            g_pItem->RemoveFromFloor(item, true, true);
        }
        return;
    }
    // With a full bag the item stays where it lies, and only an announced pick-up tells the
    // player.
    if (itemCount >= kMaxItems) {
        if (announce) {
            g_pMessageWindow->ShowItemEvent(ItemCannotCarry, item);
            g_pItem->ApplyIdentify(item);
        }
        return;
    }
    g_pPlaySE->Play(SoundPickUp, true);
    AddItem(item);
    if (announce) {
        g_pMessageWindow->ShowItemEvent(ItemPickedUp, item);
        g_pItem->ApplyIdentify(item);
        LiftFromFloor(item, cellX, cellY);
    }
}

void CCharacter::LiftFromFloor(ItemData* item, int x, int y)
{
    // A trap object is removed from the trap layer by its cell, anything else from the floor items
    // by its pointer.
    if (CItem::IsTrapObject(item->category, item->kind)) {
        g_pTrap->RemoveAt(x, y, true);
    } else {
        g_pItem->RemoveFromFloor(item, true, true);
    }
}

int CCharacter::FindStackSlot(const ItemData* item) const
{
    if (!IsStack(item->category)) {
        return -1;
    }
    for (int i = 0; i < itemCount; ++i) {
        // Paid and unpaid pieces are kept in separate stacks; a merged stack could not tell which
        // part is still owed.
        if (items[i].category == item->category && items[i].kind == item->kind && items[i].unpaid == item->unpaid) {
            return i;
        }
    }
    return -1;
}

ItemData* CCharacter::FindEquipped(int category)
{
    // The search is shared with the const version. The cast is valid because items belongs to this
    // object, which is not const here.
    return const_cast<ItemData*>(FindEquippedIn(items, itemCount, category));
}

const ItemData* CCharacter::FindEquippedIn(const ItemData* list, int count, int category)
{
    for (int i = 0; i < count; ++i) {
        if (list[i].equipped && list[i].category == category) {
            return &list[i];
        }
    }
    return nullptr;
}

int CCharacter::FindEquippedStack() const
{
    // SetArrowsEquipped clears the other stacks before it equips one, so the first hit is the
    // answer; -1 means none.
    for (int i = 0; i < itemCount; ++i) {
        if (items[i].equipped && IsStack(items[i].category)) {
            return i;
        }
    }
    return -1;
}

bool CCharacter::IsGearEquipped(int slot) const
{
    return IsValidSlot(slot) && items[slot].equipped && IsGear(items[slot].category);
}

void CCharacter::UnequipSlot(int slot)
{
    // Curses are not looked at here; the test belongs to the menu command Unequip.
    if (IsValidSlot(slot)) {
        items[slot].equipped = 0;
        UpdateEquipment();
    }
}

bool CCharacter::HasStealableGear() const
{
    for (int i = 0; i < itemCount; ++i) {
        // Goods she has not paid for do not count.
        if (items[i].equipped && IsGear(items[i].category) && !items[i].unpaid) {
            return true;
        }
    }
    return false;
}

// Leaves the derived values stale: the caller has to run UpdateEquipment, as Equip does once the
// new piece is on.
void CCharacter::UnequipCategory(int category)
{
    for (int i = 0; i < itemCount; ++i) {
        if (items[i].category == category) {
            items[i].equipped = 0;
        }
    }
}

void CCharacter::MarkKindIdentified(int category, int kind, bool full)
{
    for (int i = 0; i < itemCount; ++i) {
        ItemData& item = items[i];
        if (item.category != category || item.kind != kind) {
            continue;
        }
        // Without full, only the names are refreshed, for a change that lies outside the items
        // themselves.
        if (full) {
            item.kindKnown = 1;
            item.seen = 1;
            // For the bracelet that guards against curses, knowing the kind also settles the
            // question of its own curse.
            if (category == ItemBracelet && kind == BraceletKindOf(BraceletGuardsCurse)) {
                item.curseKnown = 1;
            }
        }
        g_pItem->UpdateName(&item);
    }
}

void CCharacter::MarkScrollKind(int kind)
{
    for (int i = 0; i < itemCount; ++i) {
        if (items[i].category == ItemScroll && items[i].kind == kind) {
            items[i].read = 1;
        }
    }
}

void CCharacter::MergeStacks()
{
    // Clears the debt marks on the whole bag first. The merging below therefore does not compare
    // them, and stacks that were kept apart as paid and unpaid come together.
    for (int i = 0; i < itemCount; ++i) {
        items[i].unpaid = 0;
        items[i].charged = 0;
    }
    for (int i = 0; i < itemCount; ++i) {
        if (!IsStack(items[i].category)) {
            continue;
        }
        // Runs from the end so that RemoveItem(j) shifts only slots already looked at, and slot i
        // stays in place.
        for (int j = itemCount - 1; j > i; --j) {
            if (items[j].category == items[i].category && items[j].kind == items[i].kind) {
                MergeStacks(&items[i], &items[j]);
                RemoveItem(j);
            }
        }
        g_pItem->UpdateName(&items[i]);
    }
}

void CCharacter::MergeStacks(ItemData* first, ItemData* second)
{
    // Pieces above the limit are lost: 60 + 50 gives 99. One cursed part makes the whole stack
    // cursed. The second item is left for the caller to remove.
    first->count = std::min(first->count + second->count, kMaxStackCount);
    first->cursed = first->cursed || second->cursed;
    second->equipped = 0;
    g_pItem->UpdateName(first);
}

// ---------------------------------------------------------------------------------------------
// Gold

void CCharacter::AddGold(int amount, bool set, bool showPanel)
{
    // Added in 64 bits so the sum cannot overflow before the clamp: 999000 + 5000 ends at 999999,
    // and 100 with -300 ends at 0. With set, the amount replaces the old gold.
    const long long value = set ? amount : static_cast<long long>(gold) + amount;
    gold = static_cast<int>(std::clamp<long long>(value, 0, kMaxGold));
    FormatDigits(goldText, gold, kGoldDigits);
    if (showPanel) {
        ShowGoldPanel();
    }
}

void CCharacter::ShowGoldPanel()
{
    // Only a hidden panel is started. One that is shown or moving goes on as it was, and its timer
    // is not restarted.
    if (goldPanelState == GoldPanelState::Hidden) {
        goldPanelState = GoldPanelState::SlidingIn;
        goldPanelX = static_cast<float>(kGoldPanelHiddenX);
    }
}

void CCharacter::UpdateGoldPanel()
{
    switch (goldPanelState) {
    case GoldPanelState::SlidingIn:
        goldPanelX -= kGoldPanelStep;
        // The position is snapped to the exact end so that a step past it leaves no offset.
        if (goldPanelX <= kGoldPanelShownX) {
            goldPanelX = kGoldPanelShownX;
            goldPanelState = GoldPanelState::Shown;
            goldPanelTimer = 0;
        }
        break;
    case GoldPanelState::Shown:
        // In a shop, unless she is a thief, the first test fails and the timer does not advance,
        // so the panel stays up. Elsewhere it leaves after 180 updates.
        if (!(inShop && !thief) && ++goldPanelTimer >= kGoldPanelFrames) {
            goldPanelState = GoldPanelState::SlidingOut;
        }
        break;
    case GoldPanelState::SlidingOut:
        goldPanelX += kGoldPanelStep;
        if (goldPanelX >= kGoldPanelHiddenX) {
            goldPanelX = kGoldPanelHiddenX;
            goldPanelState = GoldPanelState::Hidden;
        }
        break;
    case GoldPanelState::Hidden:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Equipment

void CCharacter::UpdateEquipment()
{
    // Rebuilds all that depends on worn items from the equipped flags, starting from zero, so it
    // has to run after a change to those flags. Ability 0 means no bracelet, which is why the kind
    // is stored plus one.
    braceletAbility = 0;
    weaponSeals = weaponSeals2 = shieldSeals = shieldSeals2 = 0;
    weaponOn = shieldOn = braceletOn = 0;
    mayPassWalls = mayStandOnWater = 0;
    sureKill = 0;
    for (int i = 0; i < itemCount; ++i) {
        const ItemData& item = items[i];
        if (!item.equipped) {
            continue;
        }
        switch (item.category) {
        case ItemWeapon:
            weaponOn = 1;
            weaponSeals = item.seals;
            weaponSeals2 = item.doubledSeals;
            break;
        case ItemShield:
            shieldOn = 1;
            shieldSeals = item.seals;
            shieldSeals2 = item.doubledSeals;
            break;
        case ItemBracelet:
            braceletOn = 1;
            // The bracelet table numbers the abilities after the kinds.
            braceletAbility = item.kind + 1;
            break;
        default:
            break;
        }
    }
    attackValue = CalcAttackValue();
    defenseValue = CalcDefense(facing, {.raw = true});
    FormatDigits(attackText, attackValue, kValueDigits);
    FormatDigits(defenseText, defenseValue, kValueDigits);
    FormatDigits(weaponValueText, GetWeaponValue(), kValueDigits);
    FormatDigits(shieldValueText, GetShieldValue(), kValueDigits);
    // Gives 0 for neither, 1 for the weapon, 2 for the shield and 3 for both.
    spriteVariant = (weaponOn ? 1 : 0) + (shieldOn ? 2 : 0);
    mayPassWalls = braceletAbility == BraceletWallWalk;
    // Walking through walls includes standing on water, but not the other way round.
    mayStandOnWater = braceletAbility == BraceletWaterWalk || braceletAbility == BraceletWallWalk;
    sureKill = (weaponSeals & (1u << WeaponSealSureKill)) != 0;
    // Comes after the loop because the sight flags are read from braceletAbility.
    UpdateSightFlags();
    UpdateLitRect();
}

void CCharacter::SetArrowsEquipped(int slot, bool on)
{
    if (!IsValidSlot(slot) || !IsStack(items[slot].category)) {
        return;
    }
    if (on) {
        // All stacks are taken off first, so at most one of arrows and bombs is equipped at a
        // time.
        for (int i = 0; i < itemCount; ++i) {
            if (IsStack(items[i].category)) {
                items[i].equipped = 0;
            }
        }
    }
    items[slot].equipped = on;
    UpdateEquipment();
    if (!g_pReplay->IsPlayingBack()) {
        // Bits 2 to 6 of the note byte carry the change and the mask 0x83 keeps the others. Slot 3
        // is stored as 4 x 4 = 16, taking off as 21 x 4 = 84. The plus one leaves 0 for no change,
        // the value BeginNewTurn sets. During playback the byte is left alone.
        noteByte = static_cast<BYTE>((noteByte & 0x83) | ((on ? slot + 1 : kNoteUnequipArrows) * 4));
    }
}

void CCharacter::ReplayEquipArrows(int slot)
{
    // The slot comes from a recorded note byte: anything that is not a carried stack is ignored.
    if (slot == kFeetSlot) {
        // Here kFeetSlot means taking off, and since the note does not name a stack, the equipped
        // one is looked up.
        const int equipped = FindEquippedStack();
        if (equipped >= 0) {
            SetArrowsEquipped(equipped, false);
        }
    } else if (IsValidSlot(slot)) {
        // SetArrowsEquipped itself refuses a slot that holds no stack.
        SetArrowsEquipped(slot, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands of the menu

void CCharacter::UpdateMenu()
{
    MenuAction action;
    g_pMenuWindow->Update(action);
    if (action.action == MenuActionNone) {
        return;
    }
    // Old popup rows go before the command runs, so that its own messages are not cleared with
    // them.
    g_pMessageWindow->ClearPopupRows();
    switch (action.action) {
    case MenuActionClose:
        actionState = StateCommand;
        break;
    case MenuActionPickUp:
        PickUp();
        break;
    case MenuActionPut:
        PutItem(action.slot);
        break;
    case MenuActionSwap:
        SwapItem(action.slot);
        break;
    case MenuActionEquip:
        Equip(action.slot);
        break;
    case MenuActionUnequip:
        Unequip(action.slot);
        break;
    case MenuActionThrow:
        Throw(action.slot, action.slotIsFloorItem);
        break;
    case MenuActionEat:
        Eat(action.slot, action.slotIsFloorItem);
        break;
    case MenuActionTreadTrap:
        // This command, the stairs and giving up are recorded here, before they run; the pick-up,
        // put, swap, equip, throw and scroll commands record themselves.
        g_pReplay->RecordCommand(CommandTreadTrap, static_cast<BYTE>(facing), 0, noteByte);
        TreadTrapUnderfoot();
        break;
    case MenuActionWaveStaff:
        WaveStaff(action.slot, action.slotIsFloorItem);
        break;
    case MenuActionReadScroll:
        ReadScroll(action);
        break;
    case MenuActionTakeStairs:
        g_pReplay->RecordCommand(CommandStairs, static_cast<BYTE>(facing), 0, noteByte);
        TakeStairs(true, true);
        break;
    case MenuActionGiveUp:
        g_pReplay->RecordCommand(CommandGiveUp, static_cast<BYTE>(facing), 0, noteByte);
        GiveUp();
        break;
    default:
        break;
    }
}

void CCharacter::PickUp()
{
    g_pReplay->RecordCommand(CommandPickUp, static_cast<BYTE>(facing), 0, noteByte);
    if (ItemData* item = g_pItem->GetItemOrTrapAt(cellX, cellY, &floorItemBuffer)) {
        TakeItem(item, true, true);
    }
    // The turn is spent even if there was nothing to pick up or no room for it.
    FinishWithWait(kActionWaitFrames, {.full = true, .countTurn = true});
}

void CCharacter::PutItem(int slot)
{
    g_pReplay->RecordCommand(CommandPut, static_cast<BYTE>(facing), static_cast<BYTE>(slot), noteByte);
    if (IsValidSlot(slot)) {
        if (!g_pMap->CanHoldItem(cellX, cellY, true)) {
            g_pMessageWindow->ShowHeroineEvent(HeroineCannotPut, 0, 0);
        } else {
            ItemData& item = items[slot];
            // Taken off before the drop, so the item does not reach the floor still marked as
            // equipped.
            if (item.equipped) {
                item.equipped = 0;
                UpdateEquipment();
            }
            // On false the item found no place: it scatters and is gone. It leaves the bag either
            // way.
            if (g_pItem->DropAt(cellX, cellY, &item, true, true)) {
                g_pPlaySE->Play(SoundPutDown, true);
                g_pMessageWindow->ShowItemEvent(g_pMap->IsWater(cellX, cellY) ? ItemPutInWater : ItemPut, &item);
            } else {
                g_pEffect->StartScatter(1, cellX, cellY, item.category, item.kind);
                g_pMessageWindow->ShowItemEvent(ItemGone, &item);
            }
            // Must come last, because item refers into the bag and would name the following item
            // once the slot is closed.
            RemoveItem(slot);
        }
    }
    FinishWithWait(kActionWaitFrames, {.full = true, .countTurn = true});
}

void CCharacter::SwapItem(int slot)
{
    g_pReplay->RecordCommand(CommandSwap, static_cast<BYTE>(facing), static_cast<BYTE>(slot), noteByte);
    ItemData* floorItem = nullptr;
    // In a wall or on water no floor item is looked up, so the command does nothing but spend the
    // turn.
    const bool openCell = g_pMap->TileAt(cellX, cellY) != TileWall && !g_pMap->IsWater(cellX, cellY);
    if (IsValidSlot(slot) && openCell) {
        floorItem = g_pItem->GetItemOrTrapAt(cellX, cellY, &floorItemBuffer);
    }
    if (floorItem != nullptr) {
        ItemData& carried = items[slot];
        g_pMessageWindow->ShowItemPairEvent(ItemPairSwapped, &carried, floorItem);
        // Copied before the floor item is lifted, because it is taken into the bag only after the
        // carried one is down. Lifting it first also clears the cell for the drop.
        swapBuffer = *floorItem;
        LiftFromFloor(floorItem, cellX, cellY);
        if (carried.equipped) {
            carried.equipped = 0;
            UpdateEquipment();
        }
        g_pItem->DropAt(cellX, cellY, &carried, true, true);
        // Frees the slot before TakeItem, so the exchange works with a full bag. The item was
        // already announced and lifted, hence no announce.
        RemoveItem(slot);
        TakeItem(&swapBuffer, false, true);
    }
    FinishWithWait(kActionWaitFrames, {.full = true, .countTurn = true});
}

void CCharacter::Equip(int slot)
{
    g_pReplay->RecordCommand(CommandEquip, static_cast<BYTE>(facing), static_cast<BYTE>(slot), noteByte);
    if (IsValidSlot(slot) && IsGear(items[slot].category)) {
        ItemData& item = items[slot];
        // One piece per category: the old one comes off first, and the single UpdateEquipment
        // below covers both changes.
        UnequipCategory(item.category);
        // Putting gear on reveals it, and this happens before the message shows the item.
        if (!(item.valuesKnown && item.curseKnown)) {
            item.valuesKnown = 1;
            g_pItem->Identify(&item, true, false);
        }
        item.equipped = 1;
        UpdateEquipment();
        g_pPlaySE->Play(item.cursed ? SoundCurse : SoundEquip, true);
        g_pMessageWindow->ShowItemEvent(ItemEquipped, &item);
    }
    if (IsValidSlot(slot)) {
        ObserveBraceletOnStep();
        // On true the action goes on in the identification, so the normal end of the turn must not
        // run here.
        if (StartEquipIdentify(slot)) {
            return;
        }
    }
    FinishWithWait(kActionWaitFrames, {.full = true, .countTurn = true});
}

void CCharacter::Unequip(int slot)
{
    g_pReplay->RecordCommand(CommandUnequip, static_cast<BYTE>(facing), static_cast<BYTE>(slot), noteByte);
    // A cursed item stays on without a message from here, and the turn is still spent.
    if (IsValidSlot(slot) && !items[slot].cursed) {
        items[slot].equipped = 0;
        UpdateEquipment();
        g_pPlaySE->Play(SoundEquip, true);
        g_pMessageWindow->ShowItemEvent(ItemUnequipped, &items[slot]);
    }
    FinishWithWait(kActionWaitFrames, {.full = true, .countTurn = true});
}

void CCharacter::Throw(int slot, bool fromFloor)
{
    // Recorded before RandomizeThrowFacing, so the replay holds the facing at the time of the
    // command. kFeetSlot marks a throw from the floor.
    g_pReplay->RecordCommand(CommandThrow, static_cast<BYTE>(facing), static_cast<BYTE>(fromFloor ? kFeetSlot : slot),
                             noteByte);
    RandomizeThrowFacing();
    BeginAction(true);
    CountTurn();
    prevCellX = cellX;
    prevCellY = cellY;
    ItemData* item = nullptr;
    if (fromFloor) {
        item = g_pItem->GetItemOrTrapAt(cellX, cellY, &floorItemBuffer);
    } else if (IsValidSlot(slot)) {
        item = &items[slot];
    }
    if (item == nullptr) {
        // CountTurn has already run above, so the wait is started without the flag that counts a
        // turn.
        FinishWithWait(kActionWaitFrames, {});
        return;
    }
    // The projectile is a copy of its own, so the original can be removed from the bag or floor
    // while it flies.
    projectile = *item;
    projectile.next = projectile.prev = nullptr;
    // From a stack of two or more a single piece is split off and the rest stays, still equipped
    // if it was. Both names change with their counts.
    if (IsStack(item->category) && item->count >= 2) {
        projectile.count = 1;
        projectile.equipped = 0;
        --item->count;
        g_pItem->UpdateName(&projectile);
        g_pItem->UpdateName(item);
        if (fromFloor) {
            // Only the one piece thrown goes to the debt, not the stack left on the floor.
            AddShopDebt(&projectile, true);
        }
    } else {
        // The whole item leaves: no stack, or its last piece.
        projectile.equipped = 0;
        if (fromFloor) {
            LiftFromFloor(item, cellX, cellY);
        } else {
            // Taken off before removal, since RemoveItem does not refresh the values that the item
            // gave her.
            if (item->equipped) {
                item->equipped = 0;
                UpdateEquipment();
            }
            RemoveItem(slot);
        }
    }
    projectileFlightLength = projectile.category == ItemArrows ? kArrowFlight : kThrowFlight;
    projectileIsTrap = CItem::IsTrapObject(projectile.category, projectile.kind);
    StartProjectile();
    actionState = StateProjectile;
}

void CCharacter::ReadScroll(const MenuAction& action)
{
    g_pReplay->RecordActionCommand(action, static_cast<BYTE>(facing), noteByte);
    actionState = StateScroll;
    g_pScroll->Start(action.slot, action.targetSlot,
                     {.sourceFromFloor = action.slotIsFloorItem != 0,
                      .targetFromFloor = action.targetIsFloorItem != 0,
                      .hasTarget = action.targetChosen != 0});
}

bool CCharacter::PickUpAtFeet(bool take)
{
    ItemData* item = g_pItem->GetFloorItem(cellX, cellY);
    // Unpaid goods inside the shop are left alone, so walking over them does not take them.
    if (item == nullptr || g_pMap->IsWater(cellX, cellY) || (item->unpaid && g_pMap->IsInShop(cellX, cellY))) {
        return false;
    }
    if (take) {
        TakeItem(item, true, true);
    } else {
        g_pMessageWindow->ShowItemEvent(ItemOnFloor, item);
    }
    // True means there was something to report, even if the bag was full or the item was only
    // named.
    return true;
}

bool CCharacter::PickUpTrapAtFeet(bool take)
{
    if (!g_pFloorData->basic.trapsUsableAsItems) {
        return false;
    }
    const TrapCell cell = g_pTrap->GetCell(cellX, cellY);
    if (cell.kind == 0) {
        return false;
    }
    if (!take) {
        // Without take, the trap is only named. A trap that came from an item cannot be picked up
        // again and gets its own message.
        g_pMessageWindow->ShowHeroineEvent(HeroineOnTrap, cell.kind, 0);
    } else if (cell.fromItem) {
        g_pMessageWindow->ShowHeroineEvent(HeroineCannotPickUpTrap, cell.kind, 0);
    } else if (const ItemData* trapItem = g_pTrap->GetTrapItem(cell.kind)) {
        // TakeItem needs an item it may change, so the constant entry is copied into the buffer
        // first. For a trap object, LiftFromFloor then removes the trap from her cell.
        floorItemBuffer = *trapItem;
        TakeItem(&floorItemBuffer, true, true);
    }
    return true;
}
