// What grass does: eaten by the heroine, or thrown and hitting an enemy.
#include <algorithm>
#include <initializer_list>

#include "common/ItemKindLayout.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "heroine/GrassKind.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/MessageWindow.h"

namespace {

// Experience one experience grass adds, by level 0..99.
constexpr int kExpGrassTable[CCharacter::kMaxLevel + 1] = {
    0,      10,     20,     30,     45,     65,     100,    140,    180,    240,    300,    380,    470,
    570,    670,    780,    900,    1020,   1150,   1330,   1600,   2000,   3000,   4000,   5000,   6000,
    7000,   8000,   9000,   10000,  15000,  20000,  20000,  20000,  20000,  20000,  30000,  30000,  30000,
    30000,  40000,  40000,  40000,  40000,  40000,  50000,  50000,  50000,  50000,  50000,  60000,  60000,
    60000,  60000,  70000,  70000,  70000,  70000,  80000,  80000,  80000,  80000,  90000,  90000,  100000,
    100000, 110000, 110000, 120000, 120000, 130000, 130000, 140000, 140000, 150000, 150000, 160000, 160000,
    170000, 170000, 180000, 180000, 190000, 190000, 200000, 200000, 210000, 210000, 220000, 220000, 230000,
    230000, 240000, 240000, 240000, 240000, 240000, 240000, 240000, 240000,
};

// Conditions 3..16, which the cure grass removes.
constexpr DWORD kCurableConditions = 0x1FFF8;

constexpr int kAppetiteChange = 10;
// Floor for the loss only; a maximum already at or below it is left alone.
constexpr int kLeastMaxBellyAfterLoss = 50;

// The healing grasses: the HP they restore and the raise of maximum HP they give instead at full HP.
struct GrassHealing {
    int hp;
    int maxHpRaise;
};

// Shared by eating and throwing, so a changed number alters both the heroine's healing and the
// enemy's. Kinds that do not heal give zeros.
GrassHealing HealingOf(GrassKind kind)
{
    switch (kind) {
    case GrassKind::MinorHealing: return {80, 1};
    case GrassKind::Healing: return {150, 2};
    case GrassKind::MajorHealing: return {9999, 3};
    case GrassKind::MaxHpUp: return {0, 4};
    default: return {0, 0};
    }
}

// A value of the kind's row in the grass table; 0 for a kind past the table.
int GrassValue(GrassKind kind, int offset)
{
    const int row = KindNumber(kind);
    // A missing table or a row outside it yields 0, which callers then use as a turn count of 0.
    if (g_grassKinds == nullptr || row < 0 || row >= g_itemKindCounts[ItemGrass]) {
        return 0;
    }
    return ItemKindInt(g_grassKinds[row], offset);
}

// Enemies have their own column in the grass table, so the same grass can last a different number
// of turns on them than on the heroine, whose turns come from GrassHeroineTurns.
int GrassEnemyTurns(GrassKind kind)
{
    return GrassValue(kind, ItemKindLayout::Plant::kEnemyValue);
}

void RevealEveryTrap()
{
    // Leaves out the outermost ring of cells: x runs from 1 to kMapWidth - 2, and y likewise.
    for (int x = 1; x < kMapWidth - 1; ++x) {
        for (int y = 1; y < kMapHeight - 1; ++y) {
            g_pTrap->Reveal(x, y, false);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grass eaten by the heroine

int CCharacter::GrassHeroineTurns(GrassKind kind) const
{
    return GrassValue(kind, ItemKindLayout::Plant::kHeroineValue);
}

// Each kind's handler plays its own sound and message and decides itself whether the grass had an
// effect. A kind without a case does nothing, so a new grass needs one here and in the thrown
// path.
void CCharacter::ApplyEatenGrass(GrassKind kind)
{
    switch (kind) {
    case GrassKind::Plain:
    case GrassKind::Revival:
        g_pPlaySE->Play(SoundNoEffect, true);
        g_pMessageWindow->ShowBattleEvent(BattleItemEffect, nullptr, nullptr, KindNumber(kind), false);
        break;
    case GrassKind::MinorHealing:
    case GrassKind::Healing:
    case GrassKind::MajorHealing:
    case GrassKind::MaxHpUp: {
        const GrassHealing healing = HealingOf(kind);
        RestoreHp(healing.hp, healing.maxHpRaise);
        break;
    }
    case GrassKind::Cure: EatCureGrass(); break;
    case GrassKind::Experience: EatExperienceGrass(); break;
    case GrassKind::StrengthUp: EatStrengthGrass(); break;
    case GrassKind::AppetiteUp: EatAppetiteGrass(); break;
    case GrassKind::Speed: EatConditionGrass(kind, ConditionFast); break;
    case GrassKind::Invulnerability: EatConditionGrass(kind, ConditionInvulnerable); break;
    case GrassKind::Courage: EatCourageGrass(); break;
    case GrassKind::Warp: WarpAt(cellX, cellY, {}); break;
    case GrassKind::ClearSight: EatClearSightGrass(); break;
    // The 1 is an amount of strength, where the kinds below pass a number of turns from the table.
    case GrassKind::StrengthDown: Inflict(AdverseStrengthLoss, 1); break;
    case GrassKind::Confusion: Inflict(AdverseConfusion, GrassHeroineTurns(kind)); break;
    case GrassKind::Blindness: Inflict(AdverseBlindness, GrassHeroineTurns(kind)); break;
    case GrassKind::Sleep: Inflict(AdverseSleep, GrassHeroineTurns(kind)); break;
    case GrassKind::Rampage: Inflict(AdverseRampage, GrassHeroineTurns(kind)); break;
    case GrassKind::Paralysis: Inflict(AdverseParalysis, GrassHeroineTurns(kind)); break;
    case GrassKind::Unrecognisable: Inflict(AdverseUnrecognisable, GrassHeroineTurns(kind)); break;
    case GrassKind::AppetiteDown: EatAppetiteLossGrass(); break;
    }
}

void CCharacter::EatCureGrass()
{
    // No effect only when all four are in order: no curable condition, neither weakening, and
    // strength at its maximum. Lost strength alone is enough for the grass to work.
    if ((conditions & kCurableConditions) == 0 && attackWeakening == 0 && defenseWeakening == 0 &&
        strength == maxStrength) {
        NoEffectOnHeroine();
        return;
    }
    attackWeakening = defenseWeakening = 0;
    // Clears only the curable bits; conditions outside the mask stay as they were.
    SetConditions(conditions & ~kCurableConditions, 0, true, true);
    AddStrength(maxStrength, true, true);
    g_pPlaySE->Play(SoundHealed, true);
    g_pMessageWindow->ShowFixedText(FixedText::ConditionsCured);
}

void CCharacter::EatExperienceGrass()
{
    if (level >= levelCap) {
        NoEffectOnHeroine();
        return;
    }
    // The amount depends on the level before the gain: level 5 adds 65, level 20 adds 1600. The
    // clamp keeps the index inside the table's kMaxLevel + 1 entries.
    AddExp(kExpGrassTable[std::clamp(level, 0, kMaxLevel)]);
    if (CanLevelUp()) {
        CheckLevelUp(true);
        g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
    }
}

void CCharacter::EatStrengthGrass()
{
    // Only the maximum is tested, so at the limit the grass does not restore lost strength either.
    if (maxStrength >= kMaxStrengthLimit) {
        NoEffectOnHeroine();
        return;
    }
    // The maximum goes first to make room for the point of strength: 8 of 8 becomes 8 of 9, then 9
    // of 9.
    SetMaxStrength(1, false);
    AddStrength(1, false, true);
    g_pPlaySE->Play(SoundStrengthened, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineMaxStrengthUp, 1, 0);
}

// Raises the maximum belly; the belly gains its 5 here, as this grass skips the meal's usual 5.
void CCharacter::EatAppetiteGrass()
{
    // Cut to what is left below the limit: with the maximum 4 under kMaxBellyLimit the raise is 4,
    // at the limit it is 0, and above it negative, which the next line turns into 0.
    const int raise = std::min(kAppetiteChange, kMaxBellyLimit - maxBelly);
    SetMaxBelly(std::max(raise, 0), false);
    // Comes before the no-effect return, so the belly is filled even when the maximum can't grow,
    // and after SetMaxBelly, so that the new maximum already applies.
    SetBelly(5, 0, false);
    if (raise <= 0) {
        NoEffectOnHeroine();
        return;
    }
    g_pPlaySE->Play(SoundGoodMeal, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineMaxBellyUp, raise, 0);
}

void CCharacter::EatAppetiteLossGrass()
{
    // The inner max stops the new maximum at 50 and the outer one stops the loss from turning into
    // a gain. A maximum of 100 loses 10, one of 55 loses 5, one of 50 loses 0, and one of 40 gives
    // 40 - 50 = -10, taken as 0.
    const int loss = std::max(0, maxBelly - std::max(maxBelly - kAppetiteChange, kLeastMaxBellyAfterLoss));
    if (loss <= 0) {
        NoEffectOnHeroine();
        return;
    }
    SetMaxBelly(-loss, false);
    g_pPlaySE->Play(SoundWeakened, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineMaxBellyDown, loss, 0);
}

// Speed and invulnerability: the condition for the kind's turns, told by the condition's own line.
void CCharacter::EatConditionGrass(GrassKind kind, int condition)
{
    AddCondition(condition, GrassHeroineTurns(kind), true, true);
    g_pPlaySE->Play(SoundStrengthened, true);
    g_pMessageWindow->ShowHeroineEvent(HeroineConditionBegan, condition, 0);
}

// Gives two conditions with the same turns and tells them in one fixed line, which is why it does
// not go through EatConditionGrass.
void CCharacter::EatCourageGrass()
{
    AddCondition(ConditionAttackUp, GrassHeroineTurns(GrassKind::Courage), true, true);
    AddCondition(ConditionDefenceUp, GrassHeroineTurns(GrassKind::Courage), true, true);
    g_pPlaySE->Play(SoundStrengthened, true);
    g_pMessageWindow->ShowFixedText(FixedText::AttackAndDefenceUp);
}

// Once a floor: the floor and its traps are shown and blindness ends.
void CCharacter::EatClearSightGrass()
{
    // The flag belongs to the floor, so a second such grass on the same floor does not even end
    // blindness.
    if (floorRevealed) {
        NoEffectOnHeroine();
        return;
    }
    floorRevealed = 1;
    SetConditions(conditions & ~ConditionBit(ConditionBlind), 0, true, true);
    // Follows both changes it may depend on, the revealed floor and the ended blindness.
    UpdateSightFlags();
    RevealEveryTrap();
    g_pPlaySE->Play(SoundRevealed, true);
    g_pMessageWindow->ShowFixedText(FixedText::SightCleared);
}

// ---------------------------------------------------------------------------------------------
// Grass thrown at an enemy

namespace {

constexpr int kHitWait = 9;
constexpr int kHitLevelUpWait = 11;
// Returned in the same place as the two waits above, so it must stay different from them for the
// caller to tell a warp from an ordinary hit.
constexpr int kHitWarp = 12;

// The condition a grass gives the enemy it hits through the enemy's immunities, or -1.
int ConditionGivenToEnemy(GrassKind kind)
{
    // These kinds go through GiveCondition and skip ApplyToldEffect, so they need no case there. A
    // condition added here must be numbered 0 or higher, since a negative value means none.
    switch (kind) {
    case GrassKind::Confusion: return ConditionConfused;
    case GrassKind::Blindness: return ConditionBlind;
    case GrassKind::Sleep: return ConditionAsleep;
    case GrassKind::Rampage: return ConditionRampage;
    case GrassKind::Paralysis: return ConditionParalysed;
    case GrassKind::Unrecognisable: return ConditionUnrecognisable;
    default: return -1;
    }
}

void ShowEffectOnEnemy(const EnemyData* enemy, GrassKind kind)
{
    g_pMessageWindow->ShowBattleEvent(BattleItemEffect, enemy, nullptr, KindNumber(kind), false);
}

int HealEnemy(EnemyData* enemy, GrassKind kind)
{
    // An undead enemy gets no healing, sound or line here, and the caller of ApplyThrownGrass
    // receives 0 in place of a wait.
    if (g_pEnemy->IsUndead(enemy)) {
        return 0;
    }
    g_pPlaySE->Play(SoundHealed, true);
    ShowEffectOnEnemy(enemy, kind);
    const GrassHealing healing = HealingOf(kind);
    g_pEnemy->HealOrRaise(enemy, healing.hp, healing.maxHpRaise);
    return kHitWait;
}

// A successful level up has a longer wait of its own; when LevelUp fails, the enemy gets the
// no-effect sound and the item's line instead.
int RaiseEnemyLevel(EnemyData* enemy)
{
    if (g_pEnemy->LevelUp(enemy, false)) {
        return kHitLevelUpWait;
    }
    g_pPlaySE->Play(SoundNoEffect, true);
    ShowEffectOnEnemy(enemy, GrassKind::Experience);
    return kHitWait;
}

// Fast, invulnerable, attack and defence up: set directly, past the enemy's immunities, with the
// first condition's sound.
void SetEnemyConditions(EnemyData* enemy, GrassKind kind, std::initializer_list<int> conditions)
{
    // The list must not be empty, as its first element is read without a check. Courage passes two
    // conditions and so plays only the sound of the attack one.
    g_pPlaySE->Play(g_pEnemy->ConditionSound(*conditions.begin()), true);
    for (const int condition : conditions) {
        g_pEnemy->SetCondition(enemy, condition, GrassEnemyTurns(kind));
    }
}

// The kinds whose effect on an enemy is told by the item's effect line.
void ApplyToldEffect(EnemyData* enemy, GrassKind kind)
{
    // Shown before the switch, so every kind that arrives here gets its line, even those whose
    // case only plays a sound, such as AppetiteUp and Plain.
    ShowEffectOnEnemy(enemy, kind);
    switch (kind) {
    case GrassKind::Cure:
        g_pPlaySE->Play(SoundHealed, true);
        g_pEnemy->CureConditions(enemy);
        break;
    case GrassKind::StrengthUp:
        g_pPlaySE->Play(SoundStrengthened, true);
        g_pEnemy->BoostAttack(enemy);
        break;
    case GrassKind::AppetiteUp: g_pPlaySE->Play(SoundGoodMeal, true); break;
    case GrassKind::Speed: SetEnemyConditions(enemy, kind, {ConditionFast}); break;
    case GrassKind::Invulnerability: SetEnemyConditions(enemy, kind, {ConditionInvulnerable}); break;
    case GrassKind::Courage: SetEnemyConditions(enemy, kind, {ConditionAttackUp, ConditionDefenceUp}); break;
    case GrassKind::ClearSight:
        g_pPlaySE->Play(SoundRevealed, true);
        g_pEnemy->GiveTrueSight(enemy);
        break;
    case GrassKind::StrengthDown:
        g_pPlaySE->Play(SoundWeakened, true);
        g_pEnemy->HalveAttack(enemy);
        break;
    case GrassKind::AppetiteDown: g_pPlaySE->Play(SoundWeakened, true); break;
    case GrassKind::Plain:
    case GrassKind::Revival: g_pPlaySE->Play(SoundNoEffect, true); break;
    default: break;
    }
}

}  // namespace

// Applies the grass and returns what the caller has to act on: a wait, 0 for healing thrown at an
// undead enemy, or kHitWarp.
int CCharacter::ApplyThrownGrass(EnemyData* enemy, ItemData* item)
{
    const auto kind = static_cast<GrassKind>(item->kind);
    // Done before the kinds part ways, so the grass is identified even when the enemy is
    // unaffected, and the item's name is refreshed before any effect line is shown.
    IdentifyByEffect(IdentRowGrass, item->kind);
    g_pItem->UpdateName(item);
    switch (kind) {
    case GrassKind::MinorHealing:
    case GrassKind::Healing:
    case GrassKind::MajorHealing:
    case GrassKind::MaxHpUp: return HealEnemy(enemy, kind);
    case GrassKind::Experience: return RaiseEnemyLevel(enemy);
    // Nothing is moved here; the returned value leaves the enemy's warp to the caller.
    case GrassKind::Warp: return kHitWarp;
    default: break;
    }
    const int condition = ConditionGivenToEnemy(kind);
    if (condition >= 0) {
        // Harmful conditions respect the enemy's immunities, unlike the direct setting in
        // SetEnemyConditions. The result is not looked at, so the wait is the same whether or not
        // the condition took hold.
        g_pEnemy->GiveCondition(enemy, condition, GrassEnemyTurns(kind), true, true);
    } else {
        ApplyToldEffect(enemy, kind);
    }
    return kHitWait;
}
