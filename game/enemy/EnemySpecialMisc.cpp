// The special actions that a monster casts from where it stands: glare, hunger, song, summon, the
// thefts, the alarm, the curse, the weakening and the charge drain. The thefts, the alarm and the
// drain run their own steps; this sequence announces them and hands them their phases.
#include "enemy/EnemySec.h"

#include <optional>

#include "enemy/Enemy.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Map.h"
#include "heroine/AmuletGuard.h"
#include "heroine/ShieldSeal.h"
#include "presentation/Effect.h"

using namespace special;

namespace {

// Runs one special action as a state machine that advances once per UpdateMisc call. StartMisc
// saves the drawn position and whether the caster's cell is visible; the first update then
// announces the action and picks its phase from a table, and later updates count miscFrame until
// ApplyMisc settles the effect. ApplyMisc leaves the Ending phase behind, or SummonFade when
// visible helpers came, and UpdateMisc returns true once that has run out. MiscPose reads the same
// phase and frame to choose the drawing, so both must be reset together at a change of phase.
enum MiscNumber : int {
    MiscGlare = 0,
    MiscHunger = 1,
    MiscSong = 2,
    MiscSummon = 3,
    MiscItemTheftAndFlight = 4,
    MiscItemTheft = 5,
    MiscMoneyTheftAndFlight = 6,
    MiscMoneyTheft = 7,
    MiscAlarm = 8,
    MiscCurse = 9,
    MiscWeakening = 10,
    MiscChargeDrain = 11,
};

// The sound is optional because the weakening starts silently and plays its sound later, with the
// popup. With onlyIfVisible set, the sound depends on the visibility saved by StartMisc; the
// battle line is shown either way.
struct Announcement {
    MiscPhase nextPhase;
    std::optional<SoundEffect> sound;
    bool onlyIfVisible;
    BattleEventKind battleEvent;
};
// Indexed directly by miscNumber with no range check, so the rows must stay in the order of
// MiscNumber and a new action needs a row at its own number.
constexpr Announcement kAnnouncements[] = {
    {MiscPhase::Glare, SoundGlare, true, BattleGlare},
    {MiscPhase::Hunger, SoundMeat, true, BattleRaisedMeat},
    {MiscPhase::Song, SoundSong, true, BattleSong},
    {MiscPhase::Summon, SoundCallForHelp, true, BattleCalledHelp},
    {MiscPhase::TheftWait, SoundSpecialBlow, false, BattleItemTheft},
    {MiscPhase::TheftWait, SoundSpecialBlow, false, BattleItemTheft},
    {MiscPhase::TheftWait, SoundSpecialBlow, false, BattleGoldTheft},
    {MiscPhase::TheftWait, SoundSpecialBlow, false, BattleGoldTheft},
    {MiscPhase::Alarm, SoundAlarmRaised, true, BattleAlarm},
    {MiscPhase::Curse, SoundCursingShriek, false, BattleScream},
    {MiscPhase::Weakening, std::nullopt, false, BattleRottenBreath},
    {MiscPhase::DrainWait, SoundSpecialBlow, false, BattleAbsorbAttack},
};

constexpr int kGlareFrames = 40;
constexpr int kHungerFrames = 33;
constexpr int kSongFrames = 53;
constexpr int kSummonFrames = 48;
constexpr int kEndingFrames = 18;
// Used for the wait before the drain's lunge as well as the thefts'.
constexpr int kTheftWaitFrames = 12;
constexpr int kSummonFadeEnd = 32;
constexpr int kCurseApplyFrame = 30;
constexpr int kWeakeningPopupFrame = 6;
constexpr int kWeakeningPoseEnd = 24;

constexpr std::array<int, 12> kHungerBob = {6, 11, 15, 18, 20, 21, 21, 20, 18, 15, 11, 6};  // frames 1..12
// Read through At, so a parameter past the end takes the last entry: 9 gives 50, like 7.
constexpr std::array<int, 8> kBellyLoss = {5, 10, 15, 20, 25, 30, 40, 50};
constexpr std::array<int, 7> kWeakeningSteps = {1, 2, 3, 4, 5, 6, 8};
constexpr std::array<int, 30> kCurseLunge = {0,  0,  -1, -3, -5, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6,
                                             -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -5, -3, -1};
constexpr std::array<int, 24> kWeakeningLunge = {0, 0, -1, -3, -5, -6, -5, 4, 7, 8, 8, 8,
                                                 8, 8, 8, 8, 8, 8, 8, 8, 7, 5, 3, 1};
// Diagonal facings draw back as far as the straight table, 6 at most, but reach forward 16 instead
// of 8.
constexpr std::array<int, 24> kWeakeningLungeDiagonal = {0,  0,  -1, -3, -5, -6, -5, 8,  15, 15, 15, 16,
                                                         16, 16, 16, 16, 16, 16, 16, 16, 15, 11, 6,  2};

constexpr int kWeakeningPopupValue = 2;

// These three are passed as the mode of CEnemy::Summon. The values 2 and 3 must match SummonMode
// in EnemySummon.cpp; 1 has no case there and falls to the default, which draws from
// PickSpawnKind.
constexpr int kSummonSameKind = 2;
constexpr int kSummonSameLevel = 3;
constexpr int kSummonFromFloorList = 1;
constexpr int kFirstSummonerKind = 126;
constexpr int kLastSummonerKind = 129;
constexpr int kMarkNotes = 1;
constexpr int kMarkCallForHelp = 2;

}  // namespace

