/*
 * Carries out the reading of a scroll as a sequence of steps advanced once a frame. Start checks
 * the command, copies the scroll and begins the splash; Update then counts frames and acts on the
 * current step until it returns true. When the splash ends, Apply runs the effect, removes what
 * was used up and leaves the step that still has to play. Longer effects hand over through SetStep
 * and share the target list, value and frameLimit. The source and target pointers refer to the
 * pack or the floor and hold only until Apply flushes the removals.
 */
#include "heroine/Scroll.h"

#include "common/FloorData.h"
#include "common/ItemKindLayout.h"
#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ScrollKind.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Used both for a refused reading and for the closing wait after an effect.
constexpr int kWait = 18;
constexpr int kIdentifyAt = 30;
constexpr int kMaxCount = 99;
// The size limit of the target list; ListTargets stops there, and further enemies are not
// affected.
constexpr int kMaxTargets = 40;
// Enemies of kinds with this trait are never the targets of a scroll.
// Frame counts of the blows' sub-states.
constexpr int kPopupFrames = 12;
constexpr int kAfterPopupsFrames = 8;
constexpr int kBetweenBlowsFrames = 14;
constexpr int kBlowShownFrames = 16;
constexpr int kHeatRingFrames = 15;
constexpr int kIdentifiedPauseFrames = 40;
constexpr int kPlusRaisedFrames = 30;
constexpr int kTargetIdentifiedFrames = 50;
constexpr int kUsesAddedFrames = 30;
constexpr int kSynthesisFrames = 40;
constexpr int kHealedFrames = 30;
constexpr int kCopiedFrames = 30;
// The colour gains 8 a frame and is full from frame 32; the remaining 16 frames hold it.
constexpr int kScreenFadeOutFrames = 48;
constexpr int kScreenFadeInFrames = 32;
constexpr int kSummonFadeInFrames = 32;

// The number stored with the scroll kind, used here mostly as a duration in turns; 0 for a kind
// without a record.
int EffectValue(int kind)
{
    const BYTE* record = CItem::KindRecord(ItemScroll, kind);
    return record != nullptr ? ItemKindInt(record, ItemKindLayout::Scroll::kEffectValue) : 0;
}

// A cell outside the grid belongs to no room, which keeps RoomIdAt from being asked about it.
int RoomOf(int x, int y)
{
    return IsInGrid(x, y) ? g_pMap->RoomIdAt(x, y) : CMap::kNoRoom;
}

// Orders by row, then by column, as long as x stays below 256: (5, 2) gives 517 and comes before
// (0, 3) with 768.
int CellOrder(const EnemyData* enemy)
{
    return enemy->y * 256 + enemy->x;
}

}  // namespace

CScroll::CScroll() = default;
CScroll::~CScroll() = default;

// Finds an item in the pack or under her feet. The output is set in every case, to null on
// failure, and the result says whether it was found.
bool CScroll::GetItem(ItemData** out, int slot, bool fromFloor)
{
    CCharacter& heroine = *g_pCharacter;
    if (!fromFloor) {
        // Slots come from the menu or from a recorded command; one out of range finds nothing.
        *out = heroine.IsValidSlot(slot) ? &heroine.items[slot] : nullptr;
        return *out != nullptr;
    }
    *out = g_pItem->GetFloorItem(heroine.cellX, heroine.cellY);
    // A real item on the cell comes before the trap. The trap's record is copied into a member, so
    // the pointer outlives this call.
    if (*out == nullptr && g_pFloorData->basic.trapsUsableAsItems) {
        const TrapCell cell = g_pTrap->GetCell(heroine.cellX, heroine.cellY);
        const ItemData* record = cell.kind != 0 ? g_pTrap->GetTrapItem(cell.kind) : nullptr;
        if (record != nullptr) {
            trapItem = *record;
            *out = &trapItem;
        }
    }
    return *out != nullptr;
}

// Checks the command before any state of the reading changes. A refusal still costs her a turn,
// but starts no splash and uses up no scroll.
void CScroll::Start(int sourceSlotIn, int targetSlotIn, ReadFlags flags)
{
    CCharacter& heroine = *g_pCharacter;
    const auto refuse = [&] { heroine.FinishWithWait(kWait, {.full = true, .countTurn = true}); };
    ItemData* found = nullptr;
    // The command may name an empty slot or another sort of item, so both are ruled out before the
    // source is used.
    if (!GetItem(&found, sourceSlotIn, flags.sourceFromFloor) || found->category != ItemScroll) {
        refuse();
        return;
    }
    source = found;
    target = nullptr;
    // A target that was asked for but not found refuses the reading. With none asked for, the
    // target stays null and each effect that needs one handles that.
    if (flags.hasTarget && !GetItem(&target, targetSlotIn, flags.targetFromFloor)) {
        refuse();
        return;
    }
    if (source->cursed) {
        g_pMessageWindow->ShowItemEvent(ItemIsCursed, source);
        refuse();
        return;
    }
    // The draw is made only while she has this ability, so other readings leave the random
    // sequence alone. With a 16-bit draw, half of them fail.
    if (heroine.braceletAbility == BraceletScrollFails && g_pRandom->Next16() <= 0x7FFF) {
        g_pPlaySE->Play(SoundRefused, true);
        heroine.IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletScrollFails));
        g_pMessageWindow->ShowFixedText(FixedText::CannotReadScroll);
        refuse();
        return;
    }
    heroine.BeginAction(true);
    heroine.CountTurn(heroine.speedClass);
    heroine.prevCellX = heroine.cellX;
    heroine.prevCellY = heroine.cellY;
    // The slots are kept beside the pointers because the removals work by slot and may move the
    // items.
    sourceSlot = sourceSlotIn;
    targetSlot = targetSlotIn;
    sourceFromFloor = flags.sourceFromFloor;
    targetFromFloor = flags.targetFromFloor;
    hasTarget = flags.hasTarget;
    SetStep(ScrollStep::ReadingSplash);
    frameLimit = 0;
    targetCount = litCount = targetIndex = litIndex = value = 0;
    // A copy, because Apply removes the scroll while later steps still need its kind for damage,
    // durations and popups.
    scroll = *source;
    // These members survive from the last reading; a leftover copyPending or targetUsedUp would
    // hand out or destroy an item again.
    levelUpDue = expGained = kindLearned = copyPending = targetUsedUp = 0;
    // The floor scroll is hidden while it is read; Apply removes it.
    if (sourceFromFloor) {
        source->hidden = 1;
    }
    g_pPlaySE->Play(SoundSpell, true);
    g_pEffect->StartSplash(0, heroine.cellX, heroine.cellY, 32.0f, 56.0f, 0);
    g_pMessageWindow->ShowItemEvent(ItemRead, &scroll);
}

