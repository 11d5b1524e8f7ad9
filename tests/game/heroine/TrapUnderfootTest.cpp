// Traps underfoot: every kind trodden on with the tread command, a known trap and the tread key, the
// misfire and break draws of a hidden trap, the anti-trap scroll, and traps set off by enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/FloorData.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "headless/FakeEngine.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kTreadKey = 1 << 6;
constexpr int kTrapSound = 37;
constexpr int kMaxHp = 40;

// She stands in the left room; the only other room is one column of three cells far to the right.
const std::vector<std::string> kTwoRooms = {
    "##############################",
    "#rrrrr######################r#",
    "#rr@rr######################r#",
    "#rrrrr######################r#",
    "##############################",
};

class TrapUnderfootTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(kTwoRooms);
        g_pTrap->Clear();
        Refill();
    }

    CCharacter& H() { return *g_pCharacter; }

    // The end of her turn after an enemy phase in which enemies stepped on the queued traps (the
    // phase empties the queue as it begins, so the traps are queued before the end of the turn).
    void EndTurnAfterEnemyPhase() { H().EndTurn({.resetState = true, .heat = true, .enemyTraps = true}); }

    // Full HP of 40, strength 8, a full belly and a fresh sound log.
    void Refill()
    {
        H().hpCap = 999;
        H().SetMaxHP(kMaxHp, true);
        H().AddHP(kMaxHp, true);
        H().SetMaxStrength(8, true);
        H().AddStrength(8, true, false);
        H().SetBelly(100, 0, true);
        g_pPlaySE->NextFrame();
        Sounds().clear();
    }

    static std::vector<int>& Sounds() { return static_cast<FakeSoundStatic*>(g_pSoundStatic)->played; }

    HeroineTestWorld world;
};

TEST_F(TrapUnderfootTest, EveryKindTroddenWithTheTreadCommand)
{
    constexpr int kAny = -1;  // not checked
    struct Case {
        int kind;
        int hp;          // after the trap
        int strength;    // after the trap
        int cause;       // the last damage cause
        int cellX;       // where she ends
        int condition;   // the one condition she has afterwards, -1 for none
        int weakening;   // attack and defence weakening levels together
    };
    // She carries nothing, so the rot, curse, strip and trip traps find nothing to act on.
    const Case cases[] = {
        {TrapArrow, 34, 8, DamageArrowTrap, 3, -1, 0},
        {TrapPoisonArrow, 34, 7, DamageArrowTrap, 3, -1, 0},
        {TrapExplosion, 20, 8, DamageExplosion, 3, -1, 0},
        {TrapBigExplosion, 5, 8, DamageBigExplosion, 3, -1, 0},
        {TrapWarp, kMaxHp, 8, DamageNone, 28, -1, 0},
        {TrapBindFeet, kMaxHp, 8, DamageNone, 3, ConditionFeetBound, 0},
        {TrapDecline, kMaxHp, 8, DamageNone, 3, ConditionDecline, 0},
        {TrapMiss, kMaxHp, 8, DamageNone, 3, ConditionMiss, 0},
        {TrapConfusion, kMaxHp, 8, DamageNone, 3, ConditionConfused, 0},
        {TrapDarkness, kMaxHp, 8, DamageNone, 3, ConditionBlind, 0},
        {TrapSeal, kMaxHp, 8, DamageNone, 3, ConditionSealed, 0},
        {TrapSleep, kMaxHp, 8, DamageNone, 3, ConditionAsleep, 0},
        {TrapWeaken, kMaxHp, 8, DamageNone, 3, -1, 4},
        {TrapRot, kMaxHp, 8, DamageNone, 3, -1, 0},
        {TrapCurse, kMaxHp, 8, DamageNone, 3, -1, 0},
        {TrapSlow, kMaxHp, 8, DamageNone, 3, ConditionSlowed, 0},
        {TrapEquipmentStrip, kMaxHp, 8, DamageNone, 3, -1, 0},
        {TrapTrip, kMaxHp, 8, DamageNone, 3, -1, 0},
        {TrapIllusion, kMaxHp, 8, DamageNone, 3, ConditionUnrecognisable, 0},
        {TrapAlarm, kMaxHp, 8, DamageNone, 3, -1, 0},
        {TrapPitfall, kAny, 8, DamageNone, kAny, -1, 0},  // down to the next floor
        {TrapSummon, kMaxHp, 8, DamageNone, 3, -1, 0},
        {TrapRampage, kMaxHp, 8, DamageNone, 3, -1, 0},
    };
    auto expectUnlessAny = [&](int actual, int expected) {
        if (expected != kAny) {
            EXPECT_EQ(actual, expected);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        world.StartOnMap(kTwoRooms);
        Refill();
        H().ClearConditions(false, false);
        H().attackWeakening = H().defenseWeakening = 0;
        const int turns = H().floorTurns;
        g_pTrap->SetCell(3, 2, c.kind, true, false);
        H().TreadTrapUnderfoot();
        EXPECT_EQ(H().actionState, StateTrap);
        ASSERT_FALSE(Sounds().empty());
        EXPECT_EQ(Sounds().front(), kTrapSound);
        for (int frame = 0; frame < 400 && H().actionState == StateTrap; ++frame) {
            world.Run(1);
        }
        EXPECT_NE(H().actionState, StateTrap);
        EXPECT_EQ(H().floorTurns, turns + 1);
        expectUnlessAny(H().hp, c.hp);
        EXPECT_EQ(H().strength, c.strength);
        EXPECT_EQ(H().lastDamageCause, c.cause);
        expectUnlessAny(H().cellX, c.cellX);
        EXPECT_EQ(H().conditions, c.condition < 0 ? 0u : 1u << c.condition);
        EXPECT_EQ(H().attackWeakening + H().defenseWeakening, c.weakening);
        if (c.kind == TrapPitfall) {
            EXPECT_EQ(H().actionState, StateStairs);
            continue;
        }
        EXPECT_EQ(g_pTrap->GetCell(3, 2).revealed, g_pTrap->GetKind(3, 2) != TrapNone ? 1 : 0);
        if (c.kind > TrapPitfall) {
            EXPECT_EQ(g_pTrap->GetKind(3, 2), TrapNone);  // these always break
        }
    }
}

TEST_F(TrapUnderfootTest, AnItemThatFellOnATrapIsFlungAsideUnlessTheBlastDestroysIt)
{
    g_pFloorData->basic.trapsUnbreakable = 1;
    for (const int kind : {TrapAlarm, TrapExplosion}) {
        SCOPED_TRACE(kind);
        world.StartOnMap(kTwoRooms);
        Refill();
        g_pTrap->SetCell(1, 1, kind, true, false);
        H().projectile = ItemData{};
        H().projectile.category = ItemRiceBall;
        H().projectile.kind = 1;
        H().projectile.count = 1;
        H().TreadTrap(1, 1, {.forced = true, .itemFell = true});
        EXPECT_LT(world.RunUntilCommand(300), 300);
        int items = 0;
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                items += g_pItem->grid[CellIndex(x, y)] != nullptr ? 1 : 0;
            }
        }
        EXPECT_EQ(items, kind == TrapAlarm ? 1 : 0);
        EXPECT_EQ(g_pItem->grid[CellIndex(1, 1)], nullptr);
        EXPECT_EQ(H().hp, kMaxHp);  // the blast around the trap does not reach her
    }
    g_pFloorData->basic.trapsUnbreakable = 0;
}

