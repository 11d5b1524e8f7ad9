#include "heroine/Scroll.h"

#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

#include <algorithm>

namespace {

enum ScrollKind : int {
    ScrollIdentify = 0,
    ScrollHalfBlow = 1,
    ScrollRandomBlow = 2,
    ScrollHeatedFloor = 3,
    ScrollFloorMap = 4,
    ScrollFloorSight = 5,
    ScrollConfusion = 6,
    ScrollFreezing = 10,
    ScrollWeaponPlus = 11,
    ScrollShieldPlus = 12,
    ScrollAmuletUses = 13,
    ScrollStaffUses = 14,
    ScrollWeaponSynthesis = 15,
    ScrollShieldSynthesis = 16,
    ScrollUncurse = 17,
    ScrollRecovery = 18,
    ScrollDrainWater = 19,
    ScrollBigRoom = 20,
    ScrollCopy = 21,
    ScrollTrapGuard = 22,
    ScrollTrapScatter = 23,
    ScrollMissileGuard = 24,
    ScrollSelfSeal = 25,
    ScrollSelfSlow = 26,
    ScrollVanish = 27,
    ScrollExplosion = 28,
    ScrollSummon = 29,
};

constexpr int kWait = 18;
constexpr int kIdentifyAt = 30;
constexpr int kMaxCount = 99;
constexpr int kMaxPlus = 99;
constexpr int kReadSound = 22;
constexpr int kNoEffectSound = 26;
constexpr int kVanishSound = 29;
constexpr int kIdentifySound = 62;
constexpr int kChargeSound = 64;
constexpr int kUncurseSound = 65;
constexpr int kCopySound = 14;
constexpr int kBraceletCannotRead = 27;
constexpr int kCurseEvent = 15;
constexpr int kReadEvent = 23;
constexpr int kLearnedEvent = 21;
constexpr int kNoEffectEvent = 18;
constexpr int kVanishedEvent = 9;
constexpr int kUncursedEvent = 24;
constexpr int kCopiedEvent = 25;
constexpr int kTextEvent = 21;
constexpr int kEffectValueOffset = 108;
// Heroine event 21 texts.
enum : int {
    TextCannotRead = 19,
    TextMapKnown = 20,
    TextSenseEnemies = 21,
    TextAllUncursed = 27,
    TextNothing = 28,
    TextButNothing = 14,
    TextWaterDrained = 31,
    TextBigRoom = 32,
    TextTrapGuard = 33,
    TextTrapsScattered = 34,
    TextMissileGuard = 35,
    TextExploded = 36,
    TextSummoned = 37,
    TextStrengthRestored = 30,
    TextAllIdentified = 49,
};
// Adverse effects of the self-harming kinds.
constexpr int kEffectSealed = 6;
constexpr int kEffectSlowed = 11;

int EffectValue(int kind)
{
    const BYTE* record = CItem::KindRecord(ItemScroll, kind);
    return record != nullptr ? ItemKindInt(record, kEffectValueOffset) : 0;
}

}  // namespace

CScroll::CScroll() = default;
CScroll::~CScroll() = default;

