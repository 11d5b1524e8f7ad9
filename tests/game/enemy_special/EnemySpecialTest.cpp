// The special actions of monsters on a floor of two rooms: each action seen from the lit room and
// done out of the light, with what it does to the heroine, to other monsters and to the floor.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "common/MonsterActions.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "common/FloorData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/Effect.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

constexpr int kHeroineHp = 500;
constexpr int kKind = 2;  // a kind without traits
// A phase that never finishes is cut off here, and RunPhase then reports a failure instead of
// hanging.
constexpr int kFrameLimit = 4000;

// The heroine's room (x 1..11) and, east of a door, a second room (x 13..19).
const std::vector<std::string> kTwoRooms = {
    "#####################",
    "#rrrrrrrrrrr#rrrrrrr#",
    "#rrrrrrrrrrr#rrrrrrr#",
    "#rr@rrrrrrrr.rrrrrrr#",
    "#rrrrrrrrrrr#rrrrrrr#",
    "#rrrrrrrrrrr#rrrrrrr#",
    "#####################",
};

// The tests share one pattern: Kind fills the test kind's table entry, Place creates an enemy from
// it, and RunPhase or RunUntil lets the enemies act. The entry has to be filled before Place,
// because a new enemy takes its hit points from it. The neighbouring entry, kKind + 1, serves as a
// second kind for bystanders and is filled by the test that needs it.
class EnemySpecialTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        StartFresh();
    }

    // The two rooms with nobody in them and the heroine at full health.
    void StartFresh()
    {
        // Many tests call this once per case, so it has to undo whatever the case before left
        // behind. The @ puts her at (3, 3), from which Place counts its offsets.
        world.StartOnEmptyMap(kTwoRooms);
        W::ClearEnemyGrid();
        g_pEnemy->Reset();
        // The cap is raised before the maximum is set, so that 500 lies below it.
        H().hpCap = 999;
        H().SetMaxHP(kHeroineHp, true);
        // With true as second argument AddHP sets the value instead of adding to it; other tests
        // use this to put her at 1 or 100.
        H().AddHP(kHeroineHp, true);
        // Without this a fall from the previous case would make the next trip case look done
        // before anyone acted.
        H().tripPhase = TripPhase::NoFall;
        H().UpdateLitRect();
    }

    static CCharacter& H() { return *g_pCharacter; }
    static CEnemySec& Sec() { return *g_pEnemySec; }

    // The test kind's special action: always used when it may be.
    static EnemyParam& Kind(int action, int param, int range = 9)
    {
        // The entry belongs to the live table and is returned by reference, so a caller can adjust
        // it further, for example with Kind(...).attack = 200.
        EnemyParam& p = g_pEnemy->kindParams[kKind];
        // Cleared first, so that nothing set by an earlier case survives in a field not named
        // below.
        p = EnemyParam{};
        p.hitPoints = 60;
        p.attack = 8;
        p.defence = 2;
        p.specialAction = action;
        p.specialParam = param;
        p.specialRange = range;
        p.specialHpHigh = 100;
        // A chance of 100 at all three distances takes the roll out of the decision to use the
        // action.
        p.specialChanceInReach = p.specialChanceInSight = p.specialChanceOutOfSight = 100;
        return p;
    }

    // An awake enemy of the test kind dx, dy cells from the heroine, facing her.
    static EnemyData* Place(int dx, int dy, int kind = kKind)
    {
        const int x = H().cellX + dx;
        const int y = H().cellY + dy;
        EnemyData* enemy = g_pEnemy->Create(kind, x, y, WakeAwake, {.facingGiven = true, .facing = 0});
        enemy->asleep = 0;
        // This replaces the facing 0 passed to Create. In these tests 2 is west, 4 is south and 6
        // is east, so an enemy placed at (5, 0) faces 2.
        enemy->facing = g_pEnemy->DirectionTo(x, y, H().cellX, H().cellY);
        return enemy;
    }

    // Out of the light only her own cell is lit, so nobody acting elsewhere is seen.
    static void SetLight(bool seen)
    {
        // To be called after StartFresh and after any move of hers, since both are followed by
        // UpdateLitRect, which would overwrite the single lit cell.
        if (seen) {
            H().UpdateLitRect();
        } else {
            g_pMap->litCells = {H().cellX, H().cellY, H().cellX + 1, H().cellY + 1};
        }
    }

    // One enemy phase after an action of hers, run frame by frame; the frames it took.
    static int RunPhase()
    {
        // The points stand in for an action of hers and have to be granted before the phase
        // begins, since no real turn of hers runs here.
        g_pEnemy->AddSpeedPoints(2);
        g_pEnemy->BeginPhase();
        int frames = 0;
        // When StartActing returns false nothing is left to run frame by frame, and the result is
        // 0 frames.
        if (g_pEnemy->StartActing()) {
            while (!g_pEnemy->UpdateActing() && frames < kFrameLimit) {
                // Effects advance once per unfinished frame, so that an action waiting for its
                // animation can come to an end.
                g_pEffect->Update();
                ++frames;
            }
        }
        EXPECT_LT(frames, kFrameLimit);
        return frames;
    }

    // Phases until the condition holds (at most ten).
    static bool RunUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each phase, so one that already holds runs none.
        // Repeating phases gives an action that misses another try.
        for (int phase = 0; phase < 10 && !done(); ++phase) {
            RunPhase();
        }
        return done();
    }

    HeroineTestWorld world;
};