// Must run before UpdateMisc, which relies on the phase, frame and start position set here. The
// number must be a valid row of kAnnouncements.
void CEnemySec::StartMisc(EnemyData* enemy, int number)
{
    miscPhase = MiscPhase::Announce;
    miscFrame = 0;
    miscNumber = number;
    notesShown = summonMarkShown = drainStruck = 0;
    // Lunges and the hunger bob are offsets from this saved position, and RestorePosition returns
    // to it.
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    // Saved once, so the choice between the full and the shortened duration cannot flip in the
    // middle of an action if the view changes.
    casterVisibleAtStart = g_pEnemy->IsCellVisible(enemy->x, enemy->y) ? 1 : 0;
    g_pEnemy->StartPause(enemy, EnemyCastingSpell);
}

void CEnemySec::PlayIfVisible(SoundEffect sound)
{
    if (casterVisibleAtStart != 0) {
        Sound(sound);
    }
}

// Sets the phase and clears the frame before the extras below, so the next update starts the
// chosen phase at frame 1.
void CEnemySec::AnnounceMisc(EnemyData* enemy)
{
    const Announcement& a = kAnnouncements[miscNumber];
    const int param = g_pEnemy->kindParams[enemy->kind].specialParam;
    miscPhase = a.nextPhase;
    miscFrame = 0;
    if (a.sound) {
        if (a.onlyIfVisible) {
            PlayIfVisible(*a.sound);
        } else {
            Sound(*a.sound);
        }
    }
    BattleEventKind event = a.battleEvent;
    // The battle line names equipment instead of an item when the parameter is 1, or when it is 3
    // and she has gear that can be stolen. Parameter 3 without such gear keeps the table's item
    // line.
    if ((miscNumber == MiscItemTheftAndFlight || miscNumber == MiscItemTheft) &&
        (param == 1 || (param == 3 && g_pCharacter->HasStealableGear()))) {
        event = BattleEquipmentTheft;
    }
    BattleLine(event, enemy);
    // The notes and the call mark depend on light at the caster's cell, not on
    // casterVisibleAtStart. UpdateMisc clears specialMark when the song or summon phase ends.
    const bool lit = g_pMap->IsLit(enemy->x, enemy->y);
    if (miscNumber == MiscSong && lit) {
        notesShown = 1;
        enemy->specialMark = kMarkNotes;
        StartNotes();
    } else if (miscNumber == MiscSummon && lit) {
        summonMarkShown = 1;
        enemy->specialMark = kMarkCallForHelp;
    } else if (miscNumber == MiscAlarm) {
        // The facing is saved before the first turn, since afterwards the original direction could
        // no longer be read from the enemy.
        alarmSavedFacing = enemy->facing;
        if (casterVisibleAtStart != 0) {
            TurnOneStep(enemy);
        }
    }
}

