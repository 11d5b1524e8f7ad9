// End-to-end tests of thrown items and arrow shots: where the flight stops, what it meets, the hit
// roll's draws and where the item ends up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/GrassKind.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "heroine/Trap.h"
#include "presentation/MessageWindow.h"
#include "support/TempFolder.h"

namespace {

constexpr int kUp = 0;
constexpr int kLeft = 2;
constexpr int kRight = 6;
constexpr int kActionLimit = 2000;
// An invulnerable enemy takes no damage, so a throw at it draws only its hit roll.
constexpr DWORD kNoDamage = 1u << ConditionInvulnerable;

// A long room; the heroine stands at (2, 2).
const std::vector<std::string> kLongRoom = {
    "################",
    "#rrrrrrrrrrrrrr#",
    "#r@rrrrrrrrrrrr#",
    "#rrrrrrrrrrrrrr#",
    "################",
};

class ThrowTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        HeroineTestWorld::ClearEnemyGrid();
        TempFolderTest::TearDown();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    // The hand-made floor with no items, traps or enemies left from the generated one, and her
    // inventory holding only the given item.
    void Start(const std::vector<std::string>& rows, const ItemData& carried)
    {
        world.StartOnEmptyMap(rows);
        CCharacter& h = Heroine();
        h.AddItem(&carried);
        h.UpdateEquipment();
    }

    EnemyData* PlaceEnemy(int x, int y, int hp = 10)
    {
        EnemyData& enemy = enemies[enemyCount++];
        enemy = EnemyData{};
        enemy.x = x;
        enemy.y = y;
        enemy.hp = hp;
        enemy.maxHp = 10;
        g_pEnemy->grid[x][y] = &enemy;
        return &enemy;
    }

    // Seeds the game generator so that its next 16-bit draw is a throw hit (top three bits not all
    // 0) or a miss.
    static void SeedNextThrowRoll(bool hit)
    {
        for (DWORD seed = 1;; ++seed) {
            g_pRandom->Seed(seed, 77);
            CRandom copy = *g_pRandom;
            if (((copy.Next16() >> 13) != 0) == hit) {
                return;
            }
        }
    }

    // Throws inventory slot 0 in the direction and runs until she can act again; the number of
    // draws of the game generator the whole action took.
    int ThrowAndCountDraws(int direction, int slot = 0)
    {
        const CRandom before = *g_pRandom;
        Heroine().facing = direction;
        Heroine().Throw(slot, false);
        world.RunUntilCommand(kActionLimit);
        EXPECT_EQ(Heroine().actionState, StateCommand);
        for (int n = 0; n < 64; ++n) {
            CRandom replay = before;
            for (int i = 0; i < n; ++i) {
                replay.Next16();
            }
            CRandom now = *g_pRandom;
            bool same = true;
            for (int i = 0; i < 8 && same; ++i) {
                same = replay.Next16() == now.Next16();
            }
            if (same) {
                return n;
            }
        }
        return -1;
    }

    static int CountFloorItems()
    {
        int n = 0;
        for (ItemData* item = g_pItem->FloorHead(); item != nullptr; item = item->next) {
            ++n;
        }
        return n;
    }

    HeroineTestWorld world;
    EnemyData enemies[4];
    int enemyCount = 0;
};

TEST_F(ThrowTest, AThrownItemStopsBeforeWallsAndObstaclesAtTheEndOfItsRangeAndInWater)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int heroX, direction;
        int landX, landY;
    };
    const Case cases[] = {
        {"ten cells at most", kLongRoom, 2, kRight, 12, 2},
        {"a wall ahead", HeroineTestWorld::WithCell(kLongRoom, 6, 2, '#'), 2, kRight, 5, 2},
        {"an obstacle ahead", HeroineTestWorld::WithCell(kLongRoom, 6, 2, 'o'), 2, kRight, 5, 2},
        {"the room's wall ahead", kLongRoom, 2, kUp, 2, 1},
        {"an adjacent wall: onto her own cell", HeroineTestWorld::WithCell(HeroineTestWorld::WithCell(kLongRoom, 2, 2, 'r'), 1, 2, '@'), 1, kLeft, 1, 2},
        {"water before a wall: into the water", HeroineTestWorld::WithCell(HeroineTestWorld::WithCell(kLongRoom, 6, 2, '~'), 7, 2, '#'), 2, kRight, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rows, HeroineTestWorld::MakeKnownItem(ItemWeapon, 3));
        ASSERT_EQ(Heroine().cellX, c.heroX);
        EXPECT_EQ(ThrowAndCountDraws(c.direction), 0);
        EXPECT_EQ(Heroine().itemCount, 0);
        EXPECT_EQ(CountFloorItems(), 1);
        const ItemData* landed = g_pItem->GetFloorItem(c.landX, c.landY);
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(landed->category, ItemWeapon);
        EXPECT_EQ(landed->kind, 3);
    }
}

