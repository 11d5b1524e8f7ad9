// Enemy attacks on the heroine and blows on other monsters: the hit roll, the damage, the pause and
// the lunge, the sounds and lines on the hit frame, and a kill with its drop and the killer's level-up.
#include "enemy/Enemy.h"

#include "enemy/EnemyKindTables.h"
#include "enemy/DefeatTiming.h"
#include "enemy/EnemySec.h"

#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/TileKind.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/HeroinePose.h"
#include "heroine/Item.h"
#include "heroine/ShieldSeal.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr int kHitFrame = 8;
constexpr int kDropEndFrame = 22;
constexpr int kLevelUpEndFrame = 29;
constexpr int kHitChance = 85;
constexpr int kEvasionSealChance = 77;
constexpr int kDoubledEvasionSealChance = 70;
constexpr int kDoubledByBracelet = 2;  // the heroine's damage result when her bracelet doubled it

// What a damaging rousing blow clears from its victim. Sealed and frozen are not among them, so
// those survive the blow.
constexpr DWORD kRousedConditions = ConditionBits({ConditionConfused, ConditionRampage, ConditionParalysed,
                                                   ConditionAsleep, ConditionUnrecognisable});

// The lunge reach per motion family and variant, by direction; every row not listed reaches 48.
struct LungeRow {
    // reach is indexed by direction, so its eight values must keep the order of kDirectionDx and
    // kDirectionDy.
    int family;
    int variant;
    float reach[kDirectionCount];
};
constexpr LungeRow kLungeRows[] = {
    {1, 0, {48, 44, 32, 40, 48, 40, 32, 48}}, {2, 0, {48, 56, 48, 52, 48, 52, 48, 56}},
    {2, 1, {48, 56, 48, 52, 48, 52, 48, 56}}, {3, 1, {40, 40, 40, 40, 40, 40, 40, 40}},
    {4, 0, {48, 56, 48, 48, 48, 48, 48, 56}}, {5, 0, {56, 56, 56, 52, 48, 52, 56, 56}},
    {6, 0, {48, 48, 48, 56, 48, 56, 48, 48}},
};
constexpr float kLungeBack = -6.0f;
constexpr float kDefaultReach = 48.0f;

// Scales a percentage to a 16-bit draw: 85 gives 85 * 65536 / 100 = 55705, so draws 0 to 55704
// succeed. A chance of 100 gives 65536, above every draw.
bool Roll(int chance)
{
    return g_pRandom->Next16() < chance * 65536 / 100;
}

bool AnimationsSkipped()
{
    return g_pCharacter->skipAnimation != 0;
}

// The length depends on the blow's result, so lastBlowResult must be set before the animation is
// first updated.
int BlowFrames(const EnemyData* enemy)
{
    return AttackFrameTable[enemy->lastBlowResult];
}

}  // namespace

// Fills all seven families in both variants, starting from the default reach and overwriting it
// where a row matches. AttackOffset reads these tables without a fallback, so this has to run
// before any attack is drawn.
void CEnemy::InitMotionTable()
{
    for (int family = 0; family < 7; ++family) {
        for (int variant = 0; variant < 2; ++variant) {
            float scales[kDirectionCount][2];
            for (int d = 0; d < kDirectionCount; ++d) {
                scales[d][0] = kLungeBack;
                scales[d][1] = kDefaultReach;
            }
            for (const LungeRow& row : kLungeRows) {
                if (row.family == family && row.variant == variant) {
                    for (int d = 0; d < kDirectionCount; ++d) {
                        scales[d][1] = row.reach[d];
                    }
                }
            }
            // BuildMotionTable writes integers, which are then copied into the float table that
            // AttackOffset uses.
            int values[kDirectionCount][CCharacter::kLungeFrames];
            CCharacter::BuildMotionTable(values, scales);
            for (int d = 0; d < kDirectionCount; ++d) {
                for (int f = 0; f < CCharacter::kLungeFrames; ++f) {
                    motionTables[family][variant][d][f] = static_cast<float>(values[d][f]);
                }
            }
        }
    }
}

void CEnemy::AttackOffset(EnemyData* enemy, int variant, int frame)
{
    // An attack can last longer than the lunge; outside the table's frames the enemy rests on its
    // starting point instead of reading past the end.
    if (frame < 0 || frame >= CCharacter::kLungeFrames) {
        enemy->pixelX = enemy->stepStartX;
        enemy->pixelY = enemy->stepStartY;
        return;
    }
    const float distance = motionTables[GetMotionFamily(enemy)][variant][enemy->facing][frame];
    CCharacter::OffsetToward(enemy->pixelX, enemy->pixelY, enemy->stepStartX, enemy->stepStartY, distance,
                             enemy->facing);
}

