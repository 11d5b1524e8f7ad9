// The heroine's hit points, belly, strength and experience with their clamping setters; the upkeep's
// regeneration and hunger; collapsing and revival; eating rice balls, grass and edible shields.
#include <algorithm>
#include <climits>

#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/BitWord.h"
#include "heroine/Character.h"
#include "heroine/GrassKind.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "heroine/WeaponSeal.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

// With the base rate of 8, a counter going from 0 to 80 takes ten upkeeps per belly point. The
// counter has to stay below this value between upkeeps, a range BoundRestoredValues also enforces.
constexpr int kHungerPerBellyPoint = 80;
constexpr int kBaseHungerRate = 8;
constexpr int kHungerLineWait = 40;
constexpr int kMaxExp = 9999999;
constexpr int kMinMaxHp = 20;
constexpr int kDyingFrames = 60;
constexpr int kDyingFlashFrame = 36;
constexpr int kRevivalFrames = 60;
constexpr int kRefusedWait = 18;

// Gives 2 when the bit is set in the doubled mask, whatever the plain mask holds, 1 when it is set
// in the plain mask alone, and 0 otherwise.
int SealLevel(DWORD seals, DWORD doubledSeals, int n)
{
    return HasBit(doubledSeals, n) ? 2 : HasBit(seals, n) ? 1 : 0;
}

// Returns null when the table is not loaded or the kind is out of range. RiceBallValue turns that
// null into 0, so an unknown kind feeds nothing instead of reading past the table.
const BYTE* RiceBallRecord(int kind)
{
    if (g_riceBallKinds == nullptr || kind < 0 || kind >= g_itemKindCounts[ItemRiceBall]) {
        return nullptr;
    }
    return g_riceBallKinds[kind];
}