TEST_F(ThrowTest, AnItemThrownAtAnAdjacentWallFromAnOccupiedCellLandsOnTheNearestFreeCell)
{
    Start(HeroineTestWorld::WithCell(HeroineTestWorld::WithCell(kLongRoom, 2, 2, 'r'), 1, 2, '@'), HeroineTestWorld::MakeKnownItem(ItemWeapon, 3));
    const ItemData lying = HeroineTestWorld::MakeKnownItem(ItemShield, 1);
    ASSERT_TRUE(g_pItem->DropAt(1, 2, &lying, false, false));
    EXPECT_EQ(ThrowAndCountDraws(kLeft), 0);
    EXPECT_EQ(CountFloorItems(), 2);
    int landings = 0;
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 2; ++x) {
            const ItemData* item = g_pItem->GetFloorItem(x, y);
            landings += item != nullptr && item->category == ItemWeapon;
        }
    }
    EXPECT_EQ(landings, 1) << "the weapon lies next to her";
    EXPECT_EQ(g_pItem->GetFloorItem(1, 2)->category, ItemShield);
}

// An item that falls on a trap sets it off once the flight is over and is then flung to a free cell
// near it, never left on the trap.
TEST_F(ThrowTest, AnItemFallingOnATrapSetsItOffAndIsFlungAside)
{
    Start(HeroineTestWorld::WithCell(kLongRoom, 6, 2, '#'), HeroineTestWorld::MakeKnownItem(ItemWeapon, 3));
    g_pTrap->SetCell(5, 2, TrapAlarm, false, false);
    g_pRandom->Seed(2, 2);  // the trap's misfire roll draws 22780: it goes off
    Heroine().facing = kRight;
    Heroine().Throw(0, false);
    bool trapRan = false;
    for (int i = 0; i < kActionLimit && Heroine().actionState != StateCommand; ++i) {
        world.Run(1);
        trapRan = trapRan || Heroine().actionState == StateTrap;
    }
    ASSERT_EQ(Heroine().actionState, StateCommand);
    EXPECT_TRUE(trapRan);
    EXPECT_EQ(g_pItem->GetFloorItem(5, 2), nullptr);
    ASSERT_EQ(CountFloorItems(), 1);
    const ItemData* flung = g_pItem->FloorHead();
    EXPECT_EQ(flung->category, ItemWeapon);
    EXPECT_LE(std::abs(flung->cellX - 5), 2);
    EXPECT_LE(std::abs(flung->cellY - 2), 2);
}