// Returns true when the whole reading is over and false while it goes on. The caller must keep
// calling once a frame, since the waits are counted here.
bool CScroll::Update()
{
    ++frame;
    switch (step) {
    case ScrollStep::ClosingWait:
        return frame >= kWait;
    case ScrollStep::ReadingSplash:
        UpdateReading();
        return false;
    case ScrollStep::IdentifiedPause:
        return frame >= frameLimit;
    case ScrollStep::TargetPopups:
        if (frame >= kPopupFrames) {
            ShowNextPopup();
        }
        return false;
    case ScrollStep::AfterPopups:
        // Waits for the time and for the last popup to vanish, so the first blow does not land
        // beneath one.
        if (frame >= kAfterPopupsFrames && g_pEffect->popupCount == 0) {
            NextBlow(true);
        }
        return false;
    case ScrollStep::BetweenBlows:
        if (frame >= kBetweenBlowsFrames) {
            DealBlow();
        }
        return false;
    case ScrollStep::BlowShown:
        if (frame >= kBlowShownFrames) {
            EndBlowStep();
        }
        return false;
    case ScrollStep::Defeat:
        if (frame >= kDeathDropFrame) {
            FinishDefeat();
        }
        return false;
    // No frame test here: the flight has to be moved on every frame, and FinishDropFlight checks
    // the wait itself.
    case ScrollStep::DropFlight:
        FinishDropFlight();
        return false;
    case ScrollStep::LevelUp:
        if (frame >= kLevelUpFrames) {
            NextBlow(false);
        }
        return false;
    case ScrollStep::HeatedRing:
        if (frame >= kHeatRingFrames) {
            FinishHeatedFloor();
        }
        return false;
    case ScrollStep::PlusRaised:
        // The finishing call runs once the wait is over and moves to another step at once, so it
        // cannot run twice.
        return frame >= kPlusRaisedFrames && FinishPlusRaised();
    case ScrollStep::Sparkle:
        return g_pEffect->MoveSparkle();
    case ScrollStep::TargetIdentified:
        return frame >= kTargetIdentifiedFrames && FinishTargetIdentified();
    case ScrollStep::UsesAdded:
        return frame >= kUsesAddedFrames && FinishUsesAdded();
    case ScrollStep::Synthesis:
        return frame >= kSynthesisFrames;
    case ScrollStep::Healed:
        if (frame >= kHealedFrames) {
            FinishRecovery();
        }
        return false;
    case ScrollStep::FadeOutWater:
    case ScrollStep::FadeOutRoom:
        UpdateFadeOut();
        return false;
    case ScrollStep::FadeIn:
        UpdateFadeIn();
        return false;
    case ScrollStep::Copied:
        return frame >= kCopiedFrames;
    case ScrollStep::Explosion:
        return g_pCharacter->UpdateExplosion();
    case ScrollStep::SummonFadeIn:
        return UpdateSummonFadeIn();
    }
    // A step without a case ends the reading instead of holding the game in it.
    return true;
}

// Changes the step and restarts its clock together. Update counts before it tests, so a step
// entered during one update sees frame 1 in the next.
void CScroll::SetStep(ScrollStep next)
{
    step = next;
    frame = 0;
}

void CScroll::UpdateReading()
{
    if (frame == kIdentifyAt) {
        LearnKind();
    }
    if (g_pEffect->MoveSplash()) {
        // The kind is learnt by the reading, not by the splash: a splash that ends early
        // still leaves the scroll known before its effect.
        if (frame < kIdentifyAt) {
            LearnKind();
        }
        Apply();
    }
}

// After a defeat: once the dropped item has landed and the wait is over, the level-up or the next blow.
void CScroll::FinishDropFlight()
{
    // Called before the frame test, so the dropped item keeps moving even while the wait runs.
    const bool landed = g_pEnemy->UpdateDropFlight();
    if (!landed || frame < frameLimit) {
        return;
    }
    if (levelUpDue) {
        SetStep(ScrollStep::LevelUp);
        g_pCharacter->CheckLevelUp(true);
        g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
    } else {
        NextBlow(false);
    }
}

// The rest of the weapon or shield plus: the raised item's curse is lifted. True when the reading is done.
bool CScroll::FinishPlusRaised()
{
    // Set before Uncurse, which may replace it with the sparkle step; the result then is false and
    // the sparkle plays to its end. The item is looked up again by category because the scroll's
    // removal may have moved it.
    SetStep(ScrollStep::ClosingWait);
    ItemData* item = g_pCharacter->FindEquipped(value);
    return item == nullptr || !Uncurse(item, false, false);
}

// The uses scrolls after identifying their target: the uses are added. True when the reading is done.
bool CScroll::FinishTargetIdentified()
{
    // ChargeTarget chooses the next step. If it chooses none, because the uses are full and there
    // is no curse, the step is still ClosingWait and the reading ends.
    SetStep(ScrollStep::ClosingWait);
    ChargeTarget();
    return step == ScrollStep::ClosingWait;
}

