// The pose an enemy is drawn in: chosen from its conditions and its action state, with the offsets
// that move the big hurt and attack pictures onto its cell.
#include "enemy/Enemy.h"

#include <array>

#include "common/EnemySpriteLayout.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "heroine/Scroll.h"

namespace {

// Decides which picture of an enemy is shown and how far it is shifted. GetPose asks ChoosePose,
// which lets conditions such as frozen or asleep override the action state, and PoseByState then
// reads the frame counter of whoever drives that action: the enemy, the heroine, a scroll or
// g_pEnemySec. The shift comes from tables indexed by family, pose and facing and is added to the
// position the caller passes in. SpriteClassOf reduces a pose to the coarser class used for the
// light tests.
struct Offset {
    int dx;
    int dy;
};
using FacingOffsets = std::array<Offset, kEnemyFacingCount>;

// Poses 3, 4 and 10 lean the hurt picture away from the facing; the first family keeps it centred.
constexpr FacingOffsets kHurtLean = {{{0, 6}, {4, 4}, {4, 0}, {3, -3}, {0, -4}, {-3, -3}, {-4, 0}, {-4, 4}}};
constexpr int kNarrowLeanFamily = 9;
constexpr int kNarrowLeanX = 2;

// Group 0 holds no shifts and serves the families that aren't listed in kGroupedFamilies.
constexpr int kOffsetGroupCount = 6;
constexpr int kOffsetVariantCount = 5;
constexpr int kAttackFirstVariant = 0;  // poses 6 and 7 use variants 0 and 1
constexpr int kHurtVariant = 4;         // poses 3, 4 and 10
using OffsetGroup = std::array<FacingOffsets, kOffsetVariantCount>;

constexpr FacingOffsets kNone{};

// The families whose big pictures reach beyond their cell, each with its own group of offsets.
constexpr std::array<OffsetGroup, kOffsetGroupCount> kOffsetGroups = {{
    {kNone, kNone, kNone, kNone, kNone},
    {kNone, FacingOffsets{{{0, 0}, {0, 0}, {-3, 0}, {0, 0}, {0, 4}, {0, 0}, {0, 0}, {0, 0}}}, kNone, kNone, kNone},
    {kNone, FacingOffsets{{{0, 0}, {0, 0}, {-3, 0}, {-4, 0}, {0, 0}, {0, 0}, {0, 0}, {5, 0}}}, kNone, kNone, kNone},
    {kNone, FacingOffsets{{{0, 0}, {0, 0}, {-12, 2}, {-5, 14}, {0, 8}, {0, 14}, {11, 2}, {7, 0}}}, kNone, kNone,
     kNone},
    {FacingOffsets{{{0, 0}, {0, 0}, {16, 0}, {4, 0}, {0, 0}, {-4, 0}, {-16, 0}, {0, 0}}},
     FacingOffsets{{{0, 0}, {0, 0}, {-3, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 0}, {0, 0}}}, kNone, kNone,
     FacingOffsets{{{0, 0}, {0, 0}, {16, 0}, {4, 0}, {0, 0}, {-4, 0}, {-16, 0}, {0, 0}}}},
    {FacingOffsets{{{0, 0}, {10, 0}, {7, 0}, {0, 0}, {0, 0}, {0, 0}, {-7, 0}, {-10, 0}}},
     FacingOffsets{{{0, 0}, {-2, 0}, {-7, 0}, {0, 0}, {0, 0}, {0, 0}, {7, 0}, {2, 0}}}, kNone, kNone, kNone},
}};

// The order ties each family to its row in kOffsetGroups: family 16 stands at index 2 and uses
// group 3. A new family needs its group added at the matching place, and both counts must stay in
// step.
constexpr std::array<int, 5> kGroupedFamilies = {12, 13, 16, 21, 27};

int OffsetGroupOf(int family)
{
    for (int i = 0; i < static_cast<int>(kGroupedFamilies.size()); ++i) {
        if (kGroupedFamilies[i] == family) {
            return i + 1;
        }
    }
    return 0;
}

Offset HurtLean(int family, int facing)
{
    if (family == 0) {
        return {0, 0};
    }
    // This family is moved sideways by 2 pixels instead of 4; its other facings use the common
    // table.
    if (family == kNarrowLeanFamily && (facing == Direction::Left || facing == Direction::Right)) {
        return {facing == Direction::Left ? kNarrowLeanX : -kNarrowLeanX, 0};
    }
    return kHurtLean[facing];
}

// The dying enemy shows on frames 2, 3, 6, 7, ... 14, 15 and is gone from frame 18 on.
int DeathBlink(int frame)
{
    // The test for 17 is needed because the blink alone would show the enemy again on frame 18,
    // where 18 % 4 is 2.
    return frame % 4 <= 1 || frame > 17 ? EnemyPoseHidden : EnemyPoseDying;
}

// The frame of the heroine's action that is killing the enemy, by the state it put the enemy in.
int HeroineKillFrame(EnemyActionState actionState)
{
    const CCharacter& heroine = *g_pCharacter;
    switch (actionState) {
    case EnemyKilledByBlow: return heroine.defeatFrame;
    case EnemyKilledByThrow: return heroine.hitFrame;
    case EnemyVanished: return heroine.blastFrame;
    case EnemyKilledByStaff: return heroine.staffCounter;
    default: return heroine.trapFrame;  // killed by a trap or by rotting
    }
}

// Frames 0..5 wind up, 6..17 strike, then the enemy stands again.
int AttackFramePose(int frame)
{
    if (frame < 6) {
        return EnemyPoseAttackWindUp;
    }
    return frame < 18 ? EnemyPoseAttackStrike : EnemyPoseWalk;
}

}  // namespace