// One throw at an enemy three cells away: what the hit roll decides and where the item ends.
TEST_F(ThrowTest, AThrowAtAnEnemyStopsThereRollsOnceAndEndsByWhatItMet)
{
    struct Case {
        const char* name;
        ItemData item;
        int enemyKind, enemyHp;
        DWORD traits;
        bool rollsHit;
        int draws;
        int landX, landY;  // -1: the item is gone
        int enemyState;
    };
    ItemData kept = HeroineTestWorld::MakeKnownItem(ItemWeapon, 3);
    kept.seals = 1u << 17;
    const Case cases[] = {
        {"a miss drops it under the enemy", HeroineTestWorld::MakeKnownItem(ItemWeapon, 3), 0, 10, 0, false, 1, 5, 2, EnemyIdle},
        {"a hit uses it up", HeroineTestWorld::MakeKnownItem(ItemWeapon, 3), 0, 10, 0, true, 1, -1, -1, EnemyIdle},
        // The defeat adds the roll of the enemy's drop chance.
        {"a hit on an enemy at 0 HP defeats it", HeroineTestWorld::MakeKnownItem(ItemWeapon, 3), 0, 0, 0, true, 2, -1, -1,
         EnemyKilledByThrow},
        {"a kept-when-thrown weapon falls where it hit", kept, 0, 10, 0, true, 1, 5, 2, EnemyIdle},
        {"an enemy that eats thrown items takes it without a roll", HeroineTestWorld::MakeKnownItem(ItemWeapon, 3), 58, 10, 0, true, 0, -1,
         -1, EnemyIdle},
        {"an enemy that lets thrown items pass", HeroineTestWorld::MakeKnownItem(ItemWeapon, 3), 0, 10, 1u << 19, true, 0, 12, 2,
         EnemyIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kLongRoom, c.item);
        enemyCount = 0;
        EnemyData* enemy = PlaceEnemy(5, 2, c.enemyHp);
        enemy->kind = c.enemyKind;
        enemy->traits = c.traits;
        enemy->eatsThrownItems = c.enemyKind == 58 ? 1 : 0;  // as its kind sets it
        enemy->conditions = kNoDamage;
        SeedNextThrowRoll(c.rollsHit);
        EXPECT_EQ(ThrowAndCountDraws(kRight), c.draws);
        EXPECT_EQ(enemy->actionState, c.enemyState);
        if (c.landX < 0) {
            EXPECT_EQ(CountFloorItems(), 0);
        } else {
            EXPECT_EQ(CountFloorItems(), 1);
            const ItemData* landed = g_pItem->GetFloorItem(c.landX, c.landY);
            ASSERT_NE(landed, nullptr);
            EXPECT_EQ(landed->seals, c.item.seals);
            if (c.item.seals != 0) {
                EXPECT_TRUE(landed->curseKnown) << "the kept weapon is identified";
            }
        }
        g_pEnemy->grid[5][2] = nullptr;
    }
}

// Three shots from an equipped stack of five at an enemy: each shot rolls once; a hit uses the arrow
// up, a miss leaves it under the enemy; the rest of the stack stays equipped.
TEST_F(ThrowTest, AVolleyOfArrowsRollsOncePerShotAndLeavesTheMissesUnderTheEnemy)
{
    Start(kLongRoom, HeroineTestWorld::MakeKnownItem(ItemArrows, 0, 5));
    Heroine().SetArrowsEquipped(0, true);
    PlaceEnemy(8, 2)->conditions = kNoDamage;
    const bool rolls[3] = {true, false, true};
    for (bool hit : rolls) {
        SeedNextThrowRoll(hit);
        EXPECT_EQ(ThrowAndCountDraws(kRight), 1);
    }
    ASSERT_EQ(Heroine().itemCount, 1);
    EXPECT_EQ(Heroine().items[0].count, 2);
    EXPECT_TRUE(Heroine().items[0].equipped);
    const ItemData* missed = g_pItem->GetFloorItem(8, 2);
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed->category, ItemArrows);
    EXPECT_EQ(missed->count, 1);
    EXPECT_EQ(CountFloorItems(), 1);
}

TEST_F(ThrowTest, TheThrowKeyShootsOneArrowOfTheEquippedStack)
{
    Start(kLongRoom, HeroineTestWorld::MakeKnownItem(ItemArrows, 0, 5));
    Heroine().SetArrowsEquipped(0, true);
    Heroine().facing = kRight;
    world.Hold(HeroineTestWorld::kThrow, 0, 1);
    world.RunUntilCommand(kActionLimit);
    EXPECT_EQ(Heroine().items[0].count, 4);
    const ItemData* landed = g_pItem->GetFloorItem(12, 2);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->category, ItemArrows);
}

