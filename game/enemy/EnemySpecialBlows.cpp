// The special blows (drain, condition, strength, heavy and stripping blows), dark magic and the
// falling sword.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/HeroinePose.h"
#include "heroine/ShieldSeal.h"
#include "presentation/Effect.h"

using namespace special;

namespace {

// Plays three enemy actions frame by frame: a strike with an added effect, a spell that inflicts a
// condition, and a sword that falls on the heroine. StartBlow fixes the kind and parameter that
// the announcement, the damage scaling and the effect all read later, and UpdateBlow then goes
// through announcement, strike, after-effect and possibly a warp. The spell and the sword keep
// their own phase or frame fields. Each start method must run before its update method, which
// returns true when the action is over. The pose and hurt queries only read this state.
enum BlowKind : int {
    BlowDrain = 0,
    BlowCondition = 1,
    BlowStrength = 2,
    BlowHeavy = 3,
    BlowStrip = 4,
};

constexpr int kAnnounceFrames = 12;
constexpr int kAfterEffectFrames = 18;
constexpr int kConditionNameOffset = 6;
// Indexed by blowParam, so a parameter of 0 means 1.25 times the damage and 3 doubles it.
constexpr std::array<float, 4> kHeavyFactors = {1.25f, 1.5f, 1.75f, 2.0f};
constexpr std::array<float, 4> kDrainFactors = {0.25f, 0.5f, 0.75f, 1.0f};

constexpr int kDarkWaitFrames = 20;
constexpr int kDarkEndFrames = 18;
constexpr int kDarkPopupValue = 3;

constexpr int kSwordPoseFrame = 48;
constexpr int kSwordHitFrame = 58;
constexpr int kSwordEndFrame = 73;

// The random condition lists: each use draws one index of its list.
constexpr int kRandomA[] = {0, 8, 10, 12, 20, 22, 24};
constexpr int kRandomB[] = {0, 2, 4, 6, 8, 10, 12, 18, 20, 22, 24};
constexpr int kRandomC[] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
constexpr int kRandomD[] = {2, 4, 6, 14, 16, 18};
// Parameters 26 to 29 select lists A to D; smaller values are table indexes themselves.
constexpr int kFirstRandomList = 26;

template <std::size_t N>
int DrawFrom(const int (&list)[N])
{
    return list[g_pRandom->Range(0, static_cast<int>(N))];
}

}  // namespace

namespace special {

// Offsets are measured from the saved start position, not added up, so the caller must have set
// stepStartX and stepStartY. A frame outside the list is not used as an index and restores the
// position instead.
void LungeAlong(EnemyData* enemy, const int* offsets, int count, int frame, int direction)
{
    if (frame < 0 || frame >= count) {
        RestorePosition(enemy);
        return;
    }
    CCharacter::OffsetToward(enemy->pixelX, enemy->pixelY, enemy->stepStartX, enemy->stepStartY,
                             static_cast<float>(offsets[frame]), direction);
}

// Expects a resolved index: a list number from 26 to 29 has to go through ResolveConditionIndex
// first.
void InflictConditionIndex(int index)
{
    const ConditionBlowEntry entry = At(ConditionBlowTable, index);
    g_pCharacter->InflictByEnemy(entry.condition, entry.turns);
}

}  // namespace special

// A parameter of 28 gives case 2 and draws from list C, while 10 gives -16 and is returned
// unchanged.
int CEnemySec::ResolveConditionIndex(int index)
{
    switch (index - kFirstRandomList) {
    case 0: return DrawFrom(kRandomA);
    case 1: return DrawFrom(kRandomB);
    case 2: return DrawFrom(kRandomC);
    case 3: return DrawFrom(kRandomD);
    default: return index;
    }
}

void CEnemySec::StartBlow(EnemyData* enemy, int kind)
{
    blowPhase = BlowPhase::Announced;
    blowFrame = 0;
    blowKind = kind;
    blowParam = g_pEnemy->kindParams[enemy->kind].specialParam;
    if (kind == BlowCondition) {
        // Drawn once here because both the announcement and the effect read blowParam; a second
        // draw could name one condition and inflict another.
        blowParam = ResolveConditionIndex(blowParam);
    }
    blowPoseVariant = kind == BlowCondition || kind == BlowHeavy ? 1 : 0;
    g_pEnemy->StartPause(enemy, EnemySpecialBlow);
}

void CEnemySec::AnnounceBlow(EnemyData* enemy)
{
    switch (blowKind) {
    case BlowDrain:
        Sound(SoundSpecialBlow);
        BattleLine(BattleDrainAttack, enemy, 0);
        break;
    case BlowCondition:
        Sound(SoundSpecialBlow);
        BattleLine(BattleConditionAttack, enemy, At(ConditionBlowTable, blowParam).condition + kConditionNameOffset);
        break;
    case BlowStrength:
        Sound(SoundSpecialBlow);
        BattleLine(BattlePoisonFang, enemy);
        break;
    case BlowHeavy:
        Sound(SoundPowerfulBlow);
        BattleLine(BattleMightyBlow, enemy);
        break;
    default:
        Sound(SoundSpecialBlow);
        BattleLine(BattleStrippingAttack, enemy, blowParam);
        break;
    }
}