int RiceBallValue(int kind, int offset)
{
    const BYTE* record = RiceBallRecord(kind);
    return record ? ItemKindInt(record, offset) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Setters

void CCharacter::SetHP(int n, bool set)
{
    // Unlike AddHP, this leaves shownHp and the status text alone, so a change made here stays off
    // the display until RefreshHP sees that shownHp and hp differ.
    hp = std::clamp(set ? n : hp + n, 0, maxHp);
}

void CCharacter::AddHP(int n, bool set)
{
    SetHP(n, set);
    RefreshStatusText();
    shownHp = hp;
    // Integer division rounds the threshold down: with maxHp 50 the flag is on at 12 hit points
    // and off at 13.
    lowHp = hp <= maxHp / 4;
}

void CCharacter::RefreshHP(bool releaseParalysis)
{
    if (shownHp != hp) {
        shownHp = hp;
        RefreshStatusText();
    }
    if (releaseParalysis) {
        ClearPendingParalysis();
    }
}

void CCharacter::SetMaxHP(int n, bool set)
{
    // The upper bound is itself raised to kMinMaxHp because std::clamp is undefined when its lower
    // bound exceeds the upper one.
    maxHp = std::clamp(set ? n : maxHp + n, kMinMaxHp, std::max(hpCap, kMinMaxHp));
    // Lowering the maximum cuts current hit points down to it; raising the maximum does not heal.
    hp = std::min(hp, maxHp);
    RefreshStatusText();
}

// The counter argument counts only when set is true. A relative change keeps the progress towards
// the next lost point, which lets ApplyHunger carry its remainder over, unless the result passes
// the maximum or reaches zero; both of these restart the counter.
void CCharacter::SetBelly(int n, int counter, bool set)
{
    if (set) {
        belly = n;
        hungerCounter = counter;
    } else {
        belly += n;
    }
    if (belly > maxBelly) {
        belly = maxBelly;
        hungerCounter = 0;
    }
    if (belly <= 0) {
        belly = 0;
        hungerCounter = 0;
    }
    RefreshStatusText();
}

void CCharacter::SetMaxBelly(int n, bool set)
{
    maxBelly = std::clamp(set ? n : maxBelly + n, 0, kMaxBellyLimit);
    // Belly must not exceed its maximum, so a lowered maximum pulls it down and restarts the
    // hunger counter. A raised maximum leaves belly as it is, and callers that want it filled must
    // call SetBelly afterwards.
    if (belly > maxBelly) {
        SetBelly(maxBelly, 0, true);
    }
    RefreshStatusText();
}

// The equipment is recomputed only on request, so a caller that passes false must bring it up to
// date itself if it depends on the new strength.
void CCharacter::AddStrength(int n, bool set, bool refreshEquipment)
{
    strength = std::clamp(set ? n : strength + n, 0, maxStrength);
    RefreshStatusText();
    if (refreshEquipment) {
        UpdateEquipment();
    }
}

void CCharacter::SetMaxStrength(int n, bool set)
{
    maxStrength = std::clamp(set ? n : maxStrength + n, 0, kMaxStrengthLimit);
    if (strength > maxStrength) {
        AddStrength(maxStrength, true, true);
    }
    RefreshStatusText();
}

// Adding experience never raises the level by itself; the callers check for a level-up.
void CCharacter::AddExp(int n, bool set)
{
    // The sum is formed in 64 bits because exp can be near 9999999, and adding a large int to it
    // could overflow before the clamp is applied.
    const long long next = set ? n : static_cast<long long>(exp) + n;
    exp = static_cast<int>(std::clamp<long long>(next, 0, kMaxExp));
    UpdateExpToNext();
    RefreshStatusText();
}

// Finds the distance to the next threshold above exp without touching level. It may therefore look
// past the current level: at level 5 with enough experience for level 6 but not 7, it gives the
// distance to 7. At the level cap the result stays 0.
void CCharacter::UpdateExpToNext()
{
    expToNext = 0;
    if (exp < ExpForLevel(levelCap)) {
        // The search starts from the current level to save steps, but from 0 when exp has been set
        // below that level's threshold, since the loop can only climb.
        int l = exp < ExpForLevel(level) ? 0 : std::clamp(level, 0, kMaxLevel);
        while (l < levelCap && exp >= ExpForLevel(l + 1)) {
            ++l;
        }
        if (l < levelCap) {
            expToNext = ExpForLevel(l + 1) - exp;
        }
    }
}

void CCharacter::FillBelly(int n)
{
    // Reaching the maximum exactly still counts as a restored amount: with belly 95 of 100, a fill
    // of 5 reports 5 points, while a fill of 6 reports that she is full.
    if (belly + n > maxBelly) {
        SetBelly(maxBelly, 0, true);
        g_pMessageWindow->ShowHeroineEvent(HeroineFull, 0, 0);
    } else {
        SetBelly(n, 0, false);
        g_pMessageWindow->ShowHeroineEvent(HeroineBellyRestored, n, 0);
    }
}

// Chooses between three results: at full hit points, or with an amount of 0, the call goes to
// RaiseMaxHp; a partial heal names the amount; a heal that reaches or passes the maximum reports
// full. With 80 of 100, healing 19 reports 19 and healing 20 reports full.
void CCharacter::RestoreHp(int amount, int maxHpRaise)
{
    if (hp >= maxHp || amount == 0) {
        RaiseMaxHp(maxHpRaise, amount, true);
    } else if (hp + amount < maxHp) {
        AddHP(amount, false);
        g_pPlaySE->Play(SoundHealed, true);
        g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, amount, 0);
    } else {
        AddHP(maxHp, true);
        g_pPlaySE->Play(SoundHealed, true);
        g_pMessageWindow->ShowHeroineEvent(HeroineHpFull, 0, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Floor start

// The accumulator is not part of a replay's floor record, so every floor starts it empty, in play
// and in playback alike; otherwise a replay played from a floor would regenerate differently.
void CCharacter::ResetBodyAtFloorStart()
{
    regenAccumulator = 0.0f;
    // ApplyHunger consumes these two flags, so one left over from the previous floor would
    // suppress regeneration or hunger in the first upkeep here.
    noRegenThisTurn = frozenThisTurn = 0;
    pendingParalysisRelease = 0;
    attackWeakening = defenseWeakening = 0;
    shownConditionCount = 0;
}

// Values read back from a replay or a save: keep them inside the ranges the setters keep, so that
// the level indexes the experience and power tables safely.
void CCharacter::BoundRestoredValues()
{
    // The order matters: each cap is bounded before the value it limits, so levelCap precedes
    // level, and hpCap precedes maxHp, which precedes hp. AddExp comes last because it recomputes
    // expToNext from level and levelCap.
    levelCap = std::clamp(levelCap, 1, kMaxLevel);
    hpCap = std::clamp(hpCap, kMinMaxHp, 999);
    level = std::clamp(level, 1, levelCap);
    maxHp = std::clamp(maxHp, kMinMaxHp, hpCap);
    hp = std::clamp(hp, 0, maxHp);
    maxBelly = std::clamp(maxBelly, 0, kMaxBellyLimit);
    belly = std::clamp(belly, 0, maxBelly);
    hungerCounter = std::clamp(hungerCounter, 0, kHungerPerBellyPoint - 1);
    maxStrength = std::clamp(maxStrength, 0, kMaxStrengthLimit);
    strength = std::clamp(strength, 0, maxStrength);
    AddExp(exp, true);
}

// ---------------------------------------------------------------------------------------------
// The upkeep: regeneration and hunger

// 0 nothing to report, 1 a hunger line is scrolling, 2 she starved, 3 a hunger line was logged.
int CCharacter::ApplyHunger()
{
    // Both flags are copied and cleared before any early return, so they last for one upkeep even
    // when she is frozen or her belly is empty. The frozen flag skips regeneration, hunger and
    // starvation; the other skips regeneration alone.
    const bool frozen = frozenThisTurn;
    const bool noRegen = noRegenThisTurn;
    frozenThisTurn = noRegenThisTurn = 0;
    if (frozen) {
        return 0;
    }
    // An empty belly replaces regeneration and hunger with the loss of one hit point per upkeep.
    // Invulnerability and the frozen condition stop that loss, but do not bring regeneration back.
    if (belly == 0) {
        if (!HasCondition(ConditionInvulnerable) && !HasCondition(ConditionFrozen)) {
            lastDamageCause = DamageStarvation;
            AddHP(-1, false);
            pendingParalysisRelease = 1;
            ClearPendingParalysis();
            if (hp == 0) {
                return 2;
            }
        }
        return 0;
    }
    if (!noRegen) {
        // Regeneration grows with maximum hit points up to 512: 128 gives 1 point per upkeep, 64
        // gives one every second upkeep, and 512 or more gives 4. The bracelet multiplies this by
        // 2.5 but grants at least 4, so at 128 she gains 4, not 2.5.
        float r = static_cast<float>(std::min(maxHp, 512)) / 128.0f;
        if (braceletAbility == BraceletFastRegeneration) {
            r = std::max(r * 2.5f, 4.0f);
        }
        // When the plain mask holds both the fast and the slow seal they cancel out, and the
        // doubled mask is then not consulted either.
        if (!(HasBit(shieldSeals, ShieldSealFastRegeneration) && HasBit(shieldSeals, ShieldSealSlowRegeneration))) {
            if (HasBit(shieldSeals2, ShieldSealFastRegeneration)) {
                r *= 1.3f;
            } else if (HasBit(shieldSeals, ShieldSealFastRegeneration)) {
                r *= 1.2f;
            }
            if (HasBit(shieldSeals2, ShieldSealSlowRegeneration)) {
                r /= 4.0f;
            } else if (HasBit(shieldSeals, ShieldSealSlowRegeneration)) {
                r /= 2.0f;
            }
        }
        // Fractions are kept between upkeeps, since hit points are whole numbers. At a rate of
        // 0.75 the accumulator goes 0.75, 1.5, which heals 1 and leaves 0.5, then 1.25, which
        // heals 1 and leaves 0.25.
        regenAccumulator += r;
        if (regenAccumulator >= 1.0f) {
            const int whole = static_cast<int>(regenAccumulator);
            AddHP(whole, false);
            regenAccumulator -= static_cast<float>(whole);
        }
    }

    int rate = kBaseHungerRate;
    // As with regeneration, opposing seals in the plain masks cancel out and leave the base rate.
    // Otherwise the slowing seal sets the rate first and the weapon seal multiplies it: 6 from a
    // plain shield seal becomes 18 with a doubled weapon seal.
    if (!(HasBit(shieldSeals, ShieldSealSlowHunger) && HasBit(weaponSeals, WeaponSealHunger))) {
        if (HasBit(shieldSeals2, ShieldSealSlowHunger)) {
            rate = 5;
        } else if (HasBit(shieldSeals, ShieldSealSlowHunger)) {
            rate = 6;
        }
        if (HasBit(weaponSeals2, WeaponSealHunger)) {
            rate *= 3;
        } else if (HasBit(weaponSeals, WeaponSealHunger)) {
            rate *= 2;
        }
    }
    // The fast regeneration bracelet pays for its healing with doubled hunger. This applies after
    // the seals and is not affected by their cancelling.
    if (braceletAbility == BraceletHunger || braceletAbility == BraceletFastRegeneration) {
        rate *= 2;
    }
    hungerCounter += rate;
    if (hungerCounter < kHungerPerBellyPoint) {
        return 0;
    }
    // One subtraction is enough because the highest rate is 8 * 3 * 2 = 48, less than 80. From 79
    // the counter reaches 127, costs one point and keeps 47.
    hungerCounter -= kHungerPerBellyPoint;
    SetBelly(-1, 0, false);
    HeroineEventKind line;
    // The exact comparisons work because hunger takes one point at a time and so cannot jump over
    // 20 or 10. Eating back above a mark makes its line appear again on the way down.
    if (belly == 0) {
        stopMark = 1;
        line = HeroineStarving;
    } else if (belly == 10) {
        line = HeroineVeryHungry;
    } else if (belly == 20) {
        line = HeroineHungry;
    } else {
        return 0;
    }
    g_pMessageWindow->ShowHeroineEvent(line, 0, 0);
    g_pReplay->WaitAfterMessage(kHungerLineWait);
    return g_pMessageWindow->IsScrolling() ? 1 : 3;
}

// ---------------------------------------------------------------------------------------------
// Dying and revival

void CCharacter::StartDying(DeathKind kind, DyingFlags flags)
{
    // The optional wake rolls and spawn run before AbortActions cuts off what the enemies are
    // doing. From here on UpdateDying counts the frames, and whether she revives is not decided
    // until the last of them.
    if (flags.wakeRolls) {
        RollEnemyWake(cellX, cellY, false, false);
    }
    if (flags.periodicSpawn) {
        g_pEnemy->PeriodicSpawn(floorTurns);
    }
    g_pEnemy->AbortActions();
    actionState = StateDying;
    dyingFrame = 0;
    deathKind = kind;
    faceAttackerOnRevival = flags.faceAttacker;
    g_pMessageWindow->ShowHeroineEvent(HeroineDied, 0, 0);
}

void CCharacter::UpdateDying()
{
    SnapSpriteToCell();
    ++dyingFrame;
    if (dyingFrame == kDyingFlashFrame || dyingFrame == kDyingFrames) {
        revivalFlash = 0;
    }
    // Nothing is settled until frame 60. TryRevive then spends a revival item if there is one;
    // otherwise the result screen starts with the recorded end cause and last attacker.
    if (dyingFrame < kDyingFrames) {
        return;
    }
    if (!TryRevive()) {
        StartResult(g_pMessageWindow->GetEndCause(), lastAttackerKind, {.showFloor = true});
        return;
    }
    g_pPlaySE->Play(SoundHealed, true);
    revivalFlash = 1;
    // Conditions go first because FaceAttacker refuses to turn her while she is blind, paralysed,
    // asleep or frozen.
    ClearConditions(true, true);
    if (faceAttackerOnRevival) {
        FaceAttacker();
    }
    AddHP(maxHp, true);
    // A maximum belly below 100 is raised to 100 before the refill, so she revives with at least
    // 100 belly.
    if (maxBelly < 100) {
        SetMaxBelly(100, true);
    }
    SetBelly(maxBelly, 0, true);
    AddStrength(maxStrength, true, true);
    actionState = StateRevival;
    revivalFrame = 0;
}

// Looks for something to revive her and uses it up: first the equipped bracelet, then the first
// uncursed revival grass in slot order. Once the floor's turn limit is reached neither is tried or
// spent.
bool CCharacter::TryRevive()
{
    if (floorTurns >= turnLimit) {
        return false;
    }
    int braceletSlot = -1;
    for (int i = 0; i < itemCount; ++i) {
        if (items[i].equipped && items[i].category == ItemBracelet) {
            braceletSlot = i;
            break;
        }
    }
    if (braceletSlot >= 0 && items[braceletSlot].kind == BraceletKindOf(BraceletRevival)) {
        // The message and the identification read the slot's item, so they must come before
        // RemoveItem takes it away.
        g_pMessageWindow->ShowItemEvent(ItemRevived, &items[braceletSlot]);
        IdentifyByEffect(IdentRowBracelet, items[braceletSlot].kind);
        UnequipSlot(braceletSlot);
        RemoveItem(braceletSlot);
        return true;
    }
    for (int i = 0; i < itemCount; ++i) {
        if (items[i].category != ItemGrass || items[i].kind != KindNumber(GrassKind::Revival) || items[i].cursed) {
            continue;
        }
        // The worn bracelet did not revive her, and that is noted as an observation about its kind
        // before the grass is used.
        if (braceletSlot >= 0) {
            g_pItem->NoteUseResult(ItemBracelet, items[braceletSlot].kind, BraceletRevival);
        }
        g_pMessageWindow->ShowItemEvent(ItemRevived, &items[i]);
        IdentifyByEffect(IdentRowGrass, KindNumber(GrassKind::Revival));
        UpdateEquipment();
        RemoveItem(i);
        return true;
    }
    return false;
}

void CCharacter::UpdateRevival()
{
    if (++revivalFrame < kRevivalFrames) {
        return;
    }
    // She cannot resume on a hazard tile, so a warp takes the place of the normal end of the
    // action. If CheckShop returns true, control is likewise left to it and the command state is
    // not entered here.
    if (IsOnHazardTile()) {
        actionState = StateWarpNoTurn;
        WarpAt(cellX, cellY, {});
        return;
    }
    if (CheckShop(false)) {
        return;
    }
    actionState = StateCommand;
    FinishAction(false);
}

// Turns her towards a foe that attacked, unless a foe already stands in front of her. Attack
// directions run from the attacker to her, so she has to look the opposite way, four steps round
// the eight directions: an attack in direction 1 makes her face 5.
void CCharacter::FaceAttacker()
{
    const int d = g_pEnemy->GetLastAttackDirection();
    if (d < 0 || HasCondition(ConditionBlind) || HasCondition(ConditionParalysed) || HasCondition(ConditionAsleep) ||
        HasCondition(ConditionFrozen) || g_pEnemy->HasFoeInDirection(cellX, cellY, facing, mayPassWalls, true)) {
        return;
    }
    const int back = (d + 4) % 8;
    if (g_pEnemy->HasFoeInDirection(cellX, cellY, back, mayPassWalls, true)) {
        facing = back;
        return;
    }
    // The last attacker may be gone, so the other recorded attack directions are tried in order,
    // and the first that still has a foe at its opposite side wins. If none has, her facing is
    // unchanged.
    for (int e = 0; e < 8; ++e) {
        const int r = (e + 4) % 8;
        if (r != back && g_pEnemy->WasAttackedFrom(e) &&
            g_pEnemy->HasFoeInDirection(cellX, cellY, r, mayPassWalls, true)) {
            facing = r;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Identification by effect

void CCharacter::IdentifyByEffect(int row, int kind)
{
    // The identification row is the index into this table and yields the item category. Kinds that
    // are already known return early, so the popup is not repeated.
    static constexpr int kRowCategory[5] = {ItemBracelet, ItemAmulet, ItemGrass, ItemStaff, ItemScroll};
    if (row < 0 || row >= 5 || !g_pItem->IsKindUnknown(kRowCategory[row], kind)) {
        return;
    }
    g_pMessageWindow->AddPopupRow(row, kind, false);
    g_pItem->SetKindKnown(row, kind, true);
}

// ---------------------------------------------------------------------------------------------
// Eating

void CCharacter::Eat(int slot, bool fromFloor)
{
    // The command is recorded before any check, so refused attempts enter the replay as well. They
    // must, because each refusal below also counts a turn.
    g_pReplay->RecordCommand(CommandEat, static_cast<BYTE>(facing), static_cast<BYTE>(fromFloor ? kFeetSlot : slot), noteByte);
    ItemData* item = nullptr;
    if (fromFloor) {
        item = g_pItem->GetItemOrTrapAt(cellX, cellY, &floorItemBuffer);
    } else if (IsValidSlot(slot)) {
        item = &items[slot];
    }
    const bool edibleShield = item != nullptr && item->category == ItemShield &&
                              SealLevel(item->seals, item->doubledSeals, ShieldSealEdible) > 0;
    if (item == nullptr || (item->category != ItemRiceBall && item->category != ItemGrass && !edibleShield)) {
        FinishWithWait(kRefusedWait, {.full = true, .countTurn = true});
        return;
    }
    if (HasCondition(ConditionSealed)) {
        g_pMessageWindow->ShowFixedText(FixedText::HeroineSealed);
        FinishWithWait(kRefusedWait, {.full = true, .countTurn = true});
        return;
    }
    if (item->cursed) {
        g_pPlaySE->Play(SoundCurse, true);
        g_pItem->Identify(item, true, true);
        g_pMessageWindow->ShowItemEvent(ItemIsCursed, item);
        FinishWithWait(kRefusedWait, {.full = true, .countTurn = true});
        return;
    }
    // The category and kind are copied because the item may leave the inventory or floor now,
    // while ApplyEatenEffect needs them only once the chewing is over.
    eatenCategory = item->category;
    eatenKind = item->kind;
    identLinePending = identLineFlushed = brokenLinePending = 0;
    g_pMessageWindow->ShowItemEvent(ItemEaten, item);
    // Eating an unknown grass reveals its kind. The name is updated before the line is queued, and
    // UpdateEating shows that line during the chewing.
    if (item->category == ItemGrass && g_pItem->IsKindUnknown(ItemGrass, item->kind)) {
        g_pItem->SetKindKnown(IdentRowGrass, item->kind, false);
        g_pItem->UpdateName(item);
        g_pMessageWindow->QueueIdentified(IdentifiedSeemsToBe, item);
        identLinePending = 1;
    }
    if (edibleShield) {
        EatShield(item, slot, fromFloor);
    } else if (fromFloor) {
        LiftFromFloor(item, cellX, cellY);
    } else {
        RemoveItem(slot);
    }
    BeginAction(true);
    CountTurn();
    prevCellX = cellX;
    prevCellY = cellY;
    actionState = StateEating;
    eatingStep = EatingStep::Chewing;
    eatingFrame = 0;
}

// Uses up one charge of the shield and stores the healing for ApplyEatenEffect: 9999 for a doubled
// seal, in effect a full heal, and 100 for a plain one.
void CCharacter::EatShield(ItemData* item, int slot, bool fromFloor)
{
    if (fromFloor && item->unpaid) {
        AddShopDebt(item, true);
        item->charged = 1;
    }
    g_pItem->Identify(item, true, true);
    const int seal = SealLevel(item->seals, item->doubledSeals, ShieldSealEdible);
    shieldMealHp = seal == 2 ? 9999 : 100;
    // With a count of 2 the shield survives and loses one; with 1 it breaks and is removed. The
    // broken line is queued before removal, while the item can still be read, and is shown after
    // the meal's effect.
    if (item->count < 2) {
        g_pMessageWindow->QueueIdentified(IdentifiedBroken, item);
        brokenLinePending = 1;
        if (fromFloor) {
            LiftFromFloor(item, cellX, cellY);
        } else {
            UnequipSlot(slot);
            RemoveItem(slot);
        }
        return;
    }
    g_pItem->UseCharges(item, true, 1, false);
    // Only a plain seal costs the shield some of its plus; a doubled one spares it.
    if (seal == 1) {
        LoseShieldPlus(item, false);
    }
}

// Runs once per frame as a small state machine. Chewing sounds at frame 16, shows a pending
// identification at 24 and applies the effect at 64; the step returned then decides how the meal
// ends, with the frame count restarted from 0.
void CCharacter::UpdateEating()
{
    ++eatingFrame;
    switch (eatingStep) {
    case EatingStep::Chewing:
        if (eatingFrame == 16) {
            g_pPlaySE->Play(SoundEat, true);
        }
        if (eatingFrame == 24 && identLinePending) {
            g_pMessageWindow->FlushIdentified();
            identLinePending = 0;
            identLineFlushed = 1;
            g_pItem->CheckLastUnknownKind(IdentRowGrass);
        }
        if (eatingFrame < 64) {
            return;
        }
        if (identLinePending) {
            g_pItem->CheckLastUnknownKind(IdentRowGrass);
            identLinePending = 0;
        }
        eatingStep = ApplyEatenEffect();
        eatingFrame = 0;
        return;
    case EatingStep::Closing:
        if (eatingFrame >= 20) {
            EndEating();
        }
        return;
    case EatingStep::RiceBallExtra:
        if (eatingFrame >= 20) {
            ApplyRiceBallExtra();
            eatingStep = EatingStep::Closing;
            eatingFrame = 0;
        }
        return;
    case EatingStep::StoredWait:
        if (eatingFrame >= waitLength) {
            EndEating();
        }
        return;
    case EatingStep::Warping:
        if (UpdateWarp()) {
            EndEating();
        }
        return;
    }
}

void CCharacter::EndEating()
{
    g_pReplay->WaitAfterMessage(40);
    EndAction(false);
}

// Gives the food's effect and the step that follows the chewing.
EatingStep CCharacter::ApplyEatenEffect()
{
    if (eatenCategory == ItemRiceBall) {
        const int fill = RiceBallValue(eatenKind, ItemKindLayout::RiceBall::kFill);
        // On a full belly any rice ball raises the maximum instead of feeding; kind 4 does so on a
        // belly that is not full too, and fills it.
        if (belly == maxBelly || eatenKind == 4) {
            bool lineShown = false;
            if (eatenKind == 4 && belly < maxBelly) {
                g_pMessageWindow->ShowHeroineEvent(HeroineFull, 0, 0);
                lineShown = true;
            }
            // The raise is cut to the room left under the limit. With 3 points left, a raise of 5
            // gives 3; with none left, the full line is shown instead of a raise.
            const int raise = std::min(RiceBallValue(eatenKind, ItemKindLayout::RiceBall::kRaise),
                                       kMaxBellyLimit - maxBelly);
            SetMaxBelly(std::max(raise, 0), false);
            if (raise > 0) {
                g_pMessageWindow->ShowHeroineEvent(HeroineMaxBellyUp, raise, 0);
                lineShown = true;
            }
            SetBelly(maxBelly, 0, true);
            if (!lineShown) {
                g_pMessageWindow->ShowHeroineEvent(HeroineFull, 0, 0);
            }
        } else {
            // Kind 3 feeds a random amount starting at its fill value. The inner max keeps the
            // bounds in order when the fill is larger than the maximum belly.
            FillBelly(eatenKind == 3 ? g_pRandom->UniformInt(fill, std::max(fill, maxBelly)) : fill);
        }
        g_pPlaySE->Play(SoundGoodMeal, true);
        return eatenKind == 5 ? EatingStep::RiceBallExtra : EatingStep::Closing;
    }
    if (eatenCategory == ItemGrass) {
        const auto kind = static_cast<GrassKind>(eatenKind);
        if (kind != GrassKind::AppetiteUp) {
            SetBelly(5, 0, false);
        }
        // The level is remembered because the experience grass may raise it, and a level-up holds
        // the closing wait for 40 frames instead of 20.
        const int levelBefore = level;
        ApplyEatenGrass(kind);
        if (kind == GrassKind::Experience) {
            waitLength = level != levelBefore ? 40 : 20;
            return EatingStep::StoredWait;
        }
        return kind == GrassKind::Warp ? EatingStep::Warping : EatingStep::Closing;
    }
    // What is neither rice ball nor grass is a shield here, since Eat refuses the rest. It feeds
    // 25 belly and heals the amount EatShield stored.
    SetBelly(25, 0, false);
    RestoreHp(shieldMealHp, 0);
    if (brokenLinePending) {
        g_pMessageWindow->FlushIdentified();
        brokenLinePending = 0;
    }
    return EatingStep::Closing;
}

void CCharacter::ApplyRiceBallExtra()
{
    // The shift keeps the top two bits of a 16-bit draw, giving four equally likely cases: 40000
    // becomes 2 and brings sleep.
    switch (g_pRandom->Next16() >> 14) {
    case 0: Inflict(AdverseConfusion, GrassHeroineTurns(GrassKind::Confusion)); break;
    case 1: Inflict(AdverseBlindness, GrassHeroineTurns(GrassKind::Blindness)); break;
    case 2: Inflict(AdverseSleep, GrassHeroineTurns(GrassKind::Sleep)); break;
    default: Inflict(AdverseStrengthLoss, 1); break;
    }
}
