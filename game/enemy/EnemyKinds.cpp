// What a kind makes of an enemy: the dungeon's parameters, the built-in traits and the kind groups.
#include "enemy/Enemy.h"

#include "common/EnemyFamilies.h"
#include "common/FloorData.h"
#include "enemy/EnemyKindTables.h"
#include "common/MonsterActions.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

#include <algorithm>
#include <climits>

namespace {

// The traits a sealed enemy keeps: immunity, peacefulness, the families and floating.
constexpr DWORD kTraitsKeptWhenSealed = (1u << TraitImmune) | (1u << TraitPeaceful) | (0x3Fu << TraitDragon) |
                                        (1u << TraitFloats);
// Passing through and reflecting only work while the enemy is not frozen.
constexpr DWORD kTraitsLostWhenFrozen = (1u << TraitThrownPasses) | (1u << TraitTracesPass) |
                                        (1u << TraitReflectsBolts);

// Both ends belong to the range, so a family of four is written as its first and last kind.
constexpr bool InKinds(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}

// The values a few kinds carry beyond their traits.
void SetKindSpecificValues(EnemyData* enemy)
{
    const int kind = enemy->kind;
    if (kind == kShopkeeperKind) {
        enemy->trailAgeLimit = INT_MAX;
    } else if (InKinds(kind, 82, 85)) {
        constexpr int kTrailAgeLimits[] = {30, 50, 100, INT_MAX};
        // Indexed by the distance from the first kind of the range: kind 83 gets 50, and kind 85
        // has no practical limit. The table needs one entry for each kind of the range.
        enemy->trailAgeLimit = kTrailAgeLimits[kind - 82];
    } else if (InKinds(kind, 58, 61)) {
        enemy->eatsThrownItems = 1;
    } else if (InKinds(kind, 162, 165)) {
        constexpr int kRandomSpecialChances[] = {55, 50, 45, 40};
        enemy->randomSpecialChance = kRandomSpecialChances[kind - 162];
    } else if (InKinds(kind, 167, 169)) {
        // The range starts at 167, so kind 166 of the same family keeps the 0 that SetKind gave
        // it.
        enemy->randomSpecialChance = 40;
    } else if (InKinds(kind, 170, 173)) {
        constexpr int kEvasions[] = {15, 25, 35, 45};
        enemy->evasion = kEvasions[kind - 170];
    }
}

}  // namespace

// SetKind, GetTheftKind, GetWakeChance and the eaters' attack bonus read this copy, so it has to
// be filled before any of them is used.
bool CEnemy::LoadParams()
{
    std::copy(std::begin(g_pFloorData->enemyParams), std::end(g_pFloorData->enemyParams), std::begin(kindParams));
    return true;
}

// Makes the enemy a full-strength member of the kind: hit points go to the maximum, and earlier
// gains in attack are lost. The kind is used as an index without a check, so the caller must pass
// a valid one.
void CEnemy::SetKind(EnemyData* enemy, int kind)
{
    const EnemyParam& param = kindParams[kind];
    enemy->kind = kind;
    enemy->hp = param.hitPoints;
    enemy->maxHp = param.hitPoints;
    enemy->attack = param.attack;
    enemy->defence = param.defence;
    enemy->speedPoints = 0;
    enemy->chosenAction = EnemyChoiceMove;
    // A 0 in the parameters stands for no limit, so it becomes INT_MAX and not an enemy that can
    // never use its special action.
    enemy->specialUses = param.specialUses == 0 ? INT_MAX : param.specialUses;

    const DWORD traits = static_cast<DWORD>(EnemyTraitTable[kind]);
    // Each enemy has its own copy of the bits, so Provoke can take peacefulness from one keeper
    // without changing the kind.
    enemy->traits = traits;
    enemy->crossesWater = (traits >> TraitCrossesWater) & 1;
    enemy->crossesWalls = (traits >> TraitPassesWalls) & 1;
    if ((traits >> TraitPermanentlyFast & 1) != 0) {
        SetCondition(enemy, ConditionFast, INT_MAX);
    }
    if ((traits >> TraitPermanentlyInvisible & 1) != 0) {
        SetCondition(enemy, ConditionInvisible, INT_MAX);
    }

    // These resets have to come before SetKindSpecificValues, which writes only the fields of a
    // few kinds. In the other order they would wipe its values; without them an enemy changing
    // kind would keep those of the old one.
    enemy->escaping = 0;
    enemy->escapeTargetSet = 0;
    enemy->catFlightTargetSet = 0;
    enemy->rousesAllies = (traits >> TraitFormsPacks) & 1;
    enemy->followBudget = 0;
    enemy->trailAgeLimit = 0;
    enemy->randomSpecialChance = 0;
    enemy->evasion = 0;
    enemy->eatsThrownItems = 0;
    SetKindSpecificValues(enemy);
}

// Gives the traits in force now, while enemy->traits holds what the enemy has without its
// conditions. When sealed and frozen at once it loses by both masks. Peacefulness survives both,
// so these conditions do not upset the count that EnrageRandomEnemy relies on.
bool CEnemy::HasTrait(EnemyData* enemy, int bit)
{
    DWORD traits = enemy->traits;
    if (HasCondition(enemy, ConditionSealed)) {
        traits &= kTraitsKeptWhenSealed;
    }
    if (HasCondition(enemy, ConditionFrozen)) {
        traits &= ~kTraitsLostWhenFrozen;
    }
    return (traits >> bit & 1) != 0;
}

