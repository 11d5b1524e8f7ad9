// A whole floor with a shop, played through the keys: the shopkeeper waits beside the door, and once
// the heroine walks out with goods she has not paid for he turns on her and bodyguards arrive.
#include <gtest/gtest.h>

#include "support/HeroineTestWorld.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"

namespace {

using W = HeroineTestWorld;

constexpr int kShopkeeper = 8;
constexpr int kBodyguard = 13;
constexpr int kAlwaysShop = 7;

int CountKind(int kind)
{
    int n = 0;
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        n += enemy->kind == kind ? 1 : 0;
    }
    return n;
}

int DirectionKeys(int direction)
{
    constexpr int kKeys[8] = {W::kUp, 0, W::kLeft, 0, W::kDown, 0, W::kRight, 0};
    return kKeys[direction];
}

class ShopTheftEndToEndTest : public ::testing::Test {
protected:
    // A floor whose shop has a keeper at its first post and a free doorway; false when none of the
    // first seeds gives one.
    bool StartOnShopFloor()
    {
        world.Floor().Floor().shopLevel = kAlwaysShop;
        for (DWORD seed = 1; seed <= 20; ++seed) {
            world.StartOnGeneratedFloor(seed, seed * 7);
            const CMap& map = *g_pMap;
            if (!map.hasShop || map.guardPostCount == 0) {
                continue;
            }
            const ShopGuardPost& post = map.guardPosts[0];
            if (g_pEnemy->GetEnemyAt(post.keeperX, post.keeperY) != nullptr &&
                map.IsPassable(post.entranceX, post.entranceY, false)) {
                return true;
            }
        }
        return false;
    }

    W world;
};

TEST_F(ShopTheftEndToEndTest, TheKeeperGuardsTheDoorUntilATheftThenBodyguardsCome)
{
    ASSERT_TRUE(StartOnShopFloor());
    CCharacter& h = *g_pCharacter;
    const CMap& map = *g_pMap;

    // Every post whose place was free has its keeper there, peaceful, facing the post's way.
    int keepers = 0;
    for (int i = 0; i < map.guardPostCount; ++i) {
        const ShopGuardPost& post = map.guardPosts[i];
        EnemyData* keeper = g_pEnemy->GetEnemyAt(post.keeperX, post.keeperY);
        if (keeper == nullptr || keeper->kind != kShopkeeper) {
            continue;
        }
        ++keepers;
        EXPECT_EQ(keeper->guardPost, i);
        EXPECT_TRUE(g_pEnemy->HasTrait(keeper, TraitPeaceful));
    }
    EXPECT_EQ(CountKind(kShopkeeper), keepers);
    EXPECT_EQ(g_pEnemy->peacefulCount, keepers);

    // She stands in the doorway inside the shop with an unpaid sword and steps out by the door.
    const ShopGuardPost& post = map.guardPosts[0];
    EnemyData* keeper = g_pEnemy->GetEnemyAt(post.keeperX, post.keeperY);
    h.maxHp = h.hp = 999;
    h.MoveTo(post.entranceX, post.entranceY, {.trailMark = true, .keepEnemy = true, .quiet = true});
    h.inShop = 1;
    ItemData sword{};
    sword.category = ItemWeapon;
    sword.kind = 3;
    sword.count = 1;
    sword.unpaid = 1;
    h.AddItem(&sword);
    h.debt = CItem::GetKindValue(&sword, 0);
    world.Hold(0, DirectionKeys(ReverseDirection(post.entranceDirection)), 1);
    world.RunUntilCommand(200);
    ASSERT_TRUE(h.thief);
    EXPECT_FALSE(map.IsInShop(h.cellX, h.cellY));

    EXPECT_FALSE(g_pEnemy->HasTrait(keeper, TraitPeaceful));
    EXPECT_EQ(keeper->speedClass, speed_class::Fast);
    EXPECT_EQ(g_pEnemy->peacefulCount, 0);

    // Every second turn of hers brings a bodyguard.
    const int guardsBefore = CountKind(kBodyguard);
    for (int turn = 0; turn < 4; ++turn) {
        world.Hold(W::kStep, 0, 1);
        world.RunUntilCommand(400);
    }
    EXPECT_GE(CountKind(kBodyguard), guardsBefore + 1);
    EXPECT_GT(h.hp, 0);
}

}  // namespace
