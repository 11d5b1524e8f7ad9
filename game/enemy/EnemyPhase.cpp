// The enemy phase: speed points, the start of every enemy's turn and the acting loop that runs one
// acting enemy at a time, from the list tail towards the head, frame by frame.
#include "enemy/Enemy.h"

#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Trap.h"

namespace {

// Runs the enemies' phase in two stages. BeginPhase gives each listed enemy its turn: moves are
// carried out on the spot, while blows and special actions are only noted in chosenAction and paid
// for in speed points. StartActing and UpdateActing then play the noted actions from the list
// tail, with actingEnemy naming the one whose act is running. UpdateActing is stepped frame by
// frame until it returns true, which means nobody is left to act. Points have to be granted
// through AddSpeedPoints before BeginPhase, since an enemy without enough of them is passed over.
constexpr int kPauseFrames = 18;

int ActionCost(const EnemyData* enemy)
{
    return SpeedPointTable[enemy->speedClass];
}

bool CanAct(const EnemyData* enemy)
{
    return enemy->speedPoints >= ActionCost(enemy);
}

bool AnimationsSkipped()
{
    return g_pCharacter->skipAnimation != 0;
}

}  // namespace

void CEnemy::AddSpeedPoints(int n)
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->skipOnce != 0) {
            // The mark swallows exactly one grant: an enemy woken with it gets nothing from this
            // call and the full n from the next.
            enemy->skipOnce = 0;
        } else {
            enemy->speedPoints += n;
        }
    }
}

void CEnemy::ClearTurnState()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        enemy->speedPoints = 0;
        enemy->chosenAction = EnemyChoiceMove;
        enemy->skipOnce = 0;
    }
}

bool CEnemy::BeginPhase()
{
    if (g_pCharacter->actionState != StateWalk) {
        g_pCharacter->UpdateViewRect();
    }
    seenMoving = 0;
    stepping = false;
    heatVictim = nullptr;
    actionFrame = 0;
    g_pTrap->ClearEnemyTrapQueue();
    // Kept in a local because the scapegoat can change while turns run; comparing with the copy
    // keeps the same enemy from getting two turns in the loop below.
    EnemyData* const goat = scapegoat;
    if (goat != nullptr) {
        BeginTurnOf(goat);
        AttractToScapegoat(goat->x, goat->y, goat->x, goat->y);
    }
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy != goat) {
            BeginTurnOf(enemy);
        }
    }
    return seenMoving != 0;
}

// Leaves speedPoints and skipOnce alone, so points not spent in one phase carry over to the next.
void CEnemy::ClearPhaseState(EnemyData* enemy)
{
    enemy->displayMode = EnemyDisplayNormal;
    enemy->foundNoWay = 0;
    enemy->speedPointsSpent = 0;
    enemy->chosenAction = EnemyChoiceMove;
    enemy->stepsThisMove = 0;
    enemy->movesThisPhase = 0;
    enemy->actionsThisPhase = 0;
    enemy->fixedWalker = enemy->blindWalker = enemy->rampaging = 0;
    enemy->immobile = enemy->frightened = 0;
    enemy->isScapegoat = enemy->bearsScapegoat = enemy->drawnToScapegoat = 0;
    enemy->peaceful = enemy->sealed = enemy->randomSpecialChosen = enemy->headingForStairs = 0;
    enemy->stoleThisPhase = 0;
    enemy->steppedOnTrap = enemy->trapHoldsFacing = enemy->facingChangeWaiting = 0;
    enemy->heatHitsThisPhase = 0;
}

void CEnemy::BeginTurnOf(EnemyData* enemy)
{
    ClearPhaseState(enemy);
    // A one-time request: the mark is dropped even when the facing is not reversed.
    if (enemy->turnAfterRegroup != 0) {
        enemy->turnAfterRegroup = 0;
        if (enemy->firstFollower != nullptr && IsNextNotBehind(enemy)) {
            enemy->facing = ReverseDirection(enemy->facing);
        }
    }
    // Copied only after the possible reversal, so travel starts from the new facing.
    enemy->travelDirection = enemy->facing;
    // Leaves chosenAction at EnemyChoiceMove from the clearing above, which is what makes
    // NextActor skip this enemy later.
    if (!CanAct(enemy)) {
        return;
    }
    ChooseMode(enemy);
    TakeTurn(enemy);
    // A fast enemy may get a second turn. If the first was a move it chooses afresh. Otherwise the
    // second turn is only paid for here, and EndAct chooses again after the first act has played
    // out.
    if (enemy->speedClass == speed_class::Fast && CanAct(enemy)) {
        enemy->randomSpecialChosen = 0;
        if (IsConfusedWalker(enemy) && enemy->stepsThisMove > 0) {
            enemy->fixedDirection = g_pRandom->Range(0, kDirectionCount);
        }
        if (enemy->chosenAction == EnemyChoiceMove) {
            TakeTurn(enemy);
        } else {
            SpendTurn(enemy);
        }
    }
}

