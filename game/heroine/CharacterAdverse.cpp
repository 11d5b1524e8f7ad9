// Everything harmful done to the heroine: conditions, strength loss, weakening, rotting rice balls,
// curses and stripped equipment, each behind the guards of her equipment and amulets.
#include <algorithm>

#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/AmuletGuard.h"
#include "heroine/BitWord.h"
#include "heroine/Character.h"
#include "heroine/ScrollKind.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "heroine/WeaponSeal.h"
#include "presentation/MessageWindow.h"

namespace {


// The condition an effect gives, with its guards and sound; a row without a condition (-1) is an
// effect of its own.
struct ConditionEffect {
    // A row holding -1 must not get past Inflict's switch, because the general path hands this
    // value straight to AddCondition.
    int condition;
    BraceletAbility bracelet;
    AmuletGuard amulet;
    SoundEffect sound;
};

// Indexed by the adverse effect's number, so the rows must stay in the order of that enum. A row
// left out at the end would be zero-filled without a complaint from the compiler and would give
// condition 0.
constexpr ConditionEffect kConditionEffects[AdverseCount] = {
    {ConditionFeetBound, BraceletNone, AmuletGuardsMoving, SoundWeakened},
    {-1, BraceletNone, AmuletNone, {}},
    {ConditionDecline, BraceletNone, AmuletGuardsDecline, SoundWeakened},
    {ConditionMiss, BraceletNone, AmuletGuardsMiss, SoundWeakened},
    {ConditionConfused, BraceletGuardsConfusion, AmuletGuardsConfusion, SoundConfused},
    {ConditionBlind, BraceletGuardsBlindness, AmuletGuardsBlindness, SoundBlinded},
    {ConditionSealed, BraceletGuardsSeal, AmuletGuardsSeal, SoundSealed},
    {ConditionAsleep, BraceletGuardsSleep, AmuletGuardsSleep, SoundAsleep},
    {-1, BraceletNone, AmuletNone, {}},
    {-1, BraceletNone, AmuletNone, {}},
    {-1, BraceletNone, AmuletNone, {}},
    {ConditionSlowed, BraceletNone, AmuletGuardsSlowness, SoundWeakened},
    {-1, BraceletNone, AmuletNone, {}},
    {ConditionUnrecognisable, BraceletGuardsUnrecognisable, AmuletGuardsUnrecognisable, SoundUnrecognisable},
    {ConditionRampage, BraceletNone, AmuletGuardsRampage, SoundRampage},
    {ConditionParalysed, BraceletNone, AmuletGuardsParalysis, SoundParalysed},
    {ConditionFrozen, BraceletNone, AmuletNone, SoundFrozen},
    {ConditionFragile, BraceletGuardsFragility, AmuletGuardsFragility, SoundWeakened},
};

// The adverse effect an enemy's special action gives for each condition.
constexpr AdverseEffect kEffectOfCondition[ConditionCount] = {
    AdverseConfusion, AdverseConfusion, AdverseConfusion, AdverseDecline, AdverseMiss, AdverseConfusion,
    AdverseBlindness, AdverseSeal, AdverseRampage, AdverseParalysis, AdverseSleep, AdverseFragility,
    AdverseSlowness, AdverseUnrecognisable, AdverseFeetBound, AdverseConfusion, AdverseFreeze,
    AdverseConfusion, AdverseConfusion,
};

void ShowItemLine(ItemEventKind event, const ItemData* item)
{
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowItemEvent(event, item);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The one entry

void CCharacter::NoEffectOnHeroine()
{
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowFixedText(FixedText::NoEffectOnHeroine);
}

// Returns 1 when the effect was dealt with, which includes being guarded against, refused or out
// of range. Only rot and curse can return 0, when they find nothing to work on.
BYTE CCharacter::Inflict(int type, int value)
{
    // Being frozen shields her from every type, so this stands ahead of the switch and no
    // bracelet, seal or amulet is consulted.
    if (HasCondition(ConditionFrozen)) {
        NoEffectOnHeroine();
        return 1;
    }
    switch (type) {
    case AdverseStrengthLoss: LoseStrength(value); return 1;
    case AdverseWeakening: Weaken(value); return 1;
    case AdverseRot: return RotRiceBall();
    // No item is passed along, so a value of GivenItem does nothing here and returns 0; only the
    // random and the all-items modes have an effect by this route.
    case AdverseCurse: return Curse(static_cast<CurseMode>(value), nullptr);
    case AdverseEquipmentStrip: StripEquipment(static_cast<StripMode>(value)); return 1;
    default: break;
    }
    // The type indexes the table below, so anything outside 0 to AdverseCount - 1 has to leave
    // here.
    if (type < 0 || type >= AdverseCount) {
        return 1;
    }
    const ConditionEffect& effect = kConditionEffects[type];
    if (effect.bracelet != BraceletNone && GuardByBracelet(effect.bracelet, true)) {
        return 1;
    }
    // Blindness has no hold while the floor is revealed. The test comes before the amulet, so the
    // amulet is not called upon for an effect that would fail anyway.
    if (type == AdverseBlindness && floorRevealed) {
        NoEffectOnHeroine();
        return 1;
    }
    // The amulet is asked last of all the guards, when nothing else has stopped the condition.
    if (effect.amulet != AmuletNone && UseGuardAmulet(effect.amulet, true)) {
        return 1;
    }
    AddCondition(effect.condition, value, true, true);
    g_pPlaySE->Play(effect.sound, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineConditionBegan, effect.condition, 0);
    return 1;
}

// Translates an enemy's condition number into an adverse effect and lets Inflict apply the guards.
// The two numberings differ, so a condition must not be passed to Inflict directly.
void CCharacter::InflictByEnemy(int condition, int turns)
{
    if (condition < 0 || condition >= ConditionCount) {
        return;
    }
    // A condition she already has is refused here, so an enemy cannot renew or lengthen it.
    // Inflict has no such test and passes a repeat on to AddCondition.
    if (HasCondition(condition) || HasCondition(ConditionFrozen)) {
        NoEffectOnHeroine();
        return;
    }
    Inflict(kEffectOfCondition[condition], turns);
}

// ---------------------------------------------------------------------------------------------
// Strength and weakening

void CCharacter::LoseStrength(int amount)
{
    if (GuardByBracelet(BraceletGuardsStrengthLoss, true)) {
        return;
    }
    // The seal counts in either of the two shield words, and the shield is named as the piece that
    // cancelled the loss.
    if (HasBit(shieldSeals, ShieldSealNoStrengthLoss) || HasBit(shieldSeals2, ShieldSealNoStrengthLoss)) {
        ShowItemLine(ItemCancelledEffect, FindEquipped(ItemShield));
        return;
    }
    // With no strength left there is nothing to take, and leaving here keeps the amulet from being
    // used for nothing.
    if (strength == 0) {
        NoEffectOnHeroine();
        return;
    }
    if (UseGuardAmulet(AmuletGuardsStrengthLoss, true)) {
        return;
    }
    // The loss never exceeds what she has, and the message reports the real figure: with strength
    // 3 and amount 5 she loses 3. A negative amount becomes 0 rather than a gain.
    const int lost = std::clamp(amount, 0, strength);
    AddStrength(-lost, false, true);
    g_pPlaySE->Play(SoundWeakened, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineStrengthDown, lost, 0);
}

// Weakens either defence or attack, chosen by chance. The choice comes before the seal and limit
// tests because both depend on which side was hit.
void CCharacter::Weaken(int levels)
{
    if (GuardByBracelet(BraceletGuardsWeakening, true)) {
        return;
    }
    // Splits the 16-bit range into two equal halves: values below 0x8000 hit defence, the rest
    // attack.
    const bool defence = g_pRandom->Next16() < 0x8000;
    const bool sealed = defence ? HasBit(shieldSeals, ShieldSealCurseProof) : HasBit(weaponSeals, WeaponSealCurseProof);
    if (sealed) {
        ShowItemLine(ItemCancelledEffect, FindEquipped(defence ? ItemShield : ItemWeapon));
        return;
    }
    // A reference, so the assignment further down writes to the chosen member itself.
    int& level = defence ? defenseWeakening : attackWeakening;
    if (level >= CCharacter::kMaxWeakening) {
        NoEffectOnHeroine();
        return;
    }
    if (UseGuardAmulet(AmuletGuardsWeakening, true)) {
        return;
    }
    const int before = level;
    // The step is clamped first, so a negative value adds nothing and a huge one cannot overflow
    // the sum. The message shows the levels really gained: one level below the maximum, a value of
    // 3 counts as 1.
    level = std::min(before + std::clamp(levels, 0, CCharacter::kMaxWeakening), CCharacter::kMaxWeakening);
    g_pPlaySE->Play(SoundWeakened, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineWeakened, defence ? 1 : 0, level - before);
}

// ---------------------------------------------------------------------------------------------
// Rotting rice balls

bool CCharacter::RotRiceBall()
{
    int slots[kMaxItems];
    int count = 0;
    for (int i = 0; i < itemCount; ++i) {
        if (items[i].category == ItemRiceBall) {
            slots[count++] = i;
        }
    }
    // False tells the caller that she carries no rice ball at all; a protected ball or a guard
    // further down still returns true.
    if (count == 0) {
        return false;
    }
    // With a single candidate no random number is drawn, so the random sequence does not advance
    // in that case.
    const int slot = count == 1 ? slots[0] : slots[g_pRandom->Range(0, count)];
    ItemData& item = items[slot];
    // Rot-proof balls take part in the draw. If one is picked the effect ends on it, and no other
    // ball is tried.
    if (CItem::IsRotProofRiceBall(item.kind)) {
        ShowItemLine(ItemNoEffect, &item);
        return true;
    }
    if (UseGuardAmulet(AmuletGuardsRot, true)) {
        return true;
    }
    g_pPlaySE->Play(SoundWeakened, true);
    // The message and the curse flag are both taken before RemoveItem, because item refers to the
    // slot that is about to be emptied.
    g_pMessageWindow->ShowItemEvent(ItemRotted, &item);
    const bool cursed = item.cursed != 0;
    RemoveItem(slot);
    rottenRice = ItemData{};
    // The replacement inherits the curse state of the ball that rotted, as givenCurse overrides
    // whatever InitItem would otherwise choose.
    g_pItem->InitItem(&rottenRice, ItemRiceBall, CItem::kRottenRiceBallKind,
                      {.useGivenCurse = true, .givenCurse = cursed, .rebuildName = true}, ItemOriginFixed,
                      g_curItemSet);
    // Added only after the old ball has been removed, so there is room for it even if her
    // inventory was full.
    AddItem(&rottenRice);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Curses

bool CCharacter::Curse(CurseMode mode, ItemData* item)
{
    switch (mode) {
    case CurseMode::GivenItem:
        // A given item skips her bracelet, amulet and equipped seals, so only its own properties
        // can refuse the curse. The result is true even then; false means there was no item.
        if (item != nullptr) {
            CurseItem(item, false);
        }
        return item != nullptr;
    case CurseMode::OneRandomItem:
    case CurseMode::AllItems: break;
    default: return false;
    }
    if (itemCount == 0) {
        return false;
    }
    if (GuardByBracelet(BraceletGuardsCurse, true)) {
        return true;
    }
    if (mode == CurseMode::OneRandomItem) {
        // The draw covers everything she carries, including things that cannot be cursed. Landing
        // on one of those wastes the curse, with CanBeCursed showing why.
        CurseItem(&items[g_pRandom->Range(0, itemCount)], true);
    } else {
        CurseAll();
    }
    return true;
}

// withAmulet is set for her own items: then her equipped weapon and shield guard them as well.
void CCharacter::CurseItem(ItemData* item, bool withAmulet)
{
    if (!CanBeCursed(item, withAmulet, 1, 1)) {
        return;
    }
    if (withAmulet && UseGuardAmulet(AmuletGuardsCurse, true)) {
        return;
    }
    g_pPlaySE->Play(SoundCurse, true);
    g_pMessageWindow->ShowItemEvent(ItemGotCursed, item);
    item->cursed = 1;
    g_pItem->Identify(item, true, true);
}

// Works in two passes, first collecting the slots that can be cursed and then cursing them, so
// that the amulet is asked once for the whole batch and only if something is at stake.
void CCharacter::CurseAll()
{
    int slots[kMaxItems];
    int count = 0;
    for (int i = 0; i < itemCount; ++i) {
        // Messages are off here, since one line per refused item would flood the window.
        // Identification stays on, so a curse-proof bracelet or scroll can still give itself away.
        if (CanBeCursed(&items[i], 1, 0, 1)) {
            slots[count++] = i;
        }
    }
    if (count == 0) {
        NoEffectOnHeroine();
        return;
    }
    if (UseGuardAmulet(AmuletGuardsCurse, true)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        items[slots[i]].cursed = 1;
        g_pItem->Identify(&items[slots[i]], true, true);
    }
    g_pPlaySE->Play(SoundCurse, true);
    g_pMessageWindow->ShowFixedText(FixedText::AllItemsCursed);
}

// Tells whether the item can take a curse. It is more than a query: a refusal can reveal an
// existing curse or identify a kind, and shows a line if messages is set. With useGuard her
// equipped weapon and shield protect the other weapons and shields too.
bool CCharacter::CanBeCursed(ItemData* item, BYTE useGuard, BYTE messages, BYTE identify)
{
    // Yields false in every case, so a branch can report its reason and return in one statement.
    const auto refuse = [&](ItemEventKind event, const ItemData* named) {
        if (messages) {
            ShowItemLine(event, named);
        }
        return false;
    };
    // A second curse changes nothing, but the attempt makes a hidden curse known and the name is
    // rebuilt to match.
    if (item->cursed) {
        if (!item->curseKnown) {
            item->curseKnown = 1;
            g_pItem->UpdateName(item);
        }
        return refuse(ItemNoEffect, item);
    }
    switch (item->category) {
    case ItemWeapon:
        if (HasBit(item->seals, WeaponSealCurseProof)) {
            return refuse(ItemNoEffect, item);
        }
        // A weapon without the seal is still protected if the equipped weapon's second seal word
        // has it, and then the equipped weapon is named in the message, not the target. Shields
        // follow the same pattern.
        if (useGuard && HasBit(weaponSeals2, WeaponSealCurseProof)) {
            return refuse(ItemCancelledEffect, FindEquipped(ItemWeapon));
        }
        return true;
    case ItemShield:
        if (HasBit(item->seals, ShieldSealCurseProof)) {
            return refuse(ItemNoEffect, item);
        }
        if (useGuard && HasBit(shieldSeals2, ShieldSealCurseProof)) {
            return refuse(ItemCancelledEffect, FindEquipped(ItemShield));
        }
        return true;
    case ItemAmulet:
        return refuse(ItemNoEffect, item);
    case ItemMoneyOrTrap:
        return CItem::IsMoney(item->category, item->kind) ? refuse(ItemNoEffect, item) : true;
    case ItemBracelet:
    case ItemScroll: {
        // One kind in each of these two categories resists: the bracelet that guards against
        // curses and the uncursing scroll. Every other bracelet or scroll can be cursed.
        const int proofKind = item->category == ItemBracelet ? BraceletKindOf(BraceletGuardsCurse) : ScrollUncurse;
        if (item->kind != proofKind) {
            return true;
        }
        if (identify) {
            IdentifyByEffect(CItem::IdentRow(item->category), item->kind);
            // Without useGuard the item was handed in directly, so its own known flags are set and
            // its name is rebuilt here as well.
            if (!useGuard) {
                item->kindKnown = item->seen = 1;
                g_pItem->UpdateName(item);
            }
        }
        return refuse(ItemNoEffect, item);
    }
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Stripped equipment

void CCharacter::StripEquipment(StripMode mode)
{
    if (GuardByBracelet(BraceletGuardsStripping, true)) {
        return;
    }
    // The order is tied to StripMode: the weapon and shield modes are used as indexes into worn,
    // and the message takes the same numbering.
    static constexpr int kGear[3] = {ItemWeapon, ItemShield, ItemBracelet};
    ItemData* worn[3];
    ItemData* present[3];
    int presentCount = 0;
    for (int i = 0; i < 3; ++i) {
        worn[i] = FindEquipped(kGear[i]);
        // worn keeps a fixed place for each piece, null if it is missing, while present is packed
        // so that a random draw can hit only pieces she wears.
        if (worn[i] != nullptr) {
            present[presentCount++] = worn[i];
        }
    }
    const bool any = mode == StripMode::Weapon   ? worn[0] != nullptr
                     : mode == StripMode::Shield ? worn[1] != nullptr
                                                 : presentCount > 0;
    // Leaves before the amulet is asked if the mode is out of range or the piece aimed at is not
    // worn. This also makes the unchecked worn[shown] below valid.
    if (mode < StripMode::Weapon || mode > StripMode::All || !any) {
        NoEffectOnHeroine();
        return;
    }
    if (UseGuardAmulet(AmuletGuardsStripping, true)) {
        return;
    }
    g_pPlaySE->Play(SoundEquip, true);
    // The line names the piece by its place in the gear list, or all of it by the mode All.
    int shown = static_cast<int>(mode);
    switch (mode) {
    case StripMode::Weapon:
    case StripMode::Shield: worn[shown]->equipped = 0; break;
    case StripMode::OneRandomPiece: {
        ItemData* piece = present[g_pRandom->Range(0, presentCount)];
        piece->equipped = 0;
        // Turns the packed pick back into its gear place. With only a shield and a bracelet worn,
        // a draw of 1 picks the bracelet, which is shown as 2.
        shown = static_cast<int>(std::find(worn, worn + 3, piece) - worn);
        break;
    }
    default:
        for (int i = 0; i < presentCount; ++i) {
            present[i]->equipped = 0;
        }
        break;
    }
    g_pMessageWindow->ShowHeroineEvent(HeroineStripped, shown, 0);
    // Runs once, after all flags have been cleared, so it works from the final set of equipment.
    UpdateEquipment();
}