// A piercing arrow rolls once for every enemy in its line that does not let it pass, one hit
// sequence after the other, and is lost at the edge of the grid.
TEST_F(ThrowTest, APiercingArrowRollsForEveryEnemyInLineAndIsLostAtTheEdge)
{
    Start(kLongRoom, HeroineTestWorld::MakeKnownItem(ItemArrows, 4, 3));
    Heroine().SetArrowsEquipped(0, true);
    PlaceEnemy(4, 2)->conditions = kNoDamage;
    PlaceEnemy(7, 2)->traits = 1u << 19;
    PlaceEnemy(10, 2)->conditions = kNoDamage;
    PlaceEnemy(13, 2)->conditions = kNoDamage;
    g_pRandom->Seed(3, 4);
    EXPECT_EQ(ThrowAndCountDraws(kRight), 3);
    EXPECT_EQ(Heroine().items[0].count, 2);
    EXPECT_EQ(CountFloorItems(), 0);
}

// A thrown staff that is not cursed does what its kind does: fire by the enemy's fire traits, fixed
// amounts, or the two drain kinds, which read her missing HP and ignore the enemy's defence up.
TEST_F(ThrowTest, AThrownStaffDamagesByItsKind)
{
    struct Case {
        const char* name;
        int kind;
        DWORD traits;
        int heroineHp, enemyHp, enemyMaxHp;
        int damage;
        bool ignoresDefenceUp;
    };
    constexpr DWORD kWeakToFire = 1u << 18;
    constexpr DWORD kHalvesFire = 1u << 23;
    const Case cases[] = {
        {"fire", 10, 0, 40, 50, 50, 100, false},
        {"fire, weak to it", 10, kWeakToFire, 40, 50, 50, 500, false},
        {"fire, weak to it and halving it", 10, kWeakToFire | kHalvesFire, 40, 50, 50, 250, false},
        {"fire, halving it", 10, kHalvesFire, 40, 50, 50, 50, false},
        {"fixed 5", 13, 0, 40, 50, 50, 5, false},
        {"fixed 200", 21, 0, 40, 50, 50, 200, false},
        {"fixed 10", 23, 0, 40, 50, 50, 10, false},
        {"any other kind", 0, 0, 40, 50, 50, 1, false},
        {"drain: her missing HP", 18, 0, 30, 50, 50, 10, true},
        {"drain: at most the enemy's HP", 18, 0, 30, 4, 50, 4, true},
        {"wound: a quarter missing", 19, 0, 30, 100, 100, 37, true},
        {"wound: at most the enemy's HP", 19, 0, 30, 20, 100, 20, true},
        {"wound: at least 1 while she is hurt", 19, 0, 39, 10, 10, 1, true},
        {"wound: nothing at full HP", 19, 0, 40, 10, 10, 0, true},
    };
    Start(kLongRoom, HeroineTestWorld::MakeKnownItem(ItemWeapon, 3));
    Heroine().SetMaxHP(40, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heroine().SetHP(c.heroineHp, true);
        EnemyData enemy{};
        enemy.traits = c.traits;
        enemy.hp = c.enemyHp;
        enemy.maxHp = c.enemyMaxHp;
        const ItemData staff = HeroineTestWorld::MakeKnownItem(ItemStaff, c.kind);
        bool ignoresDefenceUp = false;
        EXPECT_EQ(Heroine().CalcThrowDamage(&enemy, &staff, &ignoresDefenceUp), c.damage);
        EXPECT_EQ(ignoresDefenceUp, c.ignoresDefenceUp);
    }
}

