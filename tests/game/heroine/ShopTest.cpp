// The shop: the greeting, buying and selling through the talk with a shopkeeper, the debt of unpaid
// goods, and a theft. The message log's yes/no prompt is not built yet and never decides, so the
// tests answer it as it would, through the answer entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayBGM.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/ItemData.h"
#include "presentation/MenuWindow.h"
#include "enemy/Enemy.h"
#include "scenes/Replay.h"
#include "support/TempFolder.h"

namespace {

using W = HeroineTestWorld;

// The shop is the room on the left (1..4 by 1..3); its door leads into the corridor.
const std::vector<std::string> kShopFloor = {
    "##########",
    "#rrrr#####",
    "#rrrr...@#",
    "#rrrr#####",
    "##########",
};
constexpr int kDoorX = 5;
constexpr int kKeeperX = 4;
constexpr int kKeeperY = 1;

class ShopTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        BuildShopFloor();
        keeper.traits = 1u << TraitPeaceful;
        keeper.kind = 8;
        keeper.x = kKeeperX;
        keeper.y = kKeeperY;
        g_pEnemy->grid[kKeeperX][kKeeperY] = &keeper;
    }

    void BuildShopFloor()
    {
        world.StartOnMap(kShopFloor);
        CMap& map = *g_pMap;
        map.hasShop = true;
        map.shopRoom = map.RoomIdAt(1, 1);
        map.shopRect = map.rooms[map.shopRoom];
        Heroine().itemCount = 0;
        Heroine().UpdateEquipment();
        g_pItem->ResetFloor(false);
    }

    void TearDown() override
    {
        g_pEnemy->grid[kKeeperX][kKeeperY] = nullptr;
        TempFolderTest::TearDown();
    }

    CCharacter& Heroine() { return *g_pCharacter; }

    static ItemData Goods(int category, int kind, bool unpaid)
    {
        ItemData item{};
        item.category = category;
        item.kind = kind;
        item.count = 1;
        item.unpaid = unpaid;
        return item;
    }

    static ItemData* Lay(int x, int y, const ItemData& item)
    {
        EXPECT_TRUE(g_pItem->DropAt(x, y, &item, false, false));
        return g_pItem->GetFloorItem(x, y);
    }

    // One step, run until she waits for a command again.
    void Step(int directions)
    {
        world.Hold(0, directions, 1);
        world.RunUntilCommand(200);
        ASSERT_EQ(Heroine().actionState, StateCommand);
    }

    // From the corridor into the shop, greeted, standing at (4, 2).
    void EnterShop()
    {
        for (int i = 0; i < 4; ++i) {
            Step(W::kLeft);
        }
        ASSERT_EQ(Heroine().cellX, 4);
        ASSERT_TRUE(Heroine().inShop);
    }

    // Puts her on the cell facing up, at the start of a command.
    void StandAt(int x, int y)
    {
        Heroine().MoveTo(x, y, {.trailMark = true, .keepEnemy = true, .quiet = true});
        Heroine().facing = 0;
    }

    // Presses attack facing the shopkeeper and runs the talk until it waits at the given step.
    void TalkUntilStep(int step)
    {
        world.Hold(W::kAttack, 0, 1);
        world.Hold(0, 0, 1);
        ASSERT_EQ(Heroine().actionState, StateShopkeeper);
        for (int i = 0; i < 40 && Heroine().talkStep != step; ++i) {
            world.Run(1);
        }
        ASSERT_EQ(Heroine().talkStep, step);
    }

    static int BuyPrice(const ItemData& item) { return CItem::GetKindValue(&item, 0); }

    HeroineTestWorld world;
    EnemyData keeper{};
};

TEST_F(ShopTest, EnteringIsGreetedAfterTheWaitWithTheShopTrackAndPricesSeen)
{
    CCharacter& h = Heroine();
    ItemData* scroll = Lay(2, 2, Goods(ItemScroll, 5, true));
    ASSERT_FALSE(g_pItem->seen[IdentRowScroll][5]);
    for (int i = 0; i < 3; ++i) {
        Step(W::kLeft);
    }
    ASSERT_EQ(h.cellX, kDoorX);
    EXPECT_FALSE(h.inShop);

    // The step into the shop ends in the shop state; a quiet turn greets after 10 frames.
    world.Hold(0, W::kLeft, 1);
    int frames = 1;
    while (h.actionState != StateShop && frames < 40) {
        world.Run(1);
        ++frames;
    }
    ASSERT_EQ(h.actionState, StateShop);
    EXPECT_EQ(h.shopStep, ShopStep::Greeting);
    for (int i = 1; i < 10; ++i) {
        world.Run(1);
    }
    EXPECT_FALSE(h.inShop);
    world.Run(1);
    EXPECT_TRUE(h.inShop);
    EXPECT_EQ(h.shopStep, ShopStep::Pause);
    EXPECT_EQ(g_pPlayBGM->CurrentTrack(), BGM_SHOP);
    EXPECT_NE(h.goldPanelState, GoldPanelState::Hidden);
    EXPECT_TRUE(g_pItem->seen[IdentRowScroll][5]);
    EXPECT_TRUE(scroll->seen);
    EXPECT_EQ(world.RunUntilCommand(40), 18);

    // Walking about inside does not greet again; leaving owing nothing brings the floor's track back.
    Step(W::kLeft);
    Step(W::kRight);
    Step(W::kRight);
    EXPECT_EQ(h.cellX, kDoorX);
    world.Run(12);
    EXPECT_GE(g_pPlayBGM->CurrentTrack(), BGM_FIRST_FLOOR);
    EXPECT_FALSE(h.thief);
}