// Returns true when the action is finished and false while it needs more updates. The announcement
// takes an update of its own.
bool CEnemySec::UpdateMisc(EnemyData* enemy)
{
    const bool seen = casterVisibleAtStart != 0;
    switch (miscPhase) {
    case MiscPhase::Announce: AnnounceMisc(enemy); return false;
    case MiscPhase::Glare:
        if (++miscFrame >= (seen ? kGlareFrames : kUnseenFrames)) {
            ApplyMisc(enemy);
        }
        return false;
    case MiscPhase::Hunger: {
        const int frame = ++miscFrame;
        if (seen) {
            // The table starts at frame 1, hence the minus one: frame 6 reads entry 5 and
            // subtracts 21 from the saved height. From frame 13 on the bob is 0 and the monster
            // stays at its saved height until the phase ends.
            const int bob = frame <= static_cast<int>(kHungerBob.size()) ? kHungerBob[frame - 1] : 0;
            enemy->pixelY = enemy->stepStartY - static_cast<float>(bob);
        }
        if (frame >= (seen ? kHungerFrames : kUnseenFrames)) {
            // An unseen caster was never moved, so restoring is harmless there; a seen one must be
            // back in place before the effect starts another phase.
            RestorePosition(enemy);
            ApplyMisc(enemy);
        }
        return false;
    }
    case MiscPhase::Song:
    case MiscPhase::Summon:
        if (miscPhase == MiscPhase::Song) {
            AdvanceNotes();
        }
        // A seen song lasts 53 frames and a seen summon 48; unseen, both end after 18.
        if (++miscFrame >= (seen ? (miscPhase == MiscPhase::Song ? kSongFrames : kSummonFrames) : kUnseenFrames)) {
            enemy->specialMark = 0;
            ApplyMisc(enemy);
        }
        return false;
    case MiscPhase::Curse: {
        const int frame = ++miscFrame;
        // The curse has no shortened form: it lunges and takes 30 frames even when the caster was
        // not visible at the start.
        Lunge(enemy, kCurseLunge, frame, enemy->facing);
        if (frame >= kCurseApplyFrame) {
            RestorePosition(enemy);
            ApplyMisc(enemy);
        }
        return false;
    }
    case MiscPhase::Weakening: {
        const int frame = ++miscFrame;
        const CCharacter& heroine = *g_pCharacter;
        // Tested for equality so that the popup is added once. If her cell is dark at frame 6,
        // both the sound and the popup are left out.
        if (frame == kWeakeningPopupFrame && g_pMap->IsLit(heroine.cellX, heroine.cellY)) {
            Sound(SoundBefalls);
            g_pEffect->AddPopup(PopupGrowingIcon, kWeakeningPopupValue, heroine.cellX, heroine.cellY);
        }
        Lunge(enemy, IsDiagonal(enemy->facing) ? kWeakeningLungeDiagonal : kWeakeningLunge, frame, enemy->facing);
        // The effect waits for the pose and for the popup list to empty, so this phase can last
        // longer than 24 frames.
        if (frame >= kWeakeningPoseEnd && g_pEffect->popupCount == 0) {
            RestorePosition(enemy);
            ApplyMisc(enemy);
        }
        return false;
    }
    case MiscPhase::TheftWait:
    case MiscPhase::DrainWait:
        if (++miscFrame >= kTheftWaitFrames) {
            // The frame must restart at 0 because MiscPose and the lunge steps count from the
            // beginning of the lunge.
            miscPhase = miscPhase == MiscPhase::TheftWait ? MiscPhase::TheftLunge : MiscPhase::DrainLunge;
            miscFrame = 0;
        }
        return false;
    case MiscPhase::TheftLunge: return UpdateTheftLunge(enemy);
    case MiscPhase::Alarm: UpdateAlarm(enemy); return false;
    case MiscPhase::TheftWarp: return UpdateAfterEffectWarp();
    case MiscPhase::DrainLunge: return UpdateDrainLunge(enemy);
    case MiscPhase::SummonFade: {
        const int frame = ++miscFrame;
        // Frames 1 to 31 raise the opacity by 8 each, up to 248. Frame 32 lets EndSummonFade set
        // full opacity and drop the list of helpers.
        if (frame < kSummonFadeEnd) {
            g_pEnemy->FadeInSummoned(frame);
            return false;
        }
        g_pEnemy->EndSummonFade();
        return true;
    }
    case MiscPhase::Ending: return ++miscFrame >= kEndingFrames;
    default: return true;
    }
}