// The uses scrolls after adding the uses: the target's curse is lifted. True when the reading is done.
bool CScroll::FinishUsesAdded()
{
    // As after a raised plus, the reading goes on only if a curse was really lifted and the
    // sparkle has begun.
    SetStep(ScrollStep::ClosingWait);
    return target == nullptr || !Uncurse(target, false, false);
}

bool CScroll::UpdateSummonFadeIn()
{
    // The fade is over at frame 32; EndSummonFade closes it before the reading ends.
    if (frame < kSummonFadeInFrames) {
        g_pEnemy->FadeInSummoned(frame);
        return false;
    }
    g_pEnemy->EndSummonFade();
    return true;
}

// The screen fade of the drain-water scroll (white) and the big-room scroll (black): it fades out,
// the floor changes under the full colour, and it fades in.
void CScroll::StartFade(bool white, ScrollStep fadeOut)
{
    CCharacter& heroine = *g_pCharacter;
    heroine.fadeActive = 1;
    heroine.fadeWhite = white;
    heroine.fadeAlpha = 0;
    SetStep(fadeOut);
}

void CScroll::UpdateFadeOut()
{
    CCharacter& heroine = *g_pCharacter;
    if (frame < kScreenFadeOutFrames) {
        // Frame 10 gives 80; from frame 32 the product passes 255 and is clamped.
        heroine.fadeAlpha = std::min(8 * frame, 255);
        return;
    }
    heroine.fadeAlpha = 255;
    // The map changes while the screen is fully covered. The step still tells which scroll is at
    // work, so it is read before SetStep replaces it.
    if (step == ScrollStep::FadeOutWater) {
        g_pMap->DrainWater();
        ShowText(FixedText::WaterDrained);
    } else {
        g_pPlaySE->Play(SoundWallCrumbles, true);
        g_pMap->MakeBigRoom();
        ShowText(FixedText::FloorMadeOneRoom);
    }
    SetStep(ScrollStep::FadeIn);
}

void CScroll::UpdateFadeIn()
{
    CCharacter& heroine = *g_pCharacter;
    if (frame < kScreenFadeInFrames) {
        // Counts down from 248 at frame 1 to 8 at frame 31.
        heroine.fadeAlpha = (kScreenFadeInFrames - frame) * 8;
        return;
    }
    SetStep(ScrollStep::ClosingWait);
    heroine.fadeActive = 0;
    heroine.fadeAlpha = 0;
}

void CScroll::ShowText(FixedText text)
{
    g_pMessageWindow->ShowFixedText(text);
}

// The way out for an effect that finds nothing to do. The wording depends on whether this very
// reading has just revealed the scroll's kind.
void CScroll::NothingHappens()
{
    SetStep(ScrollStep::ClosingWait);
    g_pPlaySE->Play(SoundNoEffect, true);
    ShowText(kindLearned ? FixedText::NothingHappened : FixedText::ButNothingHappened);
}

// The same for an effect with a chosen item; callers make sure that the target is not null.
void CScroll::NothingHappensToTarget()
{
    g_pPlaySE->Play(SoundNoEffect, true);
    SetStep(ScrollStep::ClosingWait);
    g_pMessageWindow->ShowItemEvent(ItemNoEffect, target);
}

// Does nothing for a known kind, so it may be called at any point of the reading.
void CScroll::LearnKind()
{
    if (!g_pItem->IsKindUnknown(ItemScroll, scroll.kind)) {
        return;
    }
    kindLearned = 1;
    g_pItem->SetKindKnown(IdentRowScroll, scroll.kind, true);
    // The scroll in hand is a copy outside the pack, so it is marked and renamed here. Otherwise
    // the message would show the unidentified name.
    scroll.kindKnown = 1;
    g_pItem->UpdateName(&scroll);
    g_pMessageWindow->ShowItemEvent(ItemSeemsToBe, &scroll);
}

// The order matters. The effect runs while slots and pointers still match the pack, then the used
// items go in one flush, then the surviving target is found again and a copy is handed out.
void CScroll::Apply()
{
    CCharacter& heroine = *g_pCharacter;
    // The default for effects that are over at once; those with more to show replace it.
    SetStep(ScrollStep::ClosingWait);
    heroine.ClearRemovalList();
    if (!sourceFromFloor) {
        // Queued by its slot and not yet removed, so the target's slot and pointer stay valid
        // during the effect.
        heroine.QueueItemRemoval(sourceSlot);
    }
    RunEffect();
    // Done before a copy is dropped, so that the cell is free for it.
    if (sourceFromFloor) {
        g_pItem->RemoveFromFloor(g_pItem->GetFloorItem(heroine.cellX, heroine.cellY), true, true);
    }
    // Vanishing and synthesis only mark the target; it is taken away here, after their messages
    // and merging have used it.
    if (targetUsedUp && target != nullptr) {
        if (targetFromFloor) {
            heroine.LiftFromFloor(target, heroine.cellX, heroine.cellY);
        } else {
            heroine.QueueItemRemoval(targetSlot);
        }
    }
    heroine.FlushRemovals();
    // After the flush these pointers may refer to moved or removed items. Only the two charging
    // steps need the target later, so only they look it up again.
    source = nullptr;
    const bool charging = step == ScrollStep::TargetIdentified || step == ScrollStep::UsesAdded;
    target = charging ? TargetAfterRemovals() : nullptr;
    // Comes last because the read scroll has then freed its slot, which makes room even in a full
    // pack.
    if (copyPending) {
        HandOutCopy();
    }
}

