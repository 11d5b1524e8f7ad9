// The enemy phase on a small room: speed points and who acts, the mode that rules an enemy and the
// action it chooses, attacks on the heroine after her actions, blows between monsters, and the same
// random draws giving the same fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/FloorData.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kHeroineHp = 500;

class EnemyPhaseTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnEmptyMap(W::kSmallRoom);
        W::ClearEnemyGrid();
        g_pEnemy->Reset();
        H().hpCap = 999;
        H().SetMaxHP(kHeroineHp, true);
        H().AddHP(kHeroineHp, true);
    }

    static CCharacter& H() { return *g_pCharacter; }

    // An awake enemy dx, dy cells from the heroine, facing her.
    static EnemyData* Place(int dx, int dy, SpeedClass speedClass = speed_class::Normal, int attack = 6)
    {
        const int x = H().cellX + dx;
        const int y = H().cellY + dy;
        EnemyData* enemy = g_pEnemy->Create(0, x, y, WakeAwake, {.facingGiven = true, .facing = 0});
        enemy->asleep = 0;
        enemy->hp = enemy->maxHp = 50;
        enemy->attack = attack;
        enemy->speedClass = speedClass;
        enemy->facing = g_pEnemy->DirectionTo(x, y, H().cellX, H().cellY);
        return enemy;
    }

    // One wait of the heroine and the enemy phase after it, until she can act again.
    void WaitOneTurn()
    {
        H().Wait();
        ASSERT_LT(world.RunUntilCommand(600), 600);
    }

    HeroineTestWorld world;
};