// target is not read when targetIsHeroine is set, and StrikeHeroine passes null for it. Keep the
// heroine's branch free of it.
bool CEnemy::RollHit(EnemyData* attacker, EnemyData* target, bool targetIsHeroine)
{
    // Tested before helplessness, so an attacker under this condition misses even a sleeping
    // target.
    if (HasCondition(attacker, ConditionMiss)) {
        return false;
    }
    if (targetIsHeroine) {
        const CCharacter& heroine = *g_pCharacter;
        if (heroine.HasCondition(ConditionParalysed) || heroine.HasCondition(ConditionAsleep) ||
            heroine.HasCondition(ConditionFrozen)) {
            return true;
        }
        int chance = kHitChance;
        // The doubled seal is looked up first; in the other order a shield with both bits set
        // would get 77 instead of 70.
        if ((heroine.shieldSeals2 >> ShieldSealEvasion & 1) != 0) {
            chance = kDoubledEvasionSealChance;
        } else if ((heroine.shieldSeals >> ShieldSealEvasion & 1) != 0) {
            chance = kEvasionSealChance;
        }
        return Roll(chance);
    }
    if (IsHelpless(target)) {
        return true;
    }
    // Evasion is subtracted in percentage points: 15 lowers the chance from 85 to 70. A sealed
    // target loses its evasion and is hit at the full 85.
    return Roll(HasCondition(target, ConditionSealed) ? kHitChance : kHitChance - GetEvasion(target));
}

bool CEnemy::IsHelpless(EnemyData* enemy)
{
    return HasCondition(enemy, ConditionParalysed) || HasCondition(enemy, ConditionAsleep) ||
           HasCondition(enemy, ConditionFrozen) || enemy->asleep != 0;
}

// Her defence is directional, so the enemy must already face her when this is called; StartAttack
// sets the facing first.
int CEnemy::CalcBlowOnHeroine(EnemyData* enemy, bool boost)
{
    CCharacter& heroine = *g_pCharacter;
    int damage = CCharacter::RollDamage(GetAttack(enemy), heroine.CalcDefense(enemy->facing, {.directional = true}),
                                        false, true);
    // The two boosts stack and each rounds down: 7 becomes 10 with the first and 15 with both.
    if (boost && HasCondition(enemy, ConditionAttackUp)) {
        damage = damage * 3 / 2;
    }
    if (boost && HasCondition(enemy, ConditionRampage)) {
        damage = damage * 3 / 2;
    }
    return damage;
}

// The blow is fully decided before the pause begins; UpdateAttack afterwards only plays it and
// shows the outcome.
bool CEnemy::StartAttack(EnemyData* enemy, int direction)
{
    enemy->facing = direction;
    StrikeHeroine(enemy);
    StartPause(enemy, EnemyAttacking);
    return true;
}

void CEnemy::StrikeHeroine(EnemyData* enemy)
{
    CCharacter& heroine = *g_pCharacter;
    // Noted before the hit roll, so a miss counts as an attack too.
    NoteAttackOnHeroine(enemy, enemy->facing);
    if (!RollHit(enemy, nullptr, true)) {
        enemy->lastBlowResult = blow_result::Miss;
        return;
    }
    enemy->lastBlowResult = blow_result::Hit;
    heroine.NoteMonsterHit(*enemy);
    // TakeDamage reports through blowResult, and UpdateAttack later compares it with
    // kDoubledByBracelet, so a value from an earlier blow must not remain.
    blowResult = 0;
    const int damage = CalcBlowOnHeroine(enemy, true);
    // A special blow strikes through this same path; her damage code scales it by the blow's kind.
    const DamageCause cause = enemy->actionState == EnemySpecialBlow ? DamageSpecialBlow : DamageEnemyBlow;
    // Keeps the damage TakeDamage returns, not the amount passed in; the shield wear, the HP loss,
    // the sound and the message all rely on this figure.
    enemy->lastBlowDamage = heroine.TakeDamage(damage, cause, enemy->facing, &blowResult, true);
    if (enemy->lastBlowDamage > 0) {
        heroine.ApplyShieldWear();
    }
    heroine.SetHP(-enemy->lastBlowDamage, false);
}

