// Packs of one kind: a leader with up to two followers, linked right behind it in the active list
// (towards the tail), each follower walking after the record just before it.
#include "enemy/Enemy.h"

#include <algorithm>
#include <climits>

#include "enemy/EnemyWalkCells.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"

namespace {

using enemy_walk::WrapDirection;

// Keeps packs together through two structures that must agree: the links between leader and
// followers, and the order of the active list. UpdatePacks repairs the order, forms new packs and
// then sets follow targets, which are read off the list neighbours. FollowPack turns those targets
// into a direction, or sends an enemy without a pack towards a partner that a later FormPacks may
// link. Members let go through LeavePack, and packs noted by RecordPack can be turned about by
// RebuildPacks.
constexpr int kFollowMargin = 10;
constexpr int kFollowReach = 3;   // a follower keeps to the record before it while this close
constexpr int kLeaderReach = 8;   // a follower this far from its leader leaves it
constexpr int kAheadSpread = 2;   // the directions facing - 2 .. facing + 2 lie ahead

constexpr DWORD kStopsMoving =
    ConditionBits({ConditionConfused, ConditionBlind, ConditionSealed, ConditionRampage, ConditionParalysed,
                   ConditionAsleep, ConditionUnrecognisable, ConditionFeetBound, ConditionScapegoat,
                   ConditionFrozen});
// A subset of kStopsMoving: confused, rampaging, paralysed, sleeping or unrecognisable enemies are
// not held in this sense.
constexpr DWORD kHeld =
    ConditionBits({ConditionBlind, ConditionSealed, ConditionFeetBound, ConditionScapegoat, ConditionFrozen});

// The eight neighbours row by row from the top left.
constexpr int kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
// Paired with kNeighbourDx by index, so both tables must keep the same order.
constexpr int kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

BYTE RoomOf(const EnemyData* enemy)
{
    return g_pMap->RoomIdAt(enemy->x, enemy->y);
}

}  // namespace

void CEnemy::UpdatePacks()
{
    seenMoving = 0;
    packRecordCount = 0;
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        enemy->skipOnce = 0;
        enemy->fadeScaled = 0;
    }
    // The order matters: SetFollowBudgets looks at the record just before a follower, so relinking
    // and forming must have settled the list first.
    RelinkFollowers();
    FormPacks();
    SetFollowBudgets();
}

void CEnemy::RelinkFollowers()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        EnemyData* follower = enemy->firstFollower;
        // Handles packs with a single follower. If the list runs A, C, B and B follows A, it
        // becomes A, B, C. The enemy itself stays in place, so the loop can go on from it.
        if (follower != nullptr && enemy->secondFollower == nullptr && enemy->next != follower) {
            Unlink(follower);
            InsertAfter(enemy, follower);
        }
    }
}

void CEnemy::FormPacks()
{
    for (EnemyData* leader = listHead; leader != nullptr; leader = leader->next) {
        const BYTE room = RoomOf(leader);
        // A leader that already has one follower may still gain a second; followers and full packs
        // are passed over.
        if (!HasTrait(leader, TraitFormsPacks) || leader->packLeader != nullptr || leader->secondFollower != nullptr ||
            !IsAbleToMove(leader) || HasCondition(leader, ConditionFast) || room == CMap::kNoRoom) {
            continue;
        }
        // Ends as soon as the second place is filled, so neighbours earlier in the table go first.
        for (int i = 0; i < 8 && leader->secondFollower == nullptr; ++i) {
            EnemyData* other = GetEnemyAt(leader->x + kNeighbourDx[i], leader->y + kNeighbourDy[i]);
            if (other != nullptr && other != leader && CanJoinPack(leader, other, true, false) &&
                RoomOf(other) == room) {
                AddFollower(leader, other);
            }
        }
    }
}

bool CEnemy::CanJoinPack(EnemyData* joiner, EnemyData* other, bool leaderCheck, bool heldTest)
{
    // The stricter test serves FormPacks, which links at once. The looser one serves FollowPack,
    // which merely picks someone to walk to, so a sleeping enemy can be a goal before it can be a
    // member.
    const bool movable = heldTest ? IsFreeToJoin(other) : IsAbleToMove(other);
    const bool joinerAlone = joiner->packLeader == nullptr && joiner->firstFollower == nullptr;
    // An enemy on its own may head for a leader with one follower, but one that already has a
    // follower needs a partner without any, or the pack would grow beyond three.
    return other->kind == joiner->kind && HasTrait(other, TraitFormsPacks) && movable &&
           other->speedClass == joiner->speedClass && other->packLeader == nullptr &&
           other->secondFollower == nullptr && !HasCondition(other, ConditionFast) &&
           !(leaderCheck && other->firstFollower != nullptr) && (joinerAlone || other->firstFollower == nullptr);
}

