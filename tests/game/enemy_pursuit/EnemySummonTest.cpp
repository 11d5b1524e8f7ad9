// Enemies called next to a cell: where they may appear, which kind comes, their fade-in, and the
// rampage trap's enraging of a random enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/EnemyTestWorld.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySec.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"

namespace {

constexpr int kCentreX = 20;
constexpr int kCentreY = 20;
// The spawn list's kind differs from the given kind, so a test can tell from the summoned enemy
// alone which of the two sources chose it.
constexpr int kSpawnKind = 5;
constexpr int kGivenKind = 2;

// The first kind whose trait bits hold all of wanted and none of unwanted.
int FirstKindWith(DWORD wanted, DWORD unwanted)
{
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        // Three traits are gathered into the mask. Any other bit in wanted can never match and
        // leads to -1, while any other bit in unwanted is ignored.
        const DWORD traits = (g_pEnemy->KindHasTrait(kind, TraitCrossesWater) ? 1u << TraitCrossesWater : 0) |
                             (g_pEnemy->KindHasTrait(kind, TraitPassesWalls) ? 1u << TraitPassesWalls : 0) |
                             (g_pEnemy->KindHasTrait(kind, TraitPeaceful) ? 1u << TraitPeaceful : 0);
        if ((traits & wanted) == wanted && (traits & unwanted) == 0) {
            return kind;
        }
    }
    // No kind fits. The callers assert a result of at least 0 before they use it as a kind.
    return -1;
}

class EnemySummonTest : public ::testing::Test {
protected:
    EnemySummonTest()
    {
        // The member world is constructed before this body runs, so the globals are used after it.
        // The spawn list gets one entry with weight 1 out of a total of 1, which leaves a draw
        // from it no choice but kind 5.
        CEnemySec& sec = *g_pEnemySec;
        sec.spawnKinds[0] = kSpawnKind;
        sec.spawnWeights[0] = 1;
        sec.spawnCount = 1;
        sec.spawnTotalWeight = 1;
        g_pRandom->Seed(7, 11);
    }
    // A test may have lit cells by hand; the rectangle is emptied here so that the next test does
    // not inherit it.
    ~EnemySummonTest() override { g_pMap->litCells = {}; }

    // The 3 x 3 cells around the centre, top row first: # wall, . floor, ~ water, E an enemy on
    // floor, H the heroine on floor; the centre itself is floor.
    static void Surround(const std::vector<std::string>& rows)
    {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = kCentreX + dx;
                const int y = kCentreY + dy;
                // Offsets from -1 to 1 become indices from 0 to 2: the cell (21, 19) reads
                // rows[0][2]. The middle character is overridden, so whatever a pattern holds
                // there the centre is floor.
                const char c = dx == 0 && dy == 0 ? '.' : rows[dy + 1][dx + 1];
                // E and H fall through to floor, and the tile is laid before anyone is put on it.
                EnemyTestWorld::SetTile(x, y, c == '#' ? TileWall : c == '~' ? TileWater : TileFloor);
                if (c == 'E') {
                    EnemyTestWorld::Make(0, x, y);
                } else if (c == 'H') {
                    EnemyTestWorld::PutHeroine(x, y);
                }
            }
        }
    }

    EnemyTestWorld world;
};

}  // namespace