// Returns true once the attack is over. Her HP was already reduced in StrikeHeroine; here it is
// only refreshed for display, on the hit frame and again at the end.
bool CEnemy::UpdateAttack(EnemyData* enemy, int frame)
{
    CCharacter& heroine = *g_pCharacter;
    // Skipping animations can end the attack before the hit frame, so the refresh and the return
    // to the starting point are done here as well.
    if (frame >= BlowFrames(enemy) || AnimationsSkipped()) {
        heroine.RefreshHP(false);
        enemy->pixelX = enemy->stepStartX;
        enemy->pixelY = enemy->stepStartY;
        return true;
    }
    AttackOffset(enemy, 0, frame);
    if (frame != kHitFrame) {
        return false;
    }
    if (blowResult == kDoubledByBracelet) {
        heroine.IdentifyByEffect(IdentRowBracelet, BraceletKindOf(BraceletDoubleDamage));
    }
    heroine.RefreshHP(false);
    if (enemy->lastBlowResult == blow_result::Hit) {
        g_pPlaySE->Play(enemy->lastBlowDamage > 0 ? SoundEnemyBlow : SoundNoDamage, false);
        g_pMessageWindow->ShowHeroineEvent(HeroineDamaged, enemy->lastBlowDamage, blowResult);
    } else {
        g_pPlaySE->Play(SoundEnemyMiss, false);
        g_pMessageWindow->ShowHeroineEvent(HeroineMissed, 0, 0);
    }
    return false;
}

// Returns true while the blow still has frames to play, and false when it is already over or there
// was nobody to hit.
bool CEnemy::StartMonsterBlow(EnemyData* attacker, int direction, bool rousing)
{
    rousingBlow = rousing ? 1 : 0;
    attacker->facing = direction;
    const int x = attacker->x + kDirectionDx[direction];
    const int y = attacker->y + kDirectionDy[direction];
    // With no monster on that cell the blow is abandoned and the attacker goes back to idle.
    blowTarget = IsOnOwnCell(x, y) ? GetEnemyAt(x, y) : nullptr;
    if (blowTarget == nullptr) {
        SetIdleAndReaim(attacker);
        return false;
    }
    EnemyData* target = blowTarget;
    if (RollHit(attacker, target, false)) {
        attacker->lastBlowResult = blow_result::Hit;
        attacker->lastBlowDamage =
            CalcDamage(target, rousing ? EnemyDamageRousingBlow : EnemyDamageMonsterBlow, nullptr, attacker, nullptr,
                       false);
        // HP drops now, but OnDamaged and the rousing wait for LandMonsterBlow, so a doomed target
        // already has no HP left while the lunge plays.
        target->hp -= attacker->lastBlowDamage;
    } else {
        // lastBlowDamage keeps its old value on a miss, so code reading it must check
        // lastBlowResult first.
        attacker->lastBlowResult = blow_result::Miss;
    }
    // Seeing either of the two cells is enough for the full animation.
    if (!IsCellVisible(attacker->x, attacker->y) && !IsCellVisible(target->x, target->y)) {
        return ResolveBlowInDark(attacker);
    }
    attacker->subState = EnemySubState::BlowLunging;
    StartPause(attacker, EnemyStrikingMonster);
    return true;
}

// Nobody sees the blow: it lands at once, without a line or a sound.
bool CEnemy::ResolveBlowInDark(EnemyData* attacker)
{
    // Held in a local because AfterKillByMonster removes the victim and clears blowTarget.
    EnemyData* target = blowTarget;
    LandMonsterBlow(attacker);
    if (target->hp > 0) {
        SetIdleAndReaim(attacker);
        return false;
    }
    DropOnDeath(target, nullptr);
    if (dropPending == 0) {
        return AfterKillByMonster(attacker);
    }
    // A drop still in progress keeps the victim in place: the blow joins the animated path at its
    // dropping stage, and UpdateMonsterBlow finishes the kill.
    attacker->actionState = EnemyStrikingMonster;
    attacker->subState = EnemySubState::BlowVictimDropping;
    attacker->actionFrame = kDeathDropFrame;
    return true;
}

// Applies the consequences of damage already subtracted in StartMonsterBlow. It must run once per
// blow, from the hit frame, from a skipped lunge or from the dark.
void CEnemy::LandMonsterBlow(EnemyData* attacker)
{
    if (attacker->lastBlowResult != blow_result::Hit) {
        return;
    }
    EnemyData* target = blowTarget;
    OnDamaged(target, attacker->lastBlowDamage);
    // A blow that did no damage rouses nobody. A target both paralysed and sealed loses the
    // paralysis and stays sealed.
    if (rousingBlow != 0 && attacker->lastBlowDamage > 0 && (target->conditions & kRousedConditions) != 0) {
        SetConditionMask(target, target->conditions & ~kRousedConditions, 0, false);
    }
}