bool CEnemySec::UpdateBlow(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    switch (blowPhase) {
    case BlowPhase::Announced:
        if (blowFrame == 0) {
            AnnounceBlow(enemy);
        }
        if (++blowFrame >= kAnnounceFrames) {
            blowPhase = BlowPhase::Striking;
            blowFrame = 0;
            // The strike is set up once, before UpdateAttack receives its frames from 0 upwards.
            enemies.StrikeHeroine(enemy);
        }
        return false;
    case BlowPhase::Striking:
        // UpdateAttack gets the value before the increment, so between calls blowFrame, which the
        // pose methods read, is one ahead.
        if (!enemies.UpdateAttack(enemy, blowFrame++)) {
            return false;
        }
        return ApplyBlowEffect(enemy);
    case BlowPhase::AfterEffect:
        if (++blowFrame < kAfterEffectFrames) {
            return false;
        }
        if (AfterEffectWarp()) {
            blowPhase = BlowPhase::Warp;
            return false;
        }
        return true;
    case BlowPhase::Warp: return UpdateAfterEffectWarp();
    default: return true;
    }
}

// True when the blow is over.
bool CEnemySec::ApplyBlowEffect(EnemyData* enemy)
{
    // A killed heroine or a blow that did not hit gets no added effect.
    if (g_pCharacter->hp <= 0 || enemy->lastBlowResult != blow_result::Hit) {
        return true;
    }
    switch (blowKind) {
    case BlowDrain: return DrainHeal(enemy);
    case BlowCondition:
        NoteAttackIfAdjacent(enemy);
        InflictConditionIndex(blowParam);
        break;
    case BlowStrength:
        NoteAttackIfAdjacent(enemy);
        // The parameter counts from 0, so 0 still passes 1.
        g_pCharacter->Inflict(AdverseStrengthLoss, blowParam + 1);
        break;
    case BlowStrip:
        NoteAttackIfAdjacent(enemy);
        g_pCharacter->Inflict(AdverseEquipmentStrip, blowParam);
        break;
    // A heavy blow has its whole effect in the scaled damage and ends here.
    default: return true;
    }
    blowPhase = BlowPhase::AfterEffect;
    blowFrame = 0;
    return false;
}

// True when nothing was drained, so that the blow is over.
bool CEnemySec::DrainHeal(EnemyData* enemy)
{
    const int dealt = enemy->lastBlowDamage;
    // Truncated, then raised to 1 if damage was dealt: 3 dealt at 0.25 gives 0 and so heals 1,
    // while 10 at 0.5 heals 5.
    int heal = static_cast<int>(static_cast<float>(dealt) * At(kDrainFactors, blowParam));
    if (heal == 0 && dealt > 0) {
        heal = 1;
    }
    if (heal == 0) {
        return true;
    }
    blowPhase = BlowPhase::AfterEffect;
    blowFrame = 0;
    g_pEnemy->Heal(enemy, heal);
    return false;
}

// Uses the kind and parameter set by StartBlow. A heavy blow of 10 at parameter 2 gives 17.5, cut
// to 17; the halved kinds turn 7 into 3 and 1 into 0; a drain keeps its damage.
int CEnemySec::ScaleSpecialBlowDamage(int damage)
{
    switch (blowKind) {
    case BlowHeavy: return static_cast<int>(static_cast<float>(damage) * At(kHeavyFactors, blowParam));
    case BlowCondition:
    case BlowStrength:
    case BlowStrip: return damage / 2;
    default: return damage;
    }
}

EnemyPose CEnemySec::BlowPose()
{
    if (blowPhase != BlowPhase::Striking) {
        return EnemyPoseWalk;
    }
    if (blowFrame < 6) {
        return blowPoseVariant != 0 ? EnemyPoseAttackWindUp : EnemyPoseSpecialWindUp;
    }
    if (blowFrame < 18) {
        return blowPoseVariant != 0 ? EnemyPoseAttackStrike : EnemyPoseSpecialStrike;
    }
    return EnemyPoseWalk;
}

bool CEnemySec::IsHeroineHitByBlow(EnemyData* enemy)
{
    if (blowPhase == BlowPhase::Warp) {
        return IsHeroineHurtAfterWarp();
    }
    constexpr int kHurtFirst = 8;
    constexpr int kHurtLast = 23;
    return blowPhase == BlowPhase::Striking && enemy->lastBlowResult == blow_result::Hit && blowFrame >= kHurtFirst &&
           blowFrame <= kHurtLast && g_pCharacter->hurtShown != 0;
}

void CEnemySec::StartDarkMagic(EnemyData* enemy)
{
    darkPhase = DarkPhase::Casting;
    darkFrame = 0;
    g_pEnemy->StartPause(enemy, EnemyCastingDarkMagic);
}