TEST_F(EnemyPhaseTest, SpeedPointsDecideWhetherAnAdjacentEnemyAttacks)
{
    struct Case {
        SpeedClass speedClass;
        int points;
        int choice;
        int pointsLeft;
        int spent;
    };
    const Case cases[] = {
        {speed_class::Normal, 1, EnemyChoiceMove, 1, 0}, {speed_class::Normal, 2, EnemyChoiceAttack, 0, 2},
        {speed_class::Fast, 1, EnemyChoiceAttack, 0, 1}, {speed_class::Fast, 2, EnemyChoiceAttack, 0, 2},
        {speed_class::Slowed, 2, EnemyChoiceMove, 2, 0}, {speed_class::Slowed, 4, EnemyChoiceAttack, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << c.speedClass << ", points " << c.points);
        EnemyData* enemy = Place(1, 0, c.speedClass);
        enemy->speedPoints = c.points;
        g_pEnemy->BeginPhase();
        EXPECT_EQ(enemy->chosenAction, c.choice);
        EXPECT_EQ(enemy->speedPoints, c.pointsLeft);
        EXPECT_EQ(enemy->speedPointsSpent, c.spent);
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemyPhaseTest, SkipOnceSwallowsOneGrant)
{
    EnemyData* enemy = Place(3, 0);
    enemy->skipOnce = 1;
    g_pEnemy->AddSpeedPoints(2);
    EXPECT_EQ(enemy->speedPoints, 0);
    EXPECT_EQ(enemy->skipOnce, 0);
    g_pEnemy->AddSpeedPoints(2);
    EXPECT_EQ(enemy->speedPoints, 2);
    g_pEnemy->ClearTurnState();
    EXPECT_EQ(enemy->speedPoints, 0);
}

TEST_F(EnemyPhaseTest, TheFirstModeThatAppliesRulesTheChoice)
{
    auto bit = [](int condition) { return 1u << condition; };
    struct Case {
        DWORD conditions;
        BYTE EnemyData::*mode;
        int choice;  // with the heroine next to it
    };
    const Case cases[] = {
        {bit(ConditionAsleep) | bit(ConditionConfused), &EnemyData::immobile, EnemyChoiceNothing},
        {bit(ConditionParalysed) | bit(ConditionRampage), &EnemyData::immobile, EnemyChoiceNothing},
        {bit(ConditionUnrecognisable) | bit(ConditionConfused), &EnemyData::frightened, EnemyChoiceMove},
        {bit(ConditionBlind) | bit(ConditionRampage), &EnemyData::blindWalker, -1},
        {bit(ConditionRampage), &EnemyData::rampaging, EnemyChoiceRampageBlow},
        {bit(ConditionRampage) | bit(ConditionSealed), &EnemyData::sealed, EnemyChoiceAttack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "conditions " << c.conditions);
        EnemyData* enemy = Place(0, 1);
        enemy->conditions = c.conditions;
        enemy->speedPoints = 2;
        g_pEnemy->BeginPhase();
        EXPECT_EQ(enemy->*c.mode, 1);
        if (c.choice >= 0) {
            EXPECT_EQ(enemy->chosenAction, c.choice);
        }
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemyPhaseTest, ABlindEnemyWalksOnInTheDirectionItFaces)
{
    EnemyData* enemy = Place(0, 1);
    enemy->facing = 6;
    enemy->conditions = 1u << ConditionBlind;
    enemy->speedPoints = 2;
    g_pEnemy->BeginPhase();
    EXPECT_EQ(enemy->fixedWalker, 1);
    EXPECT_EQ(enemy->fixedDirection, 6);
    EXPECT_EQ(enemy->chosenAction, EnemyChoiceMove);  // the heroine is not in its way
}

// A fast blind enemy that struck her in its fixed direction strikes the same way again: only a
// confused walker draws a new direction between its actions.
TEST_F(EnemyPhaseTest, AFastBlindEnemyStrikesTwiceInItsFixedDirection)
{
    EnemyData* enemy = Place(0, 1, speed_class::Fast);  // below her, facing up
    enemy->conditions = 1u << ConditionBlind;
    enemy->conditionTurns[ConditionBlind] = 50;
    H().skipAnimation = 1;
    WaitOneTurn();
    EXPECT_EQ(enemy->fixedDirection, 0);
    EXPECT_EQ(enemy->actionsThisPhase, 2);
    EXPECT_NE(enemy->lastBlowResult, blow_result::Nothing);  // the second action was a blow too
}

// Corner cutters (kinds 86..89) strike diagonally past a wall at a corner but not past a blocking
// tile; every other kind is stopped by both.
TEST_F(EnemyPhaseTest, ACornerCutterStrikesPastAWallCornerButNotPastABlockingTile)
{
    struct Case {
        int kind;
        int cornerTile;  // -1: open floor
        bool strikes;
    };
    std::vector<Case> cases;
    for (const int kind : {86, 87, 88, 89}) {
        cases.push_back({kind, -1, true});
        cases.push_back({kind, TileWall, true});
        cases.push_back({kind, TileBlocking, false});
    }
    cases.push_back({0, -1, true});
    cases.push_back({0, TileWall, false});
    cases.push_back({0, TileBlocking, false});
    const int x = H().cellX - 1;
    const int y = H().cellY + 1;  // below-left of her: the blow goes up-right
    const int cornerX = H().cellX;
    const int cornerY = H().cellY + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", corner tile " << c.cornerTile);
        g_pMap->tileKinds[CellIndex(cornerX, cornerY)] = static_cast<BYTE>(c.cornerTile < 0 ? int{TileFloor} : c.cornerTile);
        EnemyData* enemy = g_pEnemy->Create(c.kind, x, y, WakeAwake, {.facingGiven = true, .facing = 7});
        enemy->asleep = 0;
        int direction = -1;
        EXPECT_EQ(g_pEnemy->CanAttackHeroine(enemy, &direction, false), c.strikes);
        EXPECT_EQ(direction, 7);
        EXPECT_EQ(g_pEnemy->CanStrikeAt(enemy, 7, nullptr, true), c.strikes);
        EXPECT_EQ(g_pEnemy->CanAttackHeroineFrom(x, y, {.cutsCorners = g_pEnemy->CutsCorners(enemy)}), c.strikes);
        g_pEnemy->Remove(enemy);
    }
    g_pMap->tileKinds[CellIndex(cornerX, cornerY)] = TileFloor;
}

// The case found in play: heroine at 28,18, kind 86 below-left of her, a blocking tile below her.
TEST_F(EnemyPhaseTest, KindEightySixCannotStrikePastABlockingTileBelowHer)
{
    std::vector<std::string> rows(24, std::string(40, '#'));
    for (int y = 15; y <= 21; ++y) {
        for (int x = 24; x <= 32; ++x) {
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'r';
        }
    }
    rows[18][28] = '@';
    world.StartOnEmptyMap(rows);
    W::ClearEnemyGrid();
    g_pEnemy->Reset();
    ASSERT_EQ(H().cellX, 28);
    ASSERT_EQ(H().cellY, 18);
    g_pMap->tileKinds[CellIndex(28, 19)] = TileBlocking;
    EnemyData* enemy = g_pEnemy->Create(86, 27, 19, WakeAwake, {.facingGiven = true, .facing = 7});
    enemy->asleep = 0;
    int direction = -1;
    EXPECT_FALSE(g_pEnemy->CanAttackHeroine(enemy, &direction, false));
    g_pMap->tileKinds[CellIndex(28, 19)] = TileWall;
    EXPECT_TRUE(g_pEnemy->CanAttackHeroine(enemy, &direction, false));
}