void CEnemy::TakeTurn(EnemyData* enemy)
{
    // A false result means there is nothing to act out, so the enemy walks now, within BeginPhase,
    // and not in the acting loop.
    if (!ChooseAction(enemy)) {
        enemy->movesThisPhase += 1;
        Move(enemy);
    }
    SpendTurn(enemy);
}

void CEnemy::SpendTurn(EnemyData* enemy)
{
    // Only moves and turns count heat here; an enemy with an action has its heat checked by
    // CheckHeatInPhase once the act is over.
    if (enemy->chosenAction == EnemyChoiceMove || enemy->chosenAction == EnemyChoiceTurn) {
        CountHeatHit(enemy);
    }
    enemy->speedPointsSpent += ActionCost(enemy);
    enemy->speedPoints -= ActionCost(enemy);
}

// A mimic that acts on its reveal gets the points of one action of hers and its actions at once, as
// the phase would have chosen them: at the scapegoat when there is another enemy bearing it, else at
// her; a fast one a second time while its points last.
void CEnemy::PrepareActionsOnReveal(EnemyData* enemy, int speedPoints)
{
    enemy->speedPoints += speedPoints;
    enemy->travelDirection = enemy->facing;
    // The second pass writes the same action again; what matters is the points it spends, because
    // EndAct reads speedPointsSpent to decide on a second act. An enemy that is not fast stops
    // after one pass, however many points it has.
    for (int turn = 0; turn < 2 && CanAct(enemy); ++turn) {
        if (turn == 1 && enemy->speedClass != speed_class::Fast) {
            break;
        }
        const bool atScapegoat = scapegoat != nullptr && scapegoat != enemy;
        enemy->drawnToScapegoat = atScapegoat ? 1 : 0;
        enemy->chosenAction = atScapegoat ? EnemyChoiceStrikeScapegoat : EnemyChoiceAttack;
        enemy->speedPointsSpent += ActionCost(enemy);
        enemy->speedPoints -= ActionCost(enemy);
    }
}

// Returns false when no act needs frames; acts that finish at once have then already been carried
// out inside NextActor.
bool CEnemy::StartActing()
{
    actionFrame = 0;
    actingEnemy = NextActor(listTail);
    if (actingEnemy == nullptr) {
        return false;
    }
    g_pCharacter->stopMark = 1;  // enemies act
    return true;
}

// Walks towards the head until an act or a heat sequence needs frames, and returns that enemy.
// Acts that end at once are closed in the loop, so a single call can deal with several enemies.
// Null means the list is done or the heroine has no hp left.
EnemyData* CEnemy::NextActor(EnemyData* from)
{
    EnemyData* enemy = from;
    while (enemy != nullptr) {
        // Refreshed on every pass, since an act that ended at once may have cost her the last hp,
        // and then nobody else may act.
        g_pCharacter->RefreshHP(false);
        if (g_pCharacter->hp <= 0) {
            return nullptr;
        }
        if (enemy->chosenAction == EnemyChoiceMove || enemy->chosenAction == EnemyChoiceTurn) {
            enemy = enemy->previous;
            continue;
        }
        BeginAct(enemy);
        // The heat check runs only if no act started. It takes the address of the local, so the
        // lines below go on with whichever record it leaves there.
        if (StartAct(enemy) || CheckHeatInPhase(&enemy) != 0) {
            return enemy;
        }
        g_pCharacter->RefreshHP(false);
        // May hand back the same enemy, which then passes through BeginAct again for its second
        // act.
        enemy = EndAct(enemy);
    }
    return nullptr;
}

void CEnemy::BeginAct(EnemyData* enemy)
{
    g_pCharacter->lastAttackerKind = enemy->kind;
    blowTarget = nullptr;
    enemy->actionFrame = 0;
    enemy->pauseFrames = 0;
    enemy->lastBlowResult = blow_result::Nothing;
    enemy->lastBlowDamage = 0;
    enemy->subState = EnemySubState::None;
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    enemy->heatChecked = 0;
    // Counted at the start of the act, so EndAct already sees the current one in its sum.
    enemy->actionsThisPhase += 1;
}