TEST_F(TrapUnderfootTest, AKnownTrapGoesOffOnlyWithTheTreadKey)
{
    g_pTrap->SetCell(4, 2, TrapArrow, true, false);
    world.Hold(0, W::kRight, 1);
    world.RunUntilCommand(100);
    EXPECT_EQ(H().cellX, 4);
    EXPECT_EQ(H().hp, kMaxHp);
    EXPECT_EQ(g_pTrap->GetKind(4, 2), TrapArrow);

    world.Hold(0, W::kLeft, 1);
    world.RunUntilCommand(100);
    // A known trap never misfires: the anti-trap scroll does not stop it either.
    H().trapGuard = 1;
    world.Hold(kTreadKey, W::kRight, 1);
    EXPECT_LT(world.RunUntilCommand(300), 300);
    EXPECT_EQ(H().cellX, 4);
    EXPECT_EQ(H().hp, kMaxHp - 6);
}

TEST_F(TrapUnderfootTest, AHiddenTrapMisfiresOnOneDrawInFourThenBreaksByItsRoll)
{
    int fired = 0;
    int misfired = 0;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        Refill();
        const int direction = i % 2 == 0 ? W::kRight : W::kLeft;
        const int target = H().cellX + (direction == W::kRight ? 1 : -1);
        g_pTrap->SetCell(target, 2, TrapArrow, false, false);
        CRandom probe = *g_pRandom;
        const bool fires = probe.Next16() < 0xC000;
        const bool breaks = fires && probe.Next16() < 5 * 65536 / 100;
        world.Hold(0, direction, 1);
        EXPECT_LT(world.RunUntilCommand(300), 300);
        EXPECT_EQ(H().cellX, target);
        EXPECT_EQ(H().lastDamageCause, fires ? DamageArrowTrap : DamageNone);
        EXPECT_EQ(g_pTrap->GetKind(target, 2), breaks ? TrapNone : TrapArrow);
        EXPECT_EQ(g_pRandom->Next16(), probe.Next16());
        g_pTrap->Erase(target, 2);
        (fires ? fired : misfired) += 1;
    }
    EXPECT_GT(fired, 0);
    EXPECT_GT(misfired, 0);
}