// The same rule for a rousing blow at a helpless ally of its kind.
TEST_F(EnemyPhaseTest, ARousingBlowPastACornerFollowsTheCornerRule)
{
    const int x = H().cellX + 2;
    const int y = H().cellY + 1;
    const int cornerX = x + 1;
    const int cornerY = y;  // the ally stands up-right of the rouser
    for (const int tile : {TileFloor, TileWall, TileBlocking}) {
        SCOPED_TRACE(tile);
        g_pMap->tileKinds[CellIndex(cornerX, cornerY)] = static_cast<BYTE>(tile);
        EnemyData* rouser = g_pEnemy->Create(86, x, y, WakeAwake, {.facingGiven = true, .facing = 7});
        EnemyData* ally = g_pEnemy->Create(86, x + 1, y - 1, WakeAwake, {.facingGiven = true, .facing = 0});
        rouser->asleep = 0;
        rouser->rousesAllies = 1;
        ally->conditions = 1u << ConditionAsleep;
        int direction = -1;
        EXPECT_EQ(g_pEnemy->FindHelplessAlly(rouser, &direction), tile != TileBlocking);
        g_pEnemy->Remove(ally);
        g_pEnemy->Remove(rouser);
    }
    g_pMap->tileKinds[CellIndex(cornerX, cornerY)] = TileFloor;
}

TEST_F(EnemyPhaseTest, AnAdjacentEnemyAttacksAfterEveryActionOfHers)
{
    EnemyData* enemy = Place(1, 0);
    int damage = 0;
    for (int turn = 0; turn < 4; ++turn) {
        WaitOneTurn();
        EXPECT_EQ(enemy->actionsThisPhase, 1);
        EXPECT_EQ(enemy->actionState, EnemyIdle);
        ASSERT_TRUE(enemy->lastBlowResult == blow_result::Hit || enemy->lastBlowResult == blow_result::Miss);
        damage += enemy->lastBlowResult == blow_result::Hit ? enemy->lastBlowDamage : 0;
        EXPECT_EQ(enemy->pixelX, 64.0f * enemy->x);  // back from the lunge
    }
    EXPECT_EQ(g_pEnemy->actingEnemy, nullptr);
    EXPECT_GT(damage, 0);
    EXPECT_LT(H().hp, kHeroineHp);  // less what she healed meanwhile
}

