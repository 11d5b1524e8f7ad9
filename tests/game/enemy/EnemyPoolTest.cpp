// The pool of 40 records, creation and removal, and the acting list, whose order is the order in
// which the phase lets the enemies act (from the tail towards the head).
#include <gtest/gtest.h>

#include <vector>

#include "common/EnemySpriteLayout.h"
#include "support/EnemyTestWorld.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/Texture.h"
#include "heroine/Item.h"

namespace {

// Exercises the life of enemy records: taking one from the fixed pool, filling it, linking it into
// the acting list and the grid, and giving it back. Create and Remove have to keep the pool, the
// list, the grid and the counts in step, so the tests look at several of these after one call.
// Records stay in the pool after removal, which is why a test can still read a removed enemy
// through its old pointer. Random draws are checked against a copy of the generator, and wake
// chances are set to 0 or 100 to make the rolls certain.
class EnemyPoolTest : public ::testing::Test {
protected:
    EnemyTestWorld world;
};

// The order in which the listed enemies act: the tail of the list first.
std::vector<int> ActingOrder()
{
    // Kinds are collected instead of pointers so that they compare directly with the numbers in
    // the case table.
    std::vector<int> kinds;
    for (const EnemyData* enemy = g_pEnemy->listTail; enemy != nullptr; enemy = enemy->previous) {
        kinds.push_back(enemy->kind);
    }
    return kinds;
}

}  // namespace

TEST_F(EnemyPoolTest, ActingOrderPutsWandsFirstThenCatsAndMimicsThenTheRestNewestLast)
{
    struct Case {
        const char* name;
        std::vector<int> created;
        std::vector<int> actingOrder;
    };
    // In the mimic row 29 is a wand, 9 a cat and 31 the mimic: the mimic is linked directly behind
    // the wand and so acts before the older cat. "In front of the wands" is meant in list order,
    // nearer the head, so that cat acts after the wand. Among wands the newest takes the tail.
    const Case cases[] = {
        {"wand, cat, slime", {26, 9, 0}, {26, 9, 0}},
        {"two wands: the newer acts first", {26, 27}, {27, 26}},
        {"a cat goes in front of the wands", {0, 28, 10}, {28, 10, 0}},
        {"a mimic joins the early actors behind the wands", {29, 9, 31, 5}, {29, 31, 9, 5}},
        {"without wands a cat acts first", {0, 4, 11}, {11, 0, 4}},
        {"others act in creation order", {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        int x = 10;
        for (int kind : c.created) {
            // Each enemy gets its own column, as a cell holds one enemy.
            EnemyTestWorld::Make(kind, x++, 10);
        }
        EXPECT_EQ(ActingOrder(), c.actingOrder);
        EXPECT_EQ(g_pEnemy->enemyCount, static_cast<int>(c.created.size()));
    }
}

TEST_F(EnemyPoolTest, FortyRecordsAtMost)
{
    for (int i = 0; i < CEnemy::kPoolSize; ++i) {
        // Uses columns 1 to 40 of row 5, so the failures below come from the empty pool and not
        // from an occupied cell.
        ASSERT_NE(EnemyTestWorld::Make(0, 1 + i, 5), nullptr);
    }
    EXPECT_EQ(g_pEnemy->PopFreeRecord(), nullptr);
    // With no record left Create returns null before anything is entered: the cell stays empty and
    // the count does not move.
    EXPECT_EQ(g_pEnemy->Create(0, 3, 20, WakeAwake, {.facingGiven = true, .facing = 0}), nullptr);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(3, 20), nullptr);
    EXPECT_EQ(g_pEnemy->enemyCount, CEnemy::kPoolSize);

    // One removal is enough for the same call to succeed, so the record goes straight back to the
    // free ones.
    g_pEnemy->Remove(g_pEnemy->GetEnemyAt(7, 5));
    EXPECT_NE(g_pEnemy->Create(0, 3, 20, WakeAwake, {.facingGiven = true, .facing = 0}), nullptr);
}

// A kind or a cell that no table or grid holds makes no broken record.
TEST_F(EnemyPoolTest, KindsOutsideTheTableBecomeKindZeroAndCellsOffTheGridMakeNothing)
{
    // 177 is the highest kind accepted as given; 178 and -1 both fall back to 0 rather than
    // indexing outside the table.
    EXPECT_EQ(EnemyTestWorld::Make(178, 5, 5)->kind, 0);
    EXPECT_EQ(EnemyTestWorld::Make(-1, 6, 5)->kind, 0);
    EXPECT_EQ(EnemyTestWorld::Make(177, 7, 5)->kind, 177);
    EXPECT_EQ(g_pEnemy->Create(0, 58, 5, WakeAwake, {.facingGiven = true, .facing = 0}), nullptr);
    EXPECT_EQ(g_pEnemy->Create(0, 5, -1, WakeAwake, {.facingGiven = true, .facing = 0}), nullptr);
    // The two refused cells must not have been counted.
    EXPECT_EQ(g_pEnemy->enemyCount, 3);
    // A facing of 9 is out of range and is replaced with 0; the enemy is still made.
    EXPECT_EQ(g_pEnemy->Create(0, 8, 5, WakeAwake, {.facingGiven = true, .facing = 9})->facing, 0);
}

TEST_F(EnemyPoolTest, CreationFillsTheRecordFromTheCellAndTheKind)
{
    // Set before Create, which copies the experience into the record.
    g_pEnemy->kindParams[4].experience = 12;
    EnemyData* enemy = g_pEnemy->Create(4, 9, 7, WakeAwake, {.facingGiven = true, .facing = 5});
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(9, 7), enemy);
    EXPECT_EQ(enemy->facing, 5);
    EXPECT_EQ(enemy->x, 9);
    EXPECT_EQ(enemy->previousY, 7);
    // A cell is 64 pixels wide: column 9 starts at 576 and row 7 at 448. Previous cell and step
    // start match the current place, so a new enemy does not appear to be walking.
    EXPECT_EQ(enemy->pixelX, 576.0f);
    EXPECT_EQ(enemy->stepStartY, 448.0f);
    EXPECT_EQ(enemy->speedClass, speed_class::Normal);
    EXPECT_EQ(enemy->experience, 12);
    EXPECT_EQ(enemy->alpha, 255);
    EXPECT_EQ(enemy->shown, 1);
    EXPECT_EQ(enemy->asleep, 0);
}