void CEnemySec::ApplyMisc(EnemyData* enemy)
{
    CCharacter& heroine = *g_pCharacter;
    const int param = g_pEnemy->kindParams[enemy->kind].specialParam;
    // Set before the switch so that the early returns below still lead to the ending.
    // SummonHelpers may replace it with SummonFade.
    miscPhase = MiscPhase::Ending;
    miscFrame = 0;
    switch (miscNumber) {
    case MiscGlare:
    case MiscSong:
        NoteAttackIfAdjacent(enemy);
        // A frozen heroine skips both the sight check and the shield seal and goes straight to
        // InflictConditionIndex. Otherwise a glare needs her to see the caster, while a song does
        // not.
        if (!HeroineFrozen()) {
            if (miscNumber == MiscGlare && !HeroineSeesCaster(enemy)) {
                NoEffectOnHeroine();
                return;
            }
            if (ShieldSealCancels(miscNumber == MiscGlare ? ShieldSealNoGlare : ShieldSealNoSong)) {
                return;
            }
        }
        InflictConditionIndex(ResolveConditionIndex(param));
        break;
    case MiscHunger:
        NoteAttackIfAdjacent(enemy);
        // An empty belly is refused here, so the loss worked out below is at least 1.
        if (!HeroineSeesCaster(enemy) || heroine.belly <= 0) {
            NoEffectOnHeroine();
            return;
        }
        // The guards are asked in this order and the first that holds ends the action, so the
        // amulet is not used when the bracelet or the seal has already stopped it.
        if (heroine.GuardByBracelet(BraceletGuardsStrengthLoss, true) || ShieldSealCancels(ShieldSealNoHungerBlows) ||
            heroine.UseGuardAmulet(AmuletGuardsRot, true)) {
            return;
        }
        {
            // Capped at what she has left, so the message tells the real loss: with parameter 4
            // the table gives 25, but a belly of 12 loses 12.
            const int loss = std::min(At(kBellyLoss, param), heroine.belly);
            heroine.SetBelly(-loss, 0, false);
            Sound(SoundWeakened);
            HeroineLine(HeroineBellyDown, loss);
        }
        break;
    case MiscSummon: SummonHelpers(enemy); break;
    case MiscCurse:
        NoteAttackIfAdjacent(enemy);
        heroine.Inflict(AdverseCurse, param);
        break;
    case MiscWeakening:
        NoteAttackIfAdjacent(enemy);
        // The parameter picks a step count from the table, so 6 gives 8, whereas the curse above
        // passes its parameter on unchanged.
        heroine.Inflict(AdverseWeakening, At(kWeakeningSteps, param));
        break;
    default: break;
    }
}

// Her own state is tested first: any of the four conditions makes the answer false even if the
// caster is in view. The visibility asked here is the current one, not casterVisibleAtStart.
bool CEnemySec::HeroineSeesCaster(EnemyData* enemy)
{
    const CCharacter& heroine = *g_pCharacter;
    for (const int condition : {ConditionBlind, ConditionAsleep, ConditionUnrecognisable, ConditionFrozen}) {
        if (heroine.HasCondition(condition)) {
            return false;
        }
    }
    return g_pEnemy->IsVisible(enemy);
}

