// Reading scrolls: what each kind does, started as the read command does and run frame by frame.
#include "heroine/Scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ItemTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/Effect.h"

namespace {

class ScrollTest : public ::testing::Test {
public:
    void SetUp() override
    {
        world.Basic().namesUnidentified = 1;
        ASSERT_TRUE(g_pItem->StartRun(true, 3));
        world.BuildFloor(8, 9);
        heroine.itemCount = 0;
        heroine.cellX = g_pCharacter->startCellX;
        heroine.cellY = g_pCharacter->startCellY;
    }

    int Add(ItemData item)
    {
        heroine.AddItem(&item);
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (heroine.items[i].category == item.category && heroine.items[i].kind == item.kind &&
                heroine.items[i].plus == item.plus) {
                return i;
            }
        }
        return -1;
    }

    // Reads the scroll in the slot (at a target slot when one is given) until the reading ends,
    // calling eachFrame after every frame of the reading.
    bool Read(int slot, int targetSlot, const std::function<void()>& eachFrame = {})
    {
        g_pScroll->Start(slot, targetSlot, {.hasTarget = targetSlot >= 0});
        if (heroine.actionState == StateTimedWait) {
            return false;
        }
        // As the game's frame does: the scroll, then the effects it waits for.
        for (int frame = 0; frame < 400; ++frame) {
            const bool done = g_pScroll->Update();
            if (eachFrame) {
                eachFrame();
            }
            if (done) {
                return true;
            }
            g_pEffect->Update();
        }
        ADD_FAILURE() << "the reading did not end";
        return false;
    }

    void TearDown() override
    {
        for (const auto& enemy : m_enemies) {
            g_pEnemy->grid[enemy->x][enemy->y] = nullptr;
        }
        g_pEnemy->Reset();
        m_enemies.clear();
    }

    // A zero-filled enemy record on a cell, at the end of the active list.
    EnemyData* PutEnemy(int x, int y, int hp = 10)
    {
        m_enemies.push_back(std::make_unique<EnemyData>());
        EnemyData* enemy = m_enemies.back().get();
        enemy->x = x;
        enemy->y = y;
        enemy->hp = enemy->maxHp = hp;
        g_pEnemy->grid[x][y] = enemy;
        EnemyData** link = &g_pEnemy->listHead;
        while (*link != nullptr) {
            link = &(*link)->next;
        }
        *link = enemy;
        return enemy;
    }

    // The whole interior plain floor outside any room, but for room 0 over x 15..25, y 10..20; the
    // heroine in it at (20, 15) with the room lit.
    void MakeOpenFloor()
    {
        for (int x = 0; x < kMapWidth; ++x) {
            for (int y = 0; y < kMapHeight; ++y) {
                g_pMap->tileKinds[CellIndex(x, y)] = IsInInterior(x, y) ? TileFloor : TileWall;
                g_pMap->roomIds[CellIndex(x, y)] = CellRect{15, 10, 26, 21}.Contains(x, y) ? 0 : CMap::kNoRoom;
            }
        }
        g_pMap->litCells = {15, 10, 26, 21};
        heroine.cellX = 20;
        heroine.cellY = 15;
    }

    // Reads a scroll of the kind with nothing else carried.
    bool ReadKind(int kind)
    {
        heroine.itemCount = 0;
        Add(ItemTestWorld::MakeItem(ItemScroll, kind));
        return Read(0, -1);
    }

    std::vector<int> TargetIndices() const
    {
        std::vector<int> found;
        for (int i = 0; i < g_pScroll->targetCount; ++i) {
            for (size_t j = 0; j < m_enemies.size(); ++j) {
                if (g_pScroll->targets[i] == m_enemies[j].get()) {
                    found.push_back(static_cast<int>(j));
                }
            }
        }
        return found;
    }

    ItemTestWorld world;
    CCharacter& heroine = *g_pCharacter;

private:
    std::vector<std::unique_ptr<EnemyData>> m_enemies;
};

struct ScrollCase {
    const char* name;
    int kind;
    std::function<void(ScrollTest&, int& target)> prepare;  // adds items, sets the target slot
    std::function<void(ScrollTest&)> check;
    bool used;  // the scroll is used up
};