// The draws creation takes: a facing when none is given, a wake roll in modes 0 and 3. Without any
// wake chance the roll always leaves the enemy asleep.
TEST_F(EnemyPoolTest, WakeModesAndTheDrawsTheyTake)
{
    struct Case {
        EnemyWakeMode wakeMode;
        bool facingGiven;
        int draws;
        BYTE asleep;
    };
    // Mode 4 has no name in the enum; it has to act like awake and take no draw.
    const Case cases[] = {
        {WakeAwake, true, 0, 0},
        {WakeAsleep, true, 0, 1},
        {WakeRolled, true, 1, 1},
        {WakeRolledAtPlacement, true, 1, 1},
        {static_cast<EnemyWakeMode>(4), true, 0, 0},
        {WakeAwake, false, 1, 0},
    };
    int x = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.wakeMode << (c.facingGiven ? "" : ", random facing"));
        // The copy takes the same draws in the same order as Create, the facing first and any wake
        // roll after it.
        CRandom expected = *g_pRandom;
        int facing = 3;
        if (!c.facingGiven) {
            facing = expected.Range(0, 8);
        }
        // Starts at 1 when the facing was random, because Range has already used up one draw.
        for (int i = c.facingGiven ? 0 : 1; i < c.draws; ++i) {
            expected.Next16();
        }
        // The 3 is passed in each case but must be ignored when facingGiven is false.
        EnemyData* enemy = g_pEnemy->Create(0, x++, 9, c.wakeMode, {.facingGiven = c.facingGiven, .facing = 3});
        EXPECT_EQ(enemy->facing, facing);
        EXPECT_EQ(enemy->asleep, c.asleep);
        // One draw too many or too few in Create would put the two generators out of step here.
        EXPECT_EQ(g_pRandom->Next16(), expected.Next16()) << "the draws taken";
    }
}

TEST_F(EnemyPoolTest, MimicKindsHideAsItemsAndDisguisersStartDisguised)
{
    const int mimics = g_pItem->mimicCount;
    // Null is not a failure in this case: the mimic was placed among the items and no enemy was
    // made. A caller must not take null to mean that nothing happened.
    EXPECT_EQ(g_pEnemy->CreateOrMimic(31, 12, 12, WakeRolledAtPlacement, {}), nullptr);
    EXPECT_EQ(g_pItem->mimicCount, mimics + 1);
    EXPECT_EQ(g_pEnemy->enemyCount, 0);

    EnemyData* disguiser =
        g_pEnemy->CreateOrMimic(103, 14, 12, WakeAwake, {.facingGiven = true, .facing = 0, .inMonsterHouse = true});
    ASSERT_NE(disguiser, nullptr);
    // The disguise is already on when the record is handed back, so no later step has to add it.
    EXPECT_EQ(disguiser->disguised, 1);
    EXPECT_EQ(EnemyTestWorld::Make(101, 15, 12)->disguised, 0);
}