// A cursed staff thrown at an enemy is an ordinary thrown hit of 1, but the two draining kinds still
// act by their kind: the drain gives her the HP it takes, the wound only tells of it.
TEST_F(ThrowTest, ACursedDrainOrWoundStaffStillActsByItsKind)
{
    struct Case {
        const char* name;
        int kind;
        int sound;
        int hpAfter;
    };
    const Case cases[] = {
        {"drain", 18, 27, 11},
        {"wound", 19, 24, 10},
        {"another kind", 10, 24, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemData staff = HeroineTestWorld::MakeKnownItem(ItemStaff, c.kind);
        staff.cursed = 1;
        staff.curseKnown = 1;
        Start(kLongRoom, staff);
        Heroine().SetMaxHP(40, true);
        Heroine().SetHP(10, true);
        enemyCount = 0;
        EnemyData* enemy = PlaceEnemy(5, 2, 100);
        enemy->maxHp = 100;
        std::vector<int>& played = world.Floor().Game().engine.sounds.played;
        played.clear();
        SeedNextThrowRoll(true);
        ThrowAndCountDraws(kRight);
        EXPECT_NE(std::find(played.begin(), played.end(), c.sound), played.end()) << "sound " << c.sound;
        EXPECT_EQ(Heroine().hp, c.hpAfter);
        HeroineTestWorld::ClearEnemyGrid();
    }
}

// A grass that hits an enemy: the line that tells it and what it does to the enemy, by kind.
TEST_F(ThrowTest, AThrownGrassActsOnTheEnemyByItsKind)
{
    using Setup = void (*)(EnemyData&);
    using Check = void (*)(const EnemyData&);
    struct Case {
        const char* name;
        GrassKind kind;
        std::u16string line;  // %s stands for the enemy's name
        Setup setup;
        Check check;
    };
    constexpr auto kAsPlaced = [](EnemyData&) {};
    const Case cases[] = {
        {"plain", GrassKind::Plain, u"特に 効果はなかった", kAsPlaced, [](const EnemyData& e) { EXPECT_EQ(e.hp, 10); }},
        {"minor healing", GrassKind::MinorHealing, u"%sは 少し癒やされた", [](EnemyData& e) { e.hp = 3; },
         [](const EnemyData& e) { EXPECT_EQ(e.hp, 10); }},
        {"max HP up", GrassKind::MaxHpUp, u"%sは 少し頑丈になった", kAsPlaced,
         [](const EnemyData& e) {
             EXPECT_EQ(e.maxHp, 14);
             EXPECT_EQ(e.hp, 14);
         }},
        {"cure", GrassKind::Cure, u"%sの調子がよくなった", [](EnemyData& e) { e.conditions = 1u << ConditionConfused; },
         [](const EnemyData& e) { EXPECT_EQ(e.conditions >> ConditionConfused & 1, 0u); }},
        {"strength up", GrassKind::StrengthUp, u"%sの力が上がった", [](EnemyData& e) { e.attack = 10; },
         [](const EnemyData& e) { EXPECT_EQ(e.attack, 15); }},
        {"strength down", GrassKind::StrengthDown, u"%sの力が下がった", [](EnemyData& e) { e.attack = 10; },
         [](const EnemyData& e) { EXPECT_EQ(e.attack, 5); }},
        {"speed", GrassKind::Speed, u"%sの速度が 上がった", kAsPlaced,
         [](const EnemyData& e) { EXPECT_EQ(e.conditions >> ConditionFast & 1, 1u); }},
        {"courage", GrassKind::Courage, u"%sは 勇ましくなった", kAsPlaced,
         [](const EnemyData& e) {
             EXPECT_EQ(e.conditions >> ConditionAttackUp & 1, 1u);
             EXPECT_EQ(e.conditions >> ConditionDefenceUp & 1, 1u);
         }},
        {"confusion", GrassKind::Confusion, u"%sは 混乱した", kAsPlaced,
         [](const EnemyData& e) { EXPECT_EQ(e.conditions >> ConditionConfused & 1, 1u); }},
        {"unrecognisable", GrassKind::Unrecognisable, u"%sは おびえだした", kAsPlaced,
         [](const EnemyData& e) { EXPECT_EQ(e.conditions >> ConditionUnrecognisable & 1, 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kLongRoom, HeroineTestWorld::MakeKnownItem(ItemGrass, KindNumber(c.kind)));
        enemyCount = 0;
        EnemyData* enemy = PlaceEnemy(5, 2);
        enemy->shown = 1;
        c.setup(*enemy);
        const size_t logged = HeroineTestWorld::LoggedLines().size();
        SeedNextThrowRoll(true);
        ThrowAndCountDraws(kRight);
        std::u16string line = c.line;
        if (const size_t at = line.find(u"%s"); at != std::u16string::npos) {
            line.replace(at, 2, CMessageWindow::GetEnemyName(enemy));
        }
        const std::vector<std::u16string> lines = HeroineTestWorld::LoggedLines();
        EXPECT_NE(std::find(lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end(), line), lines.end());
        c.check(*enemy);
        HeroineTestWorld::ClearEnemyGrid();
    }
}

}  // namespace