TEST_F(ScrollTest, EachKindHasItsEffect)
{
    const auto equipped = [](int category, int plus) {
        ItemData item = ItemTestWorld::MakeItem(category, 1);
        item.plus = plus;
        item.equipped = 1;
        return item;
    };
    const auto find = [](int category) { return g_pCharacter->FindEquipped(category); };
    const ScrollCase cases[] = {
        {"weapon plus raises by 1 or 3", 11, [&](ScrollTest& t, int&) { t.Add(equipped(ItemWeapon, 2)); },
         [&](ScrollTest&) { EXPECT_TRUE(find(ItemWeapon)->plus == 3 || find(ItemWeapon)->plus == 5); }, true},
        {"weapon plus stops at 99", 11, [&](ScrollTest& t, int&) { t.Add(equipped(ItemWeapon, 98)); },
         [&](ScrollTest&) { EXPECT_EQ(find(ItemWeapon)->plus, 99); }, true},
        {"a +99 weapon only loses its curse", 11,
         [&](ScrollTest& t, int&) {
             ItemData weapon = equipped(ItemWeapon, 99);
             weapon.cursed = 1;
             t.Add(weapon);
         },
         [&](ScrollTest&) {
             EXPECT_EQ(find(ItemWeapon)->plus, 99);
             EXPECT_FALSE(find(ItemWeapon)->cursed);
         },
         true},
        {"shield plus without a shield does nothing", 12, [](ScrollTest&, int&) {},
         [](ScrollTest&) {}, true},
        {"an unknown amulet is identified first, then charged", 13,
         [](ScrollTest& t, int& target) {
             ItemData amulet = ItemTestWorld::MakeItem(ItemAmulet, 2);
             amulet.count = 4;
             amulet.kindKnown = 0;
             target = t.Add(amulet);
         },
         [](ScrollTest& t) {
             EXPECT_TRUE(g_pItem->known[IdentRowAmulet][2]);
             const std::vector<int>& played = t.world.Game().engine.sounds.played;
             EXPECT_NE(std::find(played.begin(), played.end(), 62), played.end()) << "the identification sound";
             const int count = g_pCharacter->items[0].count;
             EXPECT_TRUE(count >= 7 && count <= 10) << count;
         },
         true},
        {"amulet uses grow by 3 to 6", 13,
         [](ScrollTest& t, int& target) {
             ItemData amulet = ItemTestWorld::MakeItem(ItemAmulet, 2);
             amulet.count = 4;
             target = t.Add(amulet);
         },
         [](ScrollTest&) {
             const int count = g_pCharacter->items[0].count;
             EXPECT_TRUE(count >= 7 && count <= 10) << count;
         },
         true},
        {"weapon synthesis merges the target into the equipped weapon", 15,
         [&](ScrollTest& t, int& target) {
             t.Add(equipped(ItemWeapon, 2));
             ItemData other = ItemTestWorld::MakeItem(ItemWeapon, 4);
             other.plus = 3;
             target = t.Add(other);
         },
         [&](ScrollTest& t) {
             EXPECT_EQ(find(ItemWeapon)->plus, 5);
             EXPECT_EQ(t.heroine.itemCount, 1) << "the target is used up";
         },
         true},
        {"synthesis with the equipped weapon itself does nothing", 15,
         [&](ScrollTest& t, int& target) { target = t.Add(equipped(ItemWeapon, 2)); },
         [&](ScrollTest&) { EXPECT_EQ(find(ItemWeapon)->plus, 2); }, true},
        {"uncurse frees every carried item", 17,
         [](ScrollTest& t, int&) {
             for (int kind : {1, 2}) {
                 ItemData grass = ItemTestWorld::MakeItem(ItemGrass, kind);
                 grass.cursed = 1;
                 t.Add(grass);
             }
         },
         [](ScrollTest& t) {
             EXPECT_FALSE(t.heroine.items[0].cursed);
             EXPECT_FALSE(t.heroine.items[1].cursed);
         },
         true},
        {"copy duplicates the target scroll", 21,
         [](ScrollTest& t, int& target) { target = t.Add(ItemTestWorld::MakeItem(ItemScroll, 5)); },
         [](ScrollTest& t) {
             ASSERT_EQ(t.heroine.itemCount, 2);
             EXPECT_EQ(t.heroine.items[0].kind, 5);
             EXPECT_EQ(t.heroine.items[1].kind, 5);
             EXPECT_EQ(t.heroine.items[1].origin, ItemOriginFixed);
         },
         true},
        {"vanish destroys the target", 27,
         [](ScrollTest& t, int& target) { target = t.Add(ItemTestWorld::MakeItem(ItemGrass, 3)); },
         [](ScrollTest& t) { EXPECT_EQ(t.heroine.itemCount, 0); }, true},
        {"trap guard lasts the floor", 22, [](ScrollTest&, int&) {},
         [](ScrollTest& t) { EXPECT_TRUE(t.heroine.trapGuard); }, true},
        {"missile guard lasts the floor", 24, [](ScrollTest&, int&) {},
         [](ScrollTest& t) { EXPECT_TRUE(t.heroine.missileGuard); }, true},
        {"big room on a big-room floor does nothing, yet is used", 20,
         [](ScrollTest&, int&) { g_pMap->isBigRoom = true; }, [](ScrollTest&) {}, true},
        {"identify names the target", 0,
         [](ScrollTest& t, int& target) {
             ItemData staff = ItemTestWorld::MakeItem(ItemStaff, 6);
             staff.kindKnown = 0;
             staff.valuesKnown = 0;
             target = t.Add(staff);
         },
         [](ScrollTest& t) {
             EXPECT_TRUE(t.heroine.items[0].valuesKnown);
             EXPECT_TRUE(g_pItem->known[IdentRowStaff][6]);
         },
         true},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        heroine.itemCount = 0;
        g_pMap->isBigRoom = false;
        heroine.trapGuard = heroine.missileGuard = 0;
        int target = -1;
        c.prepare(*this, target);
        const int scrollSlot = Add(ItemTestWorld::MakeItem(ItemScroll, c.kind));
        if (target >= scrollSlot) {
            ++target;  // the scroll sorts in front of later categories only
        }
        const int before = heroine.itemCount;
        EXPECT_TRUE(Read(scrollSlot, target));
        for (int i = 0; i < heroine.itemCount; ++i) {
            if (c.used) {
                EXPECT_FALSE(heroine.items[i].category == ItemScroll && heroine.items[i].kind == c.kind && c.kind != 21)
                    << "the read scroll is gone";
            }
        }
        c.check(*this);
        EXPECT_LE(heroine.itemCount, before);
    }
}