void CEnemy::AddFollower(EnemyData* leader, EnemyData* follower)
{
    // Does nothing if the leader is itself a follower or full, or if the follower is already tied
    // to a pack. This keeps packs one level deep.
    if (leader->packLeader != nullptr || leader->secondFollower != nullptr || follower->packLeader != nullptr ||
        follower->firstFollower != nullptr) {
        return;
    }
    (leader->firstFollower == nullptr ? leader->firstFollower : leader->secondFollower) = follower;
    follower->packLeader = leader;
    Unlink(follower);
    // The newest follower goes directly behind the leader, so after two calls the list runs
    // leader, second, first. Code that walks the list must accept both orders.
    InsertAfter(leader, follower);
}

void CEnemy::SetFollowBudgets()
{
    for (EnemyData* enemy = listHead; enemy != nullptr; enemy = enemy->next) {
        EnemyData* before = enemy->previous;
        // A target still being followed is not replaced, and a chase takes precedence over
        // following.
        if (enemy->packLeader == nullptr || enemy->followBudget != 0 || enemy->chaseBudget != 0 || before == nullptr) {
            continue;
        }
        // The record before may be a stranger; it counts only if it is the leader or a follower of
        // the same leader.
        if (before != enemy->packLeader && before->packLeader != enemy->packLeader) {
            continue;
        }
        const int distance = Distance(enemy->x, enemy->y, before->x, before->y);
        if (distance < kFollowReach) {
            enemy->leaderX = before->x;
            enemy->leaderY = before->y;
            // The budget covers the distance and a margin: a record 2 away gives 2 + 10 = 12.
            enemy->followBudget = distance + kFollowMargin;
        }
    }
}