TEST_F(TrapUnderfootTest, AfterTheAntiTrapScrollAHiddenTrapNeverGoesOffAndDrawsNothing)
{
    H().trapGuard = 1;
    g_pTrap->SetCell(4, 2, TrapArrow, false, false);
    CRandom probe = *g_pRandom;
    world.Hold(0, W::kRight, 1);
    world.RunUntilCommand(300);
    EXPECT_EQ(H().hp, kMaxHp);
    EXPECT_EQ(g_pTrap->GetKind(4, 2), TrapArrow);
    EXPECT_EQ(g_pTrap->GetCell(4, 2).revealed, 1);
    EXPECT_EQ(g_pRandom->Next16(), probe.Next16());
}

TEST_F(TrapUnderfootTest, TrapsEnemiesSteppedOnGoOffAtTheEndOfHerTurn)
{
    g_pFloorData->basic.trapsUsableAsItems = 1;
    EnemyData enemy{};
    enemy.x = 1;
    enemy.y = 1;
    g_pEnemy->grid[1][1] = &enemy;
    g_pTrap->SetCell(1, 1, TrapSummon, true, false);
    g_pTrap->SetCell(5, 3, TrapSummon, true, false);
    g_pTrap->ClearEnemyTrapQueue();
    g_pTrap->QueueEnemyTrap(1, 1);
    g_pTrap->QueueEnemyTrap(1, 1);  // a second enemy on the same cell: the trap has broken by then
    g_pTrap->QueueEnemyTrap(5, 3);  // nobody stands there any more
    EndTurnAfterEnemyPhase();
    EXPECT_LT(world.RunUntilCommand(100), 100);
    g_pEnemy->grid[1][1] = nullptr;
    g_pFloorData->basic.trapsUsableAsItems = 0;
    EXPECT_EQ(H().enemyTrapsRunning, 0);
    EXPECT_EQ(H().stopMark, 1);  // the stop mark for held movement keys
    EXPECT_EQ(H().hp, kMaxHp);
    EXPECT_EQ(g_pTrap->GetKind(1, 1), TrapNone);
    EXPECT_EQ(g_pTrap->GetKind(5, 3), TrapSummon);
}

TEST_F(TrapUnderfootTest, AnEnemysArrowTrapShootsFromTheEdgePastTheHeroineAtTheEnemy)
{
    g_pFloorData->basic.trapsUsableAsItems = 1;
    EnemyData enemy{};
    enemy.x = 5;
    enemy.y = 2;
    enemy.facing = 2;        // facing left, so the arrow comes from the left edge of the row
    enemy.traits = 1u << 2;  // trap arrows do nothing to it
    g_pEnemy->grid[5][2] = &enemy;
    g_pTrap->SetCell(5, 2, TrapArrow, true, false);
    g_pTrap->ClearEnemyTrapQueue();
    g_pTrap->QueueEnemyTrap(5, 2);
    // Nothing of it is seen, so it is over within the wait: its only draw is the break roll.
    CRandom probe = *g_pRandom;
    const bool breaks = probe.Next16() < 5 * 65536 / 100;
    EndTurnAfterEnemyPhase();
    EXPECT_LT(world.RunUntilCommand(100), 100);
    g_pEnemy->grid[5][2] = nullptr;
    g_pFloorData->basic.trapsUsableAsItems = 0;
    EXPECT_EQ(H().trapArrowDirection, 6);
    EXPECT_EQ(H().trapArrowStopX, 5);
    EXPECT_EQ(H().trapArrowStopY, 2);
    EXPECT_EQ(H().trapArrowStopCode, TraceEnemy);
    EXPECT_EQ(H().hp, kMaxHp);
    EXPECT_EQ(g_pTrap->GetKind(5, 2), breaks ? TrapNone : TrapArrow);
    EXPECT_EQ(g_pRandom->Next16(), probe.Next16());
}

TEST_F(TrapUnderfootTest, DyingInTheBlastOfAnEnemysTrapEndsTheEnemyTraps)
{
    g_pFloorData->basic.trapsUsableAsItems = 1;
    EnemyData enemy{};
    enemy.x = 4;
    enemy.y = 2;
    g_pEnemy->grid[4][2] = &enemy;
    g_pTrap->SetCell(4, 2, TrapBigExplosion, true, false);
    g_pTrap->ClearEnemyTrapQueue();
    g_pTrap->QueueEnemyTrap(4, 2);
    H().AddHP(1, true);
    EndTurnAfterEnemyPhase();
    EXPECT_EQ(H().enemyTrapsRunning, 1);
    for (int frame = 0; frame < 100 && H().actionState == StateTrap; ++frame) {
        world.Run(1);
    }
    g_pEnemy->grid[4][2] = nullptr;
    g_pFloorData->basic.trapsUsableAsItems = 0;
    EXPECT_EQ(H().hp, 0);
    EXPECT_EQ(H().lastDamageCause, DamageBigExplosion);
    EXPECT_EQ(H().actionState, StateDying);
    EXPECT_EQ(H().enemyTrapsRunning, 0);
}

}  // namespace