// Answers for a kind without needing an enemy, so conditions and lost traits play no part.
bool CEnemy::KindHasTrait(int kind, int bit)
{
    return (EnemyTraitTable[kind] >> bit & 1) != 0;
}

int CEnemy::GetShownKind(EnemyData* enemy)
{
    // This comes before the disguise: while the heroine has the condition, everything is shown as
    // kind 0, disguised or not.
    if (g_pCharacter->HasCondition(ConditionUnrecognisable)) {
        return 0;
    }
    return IsDisguiseShown(enemy) ? enemy->disguiseKind : enemy->kind;
}

int CEnemy::GetShownFamily(EnemyData* enemy)
{
    return EnemyFamilyTable[GetShownKind(enemy)];
}

// Follows the shown kind, so a disguised enemy moves like what it pretends to be. Families without
// an entry of their own use motion family 0.
int CEnemy::GetMotionFamily(EnemyData* enemy)
{
    return MotionFamilyTable[GetShownFamily(enemy)];
}

// Two families bob as they walk: one sinks on the outer frames, the other rises and sinks.
void CEnemy::AddBobOffset(EnemyData* enemy, int walkFrame, float* y)
{
    // The shown kind is used so that the bob fits the picture and does not give a disguise away.
    const int kind = GetShownKind(enemy);
    if (InKinds(kind, 66, 69) && (walkFrame == 0 || walkFrame == 2)) {
        *y += 2.0f;
    } else if (InKinds(kind, 166, 169) && walkFrame == 0) {
        *y -= 2.0f;
    } else if (InKinds(kind, 166, 169) && walkFrame == 2) {
        *y += 2.0f;
    }
}

int CEnemy::BlowPoseFrame(int attackFrame)
{
    return attackFrame < 6 ? 6 : 7;
}

bool CEnemy::IsWandKind(EnemyData* enemy)
{
    return InKinds(enemy->kind, 26, 29);
}

bool CEnemy::IsEarlyActorKind(EnemyData* enemy)
{
    return IsCatKind(enemy) || IsMimicKind(enemy->kind);
}

bool CEnemy::IsCatKind(EnemyData* enemy)
{
    return InKinds(enemy->kind, 9, 12);
}

bool CEnemy::IsMouseKind(EnemyData* enemy)
{
    return InKinds(enemy->kind, 14, 17);
}

bool CEnemy::IsMimicKind(int kind)
{
    return InKinds(kind, 30, 33);
}

// Only the two strongest of the four mimic kinds.
bool CEnemy::ActsOnReveal(int kind)
{
    return kind == 32 || kind == 33;
}

bool CEnemy::IsDisguiserKind(int kind)
{
    return InKinds(kind, 102, 105);
}

bool CEnemy::IsBombKind(int kind)
{
    return InKinds(kind, 118, 121);
}

bool CEnemy::HoldsWeapon(EnemyData* enemy)
{
    return InKinds(enemy->kind, 50, 57) || InKinds(enemy->kind, 66, 69);
}

// Tests the real kind, so a disguise makes no difference. The range 14 to 21 covers two families,
// and so does 50 to 57.
bool CEnemy::IsDemiHuman(EnemyData* enemy)
{
    const int kind = enemy->kind;
    return InKinds(kind, 4, 7) || InKinds(kind, 14, 21) || InKinds(kind, 50, 57) || InKinds(kind, 122, 125);
}

// The field says what the kind can do. Being sealed or frozen suspends it without clearing it, so
// the ability returns when the condition ends.
bool CEnemy::EatsThrownItems(EnemyData* enemy)
{
    return enemy->eatsThrownItems != 0 && !HasCondition(enemy, ConditionSealed) &&
           !HasCondition(enemy, ConditionFrozen);
}

// 1 for a thief of items, 2 for a thief of money.
int CEnemy::GetTheftKind(EnemyData* enemy)
{
    // Theft is read from the dungeon's parameters and not from the kind number, so the same kind
    // may steal in one dungeon and not in another.
    const int action = kindParams[enemy->kind].specialAction;
    if (action == SpecialStealItemAndFlee || action == SpecialStealItem) {
        return 1;
    }
    return action == SpecialStealMoneyAndFlee || action == SpecialStealMoney ? 2 : 0;
}

// The largest chance that applies is taken; they are not added up. With 10 on placement, 30 for
// the room and 60 when adjacent, a cell beside the heroine in her room gives 60, and one further
// off in that room gives 30.
int CEnemy::GetWakeChance(int kind, int x, int y)
{
    const EnemyParam& param = kindParams[kind];
    const CCharacter& heroine = *g_pCharacter;
    int chance = param.wakeOnPlacement;
    // Two corridor cells share the room id 255, so a corridor counts as the heroine's room.
    if (g_pMap->RoomIdAt(x, y) == g_pMap->RoomIdAt(heroine.cellX, heroine.cellY)) {
        chance = std::max(chance, param.wakeOnRoomEntry);
    }
    if (Distance(x, y, heroine.cellX, heroine.cellY) <= 1) {
        chance = std::max(chance, param.wakeWhenAdjacent);
    }
    return chance;
}