TEST_F(ScrollTest, ACursedScrollOrAMissingOneIsNotRead)
{
    ItemData scroll = ItemTestWorld::MakeItem(ItemScroll, 22);
    scroll.cursed = 1;
    heroine.AddItem(&scroll);
    EXPECT_FALSE(Read(0, -1));
    EXPECT_EQ(heroine.itemCount, 1);
    EXPECT_FALSE(heroine.trapGuard);
    EXPECT_FALSE(Read(5, -1));
    EXPECT_FALSE(Read(20, -1));
}

// The enemies a scroll acts on: those of her room when she stands in one, else her neighbours; kind
// 10 and the paralysis of kind 18 only her neighbours; never frozen enemies nor kinds untouched by
// scrolls. Enemies: 0 next to her, 1 in her room two cells away, 2 outside the room, 3 frozen next to
// her, 4 of an untouched kind next to her.
TEST_F(ScrollTest, EnemyKindsChooseTheirTargets)
{
    struct Case {
        const char* name;
        int kind;
        bool inRoom;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"sleep reaches her room", 8, true, {0, 1}},
        {"confusion outside a room reaches her neighbours", 6, false, {0}},
        {"rampage reaches her room", 7, true, {0, 1}},
        {"binding reaches her room", 9, true, {0, 1}},
        {"freezing reaches only her neighbours, also in a room", 10, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        MakeOpenFloor();
        if (!c.inRoom) {
            g_pMap->roomIds[CellIndex(20, 15)] = CMap::kNoRoom;
        }
        PutEnemy(21, 15);
        PutEnemy(23, 18);
        PutEnemy(28, 15);
        PutEnemy(19, 15)->conditions = 1u << ConditionFrozen;
        PutEnemy(20, 14)->traits = 1u << 4;
        EXPECT_TRUE(ReadKind(c.kind));
        EXPECT_EQ(TargetIndices(), c.expected);
        EXPECT_EQ(heroine.itemCount, 0) << "the scroll is used up";
    }
}

TEST_F(ScrollTest, AConditionScrollWithoutEnemiesIsUsedUpAndDoesNothing)
{
    MakeOpenFloor();
    PutEnemy(24, 15);  // in the room, yet freezing reaches only her neighbours
    EXPECT_TRUE(ReadKind(10));
    EXPECT_EQ(g_pScroll->targetCount, 0);
    EXPECT_EQ(heroine.itemCount, 0);
}