// Dying and hidden share a class, so DrawConditionOverlay leaves the overlay off through the whole
// blink instead of flashing it. Walking and standing still fall to the default.
int CEnemy::SpriteClassOf(int pose)
{
    switch (pose) {
    case EnemyPoseAsleep: return EnemySpriteSleep;
    case EnemyPoseHurt: return EnemySpriteHurt;
    case EnemyPoseDying:
    case EnemyPoseHidden: return EnemySpriteDying;
    case EnemyPoseAttackWindUp:
    case EnemyPoseAttackStrike:
    case EnemyPoseSpecialWindUp:
    case EnemyPoseSpecialStrike: return EnemySpriteAction;
    case EnemyPoseHeld: return EnemySpriteHeld;
    default: return EnemySpriteWalk;
    }
}

// An enemy that a hit can't hurt keeps its walking picture and doesn't flinch, whichever state the
// hit put it in.
int CEnemy::HurtPose(EnemyData* enemy)
{
    const bool unhurt = HasCondition(enemy, ConditionInvulnerable) || HasCondition(enemy, ConditionFrozen) ||
                        KindHasTrait(enemy->kind, TraitImmune);
    return unhurt ? EnemyPoseWalk : EnemyPoseHurt;
}

int CEnemy::PoseByState(EnemyData* enemy, bool* eating)
{
    *eating = false;
    const CCharacter& heroine = *g_pCharacter;
    switch (enemy->actionState) {
    case EnemyIdle: return enemy->inFront != 0 ? EnemyPoseHeld : EnemyPoseWalk;
    // The blow shows on the enemy only during frames 8 to 23 of the heroine's swing; before and
    // after them it looks unharmed.
    case EnemyHitByBlow: return heroine.swingFrame >= 8 && heroine.swingFrame <= 23 ? HurtPose(enemy) : EnemyPoseWalk;
    case EnemyKilledByBlow:
    case EnemyKilledByThrow:
    case EnemyVanished:
    case EnemyKilledByHeroineEffect:
    case EnemyKilledByStaff: return DeathBlink(HeroineKillFrame(enemy->actionState));
    case EnemyAttacking: return AttackFramePose(enemy->actionFrame);
    case EnemyStrikingMonster:
        // Only the lunge is an attack picture; while the victim drops its item or the attacker
        // levels up, the attacker stands normally.
        return enemy->subState == EnemySubState::BlowLunging ? AttackFramePose(enemy->actionFrame) : EnemyPoseWalk;
    case EnemyHurtByHeroineEffect:
    case EnemyHurtByHeat:
    case EnemyHurtByHeatInPhase:
    case EnemyHurtByMonsterBlow:
    case EnemyHurtByStaff:
    case EnemyHurtByScroll:
    case EnemyHurtBySpecial:
    case EnemyHeldByStaff: return HurtPose(enemy);
    case EnemyKilledByHeat:
    // This actionFrame is the counter of CEnemy itself, not the one in the enemy's record.
    case EnemyKilledByHeatInPhase: return DeathBlink(actionFrame);
    // The blink follows the striking enemy's frame. Without an acting enemy there is no frame to
    // follow, and the victim stays hidden.
    case EnemyKilledByMonsterBlow: return actingEnemy != nullptr ? DeathBlink(actingEnemy->actionFrame) : EnemyPoseHidden;
    case EnemyKilledByScroll: return DeathBlink(g_pScroll->frame);
    case EnemyHeatKillerLevelUp:
    case EnemyPhaseKillerLevelUp: return EnemyPoseHidden;
    case EnemyShooting: return ShotPose(enemy);
    case EnemyKilledBySpecial: return DeathBlink(g_pEnemySec->ProjectileHitFrame());
    case EnemyEating:
        *eating = true;
        return g_pEnemySec->EatPose();
    // Unlike the states above, this one doesn't go through HurtPose, so even an immune enemy shows
    // the hurt picture until frame 15.
    case EnemyHeldByHeroineEffect: return heroine.trapFrame > 15 ? EnemyPoseWalk : EnemyPoseHurt;
    default: return SpecialActionPose(enemy->actionState);
    }
}

