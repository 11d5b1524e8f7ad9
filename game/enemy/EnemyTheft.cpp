// The thefts of items and money: the thief's lunge, what it takes and what guards against it, and its
// flight afterwards.
#include "enemy/EnemySec.h"

#include "common/MonsterActions.h"
#include "enemy/Enemy.h"
#include "enemy/MonsterActionParams.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/AmuletGuard.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageWindow.h"

#include <algorithm>

namespace {

// Plays a thief's lunge at the heroine, settles the theft partway through and makes some kinds run
// afterwards. Each call of UpdateTheftLunge advances one frame, and frame 8 hands over to
// TakeItem. That asks the guards, lets GoldToSteal or PickItemToSteal choose the loot, and only
// then has StealGold or StealItem change anything. Loot of either sort ends as the one item the
// enemy carries. The frame counter miscFrame belongs to the class, not to the thief, so it must be
// back at its start before each lunge.
constexpr int kLungeVariant = 0;
constexpr int kTakeFrame = 8;
constexpr int kLungeEndFrame = 26;
constexpr int kAfterWarpPhase = 12;


constexpr int kMoneyKind = 0;


// What an item thief may take, by its parameter.
enum TheftTarget : int { TheftLooseItems = 0, TheftGear = 1, TheftAnything = 2, TheftGearFirst = 3, kTheftTargets };

constexpr int kGoldRangeCount = 4;
// Range leaves out its upper bound, as the draw from the candidates also relies on, so the first
// row gives 256 to 511.
constexpr int kGoldRanges[kGoldRangeCount][2] = {{256, 512}, {512, 768}, {768, 1024}, {1024, 2048}};

int SpecialActionOf(const EnemyData* enemy)
{
    return g_pEnemy->kindParams[enemy->kind].specialAction;
}

bool StealsMoney(const EnemyData* thief)
{
    const int action = SpecialActionOf(thief);
    return action == SpecialStealMoneyAndFlee || action == SpecialStealMoney;
}

bool FleesAfterTheft(const EnemyData* thief)
{
    const int action = SpecialActionOf(thief);
    return action == SpecialStealItemAndFlee || action == SpecialStealMoneyAndFlee;
}

bool IsWanted(int target, bool gear, bool gearFirst)
{
    switch (target) {
    case TheftLooseItems: return !gear;
    case TheftGear: return gear;
    // Worn gear is wanted alone while HasStealableGear finds some; otherwise this thief turns to
    // loose items.
    case TheftGearFirst: return gearFirst ? gear : !gear;
    default: return true;
    }
}

}  // namespace

bool CEnemySec::UpdateTheftLunge(EnemyData* thief)
{
    ++miscFrame;
    g_pEnemy->AttackOffset(thief, kLungeVariant, miscFrame);
    // Tested for equality, so one lunge takes only once.
    if (miscFrame == kTakeFrame) {
        NoteAttackIfAdjacent(thief);
        TakeItem(thief);
    }
    if (miscFrame < kLungeEndFrame) {
        return false;
    }
    thief->pixelX = thief->stepStartX;
    thief->pixelY = thief->stepStartY;
    // On a warp the lunge does not report its end; the phase set here carries on instead.
    if (AfterEffectWarp()) {
        miscPhase = kAfterWarpPhase;
        return false;
    }
    return true;
}

void CEnemySec::TakeItem(EnemyData* thief)
{
    CCharacter& heroine = *g_pCharacter;
    // Set before the guards are asked, so a failed attempt counts as well.
    thief->stoleThisPhase = 1;
    if (heroine.HasCondition(ConditionFrozen)) {
        CCharacter::NoEffectOnHeroine();
        return;
    }
    // The first guard that holds ends the theft, and the seal is not even asked once the bracelet
    // has held.
    if (heroine.GuardByBracelet(BraceletGuardsTheft, true) || IsGuardedByShieldSeal(ShieldSealNoTheft)) {
        return;
    }
    const bool money = StealsMoney(thief);
    int slot = -1;
    int amount = 0;
    switch (money ? GoldToSteal(thief, &amount) : PickItemToSteal(thief, &slot)) {
    case StealResult::Nothing:
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowFixedText(FixedText::NothingStolen);
        return;
    // Only PickItemToSteal answers this, after setting slot, so the index is valid here.
    case StealResult::Refused:
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowItemEvent(ItemNotStolen, &heroine.items[slot]);
        return;
    case StealResult::Taken: break;
    case StealResult::Guarded: return;  // the bracelet that guarded it spoke
    }
    // Amulets are asked last, so an attempt that finds nothing does not call on one. For money
    // slot is still -1, hence the test before the gear check.
    if (heroine.UseGuardAmulet(AmuletGuardsTheft, true) ||
        (!money && heroine.IsGearEquipped(slot) && heroine.UseGuardAmulet(AmuletGuardsStripping, true))) {
        return;
    }
    money ? StealGold(thief, amount) : StealItem(thief, slot);
    if (FleesAfterTheft(thief)) {
        BeginEscape(thief);
    }
}