// Kinds 1 and 2 strike the targets top row first, showing popups over the lit ones; a target left
// without hit points is defeated by the scroll, the others stay as they were.
TEST_F(ScrollTest, BlowScrollsStrikeTheirTargetsInRowOrder)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        TearDown();
        MakeOpenFloor();
        g_pMap->litCells = {20, 14, 26, 21};
        EnemyData* right = PutEnemy(21, 15);
        EnemyData* lowest = PutEnemy(23, 18, 0);
        EnemyData* highest = PutEnemy(18, 12);
        PutEnemy(30, 12);  // outside the room
        EXPECT_TRUE(ReadKind(kind));
        ASSERT_EQ(g_pScroll->targetCount, 3);
        EXPECT_EQ(g_pScroll->litCount, 2);
        EXPECT_EQ(g_pScroll->litTargets[0], right);
        EXPECT_EQ(g_pScroll->litTargets[1], lowest);
        EXPECT_EQ(g_pScroll->targets[0], highest);
        EXPECT_EQ(g_pScroll->targets[1], right);
        EXPECT_EQ(lowest->actionState, EnemyKilledByScroll);
        EXPECT_EQ(right->actionState, EnemyIdle);
        EXPECT_EQ(highest->actionState, EnemyIdle);
    }
}

// Reading teaches the scroll's kind even when the effect finds nothing to do; a kind already
// known stays so without the lesson.
TEST_F(ScrollTest, ReadingAnUnknownScrollLearnsItsKind)
{
    MakeOpenFloor();
    const int kind = 10;
    ASSERT_TRUE(g_pItem->IsKindUnknown(ItemScroll, kind));
    EXPECT_TRUE(ReadKind(kind));
    EXPECT_EQ(g_pScroll->kindLearned, 1);
    EXPECT_FALSE(g_pItem->IsKindUnknown(ItemScroll, kind));
    EXPECT_TRUE(ReadKind(kind));
    EXPECT_EQ(g_pScroll->kindLearned, 0);
}

TEST_F(ScrollTest, ABlowScrollWithoutTargetsIsUsedUp)
{
    MakeOpenFloor();
    PutEnemy(40, 15);
    EXPECT_TRUE(ReadKind(2));
    EXPECT_EQ(g_pScroll->targetCount, 0);
    EXPECT_EQ(heroine.itemCount, 0);
}

// Kind 18 restores her hit points, then paralyses the enemies next to her that are not paralysed;
// with none it refills an empty belly, else restores strength only when it is 0.
TEST_F(ScrollTest, RecoveryParalysesNeighboursOrRefillsBellyOrStrength)
{
    struct Case {
        const char* name;
        bool neighbour;
        bool neighbourParalysed;
        int belly;
        int strength;
        int expectedTargets;
        int expectedBelly;
        int expectedStrength;
    };
    const Case cases[] = {
        {"a neighbour is paralysed, the belly stays empty", true, false, 0, 0, 1, 0, 0},
        {"a paralysed neighbour leaves the belly to be refilled", true, true, 0, 5, 0, 100, 5},
        {"lost strength comes back", false, false, 50, 0, 0, 50, 10},
        {"strength above 0 stays", false, false, 50, 3, 0, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        MakeOpenFloor();
        PutEnemy(23, 15);  // in her room, out of reach
        if (c.neighbour) {
            PutEnemy(21, 16)->conditions = c.neighbourParalysed ? 1u << ConditionParalysed : 0;
        }
        heroine.maxHp = 40;
        heroine.hp = 3;
        heroine.maxBelly = 100;
        heroine.belly = c.belly;
        heroine.maxStrength = 10;
        heroine.strength = c.strength;
        EXPECT_TRUE(ReadKind(18));
        EXPECT_EQ(heroine.hp, 40);
        EXPECT_EQ(g_pScroll->targetCount, c.expectedTargets);
        EXPECT_EQ(heroine.belly, c.expectedBelly);
        EXPECT_EQ(heroine.strength, c.expectedStrength);
    }
}

// Kind 3 heats the eight cells around her, then the outer ring of the 5 x 5 block wherever an inner
// cell between took the tile or was refused only by what lies there; a wall shields the ring cell
// straight behind it.
TEST_F(ScrollTest, HeatedFloorSpreadsOverTwoRingsPastWalls)
{
    MakeOpenFloor();
    world.SetKindInt(ItemScroll, 3, ItemKindLayout::Scroll::kEffectValue, 5);
    g_pMap->tileKinds[CellIndex(21, 15)] = TileWall;
    EXPECT_TRUE(ReadKind(3));
    const auto tile = [](int dx, int dy) { return g_pMap->TileAt(20 + dx, 15 + dy); };
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            if (dx == 0 && dy == 0) {
                EXPECT_EQ(tile(dx, dy), TileFloor);
            } else if (dx == 1 && dy == 0) {
                EXPECT_EQ(tile(dx, dy), TileWall);
            } else if (dx == 2 && dy == 0) {
                EXPECT_EQ(tile(dx, dy), TileFloor) << "behind the wall";
            } else {
                EXPECT_EQ(tile(dx, dy), TileHeatedFloor);
            }
        }
    }
    EXPECT_EQ(tile(3, 0), TileFloor);
}