void CScroll::RunEffect()
{
    CCharacter& heroine = *g_pCharacter;
    // Decided by the copied scroll, not the source. Each effect leaves the closing wait in place
    // or sets the step it continues in.
    switch (scroll.kind) {
    case ScrollIdentify:
        IdentifyTarget();
        break;
    case ScrollHalfBlow:
    case ScrollRandomBlow:
        StartBlows();
        break;
    case ScrollHeatedFloor:
        HeatFloor();
        break;
    case ScrollFloorMap:
        RevealFloorMap();
        break;
    case ScrollFloorSight:
        // A false result means that the flag was already set and the player has been told that
        // nothing happened.
        if (SetFloorFlag(heroine.scrollReveal)) {
            heroine.UpdateLitRect();
            ShowRevealed(FixedText::EnemiesSensed);
        }
        break;
    case ScrollConfusion:
        GiveTargetsCondition(ConditionConfused, FixedText::NearbyEnemiesConfused, false);
        break;
    case ScrollRampage:
        GiveTargetsCondition(ConditionRampage, FixedText::NearbyEnemiesRampage, false);
        break;
    case ScrollSleep:
        GiveTargetsCondition(ConditionAsleep, FixedText::NearbyEnemiesAsleep, false);
        break;
    case ScrollBinding:
        GiveTargetsCondition(ConditionFeetBound, FixedText::NearbyEnemiesBound, false);
        break;
    case ScrollFreezing:
        GiveTargetsCondition(ConditionFrozen, FixedText::NearbyEnemiesFrozen, true);
        break;
    case ScrollWeaponPlus:
        RaiseEquipment(ItemWeapon);
        break;
    case ScrollShieldPlus:
        RaiseEquipment(ItemShield);
        break;
    case ScrollAmuletUses:
        AddUses(ItemAmulet);
        break;
    case ScrollStaffUses:
        AddUses(ItemStaff);
        break;
    case ScrollWeaponSynthesis:
        Synthesize(ItemWeapon);
        break;
    case ScrollShieldSynthesis:
        Synthesize(ItemShield);
        break;
    case ScrollUncurse:
        // No single item, but the whole pack and the item underfoot; a message follows even when
        // nothing was cursed.
        Uncurse(nullptr, true, true);
        break;
    case ScrollRecovery:
        Recover();
        break;
    case ScrollDrainWater:
        StartDrainingWater();
        break;
    case ScrollBigRoom:
        StartBigRoom();
        break;
    case ScrollCopy:
        CopyTarget();
        break;
    case ScrollTrapGuard:
        if (SetFloorFlag(heroine.trapGuard)) {
            ShowRevealed(FixedText::TrapsWillNotTrigger);
        }
        break;
    case ScrollTrapScatter:
        ScatterTraps();
        break;
    case ScrollMissileGuard:
        if (SetFloorFlag(heroine.missileGuard)) {
            ShowRevealed(FixedText::MissilesWillMiss);
        }
        break;
    case ScrollSelfSeal:
        heroine.Inflict(AdverseSeal, EffectValue(ScrollSelfSeal));
        break;
    case ScrollSelfSlow:
        heroine.Inflict(AdverseSlowness, EffectValue(ScrollSelfSlow));
        break;
    case ScrollVanish:
        DestroyTarget();
        break;
    case ScrollExplosion:
        Explode();
        break;
    case ScrollSummon:
        SummonEnemies();
        break;
    default:
        NothingHappens();
        break;
    }
}

// With the revealing sound.
void CScroll::ShowRevealed(FixedText text)
{
    g_pPlaySE->Play(SoundRevealed, true);
    ShowText(text);
}

void CScroll::RevealFloorMap()
{
    // A floor already explored in full still uses up the scroll, with the message that nothing
    // happened.
    if (g_pMiniMap->IsAllExplored()) {
        NothingHappens();
        return;
    }
    g_pMiniMap->Reveal(0, 0, kMapWidth, kMapHeight);
    g_pMiniMap->Refresh(0, 0, kMapWidth, kMapHeight, false, true);
    ShowRevealed(FixedText::FloorMapKnown);
}

// Floor sight, trap guard and missile guard: one flag of hers for the rest of the floor, which her
// sight flags follow. False, when she has it already, and nothing happens.
bool CScroll::SetFloorFlag(BYTE& flag)
{
    if (flag) {
        NothingHappens();
        return false;
    }
    flag = 1;
    g_pCharacter->UpdateSightFlags();
    return true;
}

void CScroll::AddUses(int category)
{
    // Full uses alone do not make the scroll pointless: a cursed target can still be freed and an
    // unknown one identified, so both are let through.
    const bool full = target != nullptr && target->count >= kMaxCount && !target->cursed && target->kindKnown;
    if (target == nullptr || target->category != category || full) {
        if (target != nullptr) {
            NothingHappensToTarget();
        } else {
            NothingHappens();
        }
        return;
    }
    // Kept for GetPose, which needs the category after the target pointer has been looked up anew.
    value = category;
    ChargeTarget();
}

// The healing shows first; FinishRecovery brings the second part 30 frames later.
void CScroll::Recover()
{
    CCharacter& heroine = *g_pCharacter;
    SetStep(ScrollStep::Healed);
    heroine.AddHP(heroine.maxHp, true);
    g_pPlaySE->Play(SoundHealed, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineHpFull, 0, 0);
}

void CScroll::StartDrainingWater()
{
    // Tested before the fade, so a floor without water does not go white for nothing.
    if (!g_pMap->HasWater()) {
        NothingHappens();
        return;
    }
    StartFade(true, ScrollStep::FadeOutWater);
    g_pPlaySE->Play(SoundShimmer, true);
}

void CScroll::StartBigRoom()
{
    if (g_pMap->isBigRoom) {
        NothingHappens();
        return;
    }
    StartFade(false, ScrollStep::FadeOutRoom);
}