// Runs lunge, drop and level-up as sub-states and returns true when the whole blow is over. A
// surviving target ends it after the lunge.
bool CEnemy::UpdateMonsterBlow(EnemyData* attacker)
{
    bool finished = false;
    switch (attacker->subState) {
    case EnemySubState::BlowLunging:
        finished = UpdateMonsterLunge(attacker);
        break;
    case EnemySubState::BlowVictimDropping:
        if (attacker->actionFrame == kDeathDropFrame) {
            DropOnDeath(blowTarget, nullptr);
        }
        // Both conditions must hold: the drop has settled and the frames have run out. Until then
        // the victim is not removed.
        if (dropPending == 0 && attacker->actionFrame > kDropEndFrame) {
            // AfterKillByMonster returns true when a level-up starts, hence the negation. It has
            // already set the attacker idle otherwise, so the shared ending below is bypassed.
            return !AfterKillByMonster(attacker);  // without a level-up the blow ends on this frame
        }
        return false;
    case EnemySubState::BlowLevellingUp:
        finished = attacker->actionFrame > kLevelUpEndFrame || AnimationsSkipped();
        break;
    default:
        finished = true;
        break;
    }
    if (finished) {
        SetIdleAndReaim(attacker);
    }
    return finished;
}

// Returns true only if the target survived. A kill moves to the dropping stage and returns false,
// so the blow goes on.
bool CEnemy::UpdateMonsterLunge(EnemyData* attacker)
{
    EnemyData* target = blowTarget;
    const int frame = attacker->actionFrame;
    if (frame < BlowFrames(attacker) && !AnimationsSkipped()) {
        AttackOffset(attacker, 0, frame);
        if (frame == kHitFrame) {
            ShowMonsterBlow(attacker);
        }
        return false;
    }
    // Past the hit frame ShowMonsterBlow has already landed the blow, and landing it again would
    // repeat its effects.
    if (frame <= kHitFrame) {
        LandMonsterBlow(attacker);  // skipped animations: the blow lands without being shown
    }
    attacker->pixelX = attacker->stepStartX;
    attacker->pixelY = attacker->stepStartY;
    if (target->hp > 0) {
        // Takes a survivor out of the hurt state that ShowMonsterBlow may have given it.
        target->actionState = EnemyIdle;
        return true;
    }
    EndDisguise(target);
    target->actionState = EnemyKilledByMonsterBlow;
    g_pMessageWindow->ShowBattleEvent(BattleFell, attacker, target, 0, false);
    attacker->subState = EnemySubState::BlowVictimDropping;
    // The drop stage counts its frames from here, so the lunge's count must not carry over into
    // kDeathDropFrame and kDropEndFrame.
    attacker->actionFrame = 0;
    return false;
}

void CEnemy::ShowMonsterBlow(EnemyData* attacker)
{
    EnemyData* target = blowTarget;
    if (attacker->lastBlowResult == blow_result::Hit) {
        LandMonsterBlow(attacker);
        // A hit for zero damage still gets its own sound and message, but the target shows no hurt
        // reaction.
        if (attacker->lastBlowDamage > 0) {
            target->actionState = EnemyHurtByMonsterBlow;
        }
        g_pPlaySE->Play(attacker->lastBlowDamage > 0 ? SoundEnemyBlow : SoundNoDamage, false);
        g_pMessageWindow->ShowBattleEvent(BattleWounded, attacker, target, attacker->lastBlowDamage, false);
    } else {
        g_pPlaySE->Play(SoundEnemyMiss, false);
        g_pMessageWindow->ShowBattleEvent(BattleMissed, attacker, target, 0, false);
    }
}

// Returns true if a level-up animation follows. The victim is gone after the first two lines, so
// no later stage may use blowTarget.
bool CEnemy::AfterKillByMonster(EnemyData* attacker)
{
    Remove(blowTarget);
    blowTarget = nullptr;
    if (LevelUp(attacker, true)) {
        attacker->actionState = EnemyStrikingMonster;
        attacker->subState = EnemySubState::BlowLevellingUp;
        attacker->actionFrame = 0;
        return true;
    }
    SetIdleAndReaim(attacker);
    return false;
}

