// A dungeon made from the editor's default one, saved as a custom dungeon file, and started by the
// game as a run of that file: its first floors show the name, enemy kinds and parameters, and the
// item, shop and trap sets the editor gave them.
#include "PageDriving.h"
#include "PlayedRun.h"
#include "SetTabFixture.h"

#include "EnemyTab.h"
#include "FloorTab.h"
#include "ItemNameTables.h"
#include "common/EnemyFamilies.h"

#include <string>

namespace {

constexpr int kEnemyTab = 1;
constexpr int kFloorTab = 2;
constexpr int kFloors = 3;

// The floors' only enemies: kind 0 often, kind 5 now and then; kind 0 made much tougher.
constexpr int kCommonKind = 0;
constexpr int kRareKind = 5;
constexpr int kCommonWeight = 12;  // weight index (50)
constexpr int kRareWeight = 7;     // weight index (10)
constexpr int kToughHitPoints = 321;
constexpr int kToughAttack = 77;

// The one item kind on the floors, the one a shop sells and the one trap kind.
constexpr int kFloorItemCategory = kGrass;
constexpr int kFloorItemKind = 2;
constexpr int kShopItemCategory = kScrolls;
constexpr int kShopItemKind = 4;
constexpr int kTrapRow = 6;  // trap kind 7

constexpr int kBusiestLevel = 7;  // 100 % on the eight-entry chance lists, the most items

const QString kName = QStringLiteral("試しの洞窟");

}  // namespace

class EditedDungeonPlayTest : public SetTabFixture {
protected:
    CEnemyTab& Enemy() const { return *dynamic_cast<CEnemyTab*>(m_dialog->Page(kEnemyTab)); }
    CFloorTab& Floor() const { return *dynamic_cast<CFloorTab*>(m_dialog->Page(kFloorTab)); }

    void MakeToughCommonKind() const
    {
        ShowTab(kEnemyTab);
        Choose(Enemy(), kEnemyKindList, kCommonKind);
        TypeInto(Enemy(), kEnemyHitPoints, QString::number(kToughHitPoints));
        TypeInto(Enemy(), kEnemyAttack, QString::number(kToughAttack));
    }

    // Set 2 of each kind: new sets start with every weight zero, so the one weight typed is all
    // the set holds.
    void AddSingleKindSets() const
    {
        ShowTab(kItemTab);
        Click(ItemPage(), kItemAddSet);
        Choose(ItemPage(), kItemCategoryList, kFloorItemCategory);
        TypeInto(ItemPage(), ItemSetRowIds(kFloorItemKind).weight, QStringLiteral("40"));

        ShowTab(kShopTab);
        Click(ShopPage(), kShopAddSet);
        Choose(ShopPage(), kShopCategoryList, kShopItemCategory);
        TypeInto(ShopPage(), ShopSetRowIds(kShopItemKind).weight, QStringLiteral("60"));

        ShowTab(kTrapTab);
        Click(TrapPage(), kTrapAddSet);
        Choose(TrapPage(), TrapSetRowIds(kTrapRow).level, 5);
        Choose(TrapPage(), kTrapCountList, Entries(TrapPage(), kTrapCountList).size() - 1);
    }

    // Only the two kinds in the slots, no monster house, big room or special enemy to bring
    // others, always a shop of the shop set, and every set number 2.
    void SetUpFloor(int floor) const
    {
        Choose(Floor(), kFloorList, floor - 1);
        for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
            Choose(Floor(), FloorSlotKindId(slot), 0);
        }
        Choose(Floor(), FloorSlotKindId(0), ListIndexOfEnemyKind(kCommonKind));
        Choose(Floor(), FloorSlotWeightId(0), kCommonWeight);
        Choose(Floor(), FloorSlotKindId(1), ListIndexOfEnemyKind(kRareKind));
        Choose(Floor(), FloorSlotWeightId(1), kRareWeight);
        Choose(Floor(), kFloorMonsterHouseLevel, 0);
        Choose(Floor(), kFloorBigRoomLevel, 0);
        Choose(Floor(), kFloorSpecialEnemyLevel, 0);
        Choose(Floor(), kFloorEnemyCountLevel, 9);
        Choose(Floor(), kFloorItemCountLevel, kBusiestLevel);
        Choose(Floor(), kFloorShopLevel, kBusiestLevel);
        Choose(Floor(), kFloorSingleKindShopLevel, 0);
        for (int set : {kFloorItemSet, kFloorShopSet, kFloorSingleKindShopSet, kFloorTrapSet}) {
            TypeInto(Floor(), set, QStringLiteral("2"));
        }
    }

    QString MakeDungeon()
    {
        OpenDefaultDungeon();
        ShowTab(0);
        Type(kDungeonName, kName);
        Type(kFloorCount, QString::number(kFloors));
        MakeToughCommonKind();
        AddSingleKindSets();
        ShowTab(kFloorTab);
        for (int floor = 1; floor <= kFloors; ++floor) {
            SetUpFloor(floor);
        }
        const QString path = FolderPath(QStringLiteral("試しの洞窟.rilomap"));
        EXPECT_TRUE(m_dialog->SaveDungeonFile(path, false));
        CloseEditor();
        return path;
    }
};

TEST_F(EditedDungeonPlayTest, TheGamePlaysTheFirstFloorsOfADungeonMadeInTheEditor)
{
    const QString path = MakeDungeon();
    ASSERT_EQ(m_dialog, nullptr);

    const PlayedRun run = PlayFirstFloors(path.toStdU16String(), kFloors);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.dungeonName, kName.toStdU16String());
    EXPECT_EQ(run.floorCount, kFloors);
    ASSERT_EQ(run.floors.size(), static_cast<std::size_t>(kFloors));
    int shopItems = 0;
    for (const PlayedFloor& floor : run.floors) {
        SCOPED_TRACE(floor.number);
        EXPECT_FALSE(floor.enemies.empty());
        for (const SeenEnemy& enemy : floor.enemies) {
            if (enemy.kind == kShopkeeperKind) {  // stands at a shop's door whatever kinds the floor lists
                continue;
            }
            EXPECT_TRUE(enemy.kind == kCommonKind || enemy.kind == kRareKind) << "kind " << enemy.kind;
            if (enemy.kind == kCommonKind) {
                EXPECT_EQ(enemy.maxHp, kToughHitPoints);
                EXPECT_EQ(enemy.attack, kToughAttack);
            }
        }
        int floorItems = 0;
        for (const SeenItem& item : floor.items) {
            const int category = item.fromShopSet ? kShopItemCategory : kFloorItemCategory;
            const int kind = item.fromShopSet ? kShopItemKind : kFloorItemKind;
            EXPECT_EQ(item.category, category);
            EXPECT_EQ(item.kind, kind);
            (item.fromShopSet ? shopItems : floorItems) += 1;
        }
        EXPECT_GT(floorItems, 0);
        EXPECT_FALSE(floor.trapKinds.empty());
        for (int kind : floor.trapKinds) {
            EXPECT_EQ(kind, kTrapRow + 1);
        }
    }
    // A shop is certain on every floor with room for one; three floors without one would be a fault.
    EXPECT_GT(shopItems, 0);
    EXPECT_TRUE(run.errorCodes.empty());
}