// False covers both an act that could not start and one that needs no frames; either way the enemy
// is set idle and aimed again. In the attack cases the && order matters, because the test fills in
// the direction that the blow uses.
bool CEnemy::StartAct(EnemyData* enemy)
{
    int direction = 0;
    bool started = false;
    switch (enemy->chosenAction) {
    case EnemyChoiceAttack:
        started = CanAttackHeroine(enemy, &direction, false) && StartAttack(enemy, direction);
        break;
    case EnemyChoiceFixedStrike:
        started = StartFixedStrike(enemy);
        break;
    case EnemyChoiceRampageBlow:
        started = RampageBlow(enemy);
        break;
    case EnemyChoiceStrikeScapegoat:
        // The action was chosen in BeginPhase, and the scapegoat may have gone since, through an
        // earlier enemy's act. The heroine is then the target.
        if (scapegoat != nullptr) {
            started = CanStrikeScapegoat(enemy, &direction, false) && StartMonsterBlow(enemy, direction, false);
        } else {
            started = CanAttackHeroine(enemy, &direction, false) && StartAttack(enemy, direction);
        }
        break;
    case EnemyChoiceCatBlow:
        started = StrikeMouse(enemy);
        break;
    case EnemyChoiceRouse:
        started = RouseAlly(enemy);
        break;
    case EnemyChoiceSpecial:
        started = DoSpecialAction(enemy);
        break;
    default:
        break;
    }
    if (!started) {
        SetIdleAndReaim(enemy);
    }
    return started;
}

bool CEnemy::StartFixedStrike(EnemyData* enemy)
{
    int direction = 0;
    if (CanAttackHeroine(enemy, &direction, true)) {
        return StartAttack(enemy, direction);
    }
    EnemyData* target = nullptr;
    // With the heroine out of reach, only a confused or blind enemy hits another enemy, and only
    // in its fixed direction.
    if ((HasCondition(enemy, ConditionConfused) || HasCondition(enemy, ConditionBlind)) &&
        CanStrikeAt(enemy, enemy->fixedDirection, &target, true) && target != nullptr) {
        return StartMonsterBlow(enemy, enemy->fixedDirection, false);
    }
    return false;
}

// Closes one act and returns the enemy to try next: the same one if a second act is due, else the
// one before it in the list.
EnemyData* CEnemy::EndAct(EnemyData* enemy)
{
    if (enemy->conditions != 0) {
        // Runs once per act, so a fast enemy that acts twice ticks its conditions twice.
        TickConditions(enemy, 1);
    }
    // The 2 stands for two paid turns, which holds while a fast enemy's action costs one point.
    // With no move and one act the sum is 1, so it acts again; after the second act, or after a
    // move and an act, the sum is 2 and the list goes on.
    if (enemy->speedClass == speed_class::Fast && enemy->speedPointsSpent == 2 &&
        enemy->movesThisPhase + enemy->actionsThisPhase < 2) {
        if (IsConfusedWalker(enemy) && enemy->chosenAction == EnemyChoiceFixedStrike) {
            enemy->fixedDirection = g_pRandom->Range(0, kDirectionCount);
        }
        // The second choice is made only now, so it takes in what the first act changed.
        if (enemy->chosenAction == EnemyChoiceAttack || enemy->chosenAction == EnemyChoiceSpecial) {
            ChooseSpecialOrAttack(enemy);
        }
        return enemy;
    }
    enemy->actionState = EnemyIdle;
    return enemy->previous;
}

void CEnemy::SetIdleAndReaim(EnemyData* enemy)
{
    enemy->actionState = EnemyIdle;
    // While a scapegoat exists, enemies aim at it and the heroine is not considered.
    if (scapegoat != nullptr) {
        AimAtScapegoat(enemy, true, false);
        return;
    }
    const CCharacter& heroine = *g_pCharacter;
    if (IsInSight(enemy, heroine.cellX, heroine.cellY) && IsHeroinePerceivable(enemy) && CanNotice(enemy, false)) {
        SetFacingTrapAware(enemy, DirectionTo(enemy->x, enemy->y, heroine.cellX, heroine.cellY));
    }
}

// Interrupts an act: UpdateActing counts the pause and then puts resumeState back.
void CEnemy::StartPause(EnemyData* enemy, EnemyActionState resumeState)
{
    enemy->resumeState = resumeState;
    enemy->actionState = EnemyPausing;
    enemy->pauseFrames = 0;
}