// Every action runs seen and unseen with the same outcome; a seen action is animated.
TEST_F(EnemySpecialTest, EachActionDoesItsWorkSeenAndUnseen)
{
    struct Case {
        const char* name;
        int action;
        int param;
        int dx, dy;  // the actor's place
        std::function<void()> prepare;
        std::function<bool()> done;  // what the action does, once it has hit
    };
    // Lost hit points alone could come from a normal blow, so the cause is compared as well.
    const auto hurtBy = [](int cause) { return [cause] { return H().hp < kHeroineHp && H().lastDamageCause == cause; }; };
    const auto has = [](int condition) { return [condition] { return H().HasCondition(condition); }; };
    // Several rows expect exact amounts: the strength blow takes 3 from 8, the sword takes 20 from
    // 500 and the hunger blow takes 20 from 50. They hold because the loop below stops at the
    // first phase after which the result is there; a second hit would overshoot.
    const Case cases[] = {
        {"arrow", SpecialArrow, 0, 5, 0, nullptr, hurtBy(DamageEnemyArrow)},
        {"piercing arrow", SpecialPiercingArrow, 0, 6, 0, nullptr, hurtBy(DamageEnemyArrow)},
        {"fire breath", SpecialFireBreath, 3, 0, 2, nullptr, hurtBy(11)},
        {"cannonball", SpecialCannonball, 2, 4, 0, nullptr, hurtBy(9)},
        {"apple", SpecialApple, 0, 3, 2, nullptr, hurtBy(10)},
        {"condition blow", SpecialConditionBlow, 4, 1, 0, nullptr, has(ConditionConfused)},
        {"strength blow", SpecialStrengthBlow, 2, 1, 1, [] { H().strength = H().maxStrength = 8; },
         [] { return H().strength == 5; }},
        {"dark magic", SpecialDarkMagic, 12, 3, 0, nullptr, has(ConditionParalysed)},
        {"falling sword", SpecialFallingSword, 3, 2, 0, nullptr, [] { return H().hp == kHeroineHp - 20; }},
        {"glare", SpecialGlare, 6, 2, 2, nullptr, has(ConditionBlind)},
        {"song", SpecialSong, 14, 4, 1, nullptr, has(ConditionAsleep)},
        {"hunger", SpecialHungerBlow, 3, 1, 0, [] { H().belly = 50; }, [] { return H().belly == 30; }},
        {"trip", SpecialTripBlow, 0, -1, 0, nullptr, [] { return H().tripPhase == TripPhase::Falling; }},
    };
    for (const Case& c : cases) {
        for (const bool seen : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.name << (seen ? ", seen" : ", unseen"));
            StartFresh();
            Kind(c.action, c.param);
            // Her strength and belly are set after StartFresh and before the enemy exists, so the
            // action meets the prepared values.
            if (c.prepare) {
                c.prepare();
            }
            EnemyData* enemy = Place(c.dx, c.dy);
            SetLight(seen);
            int frames = 0;
            // This is RunUntil written out, because the frames of all phases have to be added up.
            for (int phase = 0; phase < 10 && !c.done(); ++phase) {
                frames += RunPhase();
            }
            EXPECT_TRUE(c.done());
            EXPECT_EQ(enemy->actionState, EnemyIdle);
            // A cell is 64 pixels wide and high, so a resting enemy at x 8 has pixelX 512.
            EXPECT_EQ(enemy->pixelX, 64.0f * enemy->x);  // back from any lunge
            EXPECT_EQ(enemy->pixelY, 64.0f * enemy->y);
            // Whether the actor can be seen is asked for its own cell after the action, since
            // being in the same case as a lit room is not proof of it.
            if (seen && g_pEnemy->IsCellVisible(enemy->x, enemy->y)) {
                EXPECT_GE(frames, 18);  // at least the pause before it
            }
            g_pEnemy->Remove(enemy);
        }
    }
}