bool CEnemySec::UpdateDarkMagic(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    const CCharacter& heroine = *g_pCharacter;
    switch (darkPhase) {
    case DarkPhase::Casting:
        if (darkFrame++ == 0) {
            // The sound and the ring depend on the caster's cell being visible, but the battle
            // line is issued either way.
            if (enemies.IsCellVisible(enemy->x, enemy->y)) {
                Sound(SoundSpell);
                float x = 0.0f;
                float y = 0.0f;
                DarkSplashOffsets(enemy, &x, &y);
                g_pEffect->StartSplash(0, enemy->x, enemy->y, x, y, 0);
            }
            BattleLine(BattleDarkSpell, enemy);
        }
        // Also polled when no ring was started; its true result is what ends the casting phase.
        if (g_pEffect->MoveSplash()) {
            darkPhase = DarkPhase::Befalling;
            darkFrame = 0;
            if (g_pMap->IsLit(heroine.cellX, heroine.cellY)) {
                Sound(SoundBefalls);
                g_pEffect->AddPopup(PopupGrowingIcon, kDarkPopupValue, heroine.cellX, heroine.cellY);
            }
        }
        return false;
    case DarkPhase::Befalling:
        if (++darkFrame >= kDarkWaitFrames) {
            darkPhase = DarkPhase::Closing;
            darkFrame = 0;
            NoteAttackIfAdjacent(enemy);
            // The attack is noted before the seal is asked, so a cancelled spell from an adjacent
            // caster still counts as one.
            if (!ShieldSealCancels(ShieldSealNoDarkMagic)) {
                // The draw can wait until here because the spell's battle line is given no
                // condition to name.
                InflictConditionIndex(ResolveConditionIndex(enemies.kindParams[enemy->kind].specialParam));
            }
        }
        return false;
    case DarkPhase::Idle:
    case DarkPhase::Closing: break;
    }
    return ++darkFrame >= kDarkEndFrames;
}

EnemyPose CEnemySec::DarkPose()
{
    const bool casting = darkPhase == DarkPhase::Casting || darkPhase == DarkPhase::Befalling;
    return casting ? EnemyPoseSpecialWindUp : EnemyPoseWalk;
}

// Where the ring stands on the caster's sprite: two families hold their hands elsewhere.
void CEnemySec::DarkSplashOffsets(EnemyData* enemy, float* x, float* y)
{
    constexpr int kRingFamilyA = 16;
    constexpr int kRingFamilyB = 17;
    constexpr float kAX[kDirectionCount] = {32, 33, 36, 35, 32, 28, 28, 31};
    constexpr float kAY[kDirectionCount] = {57, 57, 57, 60, 57, 60, 57, 57};
    constexpr float kBX[kDirectionCount] = {32, 35, 34, 33, 32, 31, 30, 29};
    constexpr float kBY[kDirectionCount] = {56, 59, 56, 56, 56, 56, 56, 59};
    const int family = g_pEnemy->GetShownFamily(enemy);
    // The mask keeps the index inside the tables and works only while the direction count is a
    // power of two.
    const int facing = enemy->facing & (kDirectionCount - 1);
    if (family == kRingFamilyA) {
        *x = kAX[facing];
        *y = kAY[facing];
    } else if (family == kRingFamilyB) {
        *x = kBX[facing];
        *y = kBY[facing];
    } else {
        *x = 32.0f;
        *y = 56.0f;
    }
}

void CEnemySec::StartSwordDrop(EnemyData* enemy)
{
    swordFrame = 0;
    g_pEnemy->StartPause(enemy, EnemyDroppingSword);
}

bool CEnemySec::UpdateSwordDrop(EnemyData* enemy)
{
    CCharacter& heroine = *g_pCharacter;
    // Holds the count before the increment, so the first call sees 0.
    const int frame = swordFrame++;
    if (frame == 0) {
        if (g_pMap->IsLit(heroine.cellX, heroine.cellY)) {
            Sound(SoundSpell);
            g_pEffect->AddPopup(PopupFallingSprite, 0, heroine.cellX, heroine.cellY);
        }
        BattleLine(BattleSummonedSword, enemy);
    } else if (frame == kSwordHitFrame) {
        NoteAttackIfAdjacent(enemy);
        if (HeroineFrozen()) {
            // Cleared so that IsHeroineHitBySword does not show her hurt by a sword that did
            // nothing.
            heroine.hurtShown = 0;
            NoEffectOnHeroine();
        } else {
            const int damage = At(SpecialDamageTable, g_pEnemy->kindParams[enemy->kind].specialParam);
            ApplyOnHeroine(enemy, damage, DamageFallingSword);
        }
    }
    // Ends at frame 74 at the earliest, and later if the popup count has not yet dropped to zero.
    return frame > kSwordEndFrame && g_pEffect->popupCount == 0;
}

EnemyPose CEnemySec::SwordPose()
{
    return swordFrame < kSwordPoseFrame ? EnemyPoseAttackWindUp : EnemyPoseAttackStrike;
}

int CEnemySec::IsHeroineHitBySword()
{
    if (swordFrame < kSwordHitFrame) {
        return 0;
    }
    // After frame 73 hurtShown no longer counts, and the pose stays only if she has no HP left.
    const bool hurt = swordFrame <= kSwordEndFrame ? g_pCharacter->hurtShown != 0 : g_pCharacter->hp == 0;
    return hurt ? HeroinePoseHurt : 0;
}