void CEnemySec::SummonHelpers(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    const int param = enemies.kindParams[enemy->kind].specialParam;
    // Odd parameters up to 5 call twice and the others once; which kind comes is decided in
    // SummonOne.
    const int calls = param == 1 || param == 3 || param == 5 ? 2 : 1;
    bool any = false;
    for (int call = 0; call < calls; ++call) {
        // SummonOne stands on the left of the or so that the second call still runs after a
        // success. Only the first call clears the summoned list, so both helpers fade in together.
        any = SummonOne(enemy, call == 0) || any;
    }
    miscFrame = 0;
    if (!any) {
        miscPhase = MiscPhase::Ending;
        Sound(SoundNoEffect);
        FixedLine(FixedText::NoHelpCame);
        return;
    }
    if (enemies.IsSummonedVisible()) {
        miscPhase = MiscPhase::SummonFade;
        Sound(SoundSummoned);
    } else {
        // Helpers are created fully transparent. With none in view the fade is skipped, but this
        // call is still needed to make them opaque.
        enemies.EndSummonFade();
        miscPhase = MiscPhase::Ending;
    }
}

// Parameters 0 and 1 call the caster's own kind, 2 and 3 a random family at the caster's level,
// and the rest a kind from PickSpawnKind. Each call asks for one enemy.
bool CEnemySec::SummonOne(EnemyData* enemy, bool first)
{
    CEnemy& enemies = *g_pEnemy;
    switch (enemies.kindParams[enemy->kind].specialParam) {
    case 0:
    case 1: return enemies.Summon(enemy->x, enemy->y, kSummonSameKind, enemy->kind, 1, first);
    case 2:
    case 3: return enemies.Summon(enemy->x, enemy->y, kSummonSameLevel, SummonerLevel(enemy->kind), 1, first);
    default: return enemies.Summon(enemy->x, enemy->y, kSummonFromFloorList, 0, 1, first);
    }
}

// Kinds 126 to 129 give 0 to 3, so kind 128 gives 2; PickSummonKind adds this to the first kind of
// a family. Any other kind counts as 0.
int CEnemySec::SummonerLevel(int kind)
{
    return kind >= kFirstSummonerKind && kind <= kLastSummonerKind ? kind - kFirstSummonerKind : 0;
}

EnemyPose CEnemySec::MiscPose()
{
    const int frame = miscFrame;
    switch (miscPhase) {
    case MiscPhase::Glare:
        if (g_pCharacter->HasCondition(ConditionUnrecognisable)) {
            return EnemyPoseAttackWindUp;
        }
        // Swaps the pose every five frames: remainders 0 to 4 show the wind-up and 5 to 9 the
        // strike.
        return frame % 10 > 4 ? EnemyPoseSpecialStrike : EnemyPoseSpecialWindUp;
    case MiscPhase::Hunger:
    case MiscPhase::Song:
    case MiscPhase::Summon: return EnemyPoseSpecialWindUp;
    case MiscPhase::TheftLunge:
    case MiscPhase::DrainLunge:
        return frame < 6 ? EnemyPoseAttackWindUp : frame < 18 ? EnemyPoseAttackStrike : EnemyPoseWalk;
    case MiscPhase::Alarm: return EnemyPoseAttackStrike;
    case MiscPhase::Curse: return EnemyPoseAttackWindUp;
    case MiscPhase::Weakening:
        if (frame < 6) {
            return EnemyPoseSpecialWindUp;
        }
        // From frame 24 the walking pose is shown while the phase may still be waiting for popups.
        return frame < kWeakeningPoseEnd ? EnemyPoseSpecialStrike : EnemyPoseWalk;
    default: return EnemyPoseWalk;
    }
}