TEST_F(EnemySpecialTest, ArrowsPassWhatThrownThingsPassAndFireStopsAtTheFirstEnemy)
{
    struct Case {
        int action;
        bool middleHit;  // the enemy between takes the shot
        int cause;       // what hurts the heroine behind it, -1 nothing
    };
    const Case cases[] = {
        {SpecialArrow, false, DamageEnemyArrow},
        {SpecialPiercingArrow, false, DamageEnemyArrow},
        {SpecialFireBreath, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        StartFresh();
        Kind(c.action, 2);
        EnemyData* shooter = Place(4, 0);
        // Copied after Kind has filled the entry; the special action is then taken out, so the
        // enemy in between cannot shoot.
        g_pEnemy->kindParams[kKind + 1] = g_pEnemy->kindParams[kKind];
        g_pEnemy->kindParams[kKind + 1].specialAction = SpecialNone;
        // Unseen by the shooter, so that it does not hold the fire back.
        EnemyData* middle = Place(2, 0, kKind + 1);
        middle->traits |= 1u << TraitThrownPasses;
        middle->conditions |= 1u << ConditionInvisible;
        // The condition bit and its turn count are separate fields. The huge count keeps the
        // condition from running out during the test.
        middle->conditionTurns[ConditionInvisible] = INT_MAX;
        const int middleHp = middle->hp;
        // It stops at the first victim, whichever it is, so the checks below see who was hit
        // first.
        RunUntil([&] { return H().hp < kHeroineHp || middle->hp < middleHp; });
        EXPECT_EQ(middle->hp < middleHp, c.middleHit);
        if (c.cause >= 0) {
            EXPECT_EQ(H().lastDamageCause, c.cause);
        } else {
            EXPECT_EQ(H().hp, kHeroineHp);
        }
        EXPECT_EQ(shooter->actionState, EnemyIdle);
    }
}

TEST_F(EnemySpecialTest, APiercingArrowHitsEveryoneOnItsLineAndKillsGiveTheShooterALevel)
{
    for (const bool forbidden : {false, true}) {
        SCOPED_TRACE(forbidden ? "level-ups from kills forbidden" : "level-ups allowed");
        StartFresh();
        // The flag lives in the floor data and is written in each round, before the shooter is
        // created.
        g_pFloorData->basic.noLevelUpFromEnemyKills = forbidden ? 1 : 0;
        // An attack of 200 against 1 hit point makes one hit enough to kill.
        Kind(SpecialPiercingArrow, 0).attack = 200;
        // The shooter's next level shoots as well, so that an arrow that missed is shot again.
        g_pEnemy->kindParams[kKind + 1] = g_pEnemy->kindParams[kKind];
        // Changed after the copy, so this kind keeps the arrow and the attack of 200 but has a
        // single hit point. The targets are of this kind too, and they would shoot as well if they
        // were not paralysed.
        g_pEnemy->kindParams[kKind + 1].hitPoints = 1;
        EnemyData* shooter = Place(-2, 0);
        // The targets neither walk nor act: only the arrows change the line.
        for (const int dx : {2, 5}) {
            // The shooter is at (1, 3) and the targets at (5, 3) and (8, 3). She stands between
            // them at (3, 3), so an arrow has to pass her to reach them.
            EnemyData* target = Place(dx, 0, kKind + 1);
            target->conditions |= 1u << ConditionParalysed;
            target->conditionTurns[ConditionParalysed] = INT_MAX;
        }
        H().missileGuard = 1;  // she dodges every arrow
        // The shooter is the one enemy that remains once both targets are dead.
        RunUntil([] { return g_pEnemy->enemyCount == 1; });
        EXPECT_EQ(g_pEnemy->enemyCount, 1);
        EXPECT_EQ(H().hp, kHeroineHp);
        // Two kills raise the shooter by one kind, or by none when the floor forbids it.
        EXPECT_EQ(shooter->kind, forbidden ? kKind : kKind + 1);
    }
    // Set back to 0 so that the last round's ban does not reach other tests.
    g_pFloorData->basic.noLevelUpFromEnemyKills = 0;
}

TEST_F(EnemySpecialTest, WhenTheArrowKillsHerTheCellsBehindHerAreNotExamined)
{
    Kind(SpecialPiercingArrow, 0).attack = 999;
    // The arrow flies east from (1, 3), meets her at (3, 3) and would go on to the sleeper at (6,
    // 3).
    Place(-2, 0);
    g_pEnemy->kindParams[kKind + 1] = EnemyParam{};
    g_pEnemy->kindParams[kKind + 1].hitPoints = 1;
    EnemyData* behind = Place(3, 0, kKind + 1);
    behind->asleep = 1;  // it would wake when the arrow reached it
    // One hit point left, so the first arrow that hits kills her.
    H().AddHP(1, true);
    RunUntil([] { return H().hp == 0; });
    EXPECT_EQ(H().hp, 0);
    EXPECT_EQ(behind->hp, 1);
    // Both checks are needed: an arrow that reached the sleeper and missed would leave its hit
    // point but wake it.
    EXPECT_EQ(behind->asleep, 1);
}

TEST_F(EnemySpecialTest, AFrozenHeroineTakesNothingFromShotsLobsAndSwords)
{
    const int actions[] = {SpecialCannonball, SpecialFallingSword, SpecialFireBreath, SpecialApple};
    for (const int action : actions) {
        SCOPED_TRACE(action);
        StartFresh();
        Kind(action, 5);
        // Ten turns outlast the two phases run below.
        H().AddCondition(ConditionFrozen, 10, false, false);
        EnemyData* enemy = Place(3, 0);
        // Each use takes one off this count. Reaching 0 after two phases shows that the action was
        // really carried out twice, so her full health is not due to an idle enemy.
        enemy->specialUses = 2;
        RunPhase();
        RunPhase();
        EXPECT_EQ(enemy->specialUses, 0);
        EXPECT_EQ(H().hp, kHeroineHp);
    }
}

TEST_F(EnemySpecialTest, TheStaffGivesABoonTheTargetLacks)
{
    // Turns a list of condition numbers into the bit mask that StaffCondition expects.
    auto bits = [](std::initializer_list<int> conditions) {
        DWORD mask = 0;
        for (const int c : conditions) {
            mask |= 1u << c;
        }
        return mask;
    };
    struct Case {
        int effect;
        DWORD held;
        std::set<int> given;
    };
    // Effect 0 gives invisibility, effect 2 speed, effect 1 attack or defence and effect 3 any of
    // the four. Conditions already held drop out of the choice, so with three of four held one
    // answer remains. When all four are held, all are candidates again.
    const Case cases[] = {
        {0, 0, {ConditionInvisible}},
        {2, bits({ConditionAttackUp}), {ConditionFast}},
        {1, bits({ConditionDefenceUp}), {ConditionAttackUp}},
        {1, bits({ConditionAttackUp}), {ConditionDefenceUp}},
        {1, 0, {ConditionAttackUp, ConditionDefenceUp}},
        {3, bits({ConditionAttackUp, ConditionInvisible, ConditionFast}), {ConditionDefenceUp}},
        {3, bits({ConditionAttackUp, ConditionDefenceUp}), {ConditionInvisible, ConditionFast}},
        {3, bits({ConditionAttackUp, ConditionDefenceUp, ConditionInvisible, ConditionFast}),
         {ConditionAttackUp, ConditionDefenceUp, ConditionInvisible, ConditionFast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.effect << " " << c.held);
        Sec().staffEffect = c.effect;
        std::set<int> given;
        // Two hundred draws make it practically certain that each candidate turns up, so comparing
        // the sets finds a missing condition as well as an extra one.
        for (int i = 0; i < 200; ++i) {
            given.insert(Sec().StaffCondition(c.held));
        }
        EXPECT_EQ(given, c.given);
    }
}

TEST_F(EnemySpecialTest, AnArrowAtAKindThatIgnoresThrownThingsDoesNoHarm)
{
    Kind(SpecialArrow, 0).attack = 100;
    EnemyData* shooter = Place(-3, 0);
    g_pEnemy->kindParams[kKind + 1] = EnemyParam{};
    g_pEnemy->kindParams[kKind + 1].hitPoints = 50;
    EnemyData* guard = Place(-1, 0, kKind + 1);
    guard->traits |= 1u << TraitIgnoresThrown;
    // A fixed number of phases is run, as there is no event to wait for: the test is that nothing
    // happens to the guard.
    for (int phase = 0; phase < 6; ++phase) {
        RunPhase();
    }
    EXPECT_EQ(guard->hp, 50);
    EXPECT_EQ(shooter->actionState, EnemyIdle);
}

TEST_F(EnemySpecialTest, TheCannonAimsWhereItsBlastReachesHer)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int dx, dy;  // the cannon from her
        bool reaches;
        int facing;
    };
    // She stands at (3, 3).
    const auto walled = [](std::vector<std::pair<int, int>> cells) {
        // Works on a copy, so kTwoRooms stays as it is for the other cases.
        std::vector<std::string> rows = kTwoRooms;
        for (const auto& [x, y] : cells) {
            rows = W::WithCell(rows, x, y, '#');
        }
        return rows;
    };
    // The shot bursts where its line ends and reaches the cells next to that point. With a wall at
    // (5, 3) it ends at (6, 3), three cells from her, and misses. With a wall at (2, 2) a cannon
    // at (7, 2) shoots along the row above her and ends at (3, 2), right beside her.
    const Case cases[] = {
        {"straight at her", kTwoRooms, 5, 0, true, 2},
        {"a wall stops the line two cells short", walled({{5, 3}}), 6, 0, false, 0},
        {"a wall ends the line beside her", walled({{2, 2}}), 4, -1, true, 2},
        {"round a corner, the line below ends beside her", walled({{3, 2}, {4, 4}}), 1, -2, true, 4},
        {"obstacles do not end the line", W::WithCell(kTwoRooms, 5, 3, 'o'), 5, 0, true, 2},
        {"beyond ten cells", kTwoRooms, 12, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case brings its own map, so the steps of StartFresh that matter here are done by
        // hand.
        world.StartOnEmptyMap(c.rows);
        W::ClearEnemyGrid();
        g_pEnemy->Reset();
        Kind(SpecialCannonball, 0);
        EnemyData* cannon = Place(c.dx, c.dy);
        EXPECT_EQ(Sec().CannonAim(cannon), c.reaches);
        if (c.reaches) {
            // The facing is compared just when the shot reaches her; the 0 in the other rows is a
            // filler.
            EXPECT_EQ(cannon->cannonFacing, c.facing);
        }
    }
}

TEST_F(EnemySpecialTest, TheCannonBlastClearsItsBlockAndHitsEveryoneInIt)
{
    Kind(SpecialCannonball, 4);  // 25 damage
    // Both she and the neighbour start at 100, so any loss shows as a value below 100.
    H().AddHP(100, true);
    EnemyData* cannon = Place(6, 0);
    g_pEnemy->kindParams[kKind + 1] = EnemyParam{};
    g_pEnemy->kindParams[kKind + 1].hitPoints = 100;
    EnemyData* neighbour = Place(0, 1, kKind + 1);
    neighbour->asleep = 1;  // the blast wakes it after its turn
    // This is the diagonal neighbour at (2, 2), a corner of the 3 x 3 block around her, so it is
    // gone only if the blast covers corners too.
    g_pMap->tileKinds[CellIndex(H().cellX - 1, H().cellY - 1)] = TileObstacle;
    RunPhase();
    EXPECT_EQ(H().lastDamageCause, DamageCannonball);
    EXPECT_LT(H().hp, 100);
    EXPECT_LT(neighbour->hp, 100);
    EXPECT_NE(g_pMap->TileAt(H().cellX - 1, H().cellY - 1), TileObstacle);
    EXPECT_EQ(cannon->actionState, EnemyIdle);
}

TEST_F(EnemySpecialTest, TheStaffWorksOnAlliesThatLackItsBoonAndReflectsOnce)
{
    struct Case {
        const char* name;
        int effect;
        DWORD allyHolds;
        bool reflects;
        bool allyGets;   // the ally ends with the boon
        bool casterGets; // the reflected bolt comes back to the wielder
    };
    // An ally that already has the boon is no target at all. A reflecting ally is one, but the
    // boon ends up on the wielder.
    const Case cases[] = {
        {"fast", 2, 0, false, true, false},
        {"invisible ally", 0, 1u << ConditionInvisible, false, false, false},
        {"reflecting ally", 2, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        Kind(SpecialStaff, c.effect);
        EnemyData* wielder = Place(0, -2);
        // Place turned the wielder towards her. It has to face east instead, since it stands at
        // (3, 1) and the ally at (7, 1).
        wielder->facing = 6;
        g_pEnemy->kindParams[kKind + 1] = EnemyParam{};
        g_pEnemy->kindParams[kKind + 1].hitPoints = 30;
        EnemyData* ally = Place(4, -2, kKind + 1);
        // It does not walk off the wielder's line before the wielder's turn.
        ally->conditions |= c.allyHolds | 1u << ConditionParalysed;
        ally->conditionTurns[ConditionInvisible] = INT_MAX;
        ally->conditionTurns[ConditionParalysed] = INT_MAX;
        if (c.reflects) {
            // A trait, not a condition, so it does not keep StaffAim from choosing this ally.
            ally->traits |= 1u << TraitReflectsBolts;
        }
        const int boon = c.effect == 2 ? ConditionFast : ConditionInvisible;
        // Asked before the phase, because the phase may give the ally the boon and so take away
        // the reason to aim.
        const bool reaches = Sec().StaffAim(wielder, false);
        EXPECT_EQ(reaches, !(c.allyHolds != 0));
        RunPhase();
        // The invisible ally carries the boon from the start, so what it held before is excluded
        // and the check counts a newly gained one.
        EXPECT_EQ(g_pEnemy->HasCondition(ally, boon) && (c.allyHolds & (1u << boon)) == 0, c.allyGets);
        EXPECT_EQ(g_pEnemy->HasCondition(wielder, boon), c.casterGets);
    }
}

TEST_F(EnemySpecialTest, SpecialBlowsScaleTheNormalBlow)
{
    struct Case {
        int action;
        int param;
        int damage;
        int scaled;
    };
    // The heavy blow deals (5 + parameter) quarters of the damage, rounded down: 10 * 5 / 4 = 12,
    // 7 * 6 / 4 = 10 and 10 * 8 / 4 = 20. The condition, strength and strip blows deal half, so 11
    // becomes 5, and the drain blow leaves 9 as it is.
    const Case cases[] = {
        {SpecialHeavyBlow, 0, 10, 12}, {SpecialHeavyBlow, 3, 10, 20}, {SpecialHeavyBlow, 1, 7, 10},
        {SpecialConditionBlow, 4, 11, 5}, {SpecialStrengthBlow, 0, 9, 4}, {SpecialStripBlow, 1, 8, 4},
        {SpecialDrainBlow, 2, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.action << " " << c.param);
        Kind(c.action, c.param);
        EnemyData* enemy = Place(1, 0);
        // The second argument counts from SpecialDrainBlow, which is 0. The call has to come
        // first, because ScaleSpecialBlowDamage is given the damage alone and depends on the blow
        // started here.
        Sec().StartBlow(enemy, c.action - SpecialDrainBlow);
        EXPECT_EQ(Sec().ScaleSpecialBlowDamage(c.damage), c.scaled);
        // The next case places its enemy on the same cell without a StartFresh, so this one has to
        // go.
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemySpecialTest, ADrainingBlowHealsByItsShareOfTheDamageAndAtLeastOne)
{
    struct Case {
        int param;
        int dealt;
        int healed;
    };
    // The share is (parameter + 1) quarters, rounded down: 9 * 2 / 4 = 4 and 7 * 4 / 4 = 7. For 3
    // damage at parameter 0 that gives 0, which is raised to 1. A blow that dealt nothing heals
    // nothing.
    const Case cases[] = {{0, 3, 1}, {0, 8, 2}, {1, 9, 4}, {3, 7, 7}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.param << " " << c.dealt);
        Kind(SpecialDrainBlow, c.param);
        EnemyData* enemy = Place(1, 0);
        // Far below the 60 hit points of the kind, so the maximum cannot cut the healing short.
        enemy->hp = 10;
        enemy->lastBlowDamage = c.dealt;
        Sec().StartBlow(enemy, 0);
        // DrainHeal returns true when there was nothing to heal, and false when hit points were
        // given.
        EXPECT_EQ(Sec().DrainHeal(enemy), c.healed == 0);
        EXPECT_EQ(enemy->hp, 10 + c.healed);
        g_pEnemy->Remove(enemy);
    }
}

TEST_F(EnemySpecialTest, RandomConditionListsDrawAfreshFromTheirEntries)
{
    struct Case {
        int index;
        std::set<int> entries;
    };
    // The indices 26 to 29 stand for lists, and each call draws one entry. Other numbers, such as
    // 5 and 30, come back unchanged.
    const Case cases[] = {
        {26, {0, 8, 10, 12, 20, 22, 24}},
        {27, {0, 2, 4, 6, 8, 10, 12, 18, 20, 22, 24}},
        {28, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
        {29, {2, 4, 6, 14, 16, 18}},
        {5, {5}},
        {30, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::set<int> drawn;
        // The longest list has 13 entries. Drawn evenly, a given entry would be absent from 400
        // draws with a chance of about one in 10^14.
        for (int i = 0; i < 400; ++i) {
            drawn.insert(CEnemySec::ResolveConditionIndex(c.index));
        }
        EXPECT_EQ(drawn, c.entries);
    }
}

TEST_F(EnemySpecialTest, GlareAndHungerNeedHerToSeeTheCaster)
{
    struct Case {
        const char* name;
        int action;
        bool blind;
        bool invisibleCaster;
        int belly;
        std::function<bool()> unchanged;
    };
    const auto notConfused = [] { return !H().HasCondition(ConditionConfused); };
    const Case cases[] = {
        {"glare at a blind heroine", SpecialGlare, true, false, 50, notConfused},
        {"glare from an invisible caster", SpecialGlare, false, true, 50, notConfused},
        {"hunger from an invisible caster", SpecialHungerBlow, false, true, 50, [] { return H().belly == 50; }},
        {"hunger at an empty belly", SpecialHungerBlow, false, false, 0, [] { return H().belly == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        // Parameter 4 makes the glare confuse her, which is the condition notConfused looks for.
        Kind(c.action, c.action == SpecialGlare ? 4 : 0);
        H().belly = c.belly;
        if (c.blind) {
            H().AddCondition(ConditionBlind, 20, false, false);
        }
        EnemyData* caster = Place(1, 0);
        if (c.invisibleCaster) {
            caster->conditions |= 1u << ConditionInvisible;
            caster->conditionTurns[ConditionInvisible] = INT_MAX;
        }
        // With a single use left, the count tells an action without effect from one that was never
        // tried.
        caster->specialUses = 1;
        RunPhase();
        EXPECT_EQ(caster->specialUses, 0);  // it acted
        EXPECT_TRUE(c.unchanged());
    }
}

TEST_F(EnemySpecialTest, HungerTakesAtMostWhatIsLeft)
{
    Kind(SpecialHungerBlow, 0);
    // Whatever the blow would take, a belly of 3 has to end at 0 and not below.
    H().belly = 3;
    Place(1, 0);
    RunPhase();
    EXPECT_EQ(H().belly, 0);
}

TEST_F(EnemySpecialTest, ASummonerThatFindsNoRoomCallsInVain)
{
    Kind(SpecialSummon, 3, 5);
    // The summoner's cell (5, 3) is a dead end: of its eight neighbours just (5, 2) is open, and
    // the blocker will stand there.
    const std::vector<std::string> rows = {
        "#########",
        "#rrrrrrr#",
        "#r@r#.#r#",
        "#rrr#.#r#",
        "#########",
    };
    world.StartOnEmptyMap(rows);
    W::ClearEnemyGrid();
    // The table entry filled by Kind above has to survive this Reset, since the summoner is
    // created from it afterwards.
    g_pEnemy->Reset();
    H().UpdateLitRect();
    EnemyData* summoner = g_pEnemy->Create(kKind, 5, 3, WakeAwake, {.facingGiven = true, .facing = 0});
    summoner->asleep = 0;
    g_pEnemy->kindParams[kKind + 1] = EnemyParam{};
    g_pEnemy->kindParams[kKind + 1].hitPoints = 5;
    g_pEnemy->kindParams[kKind + 1].specialAction = SpecialNone;
    // An unseen blocker in the only open cell beside it: it does not hold the summoner back. It
    // cannot move, so the cell stays taken.
    EnemyData* blocker = g_pEnemy->Create(kKind + 1, 5, 2, WakeAwake, {.facingGiven = true, .facing = 0});
    blocker->asleep = 0;
    blocker->conditions |= 1u << ConditionInvisible | 1u << ConditionParalysed;
    blocker->conditionTurns[ConditionInvisible] = INT_MAX;
    blocker->conditionTurns[ConditionParalysed] = INT_MAX;
    // One use is left; its disappearance proves that the call was made, although nobody came.
    summoner->specialUses = 1;
    RunPhase();
    EXPECT_EQ(summoner->specialUses, 0);
    // The summoner and the blocker, and no third enemy.
    EXPECT_EQ(g_pEnemy->enemyCount, 2);
    EXPECT_EQ(summoner->actionState, EnemyIdle);
}

TEST_F(EnemySpecialTest, SummonsFollowTheParameter)
{
    struct Case {
        int kind;
        int level;
    };
    // From 126 on, the level is the distance to 126, so 129 gives 3. Kind 40, far below that,
    // gives 0.
    const Case cases[] = {{126, 0}, {127, 1}, {129, 3}, {40, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CEnemySec::SummonerLevel(c.kind), c.level) << c.kind;
    }
}

TEST_F(EnemySpecialTest, BlowAwayAndWarpsCarryHerAndWakeTheHouseSheLandsIn)
{
    struct Case {
        const char* name;
        int action;
        int param;
        bool houseAwakeBefore;
        bool wakesHouse;
    };
    // The third row starts with the house already woken: she is still carried off, but the sleeper
    // must sleep on, as the waking happens once.
    const Case cases[] = {
        {"blow-away into the house", SpecialBlowAway, 0, false, true},
        {"warp into the sleeping house", SpecialWarpBlow, 1, false, true},
        {"warp when the house has woken", SpecialWarpBlow, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        CMap& map = *g_pMap;
        map.hasMonsterHouse = true;
        map.isThemedMonsterHouse = true;
        map.themedHouseKind = 0;
        // The right and bottom edges are exclusive, so the house covers x 12 to 19 and y 1 to 5,
        // which includes the door cell at (12, 3).
        map.houseRect = {12, 1, 20, 6};
        map.monsterHouseWoken = c.houseAwakeBefore;
        // She stands by the door with the house behind her.
        H().cellX = 10;
        H().cellY = 3;
        // Her pixel position has to match the cell: 10 * 64 = 640 and 3 * 64 = 192.
        H().pixelX = 640.0f;
        H().pixelY = 192.0f;
        // StartFresh computed the light for her old place, so it is worked out again after the
        // move.
        H().UpdateLitRect();
        g_pEnemy->kindParams[kKind + 1] = EnemyParam{};
        g_pEnemy->kindParams[kKind + 1].hitPoints = 5;
        EnemyData* sleeper =
            g_pEnemy->Create(kKind + 1, 17, 4, WakeRolled, {.facingGiven = true, .facing = 0, .inMonsterHouse = true});
        sleeper->asleep = 1;
        Kind(c.action, c.param);
        // The enemy stands west of her, so a blow drives her east, through the door at (12, 3) and
        // into the house.
        Place(-1, 0);
        // If she began inside the house, her being there after the phase would prove nothing.
        ASSERT_FALSE(map.IsInMonsterHouse(H().cellX, H().cellY));
        RunPhase();
        EXPECT_NE(H().cellX, 10);
        if (c.wakesHouse) {
            EXPECT_TRUE(map.IsInMonsterHouse(H().cellX, H().cellY));
        }
        EXPECT_TRUE(map.monsterHouseWoken);
        EXPECT_EQ(sleeper->asleep == 0, c.wakesHouse);
    }
}

TEST_F(EnemySpecialTest, BlownIntoWaterSheCannotStandInSheIsWarpedOut)
{
    std::vector<std::string> rows = kTwoRooms;
    // The water covers x 5 to 10 of her row. The enemy at (2, 3) blows her east from (3, 3), along
    // that row.
    for (int x = 5; x <= 10; ++x) {
        rows = W::WithCell(rows, x, 3, '~');
    }
    world.StartOnEmptyMap(rows);
    W::ClearEnemyGrid();
    g_pEnemy->Reset();
    H().UpdateLitRect();
    Kind(SpecialBlowAway, 0);
    Place(-1, 0);
    RunPhase();
    // The cell is packed into one number as x * 100 + y, so her starting cell (3, 3) is 303.
    EXPECT_NE(H().cellX * 100 + H().cellY, 300 + 3);  // she was carried off
    EXPECT_FALSE(g_pMap->IsWater(H().cellX, H().cellY));
    // Leaving the water is not enough; this shows that a warp took her out of it.
    EXPECT_EQ(H().heroineWarped, 1);
}

TEST_F(EnemySpecialTest, ASelfDestructHurtsByItsStrengthAndLeavesNothing)
{
    struct Case {
        int param;
        int hp;
        int left;
    };
    // Strength 0 takes half, rounded down: 101 loses 50 and keeps 51. Strength 1 takes three
    // quarters, so 100 becomes 25, and strength 2 leaves her with 1.
    const Case cases[] = {{0, 101, 51}, {1, 100, 25}, {2, 77, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        StartFresh();
        // A certain drop makes the empty floor below meaningful: an ordinary death would have left
        // an item.
        Kind(SpecialSelfDestruct, c.param).dropChance = 100;
        H().AddHP(c.hp, true);
        EnemyData* bomb = Place(1, 1);
        // Worth 50 points, so the unchanged experience shows that she gets no credit for the
        // explosion.
        bomb->experience = 50;
        const int exp = H().exp;
        RunPhase();
        EXPECT_EQ(H().hp, c.left);
        EXPECT_EQ(H().exp, exp);
        EXPECT_EQ(g_pEnemy->enemyCount, 0);
        EXPECT_EQ(g_pItem->floorItemCount, 0);
    }
}

// Each family of actions in turn, driven by the heroine's own waits, twice from the same seeds.
TEST_F(EnemySpecialTest, TheSameSeedsAndKeysGiveTheSameSpecialActions)
{
    struct Step {
        int action;
        int param;
        int dx, dy;
    };
    // The parameters 26 to 29 name random condition lists, so these steps also draw from the
    // generator and would differ if its state did.
    const Step steps[] = {
        {SpecialArrow, 0, 4, 0},         {SpecialPiercingArrow, 0, 5, 0}, {SpecialFireBreath, 2, 0, 2},
        {SpecialCannonball, 3, 4, 0},    {SpecialApple, 0, 3, 1},         {SpecialStaff, 3, 0, -2},
        {SpecialDrainBlow, 1, 1, 0},     {SpecialConditionBlow, 27, 1, 1}, {SpecialHeavyBlow, 2, 0, 1},
        {SpecialDarkMagic, 28, 3, 0},    {SpecialFallingSword, 2, 2, 0},  {SpecialGlare, 26, 2, 0},
        {SpecialHungerBlow, 4, 1, 0},    {SpecialSong, 29, 2, 2},         {SpecialSummon, 4, 2, 0},
        {SpecialCurse, 0, 1, 0},         {SpecialBlowAway, 1, -1, 0},     {SpecialWarpBlow, 0, 1, 0},
        {SpecialTripBlow, 0, 1, 0},      {SpecialSelfDestruct, 0, 1, 1},
    };
    auto run = [&]() {
        std::vector<int> record;
        for (const Step& step : steps) {
            // No seed is set in this test, so the repeat rests on StartFresh bringing the game
            // back to the same state before each step.
            StartFresh();
            Kind(step.action, step.param);
            EnemyData* enemy = Place(step.dx, step.dy);
            if (step.action == SpecialStaff) {
                // The staff needs an ally on its line: the wielder at (3, 1) faces east and the
                // ally at (6, 1) faces west, towards it.
                Place(3, -2)->facing = 2;
                enemy->facing = 6;
            }
            for (int turn = 0; turn < 2; ++turn) {
                H().Wait();
                // The result of RunUntilCommand is recorded along with her state, so a run that
                // differs there fails even if she ends up the same.
                record.push_back(world.RunUntilCommand(3000));
                record.push_back(H().hp);
                record.push_back(H().belly);
                record.push_back(static_cast<int>(H().conditions));
                record.push_back(H().cellX * 100 + H().cellY);
                record.push_back(g_pEnemy->enemyCount);
            }
        }
        return record;
    };
    const std::vector<int> first = run();
    // Twenty steps with two turns and six values each make 240 numbers, and the second run has to
    // repeat them in order.
    EXPECT_EQ(run(), first);
}

}  // namespace