bool CEnemy::UpdateActing()
{
    EnemyData* enemy = actingEnemy;
    if (enemy == nullptr) {
        return true;
    }
    if (enemy->actionState == EnemyPausing) {
        // The 18th call ends the pause, or the first one when animations are skipped. That call
        // only restores the state; the act goes on with the next call, and actionFrame has not
        // advanced meanwhile.
        if (++enemy->pauseFrames >= kPauseFrames || AnimationsSkipped()) {
            enemy->actionState = enemy->resumeState;
        }
        return false;
    }
    enemy->actionFrame += 1;
    switch (enemy->actionState) {
    case EnemyAttacking:
        if (!UpdateAttack(enemy, enemy->actionFrame)) {
            return false;
        }
        SetIdleAndReaim(enemy);
        break;
    case EnemyHurtByHeatInPhase:
    case EnemyKilledByHeatInPhase:
    case EnemyAboutToBeHeated:
    case EnemyPhaseKillerLevelUp:
        return ContinueHeatInPhase(enemy);
    case EnemyStrikingMonster:
        if (!UpdateMonsterBlow(enemy)) {
            return false;
        }
        break;
    case EnemyShooting:
    case EnemyFiringCannon:
    case EnemyThrowingApple:
    case EnemyWavingStaff:
    case EnemySpecialBlow:
    case EnemyCastingDarkMagic:
    case EnemyDroppingSword:
    case EnemyCastingSpell:
    case EnemyBlowingAway:
    case EnemyEating:
        if (!UpdateSpecialAction(enemy)) {
            return false;
        }
        SetIdleAndReaim(enemy);
        break;
    case EnemySelfDestructing:
        return ContinueAfterSelfDestruct(enemy);
    default:
        break;
    }
    // A nonzero result keeps actingEnemy in place, so the next frame continues with the heat
    // sequence and not with the next enemy.
    if (CheckHeatInPhase(&enemy) == 0) {
        actingEnemy = NextActor(EndAct(enemy));
    }
    return actingEnemy == nullptr;
}

// The heated-floor sequence and a death in the phase: stay, go on, or continue before a removed enemy.
bool CEnemy::ContinueHeatInPhase(EnemyData* enemy)
{
    switch (UpdateDeathInPhase(&enemy)) {
    case 0:
        return false;
    case 1:
        actingEnemy = NextActor(EndAct(enemy));
        break;
    default:
        // The record left in enemy has not had its act yet, so it goes to NextActor without
        // EndAct.
        actingEnemy = NextActor(enemy);
        break;
    }
    return actingEnemy == nullptr;
}

// A self-destructed enemy is gone at once; the record before it acts next.
bool CEnemy::ContinueAfterSelfDestruct(EnemyData* enemy)
{
    if (!g_pEnemySec->UpdateSelfDestruct(enemy)) {
        return false;
    }
    // Read before Remove, which puts the record on the free list and overwrites its previous link;
    // read afterwards, it would lead the walk into the free records.
    EnemyData* before = enemy->previous;
    Remove(enemy);
    actingEnemy = NextActor(before);
    return actingEnemy == nullptr;
}

void CEnemy::AbortActions()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->actionState != EnemyIdle) {
            SetIdleAndReaim(enemy);
        }
        // Without points nobody acts before the next grant, and with skipOnce cleared that grant
        // reaches every listed enemy.
        enemy->speedPoints = 0;
        enemy->skipOnce = 0;
    }
}

void CEnemy::RemoveVanished()
{
    EnemyData* enemy = listHead;
    while (enemy != nullptr) {
        // Saved first because Remove clears the record's next link, which would end the loop
        // early.
        EnemyData* next = enemy->next;
        if (enemy->actionState == EnemyVanished) {
            Remove(enemy);
        }
        enemy = next;
    }
}

// The upper edges are exclusive: x0 = 3 and x1 = 5 cover columns 3 and 4. Enemies are only marked
// as vanished, which keeps the list whole during the loop; RemoveVanished takes them out. Returns
// whether at least one was hit.
bool CEnemy::KillInRect(int x0, int y0, int x1, int y1, bool countExperience, int* experience, bool spareBombs)
{
    bool any = false;
    if (experience != nullptr) {
        *experience = 0;
    }
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        if (enemy->x < x0 || enemy->x >= x1 || enemy->y < y0 || enemy->y >= y1 || !IsDestructible(enemy) ||
            (spareBombs && IsBombKind(enemy->kind))) {
            continue;
        }
        OnDamaged(enemy, 9999);
        EndDisguise(enemy);
        enemy->actionState = EnemyVanished;
        if (countExperience && experience != nullptr) {
            *experience += GetExperience(enemy, true);
        }
        any = true;
    }
    return any;
}

bool CEnemy::IsDestructible(EnemyData* enemy)
{
    return !HasCondition(enemy, ConditionInvulnerable) && !HasCondition(enemy, ConditionFrozen) &&
           !HasTrait(enemy, TraitImmune) && enemy->exploding == 0;
}

void CEnemy::SetIdle(EnemyData* enemy)
{
    if (enemy != nullptr) {
        enemy->actionState = EnemyIdle;
    }
}