// The copy is handed out once the read scroll has left her pack.
void CScroll::CopyTarget()
{
    // The copying scroll cannot copy itself, so it cannot be multiplied without end.
    if (target == nullptr || target->category != ItemScroll || target->kind == ScrollCopy) {
        NothingHappens();
        return;
    }
    SetStep(ScrollStep::Copied);
    copyPending = 1;
    // Copied whole now, since the target pointer is dropped before the copy is handed out.
    copy = *target;
    copy.origin = ItemOriginFixed;
    // The copy takes over neither a curse nor a shop debt, and it is not worn.
    copy.equipped = copy.cursed = copy.unpaid = copy.charged = 0;
    // The colour class depends on the curse flags, so the name data is rebuilt after clearing
    // them.
    g_pItem->UpdateName(&copy);
    g_pPlaySE->Play(SoundPickUp, true);
    g_pMessageWindow->ShowItemEvent(ItemCopied, &copy);
}

void CScroll::ScatterTraps()
{
    const CCharacter& heroine = *g_pCharacter;
    // With a weight total of 0 there is no trap kind to draw from.
    if (g_pTrap->GetWeightTotal() == 0) {
        NothingHappens();
        return;
    }
    g_pMap->ScatterTraps(heroine.cellX - 8, heroine.cellY - 8, heroine.cellX + 9, heroine.cellY + 9, 48, 80);
    g_pPlaySE->Play(SoundTrapsScattered, true);
    ShowText(FixedText::TrapsScattered);
}

void CScroll::DestroyTarget()
{
    if (target == nullptr) {
        NothingHappens();
        return;
    }
    // Marks it for Apply; the item stays in place so that the message can still name it.
    targetUsedUp = 1;
    g_pPlaySE->Play(SoundWeakened, true);
    g_pMessageWindow->ShowItemEvent(ItemVanished, target);
}

void CScroll::Explode()
{
    CCharacter& heroine = *g_pCharacter;
    // From here on UpdateExplosion decides when the reading ends.
    SetStep(ScrollStep::Explosion);
    ShowText(FixedText::HeroineExploded);
    heroine.StartExplosion(heroine.cellX, heroine.cellY, nullptr, ExplosionPlain, nullptr, {.silent = true});
}

void CScroll::SummonEnemies()
{
    if (!g_pEnemy->Summon(g_pMap->stairsX, g_pMap->stairsY, 0, 0, 3, true)) {
        NothingHappens();
        return;
    }
    ShowText(FixedText::EnemySummoned);
    g_pPlaySE->Play(SoundSummoned, true);
    // Enemies that appear out of sight need no fade, so it is closed at once and the reading goes
    // straight to the closing wait.
    if (g_pEnemy->IsSummonedVisible()) {
        SetStep(ScrollStep::SummonFadeIn);
    } else {
        g_pEnemy->EndSummonFade();
    }
}

// The second part of the recovery scroll: the enemies next to her are paralysed; with none to paralyse, an empty
// belly is refilled or lost strength restored.
void CScroll::FinishRecovery()
{
    CCharacter& heroine = *g_pCharacter;
    SetStep(ScrollStep::ClosingWait);
    ListTargets(true);
    int paralysed = 0;
    // Drops the already paralysed from the list in place. The write index never passes the read
    // index, so no entry is lost: of A, B, C with B paralysed, A and C remain.
    for (int i = 0; i < targetCount; ++i) {
        if (!g_pEnemy->HasCondition(targets[i], ConditionParalysed)) {
            targets[paralysed++] = targets[i];
        }
    }
    targetCount = paralysed;
    if (targetCount > 0) {
        GiveConditionToTargets(ConditionParalysed, FixedText::NearbyEnemiesParalysed);
    } else if (heroine.belly == 0) {
        g_pPlaySE->Play(SoundGoodMeal, true);
        heroine.FillBelly(200);
    } else if (heroine.strength == 0) {
        heroine.AddStrength(heroine.maxStrength, true, true);
        g_pPlaySE->Play(SoundHealed, true);
        ShowText(FixedText::StrengthRestored);
    }
}

// ---------------------------------------------------------------------------------------------
// The kinds that act on the enemies around her

// The enemies of her room when she stands in one, else those next to her; frozen enemies and kinds
// untouched by scrolls are never targets.
void CScroll::ListTargets(bool adjacentOnly)
{
    const CCharacter& heroine = *g_pCharacter;
    // Without a room the first test below fails for every enemy, which leaves those at distance 1.
    const int room = adjacentOnly ? CMap::kNoRoom : RoomOf(heroine.cellX, heroine.cellY);
    targetCount = 0;
    for (EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr && targetCount < kMaxTargets;
         enemy = enemy->next) {
        if (g_pEnemy->HasTrait(enemy, TraitUntouchedByRoomScrolls) || g_pEnemy->HasCondition(enemy, ConditionFrozen)) {
            continue;
        }
        const bool sameRoom = room != CMap::kNoRoom && RoomOf(enemy->x, enemy->y) == room;
        // Being adjacent counts even when she stands in a room, so an enemy just outside it in a
        // corridor is hit as well.
        if (sameRoom || g_pEnemy->Distance(heroine.cellX, heroine.cellY, enemy->x, enemy->y) == 1) {
            targets[targetCount++] = enemy;
        }
    }
}

// Used by the confusion, rampage, sleep, binding and freezing scrolls; freezing passes true and
// reaches only adjacent enemies.
void CScroll::GiveTargetsCondition(int condition, FixedText text, bool adjacentOnly)
{
    ListTargets(adjacentOnly);
    if (targetCount == 0) {
        NothingHappens();
        return;
    }
    GiveConditionToTargets(condition, text);
}

void CScroll::GiveConditionToTargets(int condition, FixedText text)
{
    // Taken from the scroll being read, so the paralysis of the recovery scroll lasts as long as
    // that scroll's own record says.
    const int turns = EffectValue(scroll.kind);
    for (int i = 0; i < targetCount; ++i) {
        g_pEnemy->GiveCondition(targets[i], condition, turns, false, false);
    }
    g_pPlaySE->Play(g_pEnemy->ConditionSound(condition), true);
    ShowText(text);
}