TEST_F(ShopTest, BuyingAGoodPutBackAndTakenAgain)
{
    CCharacter& h = Heroine();
    const ItemData sword = Goods(ItemWeapon, 3, true);
    const int price = BuyPrice(sword);
    ASSERT_GT(price, 0);
    Lay(3, 2, sword);
    EnterShop();
    // Arriving on an unpaid good opens the feet menu at once, with her gold shown; cancel closes it.
    world.Hold(0, W::kLeft, 1);
    world.RunUntilCommand(60);
    ASSERT_EQ(h.actionState, StateMenu);
    EXPECT_EQ(g_pMenuWindow->kind, MenuFeet);
    EXPECT_EQ(g_pMenuWindow->feetMenuDirect, 1);
    EXPECT_EQ(g_pMenuWindow->openedFromMainMenu, 1);
    world.Hold(W::kDash, 0, 1);  // the cancel key
    world.RunUntilCommand(40);
    ASSERT_EQ(h.actionState, StateCommand);
    h.PickUp();
    world.RunUntilCommand(40);
    ASSERT_EQ(h.itemCount, 1);
    EXPECT_EQ(h.debt, price);
    h.PutItem(0);
    world.RunUntilCommand(40);
    EXPECT_EQ(h.debt, 0);
    h.PickUp();
    world.RunUntilCommand(40);
    EXPECT_EQ(h.debt, price);

    StandAt(kKeeperX, 2);
    h.gold = price - 1;
    const int turns = h.floorTurns;
    TalkUntilStep(2);  // the payment is asked for
    EXPECT_EQ(h.floorTurns, turns + 1);
    const ReplayCommand& recorded = g_pReplay->CurrentRecord().commands[g_pReplay->CurrentRecord().commandCount - 1];
    EXPECT_EQ(recorded.kind, CommandTalk);
    EXPECT_EQ(recorded.direction, 0);
    EXPECT_TRUE(h.talking);
    EXPECT_EQ(keeper.facing, 4);  // towards her

    h.AnswerPayment(true);  // not enough gold: nothing changes
    EXPECT_EQ(h.gold, price - 1);
    EXPECT_EQ(h.debt, price);
    EXPECT_TRUE(h.items[0].unpaid);
    EXPECT_EQ(world.RunUntilCommand(60), 18);

    h.gold = price + 7;
    TalkUntilStep(2);
    h.AnswerPayment(true);
    EXPECT_EQ(h.gold, 7);
    EXPECT_EQ(h.debt, 0);
    EXPECT_FALSE(h.items[0].unpaid);
    EXPECT_TRUE(h.hasPaid);
    world.RunUntilCommand(60);
    EXPECT_EQ(h.actionState, StateCommand);
    EXPECT_FALSE(h.talking);

    // Paid for, the sword leaves with her.
    StandAt(kDoorX + 1, 2);
    world.Hold(W::kStep, 0, 1);
    world.RunUntilCommand(60);
    EXPECT_FALSE(h.thief);
    EXPECT_EQ(h.itemCount, 1);
}

TEST_F(ShopTest, SellingIsOfferedFirstThenThePaymentAfterAPause)
{
    CCharacter& h = Heroine();
    const ItemData good = Goods(ItemShield, 2, true);
    const ItemData own = Goods(ItemWeapon, 4, false);
    ItemData money = Goods(ItemMoneyOrTrap, 0, false);
    money.seals = 300;
    Lay(1, 1, money);  // never offered for sale
    ItemData* ownOnFloor = Lay(1, 3, own);
    EnterShop();
    h.AddItem(&good);
    h.debt = BuyPrice(good);
    h.gold = 1000;
    const int sale = CItem::GetKindValue(&own, 1);
    ASSERT_GT(sale, 0);

    StandAt(kKeeperX, 2);
    TalkUntilStep(3);
    EXPECT_EQ(h.saleValue, sale);
    world.Run(18);
    EXPECT_EQ(h.talkStep, 4);
    h.AnswerSale(true);
    EXPECT_EQ(h.gold, 1000 + sale);
    EXPECT_TRUE(ownOnFloor->unpaid);
    EXPECT_EQ(h.saleValue, 0);
    EXPECT_EQ(h.talkStep, 5);

    world.Run(17);
    EXPECT_EQ(h.talkStep, 5);
    world.Run(1);
    EXPECT_EQ(h.talkStep, 1);  // with a debt the payment follows
    world.Run(18);
    EXPECT_EQ(h.talkStep, 2);
    h.AnswerPayment(false);
    EXPECT_EQ(h.debt, BuyPrice(good));
    EXPECT_EQ(h.talkStep, 0);
    world.RunUntilCommand(60);
    EXPECT_EQ(h.actionState, StateCommand);

    // Once sold, the item is the shop's: nothing is left to offer.
    TalkUntilStep(2);
    EXPECT_EQ(h.saleValue, 0);
}