TEST_F(EnemyPhaseTest, AFastEnemyAttacksTwiceAndAFastHeroineGivesHalfTheTurns)
{
    EnemyData* fast = Place(1, 0, speed_class::Fast);
    WaitOneTurn();
    EXPECT_EQ(fast->actionsThisPhase, 2);
    g_pEnemy->Remove(fast);

    EnemyData* normal = Place(-1, 0, speed_class::Normal);
    H().speedClass = speed_class::Fast;
    std::vector<int> actions;
    for (int turn = 0; turn < 4; ++turn) {
        H().speedClass = speed_class::Fast;
        WaitOneTurn();
        actions.push_back(normal->actionsThisPhase);
    }
    EXPECT_EQ(actions, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(EnemyPhaseTest, TheSameDrawsGiveTheSameFight)
{
    const CRandom start = *g_pRandom;
    auto fight = [&]() {
        *g_pRandom = start;
        H().AddHP(kHeroineHp, true);
        H().regenAccumulator = 0.0f;
        W::ClearEnemyGrid();
        g_pEnemy->Reset();
        EnemyData* left = Place(-1, 0, speed_class::Fast, 9);
        EnemyData* right = Place(1, 1, speed_class::Normal, 7);
        std::vector<std::pair<int, int>> record;
        for (int turn = 0; turn < 5; ++turn) {
            WaitOneTurn();
            record.emplace_back(left->lastBlowResult * 1000 + left->lastBlowDamage,
                                right->lastBlowResult * 1000 + right->lastBlowDamage);
            record.emplace_back(H().hp, 0);
        }
        return record;
    };
    const auto first = fight();
    EXPECT_EQ(fight(), first);
}

TEST_F(EnemyPhaseTest, HitRollsOnMonsters)
{
    EnemyData* attacker = Place(3, 0);
    EnemyData* target = Place(3, 1);
    struct Case {
        DWORD attackerConditions;
        DWORD targetConditions;
        bool hits;
    };
    const Case cases[] = {
        {1u << ConditionMiss, 1u << ConditionAsleep, false},
        {0, 1u << ConditionAsleep, true},
        {0, 1u << ConditionFrozen, true},
        {0, 1u << ConditionParalysed, true},
    };
    for (const Case& c : cases) {
        attacker->conditions = c.attackerConditions;
        target->conditions = c.targetConditions;
        CRandom probe = *g_pRandom;
        EXPECT_EQ(g_pEnemy->RollHit(attacker, target, false), c.hits);
        EXPECT_EQ(g_pRandom->Next16(), probe.Next16());  // sure results take no draw
    }
}

TEST_F(EnemyPhaseTest, AMonsterBlowInTheDarkLandsAtOnce)
{
    EnemyData* attacker = Place(3, 0, speed_class::Normal, 30);
    EnemyData* sturdy = Place(3, 1);
    sturdy->hp = 400;
    sturdy->conditions = 1u << ConditionAsleep;  // a sure hit
    g_pMap->litCells = {};                         // neither cell is in her sight
    EXPECT_FALSE(g_pEnemy->StartMonsterBlow(attacker, 4, false));
    EXPECT_EQ(attacker->lastBlowResult, blow_result::Hit);
    EXPECT_GT(attacker->lastBlowDamage, 0);
    EXPECT_EQ(sturdy->hp, 400 - attacker->lastBlowDamage);
    EXPECT_EQ(attacker->actionState, EnemyIdle);

    sturdy->hp = 1;
    g_pEnemy->StartMonsterBlow(attacker, 4, false);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(sturdy->x, sturdy->y), nullptr);  // killed and removed
    EXPECT_EQ(g_pEnemy->blowTarget, nullptr);
}

// A blow that kills a monster in her sight: the pause, the lunge of the hit (24 frames), then the
// drop frames until frame 23 removes the victim; without a level-up the blow ends on that frame,
// with one the level-up shows until frame 30.
TEST_F(EnemyPhaseTest, AKillingMonsterBlowEndsOnTheFrameTheVictimIsRemoved)
{
    struct Case {
        const char* what;
        BYTE noLevelUp;
        int frames;
    };
    const Case cases[] = {
        {"no level-up", 1, 18 + 24 + 23},
        {"a level-up", 0, 18 + 24 + 23 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_pFloorData->basic.noLevelUpFromEnemyKills = c.noLevelUp;
        EnemyData* attacker = Place(2, 0, speed_class::Normal, 30);
        ASSERT_NE(LevelUpTable[attacker->kind], 0);
        EnemyData* victim = Place(2, 1);
        victim->hp = 1;
        victim->conditions = 1u << ConditionAsleep;  // a sure hit
        victim->dropBits = 1;                        // nothing to drop
        g_pEnemy->actingEnemy = attacker;
        g_pEnemy->BeginAct(attacker);
        ASSERT_TRUE(g_pEnemy->StartMonsterBlow(attacker, 4, false));
        int frames = 1;
        while (!g_pEnemy->UpdateActing() && frames < 200) {
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(g_pEnemy->GetEnemyAt(victim->x, victim->y), nullptr);
        EXPECT_EQ(attacker->actionState, EnemyIdle);
        g_pEnemy->Remove(attacker);
    }
    g_pFloorData->basic.noLevelUpFromEnemyKills = 0;
}

TEST_F(EnemyPhaseTest, WithAnimationsSkippedTheAttackTakesTwoFrames)
{
    EnemyData* enemy = Place(1, 0);
    H().skipAnimation = 1;
    g_pEnemy->AddSpeedPoints(2);
    g_pEnemy->BeginPhase();
    ASSERT_TRUE(g_pEnemy->StartActing());
    const int hpAfterStart = H().hp;
    EXPECT_EQ(hpAfterStart, kHeroineHp - (enemy->lastBlowResult == blow_result::Hit ? enemy->lastBlowDamage : 0));
    EXPECT_FALSE(g_pEnemy->UpdateActing());  // the pause ends at once
    EXPECT_TRUE(g_pEnemy->UpdateActing());   // the blow is over on its first frame
    EXPECT_EQ(H().hp, hpAfterStart);
}

}  // namespace

namespace {

TEST_F(EnemyPhaseTest, TheAttackLungesTowardsHerAndComesBack)
{
    EnemyData* enemy = Place(-1, 0);  // on her left: the lunge goes right
    const float rest = enemy->pixelX;
    g_pEnemy->AddSpeedPoints(2);
    g_pEnemy->BeginPhase();
    ASSERT_TRUE(g_pEnemy->StartActing());
    float furthest = rest;
    int frames = 0;
    while (!g_pEnemy->UpdateActing() && frames < 100) {
        furthest = std::max(furthest, enemy->pixelX);
        EXPECT_EQ(enemy->pixelY, 64.0f * enemy->y);
        ++frames;
    }
    const int blowFrames = enemy->lastBlowResult == blow_result::Hit ? 24 : 20;
    EXPECT_EQ(frames, 18 + blowFrames - 1);  // the pause, then the blow until its last frame
    EXPECT_GT(furthest, rest);
    EXPECT_EQ(enemy->pixelX, rest);
}

}  // namespace