// The blow scrolls: popups over the targets she can see, then one blow after the other, top row first.
void CScroll::StartBlows()
{
    ListTargets(false);
    if (targetCount == 0) {
        NothingHappens();
        return;
    }
    // Enemies are listed in list order, so sorting by cell makes the blows run visibly from the
    // top row down.
    std::stable_sort(targets, targets + targetCount,
                     [](const EnemyData* a, const EnemyData* b) { return CellOrder(a) < CellOrder(b); });
    litCount = 0;
    for (int i = 0; i < targetCount; ++i) {
        // Only lit enemies get a popup; the blows below still go through every target, seen or
        // not.
        if (g_pMap->IsLit(targets[i]->x, targets[i]->y)) {
            litTargets[litCount++] = targets[i];
        }
    }
    litIndex = 0;
    targetIndex = 0;
    ShowNextPopup();
}

void CScroll::ShowNextPopup()
{
    // With no lit enemy this is true on the first call, so the blows follow without popups.
    if (litIndex >= litCount) {
        SetStep(ScrollStep::AfterPopups);
        return;
    }
    SetStep(ScrollStep::TargetPopups);
    // The wind sounds once for the whole row of popups.
    if (litIndex == 0) {
        g_pPlaySE->Play(SoundWind, true);
    }
    // The index moves on at once, so the next call takes the following enemy.
    const EnemyData* enemy = litTargets[litIndex++];
    const PopupKind kind = scroll.kind == ScrollHalfBlow ? PopupFlippingSprite : PopupOpenClose;
    g_pEffect->AddPopup(kind, 0, enemy->x, enemy->y);
}

// The first blow keeps index 0 and lands at once; later ones move on and wait 14 frames. Past the
// last target, the closing wait ends the reading.
void CScroll::NextBlow(bool first)
{
    if (!first) {
        ++targetIndex;
    }
    if (targetIndex >= targetCount) {
        SetStep(ScrollStep::ClosingWait);
    } else if (first) {
        DealBlow();
    } else {
        SetStep(ScrollStep::BetweenBlows);
    }
}

void CScroll::DealBlow()
{
    SetStep(ScrollStep::BlowShown);
    EnemyData* enemy = targets[targetIndex];
    bool critical = false;
    // The copied scroll is passed along, so the damage rule can tell the two blow scrolls apart.
    const int damage = g_pEnemy->CalcDamage(enemy, EnemyDamageBlowScroll, &scroll, 0, &critical, false);
    g_pEnemy->OnDamaged(enemy, damage);
    g_pEnemy->AddHp(enemy, -damage, false);
    // A blow that does nothing leaves the enemy's pose alone and plays the other sound.
    if (damage > 0) {
        enemy->actionState = EnemyHurtByScroll;
    }
    g_pPlaySE->Play(damage > 0 ? SoundEnemyHurt : SoundNoDamage, true);
    g_pMessageWindow->ShowBattleEvent(BattleDamage, enemy, nullptr, damage, false);
}

void CScroll::EndBlowStep()
{
    EnemyData* enemy = targets[targetIndex];
    // Checked after the blow has been shown for 16 frames, not when it lands, so the hit is seen
    // before the defeat.
    if (g_pEnemy->GetHp(enemy) <= 0) {
        DefeatTarget();
        return;
    }
    g_pEnemy->SetIdle(enemy);
    NextBlow(false);
}

void CScroll::DefeatTarget()
{
    CCharacter& heroine = *g_pCharacter;
    SetStep(ScrollStep::Defeat);
    EnemyData* enemy = targets[targetIndex];
    g_pEnemy->EndDisguise(enemy);
    enemy->actionState = EnemyKilledByScroll;
    const int experience = g_pEnemy->GetExperience(enemy, true);
    heroine.AddExp(experience);
    expGained = experience > 0;
    // Asked after the experience has been added, since that may be what makes the level-up due.
    levelUpDue = heroine.CanLevelUp();
    g_pMessageWindow->ShowBattleEvent(BattleDefeated, enemy, nullptr, experience, false);
}

void CScroll::FinishDefeat()
{
    SetStep(ScrollStep::DropFlight);
    // The wait depends on the gained experience and the pending level-up, both set by
    // DefeatTarget.
    frameLimit = g_pCharacter->GetDefeatWait(expGained, levelUpDue);
    EnemyData* enemy = targets[targetIndex];
    // The list must not keep a pointer to an enemy about to be removed. NextBlow moves past this
    // entry and does not read it again.
    targets[targetIndex] = nullptr;
    // Before Remove, because the drop still needs the enemy.
    g_pEnemy->DropOnDeath(enemy, nullptr);
    g_pEnemy->Remove(enemy);
}