TEST_F(EnemyPoolTest, RemovalFreesTheCellAtOnceAndKeepsTheCounts)
{
    EnemyData* a = EnemyTestWorld::Make(0, 5, 5);
    EnemyData* b = EnemyTestWorld::Make(1, 6, 5);
    EnemyData* c = EnemyTestWorld::Make(2, 7, 5);
    // The trait is written after creation, so the peaceful count has to be set by hand to match;
    // Remove should then take it down to 0.
    b->traits = 1u << TraitPeaceful;
    g_pEnemy->peacefulCount = 1;

    // Takes an entry from the middle of the list first, so both neighbours have to be joined to
    // each other. The head follows, and then the last one left, which must clear both ends.
    g_pEnemy->Remove(b);
    EXPECT_EQ(g_pEnemy->GetEnemyAt(6, 5), nullptr);
    EXPECT_EQ(b->hp, 0);
    EXPECT_EQ(g_pEnemy->enemyCount, 2);
    EXPECT_EQ(g_pEnemy->peacefulCount, 0);
    // Listed from the head, where the newest ordinary enemy stands, hence 2 before 0.
    EXPECT_EQ(EnemyTestWorld::ListKinds(), (std::vector<int>{2, 0}));

    g_pEnemy->Remove(c);  // the head
    g_pEnemy->Remove(a);  // the tail
    EXPECT_EQ(g_pEnemy->listHead, nullptr);
    EXPECT_EQ(g_pEnemy->listTail, nullptr);
    EXPECT_EQ(g_pEnemy->enemyCount, 0);
}

TEST_F(EnemyPoolTest, RemovingTheScapegoatPassesTheRoleOnOrClearsIt)
{
    EnemyData* first = EnemyTestWorld::Make(0, 5, 5);
    EnemyData* second = EnemyTestWorld::Make(0, 6, 5);
    EnemyData* third = EnemyTestWorld::Make(0, 7, 5);
    // The third enemy is nearest the head but lacks the condition, so the search has to pass over
    // it to reach the second.
    first->conditions = second->conditions = 1u << ConditionScapegoat;
    g_pEnemy->scapegoat = first;

    g_pEnemy->Remove(first);
    EXPECT_EQ(g_pEnemy->scapegoat, second);
    g_pEnemy->Remove(second);
    // An enemy is still listed, but without the condition it cannot inherit the role, so the
    // pointer is cleared and does not keep naming a removed record.
    EXPECT_EQ(g_pEnemy->scapegoat, nullptr);
    EXPECT_EQ(g_pEnemy->enemyCount, 1);
    EXPECT_EQ(g_pEnemy->listHead, third);
}

// The floor reset frees every record and empties the grid; records are zeroed only when made again.
TEST_F(EnemyPoolTest, ResetFreesEveryRecordInPoolOrder)
{
    EnemyData* enemy = EnemyTestWorld::Make(6, 5, 5, 33);
    g_pEnemy->packRecordCount = 3;
    g_pEnemy->Reset();
    EXPECT_EQ(g_pEnemy->GetEnemyAt(5, 5), nullptr);
    EXPECT_EQ(g_pEnemy->listHead, nullptr);
    EXPECT_EQ(g_pEnemy->enemyCount, 0);
    EXPECT_EQ(g_pEnemy->packRecordCount, 0);
    // The old values are still there after the reset, so a stale pointer reads plausible data
    // although the enemy is gone.
    EXPECT_EQ(enemy->hp, 33);
    // Also drains the pool, checking that each record was freed exactly once; a record freed twice
    // would make the last call return something.
    for (EnemyData* record : g_pEnemy->pool) {
        EXPECT_EQ(g_pEnemy->PopFreeRecord(), record);
    }
    EXPECT_EQ(g_pEnemy->PopFreeRecord(), nullptr);
}