// Gathers every direction that can be struck, then picks one. A null entry in targets stands for
// the heroine, any other for a monster.
bool CEnemy::RampageBlow(EnemyData* enemy)
{
    int directions[kDirectionCount];
    EnemyData* targets[kDirectionCount];
    int n = 0;
    for (int d = 0; d < kDirectionCount; ++d) {
        // n grows only on success, so the slot of a rejected direction is reused and directions
        // and targets stay matched.
        if (CanStrikeAt(enemy, d, &targets[n], true)) {
            directions[n++] = d;
        }
    }
    if (n == 0) {
        SetIdleAndReaim(enemy);
        return false;
    }
    // Without an effective rampage, monsters are left alone: the enemy strikes the heroine if she
    // is among the targets and otherwise goes idle.
    if (!HasCondition(enemy, ConditionRampage) || HasCondition(enemy, ConditionSealed)) {
        for (int i = 0; i < n; ++i) {
            if (targets[i] == nullptr) {
                return StartAttack(enemy, directions[i]);
            }
        }
        SetIdleAndReaim(enemy);
        return false;
    }
    // A single candidate is taken without using up a random number.
    const int pick = n > 1 ? g_pRandom->Range(0, n) : 0;
    const int direction = directions[pick];
    // Records the struck cell whether the heroine or a monster stands there.
    enemy->rampageX = enemy->x + kDirectionDx[direction];
    enemy->rampageY = enemy->y + kDirectionDy[direction];
    if (targets[pick] != nullptr) {
        return StartMonsterBlow(enemy, direction, false);
    }
    return StartAttack(enemy, direction);
}

// Her pose comes from whichever enemy is acting and what its action is doing; 0 means this code
// asks for no pose.
int CEnemy::GetHeroinePose(bool*)
{
    EnemyData* enemy = actingEnemy;
    if (enemy == nullptr) {
        return 0;
    }
    CEnemySec& sec = *g_pEnemySec;
    auto hurtIf = [](bool hurt) { return hurt ? HeroinePoseHurt : 0; };
    switch (enemy->actionState) {
    case EnemyAttacking: {
        // The hurt pose starts with the hit frame and lasts through frame 23, and only for a hit
        // while hurtShown is set.
        const bool hurtFrames = enemy->actionFrame >= kHitFrame && enemy->actionFrame <= 23;
        return hurtIf(enemy->lastBlowResult == blow_result::Hit && hurtFrames && g_pCharacter->hurtShown != 0);
    }
    case EnemyShooting: return hurtIf(enemy->subState == EnemySubState::ShotHitting && sec.IsHeroineHitByProjectile());
    case EnemyFiringCannon: return hurtIf(sec.IsHeroineHitByCannon());
    case EnemyThrowingApple: return hurtIf(sec.IsHeroineHitByApple());
    case EnemySpecialBlow: return hurtIf(sec.IsHeroineHitByBlow(enemy));
    case EnemyDroppingSword: return sec.IsHeroineHitBySword();
    case EnemyCastingSpell: return hurtIf(sec.IsHeroineHurtAfterTheft());
    case EnemyBlowingAway: return sec.BlowAwayHeroinePose();
    case EnemySelfDestructing: return sec.SelfDestructHeroinePose();
    default: return 0;
    }
}

// Works from any cell rather than an enemy's present one, so the abilities are passed in instead
// of being read from an enemy.
bool CEnemy::CanAttackHeroineFrom(int x, int y, AttackerAbilities abilities)
{
    const CCharacter& heroine = *g_pCharacter;
    // Exactly one step: a distance of 0, her own cell, is refused as well.
    if (Distance(x, y, heroine.cellX, heroine.cellY) != 1 ||
        (heroine.HasCondition(ConditionInvisible) && !abilities.seesInvisible)) {
        return false;
    }
    const int direction = DirectionTo(x, y, heroine.cellX, heroine.cellY);
    return !heroine.IsBlockedToward(
        x, y, direction, {.wallOk = abilities.crossesWalls, .threeWay = abilities.cutsCorners, .plain = true});
}

// Peaceful or unseen monsters never count as foes, and helpless ones count only if includeHelpless
// is set.
bool CEnemy::HasFoeInDirection(int x, int y, int direction, bool valueInWall, bool includeHelpless)
{
    const int tx = x + kDirectionDx[direction];
    const int ty = y + kDirectionDy[direction];
    EnemyData* enemy = IsOnOwnCell(tx, ty) ? GetEnemyAt(tx, ty) : nullptr;
    if (enemy == nullptr || HasTrait(enemy, TraitPeaceful) || !IsVisible(enemy) ||
        (!includeHelpless && IsHelpless(enemy))) {
        return false;
    }
    // For a foe standing inside a wall the caller decides the answer through valueInWall.
    return g_pMap->TileAt(tx, ty) == TileWall ? valueInWall : true;
}