StealResult CEnemySec::PickItemToSteal(EnemyData* thief, int* slot)
{
    CCharacter& heroine = *g_pCharacter;
    // The parameter is clamped to the table: 9 becomes 3, which is TheftGearFirst.
    const int target = SpecialParamEntry(kTheftTargets, g_pEnemy->kindParams[thief->kind].specialParam);
    const bool gearFirst = target == TheftGearFirst && heroine.HasStealableGear();
    int candidates[CCharacter::kMaxItems];
    int count = 0;
    for (int i = 0; i < heroine.itemCount && i < CCharacter::kMaxItems; ++i) {
        if (!heroine.items[i].unpaid && IsWanted(target, heroine.IsGearEquipped(i), gearFirst)) {
            candidates[count++] = i;
        }
    }
    // Must come before the draw, since an empty range has no valid index.
    if (count == 0) {
        return StealResult::Nothing;
    }
    *slot = candidates[g_pRandom->Range(0, count)];
    if (!heroine.IsGearEquipped(*slot)) {
        return StealResult::Taken;
    }
    if (heroine.GuardByBracelet(BraceletGuardsStripping, true)) {
        return StealResult::Guarded;
    }
    // Cursed gear she wears is refused unless the thief goes for gear first. The refusal follows
    // the draw, so no other slot is tried in its place.
    return !heroine.items[*slot].cursed || target == TheftGearFirst ? StealResult::Taken : StealResult::Refused;
}

StealResult CEnemySec::GoldToSteal(EnemyData* thief, int* amount)
{
    const int row = SpecialParamEntry(kGoldRangeCount, g_pEnemy->kindParams[thief->kind].specialParam);
    // A draw of 300 against 120 gold takes 120. With no gold the amount is 0 and counts as nothing
    // to steal.
    const int drawn = g_pRandom->Range(kGoldRanges[row][0], kGoldRanges[row][1]);
    *amount = std::min(drawn, g_pCharacter->gold);
    return *amount > 0 ? StealResult::Taken : StealResult::Nothing;
}

void CEnemySec::CarryItem(EnemyData* enemy, const ItemData* item)
{
    enemy->carriesItem = 1;
    enemy->carriedItem = *item;
    // The copy must not keep links into the list the original belonged to.
    enemy->carriedItem.next = enemy->carriedItem.prev = nullptr;
}

// The seal works whether the shield carries it once or doubled.
bool CEnemySec::IsGuardedByShieldSeal(int seal)
{
    CCharacter& heroine = *g_pCharacter;
    // The shift binds tighter than the mask, so this tests bit number seal of both words merged.
    if (((heroine.shieldSeals | heroine.shieldSeals2) >> seal & 1u) == 0) {
        return false;
    }
    g_pPlaySE->Play(SoundNoEffect, true);
    g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, heroine.FindEquipped(ItemShield));
    return true;
}

void CEnemySec::StealGold(EnemyData* thief, int amount)
{
    g_pPlaySE->Play(SoundEnemyMiss, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineGoldStolen, amount, 0);
    scratchItem = ItemData{};
    g_pItem->InitItem(&scratchItem, ItemMoneyOrTrap, kMoneyKind, {}, ItemOriginFixed, nullptr);
    // The sum is stored in seals after InitItem has set the item up and before UpdateName, so the
    // name can take it in.
    scratchItem.seals = static_cast<DWORD>(amount);
    g_pItem->UpdateName(&scratchItem);
    CarryItem(thief, &scratchItem);
    g_pCharacter->AddGold(-amount, false, true);
}

void CEnemySec::StealItem(EnemyData* thief, int slot)
{
    CCharacter& heroine = *g_pCharacter;
    g_pPlaySE->Play(SoundEnemyMiss, true);
    // The message, the unequipping and the copy all need the item in its slot, so RemoveItem comes
    // last; after it the index may mean another item or none.
    g_pMessageWindow->ShowItemEvent(ItemStolen, &heroine.items[slot]);
    heroine.UnequipSlot(slot);
    CarryItem(thief, &heroine.items[slot]);
    heroine.RemoveItem(slot);
}

// From its next move on it runs from the heroine.
void CEnemySec::BeginEscape(EnemyData* thief)
{
    thief->escaping = 1;
    thief->escapeTargetSet = 0;
    // Old targets could still lead it toward her, and the action it had already chosen is dropped
    // below for the same reason.
    g_pEnemy->ClearWalkTargets(thief);
    thief->chosenAction = EnemyChoiceNothing;
}