// Placed by chance (wake modes 0 and 3), an enemy is awake with the largest chance that applies:
// awake at start always, the room chance in the heroine's room (two corridor cells count as one
// room), the adjacent chance next to her.
TEST_F(EnemyPoolTest, TheWakeRollAtPlacementTakesTheLargestChanceThatApplies)
{
    struct Case {
        const char* name;
        int start, room, adjacent;
        int x, y;
        BYTE enemyRoom, heroineRoom;
        BYTE asleep;
    };
    constexpr BYTE kCorridor = CMap::kNoRoom;
    const Case cases[] = {
        {"no chance at all", 0, 0, 0, 3, 2, 0, 0, 1},
        {"awake at start", 100, 0, 0, 30, 20, 1, 0, 0},
        {"the room chance in her room", 0, 100, 0, 30, 20, 0, 0, 0},
        {"the room chance in another room", 0, 100, 0, 30, 20, 1, 0, 1},
        {"two corridors far apart count as one room", 0, 100, 0, 30, 20, kCorridor, kCorridor, 0},
        {"the adjacent chance next to her", 0, 0, 100, 3, 3, 1, 0, 0},
        {"the adjacent chance two cells away", 0, 0, 100, 4, 4, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pEnemy->Reset();
        // All three chances are written for each case, so none carries over from the one before.
        EnemyParam& param = g_pEnemy->kindParams[5];
        param.wakeOnPlacement = c.start;
        param.wakeOnRoomEntry = c.room;
        param.wakeWhenAdjacent = c.adjacent;
        g_pMap->roomIds[CellIndex(c.x, c.y)] = c.enemyRoom;
        // The heroine stands at (2, 2): (3, 3) is diagonally next to her, and (4, 4) is two cells
        // away.
        g_pMap->roomIds[CellIndex(2, 2)] = c.heroineRoom;
        // Both rolling modes have to follow the same rules.
        for (EnemyWakeMode wakeMode : {WakeRolled, WakeRolledAtPlacement}) {
            EnemyData* enemy = g_pEnemy->Create(5, c.x, c.y, wakeMode, {.facingGiven = true, .facing = 0});
            EXPECT_EQ(enemy->asleep, c.asleep) << "mode " << wakeMode;
            // Empties the cell so that the second mode can place its enemy there.
            g_pEnemy->Remove(enemy);
        }
        g_pMap->roomIds[CellIndex(c.x, c.y)] = 0;
    }
}

// The manager's texture coordinates come from the shared cell table: a pose's 64-pixel cell of
// its texture, and the sheet's three 4-pixel minimap dots.
TEST_F(EnemyPoolTest, SpriteAndDotCellsComeFromTheSharedTable)
{
    ASSERT_NE(g_pEnemy->textures[0], nullptr);
    const EnemySpriteCell cell = EnemySmallCell(0, 4);
    // The cell gives an offset from the kind's reference texture, so a pose may lie on a different
    // texture, whose own size must be used for the division.
    const CTexture& texture = *g_pEnemy->textures[EnemySmallLayoutReferenceTexture(0) + cell.textureOffset];
    const float width = static_cast<float>(texture.GetWidth());
    const float height = static_cast<float>(texture.GetHeight());
    // Floats are compared exactly, so the expected value is worked out in single precision like
    // the stored one. Corner 0 holds the left edge, corner 3 the right edge and corner 2 the
    // bottom.
    EXPECT_EQ(g_pEnemy->smallCellU[0][4][0], 64.0f * cell.column / width);
    EXPECT_EQ(g_pEnemy->smallCellU[0][4][3], (64.0f * cell.column + 64.0f) / width);
    EXPECT_EQ(g_pEnemy->smallCellV[0][4][2], (64.0f * cell.row + 64.0f) / height);

    const CTexture& sheet = *g_pEnemy->sheetTexture;
    // Dot 1 starts 4 pixels to the right, and dot 2 starts 4 pixels down and ends at 8.
    EXPECT_EQ(g_pEnemy->dotCellU[1][0], 4.0f / static_cast<float>(sheet.GetWidth()));
    EXPECT_EQ(g_pEnemy->dotCellV[2][0], 4.0f / static_cast<float>(sheet.GetHeight()));
    EXPECT_EQ(g_pEnemy->dotCellV[2][2], 8.0f / static_cast<float>(sheet.GetHeight()));
    for (const SpriteVertex& vertex : g_pEnemy->spriteQuad) {
        // In Direct3D a pre-transformed vertex with rhw 1 is drawn at its screen position without
        // perspective.
        EXPECT_EQ(vertex.rhw, 1.0f);
    }
    // Starts at -1, which cannot be mistaken for direction 0.
    EXPECT_EQ(g_pEnemy->lastAttackDirection, -1);
}