TEST_F(ShopTest, AShopkeeperOutsideTheShopOnlyMutters)
{
    CCharacter& h = Heroine();
    g_pEnemy->grid[kKeeperX][kKeeperY] = nullptr;
    keeper.x = 7;
    keeper.y = 1;
    g_pMap->tileKinds[CellIndex(7, 1)] = TileFloor;
    g_pEnemy->grid[7][1] = &keeper;
    Lay(2, 2, Goods(ItemWeapon, 4, false));  // hers, in the shop
    StandAt(7, 2);
    TalkUntilStep(0);
    EXPECT_EQ(h.saleValue, 0);
    EXPECT_EQ(world.RunUntilCommand(60), 17);
    g_pEnemy->grid[7][1] = nullptr;

    // With nobody in front, attack is an attack.
    world.Hold(W::kAttack, 0, 1);
    EXPECT_EQ(h.actionState, StateSwing);
    EXPECT_FALSE(h.TalkToShopkeeper());
}

TEST_F(ShopTest, LeavingWithUnpaidGoodsIsATheftByFootOrByWarp)
{
    for (const bool byWarp : {false, true}) {
        SCOPED_TRACE(byWarp ? "by warp" : "on foot");
        CCharacter& h = Heroine();
        const ItemData sword = Goods(ItemWeapon, 3, true);
        Lay(2, 2, Goods(ItemWeapon, 5, true));
        EnterShop();
        h.AddItem(&sword);
        h.debt = BuyPrice(sword);
        if (byWarp) {
            StandAt(8, 2);
            world.Hold(W::kStep, 0, 1);
        } else {
            world.Hold(0, W::kRight, 1);
        }
        for (int i = 0; i < 40 && h.actionState != StateShop; ++i) {
            world.Run(1);
        }
        ASSERT_EQ(h.actionState, StateShop);
        EXPECT_EQ(h.shopStep, ShopStep::Accusing);
        world.Run(9);
        EXPECT_FALSE(h.thief);
        world.Run(1);
        EXPECT_TRUE(h.thief);
        EXPECT_EQ(h.debt, 0);
        EXPECT_FALSE(h.items[0].unpaid);
        EXPECT_FALSE(g_pItem->GetFloorItem(2, 2)->unpaid);
        EXPECT_EQ(g_pPlayBGM->CurrentTrack(), BGM_THIEF);
        EXPECT_EQ(world.RunUntilCommand(40), 18);

        // A thief is not greeted again and keeps the theft track.
        StandAt(3, 2);
        world.Hold(W::kStep, 0, 1);
        world.RunUntilCommand(60);
        EXPECT_EQ(h.actionState, StateCommand);
        EXPECT_EQ(g_pPlayBGM->CurrentTrack(), BGM_THIEF);

        BuildShopFloor();
        EXPECT_FALSE(h.thief);
    }
}

// The debt follows unpaid goods taken from and put back on cells of the shop room.
TEST_F(ShopTest, TheDebtOfUnpaidGoods)
{
    struct Case {
        const char* name;
        bool unpaid, charged, inShop, add;
        int debtBefore, debtAfter;  // -1: the before value plus or minus the price
    };
    const ItemData probe = Goods(ItemWeapon, 3, true);
    const int price = BuyPrice(probe);
    ASSERT_GT(price, 0);
    const Case cases[] = {
        {"taken", true, false, true, true, 5, 5 + price},
        {"put back", true, false, true, false, price + 5, 5},
        {"put back when less is owed", true, false, true, false, 1, 0},
        {"put down outside the shop", true, false, false, false, price, price},
        {"taken outside the shop", true, false, false, true, 0, 0},
        {"charged, put back", true, true, true, false, price, price},
        {"not the shop's", false, false, true, true, 0, 0},
        {"the largest debt stays", true, false, true, false, 99999999, 99999999},
        {"taken up to the largest debt", true, false, true, true, 99999999 - 1, 99999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemData item = probe;
        item.unpaid = c.unpaid;
        item.charged = c.charged;
        item.cellX = c.inShop ? 2 : 7;
        item.cellY = 2;
        Heroine().debt = c.debtBefore;
        Heroine().AddShopDebt(&item, c.add);
        EXPECT_EQ(Heroine().debt, c.debtAfter);
    }
}

}  // namespace