bool CEnemy::FollowPack(EnemyData* enemy, int* direction, int* x, int* y, bool* targeted)
{
    // Fills all four results and returns true, so that each case below can end with one return.
    auto stepToward = [&](int tx, int ty, bool isTarget) {
        *direction = StepTowardTarget(enemy, tx, ty, true);
        *x = tx;
        *y = ty;
        *targeted = isTarget;
        return true;
    };
    // The remembered cell comes first and costs one point of budget per call; the leader's present
    // cell is used once the budget is spent.
    if (enemy->followBudget > 0) {
        --enemy->followBudget;
        return stepToward(enemy->leaderX, enemy->leaderY, true);
    }
    if (EnemyData* leader = enemy->packLeader) {
        // A leader 7 away is still followed; at 8 the link is cut and the search below may find
        // another pack.
        if (Distance(enemy->x, enemy->y, leader->x, leader->y) < kLeaderReach) {
            return stepToward(leader->x, leader->y, true);
        }
        LeaveLeader(enemy);
    }
    const BYTE room = RoomOf(enemy);
    if (room == CMap::kNoRoom || enemy->packLeader != nullptr || enemy->secondFollower != nullptr ||
        HasCondition(enemy, ConditionFast)) {
        return false;
    }
    EnemyData* nearest = nullptr;
    int nearestDistance = INT_MAX;
    for (EnemyData* other = listHead; other != nullptr; other = other->next) {
        if (other == enemy || RoomOf(other) != room || !CanJoinPack(enemy, other, false, true)) {
            continue;
        }
        const int distance = Distance(enemy->x, enemy->y, other->x, other->y);
        // On equal distance the earlier record in the list is kept.
        if (distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    // This gives a way to go but makes no link, and targeted is false because the partner is not
    // yet part of the pack.
    return nearest != nullptr && stepToward(nearest->x, nearest->y, false);
}

bool CEnemy::IsAbleToMove(EnemyData* enemy)
{
    return enemy->asleep == 0 && (enemy->conditions & kStopsMoving) == 0;
}

bool CEnemy::IsFreeToJoin(EnemyData* enemy)
{
    return (enemy->conditions & kHeld) == 0;
}

void CEnemy::LeaveLeader(EnemyData* follower)
{
    follower->followBudget = 0;
    // The second follower moves up into the first place, keeping the rule that the second place is
    // filled only when the first is. The list order is left alone.
    if (EnemyData* leader = follower->packLeader) {
        if (leader->firstFollower == follower) {
            leader->firstFollower = leader->secondFollower;
            leader->secondFollower = nullptr;
        } else if (leader->secondFollower == follower) {
            leader->secondFollower = nullptr;
        }
    }
    follower->packLeader = nullptr;
}

// Two followers in a row behind the leader stay together, the nearer one leading the other.
void CEnemy::DisbandPack(EnemyData* leader)
{
    EnemyData* first = leader->firstFollower;
    EnemyData* second = leader->secondFollower;
    leader->firstFollower = nullptr;
    leader->secondFollower = nullptr;
    EnemyData* next = leader->next;
    EnemyData* afterNext = next != nullptr ? next->next : nullptr;
    // Either order counts, since AddFollower puts the newer follower in front of the older one.
    const bool inRow = second != nullptr && ((next == first && afterNext == second) ||
                                             (next == second && afterNext == first));
    if (inRow) {
        // In a list leader, second, first, the second now leads the first. They already stand one
        // behind the other, so the list needs no change.
        next->packLeader = nullptr;
        next->firstFollower = afterNext;
        afterNext->packLeader = next;
        return;
    }
    // Reached with a single follower or with two that are not in a row; those present go free.
    for (EnemyData* follower : {first, second}) {
        if (follower != nullptr) {
            follower->packLeader = nullptr;
        }
    }
}

// Packs belong to the kind, not to its traits of the moment: a sealed member still lets go.
void CEnemy::LeavePack(EnemyData* enemy)
{
    if ((enemy->traits >> TraitFormsPacks & 1) == 0) {
        return;
    }
    // The two cases exclude each other, because AddFollower never makes a follower into a leader.
    if (enemy->packLeader != nullptr) {
        LeaveLeader(enemy);
    } else if (enemy->firstFollower != nullptr) {
        DisbandPack(enemy);
    }
}

void CEnemy::LeavePackOnRoomExit(EnemyData* enemy)
{
    const EnemyData* leader = enemy->packLeader;
    if (leader == nullptr || RoomOf(enemy) != CMap::kNoRoom) {
        return;
    }
    // Relies on StartStep having stored the cell just left. The enemy quits only if the leader is
    // still in that room; behind a leader already out in the corridor it stays in the pack.
    const BYTE roomLeft = g_pMap->RoomIdAt(enemy->previousX, enemy->previousY);
    if (roomLeft != CMap::kNoRoom && RoomOf(leader) == roomLeft) {
        LeavePack(enemy);
    }
}

void CEnemy::RecordPack(EnemyData* leader)
{
    // Once the slots are full, further leaders are dropped without notice. UpdatePacks empties the
    // record.
    if (packRecordCount < kPackRecordSlots) {
        packLeaders[packRecordCount++] = leader;
    }
}

bool CEnemy::IsBlockedAhead(EnemyData* enemy)
{
    // One open direction is enough to return false. Facing 3 tests 1 to 5; the directions behind
    // are not looked at.
    for (int turn = -kAheadSpread; turn <= kAheadSpread; ++turn) {
        const int direction = WrapDirection(enemy->facing + turn);
        if (g_pCharacter->CanStep(enemy->x, enemy->y, direction,
                                  {.waterOk = CanCrossWater(enemy), .wallOk = CanCrossWalls(enemy)})) {
            return false;
        }
    }
    return true;
}

// A stuck pack turns about: its last member leads the others back the way they came.
void CEnemy::RebuildPacks()
{
    for (int i = 0; i < packRecordCount; ++i) {
        EnemyData* leader = packLeaders[i];
        EnemyData* first = leader->firstFollower;
        EnemyData* second = leader->secondFollower;
        // The packs were noted earlier, so a pack is skipped if a member has left the list or a
        // follower is no longer within two records of its leader.
        if (first == nullptr || !IsInActiveList(leader) || !IsInActiveList(first) ||
            (second != nullptr && !IsInActiveList(second)) || !IsNextInList(leader, first) ||
            (second != nullptr && !IsNextInList(leader, second))) {
            continue;
        }
        // All links go first, because AddFollower refuses records that are still tied to a pack.
        for (EnemyData* member : {leader, first, second}) {
            if (member != nullptr) {
                ClearPackLinks(member);
            }
        }
        EnemyData* newLeader = nullptr;
        if (second != nullptr) {
            // Both records are read before AddFollower moves anything. From a list L, M, N, adding
            // L behind N gives M, N, L, and adding M then gives N, M, L: the old order reversed.
            EnemyData* middle = leader->next;
            newLeader = middle->next;
            AddFollower(newLeader, leader);
            AddFollower(newLeader, middle);
        } else {
            newLeader = first;
            AddFollower(newLeader, leader);
        }
        newLeader->turnAfterRegroup = 1;
    }
}

bool CEnemy::IsNextNotBehind(EnemyData* enemy)
{
    const EnemyData* next = enemy->next;
    // The last record in the list has nothing behind it and counts as true.
    return next == nullptr || !IsRoughlyOpposite(enemy, DirectionTo(enemy->x, enemy->y, next->x, next->y));
}

bool CEnemy::IsRoughlyOpposite(EnemyData* enemy, int direction)
{
    const int difference = std::max(direction, enemy->facing) - std::min(direction, enemy->facing);
    // The range is even around 4, so no wrapping is needed with eight directions: facing 7 against
    // direction 2 differs by 5, which is three turns the other way round.
    return difference >= 3 && difference <= 5;
}

bool CEnemy::IsNextInList(EnemyData* enemy, EnemyData* later)
{
    const EnemyData* next = enemy->next;
    // Looks two records ahead, as far as a full pack reaches behind its leader.
    return next != nullptr && (next == later || next->next == later);
}

void CEnemy::ClearPackLinks(EnemyData* enemy)
{
    // Clears this record's own side only; links other members hold to it stay, so RebuildPacks
    // calls it for the whole pack.
    enemy->packLeader = nullptr;
    enemy->firstFollower = nullptr;
    enemy->secondFollower = nullptr;
    enemy->followBudget = 0;
    enemy->corridorSteps = 0;
}

bool CEnemy::IsInActiveList(EnemyData* enemy)
{
    for (const EnemyData* record = listHead; record != nullptr; record = record->next) {
        // Compares addresses without reading the given record, so one that has left the list can
        // be asked about.
        if (record == enemy) {
            return true;
        }
    }
    return false;
}