TEST_F(ScrollTest, HeatedFloorDoesNothingWhereSheCannotHaveIt)
{
    MakeOpenFloor();
    g_pMap->tileKinds[CellIndex(20, 15)] = TileWater;
    EXPECT_TRUE(ReadKind(3));
    EXPECT_EQ(g_pMap->TileAt(21, 15), TileFloor);
    EXPECT_EQ(heroine.itemCount, 0);
}

// The drain-water scroll (white) and the big-room scroll (black) fade the screen out, change the
// floor only under the full colour, and fade it back in before the reading ends.
TEST_F(ScrollTest, FloorChangingScrollsWorkUnderAFullScreenFade)
{
    struct Case {
        const char* name;
        int kind;
        bool white;
        std::function<bool()> floorChanged;
    };
    const Case cases[] = {
        {"drain water", 19, true, [] { return g_pMap->TileAt(30, 20) == TileDrainedWater; }},
        {"big room", 20, false, [] { return g_pMap->isBigRoom; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOpenFloor();
        g_pMap->tileKinds[CellIndex(30, 20)] = TileWater;
        g_pMap->isBigRoom = false;
        heroine.itemCount = 0;
        Add(ItemTestWorld::MakeItem(ItemScroll, c.kind));
        bool faded = false;
        bool changed = false;
        bool changedUnderFullColour = false;
        EXPECT_TRUE(Read(0, -1, [&] {
            faded = faded || heroine.fadeActive;
            if (heroine.fadeActive) {
                EXPECT_EQ(heroine.fadeWhite, c.white);
            }
            if (!changed && c.floorChanged()) {
                changed = true;
                changedUnderFullColour = heroine.fadeActive && heroine.fadeAlpha == 255;
            }
        }));
        EXPECT_TRUE(faded);
        EXPECT_TRUE(changed);
        EXPECT_TRUE(changedUnderFullColour);
        EXPECT_EQ(heroine.fadeActive, 0) << "the fade is over";
        EXPECT_EQ(heroine.fadeAlpha, 0);
        EXPECT_EQ(heroine.itemCount, 0);
    }
}

// Her reading state: the action ends once the reading is over, or she collapses when it left her
// without hit points.
TEST_F(ScrollTest, TheReadingStateEndsTheActionOrStartsDying)
{
    for (int hp : {5, 0}) {
        SCOPED_TRACE(hp);
        heroine.itemCount = 0;
        heroine.trapGuard = 0;
        Add(ItemTestWorld::MakeItem(ItemScroll, 22));
        heroine.hp = hp;
        MenuAction action;
        action.action = MenuActionReadScroll;
        heroine.ReadScroll(action);
        for (int frame = 0; frame < 200 && heroine.actionState == StateScroll; ++frame) {
            heroine.UpdateScroll();
        }
        EXPECT_TRUE(heroine.trapGuard);
        if (hp == 0) {
            EXPECT_EQ(heroine.actionState, StateDying);
        } else {
            EXPECT_NE(heroine.actionState, StateScroll);
            EXPECT_NE(heroine.actionState, StateDying);
        }
    }
}

// A scroll read where it lies can destroy a carried item; the scroll leaves the floor.
TEST_F(ScrollTest, AScrollReadFromTheFloorDestroysACarriedItem)
{
    MakeOpenFloor();
    const ItemData scroll = ItemTestWorld::MakeItem(ItemScroll, 27);
    ASSERT_TRUE(g_pItem->DropAt(heroine.cellX, heroine.cellY, &scroll, false, false));
    ASSERT_NE(g_pItem->GetFloorItem(heroine.cellX, heroine.cellY), nullptr);
    Add(ItemTestWorld::MakeItem(ItemGrass, 3));
    Add(ItemTestWorld::MakeItem(ItemStaff, 4));
    g_pScroll->Start(CCharacter::kFeetSlot, 1, {.sourceFromFloor = true, .hasTarget = true});
    bool done = false;
    for (int frame = 0; frame < 400 && !done; ++frame) {
        done = g_pScroll->Update();
    }
    EXPECT_TRUE(done);
    ASSERT_EQ(heroine.itemCount, 1);
    EXPECT_EQ(heroine.items[0].category, ItemGrass);
    EXPECT_EQ(g_pItem->GetFloorItem(heroine.cellX, heroine.cellY), nullptr);
}

}  // namespace