TEST_F(EnemySummonTest, SummonedEnemiesTakeFreeEnterableNeighboursFacingTheCentre)
{
    // A swimmer that also passed walls could take the wall cells of the water case and arrive as
    // three instead of two.
    const int swimmer = FirstKindWith(1u << TraitCrossesWater, 1u << TraitPassesWalls);
    const int ghost = FirstKindWith(1u << TraitPassesWalls, 0);
    ASSERT_GE(swimmer, 0);
    ASSERT_GE(ghost, 0);
    struct Case {
        const char* name;
        std::vector<std::string> around;
        int kind;
        int created;
    };
    // Three enemies are asked for each time, so a smaller number counts the cells that were
    // accepted. In the second pattern E and H take two of the three floor cells, which leaves one.
    // The wall passer has eight cells to choose from and stops at the three asked for.
    const Case cases[] = {
        {"two open cells by a wall", {"###", "#.#", "#.."}, kGivenKind, 2},
        {"cells of the heroine and an enemy are refused", {"E.#", "#.H", "###"}, kGivenKind, 1},
        {"water refused to a walker", {"~~#", "#.#", "###"}, kGivenKind, 0},
        {"water taken by a swimmer", {"~~#", "#.#", "###"}, swimmer, 2},
        {"walls taken by a wall passer", {"###", "#.#", "###"}, ghost, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        // She is moved away first, since the previous pattern may have left her beside the centre.
        // Surround brings her back where a pattern has an H.
        EnemyTestWorld::PutHeroine(2, 2);
        Surround(c.around);
        // Counted after Surround, because an E in the pattern is an enemy too.
        const int before = g_pEnemy->enemyCount;
        EXPECT_EQ(g_pEnemy->Summon(kCentreX, kCentreY, 2, c.kind, 3, true), c.created > 0);
        EXPECT_EQ(g_pEnemy->enemyCount - before, c.created);
        // A fatal check, as the loop below reads that many entries of summoned.
        ASSERT_EQ(g_pEnemy->summonCount, c.created);
        for (int i = 0; i < c.created; ++i) {
            const EnemyData* enemy = g_pEnemy->summoned[i];
            EXPECT_EQ(enemy->kind, c.kind);
            // Diagonal neighbours count as distance 1 as well: in the first pattern both (20, 21)
            // and (21, 21) must be taken.
            EXPECT_EQ(g_pEnemy->Distance(enemy->x, enemy->y, kCentreX, kCentreY), 1);
            EXPECT_EQ(enemy->facing, g_pEnemy->DirectionTo(enemy->x, enemy->y, kCentreX, kCentreY));
            EXPECT_EQ(enemy->asleep, 0);
            // They arrive fully transparent; FadeInSummoned raises the value later.
            EXPECT_EQ(enemy->alpha, 0);
        }
    }
}

TEST_F(EnemySummonTest, TheModeChoosesTheKind)
{
    struct Case {
        const char* name;
        int mode, kindOrLevel;
        bool emptySpawnList;
        bool comes;
    };
    const Case cases[] = {
        {"given kind", 2, kGivenKind, false, true},
        {"random family at level 2", 3, 2, false, true},
        {"the floor's spawn list", 0, 0, false, true},
        {"the floor's spawn list, summoner mode", 1, 0, false, true},
        {"an empty spawn list", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        // The list keeps its one entry and just the total weight drops to 0, which must be enough
        // to make the summon fail. It is written for each case, so an earlier 0 does not linger.
        g_pEnemySec->spawnTotalWeight = c.emptySpawnList ? 0 : 1;
        ASSERT_EQ(g_pEnemy->Summon(kCentreX, kCentreY, c.mode, c.kindOrLevel, 1, true), c.comes);
        if (!c.comes) {
            EXPECT_EQ(g_pEnemy->enemyCount, 0);
            continue;
        }
        const int kind = g_pEnemy->summoned[0]->kind;
        switch (c.mode) {
        case 2: EXPECT_EQ(kind, kGivenKind); break;
        // Mode 3 draws a family and adds the level to its first kind, so taking the level 2 off
        // again must give an entry of the table.
        case 3: EXPECT_NE(std::find(FamilyFirstKindTable.begin(), FamilyFirstKindTable.end(), kind - 2),
                          FamilyFirstKindTable.end()); break;
        default: EXPECT_EQ(kind, kSpawnKind); break;
        }
    }
}

TEST_F(EnemySummonTest, SummonsStopAtFortyEnemies)
{
    // The loop leaves exactly one slot of the pool free. The x rises with each enemy, so no two
    // share a cell, and their rows start at 30, well away from the centre.
    for (int x = 1; g_pEnemy->enemyCount < CEnemy::kPoolSize - 1; ++x) {
        EnemyTestWorld::Make(0, x, 30 + x / 50);
    }
    EXPECT_TRUE(g_pEnemy->Summon(kCentreX, kCentreY, 2, kGivenKind, 3, true));
    // Three were asked for, but the last slot admits one. The call still reports success, because
    // somebody came.
    EXPECT_EQ(g_pEnemy->summonCount, 1);
    EXPECT_EQ(g_pEnemy->enemyCount, CEnemy::kPoolSize);
    EXPECT_FALSE(g_pEnemy->Summon(kCentreX, kCentreY, 2, kGivenKind, 3, true));
    // With the pool full, the failed call must also clear the list of the call before it.
    EXPECT_EQ(g_pEnemy->summonCount, 0);
}

TEST_F(EnemySummonTest, TheSummonedFadeInUntilTheFadeEnds)
{
    ASSERT_TRUE(g_pEnemy->Summon(kCentreX, kCentreY, 2, kGivenKind, 1, true));
    ASSERT_TRUE(g_pEnemy->Summon(kCentreX, kCentreY, 2, kGivenKind, 1, false));  // a second call adds
    ASSERT_EQ(g_pEnemy->summonCount, 2);
    EnemyData* first = g_pEnemy->summoned[0];
    EnemyData* second = g_pEnemy->summoned[1];
    // The alpha is eight times the frame, capped at 255: frame 31 gives 248, and frame 32 would
    // give 256.
    const std::pair<int, int> fade[] = {{0, 0}, {1, 8}, {31, 248}, {32, 255}, {40, 255}};
    for (const auto& [frame, alpha] : fade) {
        g_pEnemy->FadeInSummoned(frame);
        EXPECT_EQ(first->alpha, alpha) << "frame " << frame;
        EXPECT_EQ(second->alpha, alpha) << "frame " << frame;
    }

    EXPECT_FALSE(g_pEnemy->IsSummonedVisible());
    // The right and bottom edges are exclusive, so this lights the second enemy's cell alone. One
    // visible enemy of the list is enough.
    g_pMap->litCells = {second->x, second->y, second->x + 1, second->y + 1};
    EXPECT_TRUE(g_pEnemy->IsSummonedVisible());

    // Frame 3 lowers both to 24 again, so the 255 below can come from nothing but EndSummonFade.
    g_pEnemy->FadeInSummoned(3);
    g_pEnemy->EndSummonFade();
    EXPECT_EQ(first->alpha, 255);
    EXPECT_EQ(second->alpha, 255);
    EXPECT_EQ(g_pEnemy->summonCount, 0);
    // The second enemy's cell is still lit; the answer is false because the list is empty.
    EXPECT_FALSE(g_pEnemy->IsSummonedVisible());
    g_pEnemy->FadeInSummoned(1);  // the list is forgotten: they stay opaque
    EXPECT_EQ(first->alpha, 255);
}

TEST_F(EnemySummonTest, EnragingPicksAnEnemyThatIsNotPeaceful)
{
    const int peacefulKind = FirstKindWith(1u << TraitPeaceful, 0);
    ASSERT_GE(peacefulKind, 0);
    EnemyTestWorld::Make(peacefulKind, 10, 10);
    EnemyTestWorld::Make(peacefulKind, 11, 10);
    // With nobody but peaceful enemies on the floor there is no candidate, and the call reports
    // that.
    EXPECT_FALSE(g_pEnemy->EnrageRandomEnemy());

    EnemyData* target = EnemyTestWorld::Make(0, 12, 10);
    EnemyTestWorld::Make(peacefulKind, 13, 10);
    // One of the four enemies is eligible. Eight different seeds would soon expose a draw that
    // also counted the peaceful ones.
    for (int seed = 0; seed < 8; ++seed) {
        g_pRandom->Seed(seed, 1);
        // Cleared each round, otherwise the conditions of the round before would satisfy the
        // checks.
        target->conditions = 0;
        ASSERT_TRUE(g_pEnemy->EnrageRandomEnemy());
        EXPECT_TRUE(g_pEnemy->HasCondition(target, ConditionFast));
        EXPECT_TRUE(g_pEnemy->HasCondition(target, ConditionRampage));
    }
    EXPECT_EQ(target->conditionTurns[ConditionFast], INT_MAX);
    EXPECT_EQ(target->conditionTurns[ConditionRampage], 50);
}

TEST_F(EnemySummonTest, EnragingSoundsAsFarAsTheEnemyTookIt)
{
    struct Case {
        const char* name;
        DWORD conditions;
        bool immune;
        int sound;
    };
    // The sound belongs to the last condition that took hold: rampage if both did, fast if rampage
    // was refused, and 26 if neither did.
    const Case cases[] = {
        {"fast and rampage", 0, false, g_pEnemy->ConditionSound(ConditionRampage)},
        {"an immune kind only turns fast", 0, true, g_pEnemy->ConditionSound(ConditionFast)},
        {"a frozen enemy takes neither", 1u << ConditionFrozen, false, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        EnemyData* enemy = EnemyTestWorld::Make(0, 10, 10);
        enemy->conditions = c.conditions;
        // This replaces the traits the enemy got from its kind, so kind 0's own traits play no
        // part.
        enemy->traits = c.immune ? 1u << TraitImmune : 0;
        world.BeginSounds();
        // True means that an enemy was picked, even when it took neither condition, as the frozen
        // one shows.
        ASSERT_TRUE(g_pEnemy->EnrageRandomEnemy());
        EXPECT_EQ(world.PlayedSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(g_pEnemy->HasCondition(enemy, ConditionRampage), c.conditions == 0 && !c.immune);
    }
}