bool CScroll::GetItem(ItemData** out, int slot, bool fromFloor)
{
    CCharacter& heroine = *g_pCharacter;
    if (!fromFloor) {
        // Slots come from the menu or from a recorded command; one out of range finds nothing.
        *out = heroine.IsValidSlot(slot) ? &heroine.items[slot] : nullptr;
        return *out != nullptr;
    }
    *out = g_pItem->GetFloorItem(heroine.cellX, heroine.cellY);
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

void CScroll::Start(int sourceSlotIn, int targetSlotIn, bool sourceFromFloorIn, bool targetFromFloorIn,
                    bool hasTargetIn)
{
    CCharacter& heroine = *g_pCharacter;
    const auto refuse = [&] { heroine.FinishWithWait(kWait, false, true, true); };
    ItemData* found = nullptr;
    if (!GetItem(&found, sourceSlotIn, sourceFromFloorIn) || found->category != ItemScroll) {
        refuse();
        return;
    }
    source = found;
    target = nullptr;
    if (hasTargetIn && !GetItem(&target, targetSlotIn, targetFromFloorIn)) {
        refuse();
        return;
    }
    if (source->cursed) {
        g_pMessageWindow->ShowItemEvent(kCurseEvent, source);
        refuse();
        return;
    }
    if (heroine.braceletAbility == kBraceletCannotRead && g_pRandom->Next16() <= 0x7FFF) {
        g_pPlaySE->Play(4, true);
        heroine.IdentifyByEffect(IdentRowBracelet, 26);
        g_pMessageWindow->ShowHeroineEvent(kTextEvent, TextCannotRead, 0);
        refuse();
        return;
    }
    heroine.BeginAction(true);
    heroine.CountTurn(heroine.speedClass);
    heroine.prevCellX = heroine.cellX;
    heroine.prevCellY = heroine.cellY;
    sourceSlot = sourceSlotIn;
    targetSlot = targetSlotIn;
    sourceFromFloor = sourceFromFloorIn;
    targetFromFloor = targetFromFloorIn;
    hasTarget = hasTargetIn;
    step = 1;
    frame = frameLimit = 0;
    targetCount = litCount = targetIndex = litIndex = value = 0;
    scroll = *source;
    levelUpDue = expGained = kindLearned = copyPending = targetUsedUp = 0;
    if (sourceFromFloor) {
        source->hidden = 1;
    }
    g_pPlaySE->Play(kReadSound, true);
    g_pEffect->StartSplash(0, heroine.cellX, heroine.cellY, 32.0f, 56.0f, 0);
    g_pMessageWindow->ShowItemEvent(kReadEvent, &scroll);
}

bool CScroll::Update()
{
    ++frame;
    switch (step) {
    case 0:
        return frame >= kWait;
    case 1:
        if (frame == kIdentifyAt && g_pItem->IsKindUnknown(ItemScroll, scroll.kind)) {
            kindLearned = 1;
            g_pItem->SetKindKnown(IdentRowScroll, scroll.kind, true);
            scroll.kindKnown = 1;
            g_pItem->UpdateName(&scroll);
            g_pMessageWindow->ShowItemEvent(kLearnedEvent, &scroll);
        }
        if (g_pEffect->MoveSplash()) {
            Apply();
        }
        return false;
    case 2:
        return frame >= frameLimit;
    case 11:
        if (frame >= 30) {
            step = 0;
            frame = 0;
            ItemData* item = g_pCharacter->FindEquipped(value);
            if (item != nullptr && item->cursed) {
                Uncurse(item, false, false);
            } else {
                return true;
            }
        }
        return false;
    case 12:
        return g_pEffect->MoveSparkle();
    case 13:
        if (frame >= 50) {
            step = 0;
            frame = 0;
            ChargeTarget();
        }
        return false;
    case 14:
        if (frame >= 30) {
            step = 0;
            frame = 0;
            if (target != nullptr && target->cursed) {
                Uncurse(target, false, false);
            }
        }
        return false;
    case 15:
    case 20:
        return frame >= (step == 15 ? 40 : 30);
    case 17:
    case 19:
    case 18:
        UpdateFade();
        return false;
    case 16:
        if (frame >= 30) {
            step = 0;
            frame = 0;
            FinishRecovery();
        }
        return false;
    case 21:
        return g_pCharacter->UpdateExplosion();
    case 22:
        if (frame < 32) {
            g_pEnemy->FadeInSummoned(frame);
            return false;
        }
        g_pEnemy->EndSummonFade();
        return true;
    default:
        return true;
    }
}

// The screen fade of kinds 19 (white, drains the water) and 20 (black, one big room).
void CScroll::StartFade(bool white, int nextStep)
{
    CCharacter& heroine = *g_pCharacter;
    heroine.fadeActive = 1;
    heroine.fadeWhite = white;
    heroine.fadeAlpha = 0;
    step = nextStep;
    frame = 0;
}

void CScroll::UpdateFade()
{
    CCharacter& heroine = *g_pCharacter;
    if (step == 18) {
        if (frame < 32) {
            heroine.fadeAlpha = (32 - frame) * 8;
            return;
        }
        step = 0;
        frame = 0;
        heroine.fadeActive = 0;
        heroine.fadeAlpha = 0;
        return;
    }
    if (frame < 48) {
        heroine.fadeAlpha = std::min(8 * frame, 255);
        return;
    }
    heroine.fadeAlpha = 255;
    if (step == 17) {
        g_pMap->DrainWater();
        ShowText(TextWaterDrained);
    } else {
        g_pPlaySE->Play(10, true);
        g_pMap->MakeBigRoom();
        ShowText(TextBigRoom);
    }
    step = 18;
    frame = 0;
}

void CScroll::ShowText(int text)
{
    g_pMessageWindow->ShowHeroineEvent(kTextEvent, text, 0);
}

void CScroll::NothingHappens()
{
    step = 0;
    g_pPlaySE->Play(kNoEffectSound, true);
    ShowText(kindLearned ? TextNothing : TextButNothing);
}

void CScroll::NothingHappensToTarget()
{
    g_pPlaySE->Play(kNoEffectSound, true);
    step = 0;
    g_pMessageWindow->ShowItemEvent(kNoEffectEvent, target);
}

void CScroll::Apply()
{
    CCharacter& heroine = *g_pCharacter;
    step = 0;
    frame = 0;
    heroine.removalCount = 0;
    if (!sourceFromFloor) {
        heroine.QueueRemoval(sourceSlot);
    }
    RunEffect();
    if (sourceFromFloor) {
        g_pItem->RemoveFromFloor(g_pItem->GetFloorItem(heroine.cellX, heroine.cellY), true, true);
    }
    if (targetUsedUp && target != nullptr) {
        if (targetFromFloor) {
            heroine.LiftFromFloor(target, heroine.cellX, heroine.cellY);
        } else {
            heroine.QueueRemoval(targetSlot);
        }
    }
    heroine.FlushRemovals();
    source = nullptr;
    target = nullptr;
    if (copyPending) {
        HandOutCopy();
    }
}

void CScroll::RunEffect()
{
    CCharacter& heroine = *g_pCharacter;
    const int kind = scroll.kind;
    switch (kind) {
    case ScrollIdentify:
        IdentifyTarget();
        break;
    case ScrollFloorMap:
        if (g_pMiniMap->IsAllExplored()) {
            NothingHappens();
            break;
        }
        g_pMiniMap->Reveal(0, 0, kMapWidth, kMapHeight);
        g_pMiniMap->Refresh(0, 0, kMapWidth, kMapHeight, false, true);
        g_pPlaySE->Play(kIdentifySound, true);
        ShowText(TextMapKnown);
        break;
    case ScrollFloorSight:
    case ScrollTrapGuard:
    case ScrollMissileGuard: {
        BYTE& flag = kind == ScrollFloorSight ? heroine.scrollReveal
                     : kind == ScrollTrapGuard ? heroine.trapGuard
                                               : heroine.missileGuard;
        if (flag) {
            NothingHappens();
            break;
        }
        flag = 1;
        heroine.UpdateSightFlags();
        if (kind == ScrollFloorSight) {
            heroine.UpdateLitRect();
        }
        g_pPlaySE->Play(kIdentifySound, true);
        ShowText(kind == ScrollFloorSight ? TextSenseEnemies : kind == ScrollTrapGuard ? TextTrapGuard : TextMissileGuard);
        break;
    }
    case ScrollWeaponPlus:
    case ScrollShieldPlus:
        RaiseEquipment(kind == ScrollWeaponPlus ? ItemWeapon : ItemShield);
        break;
    case ScrollAmuletUses:
    case ScrollStaffUses: {
        const int category = kind == ScrollAmuletUses ? ItemAmulet : ItemStaff;
        const bool full = target != nullptr && target->count >= kMaxCount && !target->cursed && target->kindKnown;
        if (target == nullptr || target->category != category || full) {
            if (target != nullptr) {
                NothingHappensToTarget();
            } else {
                NothingHappens();
            }
            break;
        }
        value = category;
        ChargeTarget();
        break;
    }
    case ScrollWeaponSynthesis:
    case ScrollShieldSynthesis:
        Synthesize(kind == ScrollWeaponSynthesis ? ItemWeapon : ItemShield);
        break;
    case ScrollUncurse:
        Uncurse(nullptr, true, true);
        break;
    case ScrollRecovery:
        step = 16;
        heroine.SetHp(heroine.maxHp, true);
        g_pPlaySE->Play(27, true);
        g_pMessageWindow->ShowHeroineEvent(13, 0, 0);
        break;
    case ScrollDrainWater:
        if (!g_pMap->HasWater()) {
            NothingHappens();
            break;
        }
        StartFade(true, 17);
        g_pPlaySE->Play(60, true);
        break;
    case ScrollBigRoom:
        if (g_pMap->isBigRoom) {
            NothingHappens();
            break;
        }
        StartFade(false, 19);
        break;
    case ScrollCopy:
        if (target == nullptr || target->category != ItemScroll || target->kind == ScrollCopy) {
            NothingHappens();
            break;
        }
        step = 20;
        copyPending = 1;
        copy = *target;
        copy.origin = ItemOriginFixed;
        copy.equipped = copy.cursed = copy.unpaid = copy.charged = 0;
        g_pItem->UpdateName(&copy);
        g_pPlaySE->Play(kCopySound, true);
        g_pMessageWindow->ShowItemEvent(kCopiedEvent, &copy);
        break;
    case ScrollTrapScatter:
        if (g_pTrap->GetWeightTotal() == 0) {
            NothingHappens();
            break;
        }
        g_pMap->ScatterTraps(heroine.cellX - 8, heroine.cellY - 8, heroine.cellX + 9, heroine.cellY + 9, 48, 80);
        g_pPlaySE->Play(66, true);
        ShowText(TextTrapsScattered);
        break;
    case ScrollSelfSeal:
    case ScrollSelfSlow:
        heroine.Inflict(kind == ScrollSelfSeal ? kEffectSealed : kEffectSlowed, EffectValue(kind));
        break;
    case ScrollVanish:
        if (target == nullptr) {
            NothingHappens();
            break;
        }
        targetUsedUp = 1;
        g_pPlaySE->Play(kVanishSound, true);
        g_pMessageWindow->ShowItemEvent(kVanishedEvent, target);
        break;
    case ScrollExplosion:
        step = 21;
        ShowText(TextExploded);
        heroine.StartExplosion(heroine.cellX, heroine.cellY, true, nullptr, ExplosionPlain, nullptr, false, false,
                               false);
        break;
    case ScrollSummon:
        if (!g_pEnemy->Summon(g_pMap->stairsX, g_pMap->stairsY, 0, 0, 3, true)) {
            NothingHappens();
            break;
        }
        ShowText(TextSummoned);
        g_pPlaySE->Play(53, true);
        if (g_pEnemy->IsSummonedVisible()) {
            step = 22;
        } else {
            g_pEnemy->EndSummonFade();
        }
        break;
    default:
        // The kinds that act on enemies and the heated floor need the enemy layer's target lists.
        NothingHappens();
        break;
    }
}

// The second part of kind 18: with no enemy next to her to paralyse, an empty belly is refilled or
// lost strength restored.
void CScroll::FinishRecovery()
{
    CCharacter& heroine = *g_pCharacter;
    if (heroine.belly == 0) {
        g_pPlaySE->Play(55, true);
        heroine.SetBelly(200, heroine.hungerCounter, false);
    } else if (heroine.strength == 0) {
        heroine.strength = heroine.maxStrength;
        g_pPlaySE->Play(27, true);
        ShowText(TextStrengthRestored);
    }
}

void CScroll::IdentifyOne(ItemData* item)
{
    item->curseKnown = 1;
    CItem::SetIdentified(item);
    const int row = CItem::IdentRow(item->category);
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
    if (g_pRandom->Next16() <= 8191) {
        bool any = false;
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (!CItem::IsFullyKnown(&heroine.items[i])) {
                IdentifyOne(&heroine.items[i]);
                any = true;
            }
        }
        ItemData* underfoot = sourceFromFloor ? nullptr : g_pItem->GetFloorItem(heroine.cellX, heroine.cellY);
        if (underfoot != nullptr && !CItem::IsFullyKnown(underfoot)) {
            IdentifyOne(underfoot);
            any = true;
        }
        if (any) {
            step = 0;
            g_pPlaySE->Play(kIdentifySound, true);
            ShowText(TextAllIdentified);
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
    step = 2;
    frameLimit = 40;
    const ItemData before = *target;
    IdentifyOne(target);
    g_pPlaySE->Play(kIdentifySound, true);
    g_pMessageWindow->ShowItemPairEvent(1, &before, target);
}

bool CScroll::Uncurse(ItemData* item, bool all, bool messageWhenNone)
{
    CCharacter& heroine = *g_pCharacter;
    bool any = false;
    const auto handle = [&](ItemData* each, bool alone) {
        if (each->cursed) {
            if (alone) {
                g_pMessageWindow->ShowItemEvent(kUncursedEvent, each);
            }
            g_pItem->IdentifyAndUncurse(each);
            any = true;
        } else if (!each->curseKnown) {
            g_pItem->Identify(each, true, false);
        }
    };
    if (all) {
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
        step = 12;
        frame = 0;
        g_pPlaySE->Play(kUncurseSound, true);
        g_pEffect->StartSparkle(0, true);
        if (all) {
            ShowText(TextAllUncursed);
        }
    } else if (messageWhenNone) {
        NothingHappens();
    }
    return any;
}

void CScroll::ChargeTarget()
{
    if (target == nullptr) {
        return;
    }
    if (!target->kindKnown) {
        step = 13;
        frame = 0;
        IdentifyOne(target);
        g_pMessageWindow->ShowItemEvent(kLearnedEvent, target);
        return;
    }
    if (target->count < kMaxCount) {
        step = 14;
        frame = 0;
        int n = target->category == ItemAmulet ? g_pRandom->Range(3, 7) : g_pRandom->Range(2, 5);
        n = std::min(n, kMaxCount - target->count);
        g_pPlaySE->Play(kChargeSound, true);
        g_pMessageWindow->ShowChargeEvent(0, target, n, false);
        g_pItem->AddPlusValue(target, n);
        return;
    }
    if (target->cursed) {
        Uncurse(target, false, false);
        return;
    }
    if (!target->curseKnown) {
        g_pItem->Identify(target, true, false);
    }
}

void CScroll::RaiseEquipment(int category)
{
    value = category;
    ItemData* item = g_pCharacter->FindEquipped(category);
    if (item == nullptr) {
        NothingHappens();
        return;
    }
    if (item->plus > kMaxPlus - 1) {
        Uncurse(item, false, true);
        return;
    }
    int n = g_pRandom->Next16() < 8192 ? 3 : 1;
    n = std::min(n, kMaxPlus - item->plus);
    step = 11;
    g_pPlaySE->Play(kChargeSound, true);
    g_pMessageWindow->ShowChargeEvent(1, item, n, false);
    g_pItem->AddPlusValue(item, n);
}

void CScroll::Synthesize(int category)
{
    ItemData* equipped = g_pCharacter->FindEquipped(category);
    if (equipped == nullptr || target == nullptr || target->category != category || target == equipped) {
        NothingHappens();
        return;
    }
    step = 15;
    value = category;
    targetUsedUp = 1;
    g_pPlaySE->Play(kChargeSound, true);
    g_pMessageWindow->ShowItemPairEvent(2, equipped, target);
    if (category == ItemWeapon) {
        g_pItem->MergeWeapons(equipped, target, false);
    } else {
        g_pItem->MergeShields(equipped, target, false);
    }
    g_pCharacter->UpdateEquipment();
}

void CScroll::HandOutCopy()
{
    CCharacter& heroine = *g_pCharacter;
    copyPending = 0;
    if (sourceFromFloor) {
        g_pItem->DropAt(heroine.cellX, heroine.cellY, &copy, true, true);
    } else if (heroine.itemCount < CCharacter::kMaxItems) {
        heroine.AddItem(&copy);
    }
}

int CScroll::GetPose() const
{
    switch (step) {
    case 1:
        return frame < 16 ? 16 : 17;
    case 11:
    case 15:
        return value == ItemWeapon ? 18 : 19;
    case 14:
        return targetFromFloor ? 0 : (value == ItemAmulet ? 20 : 21);
    case 20:
        return sourceFromFloor ? 0 : 22;
    case 21:
        return g_pCharacter->IsBlastActive() ? 5 : 0;
    default:
        return 0;
    }
}