// The heated-floor scroll: heated floor on the eight cells around her now, and on the outer ring of the 5 x 5 block
// wherever the inner ring let it through, 15 frames later.
void CScroll::HeatFloor()
{
    const CCharacter& heroine = *g_pCharacter;
    const int turns = EffectValue(ScrollHeatedFloor);
    const int x = heroine.cellX;
    const int y = heroine.cellY;
    // Her own cell is only tested; a refusal there ends the effect before anything is placed.
    if (g_pMap->PlaceTempTile(x, y, false, turns, TempTileTest, false) == TempTileRefused) {
        NothingHappens();
        return;
    }
    TempTileResult inner[3][3] = {};
    bool neighbourPlaced = false;
    for (int direction = 0; direction < 8; ++direction) {
        int nx = x;
        int ny = y;
        CCharacter::StepToward(nx, ny, direction);
        const TempTileResult result = g_pMap->PlaceTempTile(nx, ny, false, turns, TempTilePlaceQueued, false);
        // Indexed by offset plus one, so the cell up and to the left is [0][0]. The middle entry
        // is never filled, nor asked for later, as a ring cell leads to at least one step off
        // centre.
        inner[ny - y + 1][nx - x + 1] = result;
        neighbourPlaced = neighbourPlaced || result == TempTilePlaced;
    }
    bool ringMarked = false;
    // Left from the last reading otherwise; FinishHeatedFloor places a tile for each mark.
    std::memset(area, 0, sizeof area);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Keeps the 16 outer cells of the 5 x 5 block.
            if (std::max(std::abs(dx), std::abs(dy)) != 2) {
                continue;
            }
            // The inner cells between a ring cell and her: halved toward her, and clamped to one step.
            const bool reached = inner[dy / 2 + 1][dx / 2 + 1] != TempTileRefused ||
                                 inner[std::clamp(dy, -1, 1) + 1][std::clamp(dx, -1, 1) + 1] != TempTileRefused;
            // The cell at (2, 1) is reached through (1, 0), its halves, or (1, 1), its clamped
            // steps; one of them not refusing is enough. This is a test only, and the tile is
            // placed when the ring step ends.
            if (reached && g_pMap->PlaceTempTile(x + dx, y + dy, false, turns, TempTileTest, false) == TempTilePlaced) {
                area[dy + 2][dx + 2] = 1;
                ringMarked = true;
            }
        }
    }
    // When neither the inner ring nor the outer one took a tile, the scroll had no effect.
    if (!neighbourPlaced && !ringMarked) {
        NothingHappens();
        return;
    }
    // Silent if only the outer ring will be heated; its own sound comes with it.
    if (neighbourPlaced) {
        g_pPlaySE->Play(SoundHeatedFloor, true);
    }
    SetStep(ScrollStep::HeatedRing);
}

void CScroll::FinishHeatedFloor()
{
    const CCharacter& heroine = *g_pCharacter;
    const int turns = EffectValue(ScrollHeatedFloor);
    bool any = false;
    for (int dy = 0; dy < 5; ++dy) {
        for (int dx = 0; dx < 5; ++dx) {
            if (area[dy][dx]) {
                // The marks are stored from 0 to 4, so 2 is taken off to get back to an offset
                // from her cell.
                g_pMap->PlaceTempTile(heroine.cellX + dx - 2, heroine.cellY + dy - 2, false, turns, TempTilePlaceQueued,
                                      false);
                any = true;
            }
        }
    }
    // The tiles were placed as queued, and the map display is brought up to date once after the
    // loop.
    g_pMiniMap->Flush();
    if (any) {
        g_pPlaySE->Play(SoundHeatedFloor, true);
    }
    SetStep(ScrollStep::ClosingWait);
}

void CScroll::IdentifyOne(ItemData* item)
{
    item->curseKnown = 1;
    CItem::SetIdentified(item);
    // A negative row means that the category has no kinds to identify, so its items count as known
    // by themselves.
    const int row = CItem::IdentRow(item->category);
    // An unknown kind is learnt for the whole kind; otherwise only this item's flags and name
    // change.
    if (row >= 0 && g_pItem->IsKindUnknown(item->category, item->kind)) {
        g_pItem->SetKindKnown(row, item->kind, true);
    } else {
        item->kindKnown = item->kindKnown || row < 0;
        g_pItem->UpdateName(item);
    }
}

void CScroll::IdentifyTarget()
{
    CCharacter& heroine = *g_pCharacter;
    // With a 16-bit draw, 8192 of 65536 values, or one in eight, identify everything she carries.
    // The draw comes before the target is checked, so this can happen without a target too.
    if (g_pRandom->Next16() <= 8191) {
        bool any = false;
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (!CItem::IsFullyKnown(&heroine.items[i])) {
                IdentifyOne(&heroine.items[i]);
                any = true;
            }
        }
        // A scroll read from the floor is itself the item underfoot and about to be used up, so it
        // is not looked at.
        ItemData* underfoot = sourceFromFloor ? nullptr : g_pItem->GetFloorItem(heroine.cellX, heroine.cellY);
        if (underfoot != nullptr && !CItem::IsFullyKnown(underfoot)) {
            IdentifyOne(underfoot);
            any = true;
        }
        if (any) {
            SetStep(ScrollStep::ClosingWait);
            ShowRevealed(FixedText::AllItemsIdentified);
        } else if (target != nullptr) {
            NothingHappensToTarget();
        } else {
            NothingHappens();
        }
        return;
    }
    if (target == nullptr) {
        NothingHappens();
        return;
    }
    if (CItem::IsFullyKnown(target)) {
        NothingHappensToTarget();
        return;
    }
    SetStep(ScrollStep::IdentifiedPause);
    // The pause keeps the result on view; its length is read through frameLimit by Update.
    frameLimit = kIdentifiedPauseFrames;
    IdentifyOneWithMessage(target);
}

// "<before>は" / "<after>だった", with the identification sound.
void CScroll::IdentifyOneWithMessage(ItemData* item)
{
    // Taken by value because IdentifyOne changes the item in place, and the message needs both the
    // old and the new name.
    const ItemData before = *item;
    IdentifyOne(item);
    g_pPlaySE->Play(SoundRevealed, true);
    g_pMessageWindow->ShowItemPairEvent(ItemPairTurnedOut, &before, item);
}