// Each special action keeps its own timing in g_pEnemySec, which names the pose. States with no
// picture of their own, such as stepping and pausing, end in the default and walk.
EnemyPose CEnemy::SpecialActionPose(EnemyActionState actionState)
{
    CEnemySec& sec = *g_pEnemySec;
    switch (actionState) {
    case EnemyFiringCannon: return sec.CannonPose();
    case EnemyThrowingApple: return sec.ApplePose();
    case EnemyWavingStaff: return sec.StaffPose();
    case EnemySpecialBlow: return sec.BlowPose();
    case EnemyCastingDarkMagic: return sec.DarkPose();
    case EnemyDroppingSword: return sec.SwordPose();
    case EnemyCastingSpell: return sec.MiscPose();
    case EnemyBlowingAway: return sec.BlowAwayPose();
    case EnemySelfDestructing: return sec.SelfDestructPose();
    default: return EnemyPoseWalk;
    }
}

// The order of the tests is the priority: frozen beats sleep, sleep beats standing still, and the
// action state counts only when none of them applies.
int CEnemy::ChoosePose(EnemyData* enemy, bool still)
{
    if (HasCondition(enemy, ConditionFrozen)) {
        return enemy->frozenWhileAsleep != 0 ? EnemyPoseAsleep : EnemyPoseStill;
    }
    bool eating = false;
    if (HasCondition(enemy, ConditionAsleep) || enemy->asleep != 0) {
        // The state is still asked for a sleeper, because eating and the hidden half of the death
        // blink must show through. On blink frame 2 the dying pose turns into the sleeping one, on
        // frame 4 the enemy is hidden.
        const int pose = PoseByState(enemy, &eating);
        return eating || pose == EnemyPoseHidden ? pose : EnemyPoseAsleep;
    }
    if (still || HasCondition(enemy, ConditionParalysed) || enemy->displayMode == EnemyDisplayNoPose ||
        enemy->displayMode == EnemyDisplaySinking) {
        return EnemyPoseStill;
    }
    return PoseByState(enemy, &eating);
}

// x, y and sortY must hold the resting position on entry, since the shifts are added to them;
// alpha and onTop are simply overwritten. sortY moves with the picture's vertical shift, so the
// draw order matches where it is seen. onTop covers the attack and special poses and relies on
// their standing next to each other in the enum.
int CEnemy::GetPose(EnemyData* enemy, float* x, float* y, float* sortY, int* alpha, bool* onTop, bool still)
{
    const int pose = ChoosePose(enemy, still);
    *alpha = enemy->alpha;
    // The shown family is used, so a disguised enemy gets the shifts of the picture it is drawn
    // with.
    const int family = GetShownFamily(enemy);
    const OffsetGroup& group = kOffsetGroups[OffsetGroupOf(family)];
    const int facing = enemy->facing & 7;
    Offset offset{0, 0};
    switch (pose) {
    case EnemyPoseHurt:
    case EnemyPoseDying:
    case EnemyPoseHeld: {
        const Offset lean = HurtLean(family, facing);
        const Offset shift = group[kHurtVariant][facing];
        // Both shifts add up: family 21 hurt while facing left (2) leans by 4 and is moved by 16,
        // so 20 pixels to the right.
        offset = {lean.dx + shift.dx, lean.dy + shift.dy};
        break;
    }
    case EnemyPoseAttackWindUp:
    case EnemyPoseAttackStrike:
        // The wind-up takes variant 0 and the strike variant 1. Family 16 striking at facing 3 is
        // moved by -5 and 14.
        offset = group[kAttackFirstVariant + pose - EnemyPoseAttackWindUp][facing];
        break;
    default: break;
    }
    *onTop = pose >= EnemyPoseAttackWindUp && pose <= EnemyPoseSpecialStrike;
    *x += static_cast<float>(offset.dx);
    *y += static_cast<float>(offset.dy);
    *sortY += static_cast<float>(offset.dy);
    return pose;
}