// Lifts the curse of one item or of everything she has at hand, and returns whether one was
// lifted. Callers use that to know if the sparkle step now runs.
bool CScroll::Uncurse(ItemData* item, bool all, bool messageWhenNone)
{
    CCharacter& heroine = *g_pCharacter;
    bool any = false;
    const auto handle = [&](ItemData* each, bool alone) {
        if (each->cursed) {
            if (alone) {
                g_pMessageWindow->ShowItemEvent(ItemUncursed, each);
            }
            g_pItem->IdentifyAndUncurse(each);
            any = true;
        } else if (!each->curseKnown) {
            // An item that turns out not to be cursed gets its curse state revealed, but does not
            // count as a success.
            g_pItem->Identify(each, true, false);
        }
    };
    if (all) {
        // The scroll being read is still in the pack here and passes through the same handling.
        for (int i = 0; i < heroine.itemCount; ++i) {
            handle(&heroine.items[i], false);
        }
        if (ItemData* underfoot = g_pItem->GetFloorItem(heroine.cellX, heroine.cellY)) {
            handle(underfoot, false);
        }
    } else if (item != nullptr) {
        handle(item, true);
    }
    if (any) {
        // Replaces the closing wait that the caller may have set.
        SetStep(ScrollStep::Sparkle);
        g_pPlaySE->Play(SoundCurseLifted, true);
        g_pEffect->StartSparkle(0, true);
        if (all) {
            ShowText(FixedText::ItemsUncursed);
        }
    } else if (messageWhenNone) {
        NothingHappens();
    }
    return any;
}

// Takes one stage at a call. An unknown item is identified first, and FinishTargetIdentified calls
// again to add the uses. The curse is lifted after that, or at once when the uses are full.
void CScroll::ChargeTarget()
{
    if (target == nullptr) {
        return;
    }
    if (!target->kindKnown) {
        SetStep(ScrollStep::TargetIdentified);
        IdentifyOneWithMessage(target);
        return;
    }
    if (target->count < kMaxCount) {
        SetStep(ScrollStep::UsesAdded);
        int n = target->category == ItemAmulet ? g_pRandom->Range(3, 7) : g_pRandom->Range(2, 5);
        // Cuts the draw to the room left: at 97 uses, a draw of 5 adds 2.
        n = std::min(n, kMaxCount - target->count);
        g_pPlaySE->Play(SoundRaised, true);
        // Shown before the uses are added, while the item still has its old count.
        g_pMessageWindow->ShowChargeEvent(ChargeUsesUp, target, n);
        g_pItem->AddPlusValue(target, n);
        return;
    }
    Uncurse(target, false, false);
}

// The charged target once the read scroll has left the inventory: a slot after the scroll's moved up.
ItemData* CScroll::TargetAfterRemovals() const
{
    CCharacter& heroine = *g_pCharacter;
    if (targetFromFloor) {
        return g_pItem->GetFloorItem(heroine.cellX, heroine.cellY);
    }
    // With the scroll in slot 2 and the target in slot 5, the target is now in slot 4. A target
    // before the scroll, or a scroll read from the floor, leaves the slot unchanged.
    const int slot = !sourceFromFloor && sourceSlot < targetSlot ? targetSlot - 1 : targetSlot;
    return heroine.IsValidSlot(slot) ? &heroine.items[slot] : nullptr;
}

void CScroll::RaiseEquipment(int category)
{
    value = category;
    ItemData* item = g_pCharacter->FindEquipped(category);
    if (item == nullptr) {
        NothingHappens();
        return;
    }
    // At the highest plus the scroll can still lift a curse; without one, nothing happens.
    if (item->plus > CItem::kMaxPlus - 1) {
        Uncurse(item, false, true);
        return;
    }
    // With a 16-bit draw, one reading in eight raises by 3 instead of 1. The limit below cuts it,
    // so one step under the maximum gains 1.
    int n = g_pRandom->Next16() < 8192 ? 3 : 1;
    n = std::min(n, CItem::kMaxPlus - item->plus);
    SetStep(ScrollStep::PlusRaised);
    g_pPlaySE->Play(SoundRaised, true);
    g_pMessageWindow->ShowChargeEvent(ChargeStrengthUp, item, n);
    g_pItem->AddPlusValue(item, n);
}

void CScroll::Synthesize(int category)
{
    ItemData* equipped = g_pCharacter->FindEquipped(category);
    // The worn item cannot be merged into itself, since the target is used up afterwards.
    if (equipped == nullptr || target == nullptr || target->category != category || target == equipped) {
        NothingHappens();
        return;
    }
    SetStep(ScrollStep::Synthesis);
    value = category;
    targetUsedUp = 1;
    g_pPlaySE->Play(SoundRaised, true);
    // Before the merge, so that the message names both items as they were.
    g_pMessageWindow->ShowItemPairEvent(ItemPairSynthesised, equipped, target);
    if (category == ItemWeapon) {
        g_pItem->MergeWeapons(equipped, target, false);
    } else {
        g_pItem->MergeShields(equipped, target, false);
    }
    // The worn item has just changed, so what she derives from her equipment is brought up to
    // date.
    g_pCharacter->UpdateEquipment();
}

void CScroll::HandOutCopy()
{
    CCharacter& heroine = *g_pCharacter;
    copyPending = 0;
    // The copy goes where the scroll was: onto her cell if it was read from the floor, else into
    // the pack.
    if (sourceFromFloor) {
        g_pItem->DropAt(heroine.cellX, heroine.cellY, &copy, true, true);
    } else if (heroine.itemCount < CCharacter::kMaxItems) {
        heroine.AddItem(&copy);
    }
}

// Poses for the current step; 0 means no special pose, also when the item is on the floor and not
// in her hands.
int CScroll::GetPose() const
{
    switch (step) {
    case ScrollStep::ReadingSplash:
        // Raises the scroll for the first 16 frames, then changes pose for the rest of the splash.
        return frame < 16 ? 16 : 17;
    case ScrollStep::PlusRaised:
    case ScrollStep::Synthesis:
        // Here value holds the category stored by RaiseEquipment or Synthesize.
        return value == ItemWeapon ? 18 : 19;
    case ScrollStep::UsesAdded:
        return targetFromFloor ? 0 : (value == ItemAmulet ? 20 : 21);
    case ScrollStep::Copied:
        return sourceFromFloor ? 0 : 22;
    case ScrollStep::Explosion:
        return g_pCharacter->IsBlastActive() ? 5 : 0;
    default:
        return 0;
    }
}
