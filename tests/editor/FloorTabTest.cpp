// The 階層 page: the share texts, the enemy slots with their kind and weight lists, the floor
// list that follows the count of the 基本 page, copying and resetting floors, the clamps, and a
// dungeon saved with edited floors as the game reads it.
#include "PageDriving.h"

#include "FloorTab.h"
#include "common/MessageTables.h"
#include "common/PackEntries.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

constexpr int kWeight10 = 7;  // weight index of the weight 10

}  // namespace

// The floor page is page 2 of the dialog. Floors count from 1 here and in Data().floors, so floor
// 4 is floors[4], while slots and list entries count from 0.
class FloorTabTest : public EditorFixture {
protected:
    CFloorTab& Floor() const { return *dynamic_cast<CFloorTab*>(m_dialog->Page(2)); }
    // Sets the floor count on the 基本 page and shows the 階層 page.
    void VisitWithFloorCount(int count)
    {
        // The floor page takes up the count when it is shown, so the count is typed first and page
        // 2 is opened last.
        ShowTab(m_dialog.get(), 0);
        Type(kFloorCount, QString::number(count));
        ShowTab(m_dialog.get(), 2);
    }
    // Floor 3 is entry 2 of the list. Choosing another floor also stores the one being left.
    void ShowFloor(int floor) const { Choose(Floor(), kFloorList, floor - 1); }
    void SetSlot(int slot, int kind, int weightIndex) const
    {
        // The kind comes first, because an empty slot offers no weight but 0 and the wanted index
        // would not exist yet.
        Choose(Floor(), FloorSlotKindId(slot), ListIndexOfEnemyKind(kind));
        Choose(Floor(), FloorSlotWeightId(slot), weightIndex);
    }
    void EmptyAllSlots() const
    {
        // Entry 0 of a kind list is なし, which empties the slot.
        for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
            Choose(Floor(), FloorSlotKindId(slot), 0);
        }
    }
    QStringList Shares() const
    {
        QStringList shares;
        for (int slot = 0; slot < kFloorEnemySlots; ++slot) {
            shares << Floor().Text(FloorSlotShareId(slot));
        }
        return shares;
    }
};

TEST_F(FloorTabTest, SharesFollowTheWeightsOfTheSlots)
{
    OpenEditor();
    VisitWithFloorCount(5);
    EmptyAllSlots();
    // Four slots of weight 10 add up to 40, so each has a share of 10 / 40 = 25 percent and the
    // empty slots have 0.
    for (int slot = 0; slot < 4; ++slot) {
        SetSlot(slot, slot, kWeight10);
    }
    QStringList expected(kFloorEnemySlots, QStringLiteral("0"));
    for (int slot = 0; slot < 4; ++slot) {
        expected[slot] = QStringLiteral("25");
    }
    EXPECT_EQ(Shares(), expected);

    EmptyAllSlots();
    // The weights at index 1 and 2 stand as one to two. The shares are cut after two places and
    // not rounded: two thirds read 66.66, not 66.67, so the two do not add up to 100.
    SetSlot(3, 40, 1);
    SetSlot(9, 41, 2);
    expected = QStringList(kFloorEnemySlots, QStringLiteral("0"));
    expected[3] = QStringLiteral("33.33");
    expected[9] = QStringLiteral("66.66");
    EXPECT_EQ(Shares(), expected);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Floor().Control(FloorSlotShareId(3)))->isReadOnly());
}

TEST_F(FloorTabTest, SlotKindListLeavesOutTheShopkeeperAndTheBodyguard)
{
    OpenEditor();
    const QStringList kinds = Entries(Floor(), FloorSlotKindId(0));
    // Of the 178 kinds from 0 to 177 two are left out, which leaves 176, and なし in front makes 177
    // entries.
    ASSERT_EQ(kinds.size(), 177);
    EXPECT_EQ(kinds[0], QStringLiteral("なし"));
    // The entry なし and the two gaps shift the indexes: up to kind 7 the index is the kind plus 1,
    // from 9 to 12 it equals the kind, and from 14 on it is the kind minus 1.
    EXPECT_EQ(kinds[8], QString::fromUtf16(MonsterNameTable[7]));
    EXPECT_EQ(kinds[9], QString::fromUtf16(MonsterNameTable[9]));
    EXPECT_EQ(kinds[12], QString::fromUtf16(MonsterNameTable[12]));
    EXPECT_EQ(kinds[13], QString::fromUtf16(MonsterNameTable[14]));
    EXPECT_EQ(kinds[176], QString::fromUtf16(MonsterNameTable[177]));
    EXPECT_FALSE(kinds.contains(QString::fromUtf16(MonsterNameTable[8])));

    // Two kinds have no entry of their own. Kind 13 maps to entry 0 and back to 13, so that number
    // serves as the empty slot; kind 8 lands on the entry of kind 9 and comes back as 9.
    const struct {
        int kind;
        int index;
        int storedBack;
    } cases[] = {{13, 0, 13}, {0, 1, 0}, {7, 8, 7}, {8, 9, 9}, {9, 9, 9}, {12, 12, 12}, {14, 13, 14}, {177, 176, 177}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListIndexOfEnemyKind(c.kind), c.index) << "kind " << c.kind;
        EXPECT_EQ(EnemyKindOfListIndex(c.index), c.storedBack) << "kind " << c.kind;
    }
}

TEST_F(FloorTabTest, EmptySlotOffersOnlyWeightZeroAndAKindKeepsItsWeight)
{
    OpenEditor();
    VisitWithFloorCount(3);
    // Index 12 is the last of the 13 weights and reads 50.
    SetSlot(0, 30, 12);
    EXPECT_EQ(Entries(Floor(), FloorSlotWeightId(0)).size(), 13);
    EXPECT_EQ(SelectedText(Floor(), FloorSlotWeightId(0)), QStringLiteral("50"));
    // Going from one kind to another keeps the chosen weight; emptying the slot cuts the weight
    // list down to 0 and takes the share away.
    Choose(Floor(), FloorSlotKindId(0), ListIndexOfEnemyKind(31));
    EXPECT_EQ(SelectedText(Floor(), FloorSlotWeightId(0)), QStringLiteral("50"));
    Choose(Floor(), FloorSlotKindId(0), 0);
    EXPECT_EQ(Entries(Floor(), FloorSlotWeightId(0)), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Floor().Text(FloorSlotShareId(0)), QStringLiteral("0"));
    EXPECT_TRUE(m_dialog->IsModified());
    // Showing floor 2 stores floor 1, where the empty slot must have the empty kind and weight
    // level 0.
    ShowFloor(2);
    EXPECT_EQ(Data().floors[1].enemyKinds[0], kEmptyEnemySlotKind);
    EXPECT_EQ(Data().floors[1].enemyWeightLevels[0], 0);
}

TEST_F(FloorTabTest, FloorListFollowsTheCountOfTheBasicPage)
{
    OpenEditor();
    VisitWithFloorCount(12);
    const QStringList floors = Entries(Floor(), kFloorList);
    ASSERT_EQ(floors.size(), 12);
    // Numbers of one digit get a leading blank, so that they line up with those of two digits.
    EXPECT_EQ(floors[0], QStringLiteral(" 1階"));
    EXPECT_EQ(floors[8], QStringLiteral(" 9階"));
    EXPECT_EQ(floors[9], QStringLiteral("10階"));

    // A lowered count gives the floors above it the default floor once they come back...
    VisitWithFloorCount(20);
    ShowFloor(15);
    SetSlot(0, 50, 3);
    VisitWithFloorCount(10);
    // Lowering the count does not clear floor 15. It gets the default settings when the page is
    // next shown with a higher count.
    EXPECT_EQ(Data().floors[15].enemyKinds[0], 50);
    VisitWithFloorCount(20);
    EXPECT_EQ(Data().floors[15], DefaultFloorSettings());
    // Floor 15 was not in the list of ten floors, so the page went back to floor 1 and stays there
    // when the count rises.
    EXPECT_EQ(Floor().ShownFloor(), 1);

    // ...but not when the count is back before the page is shown again.
    ShowFloor(15);
    SetSlot(0, 50, 3);
    ShowTab(m_dialog.get(), 0);
    // Both counts are typed while the floor page is hidden. It last saw 20 and sees 20 again, so
    // it keeps the floors and the chosen floor.
    Type(kFloorCount, QStringLiteral("10"));
    Type(kFloorCount, QStringLiteral("20"));
    ShowTab(m_dialog.get(), 2);
    EXPECT_EQ(Data().floors[15].enemyKinds[0], 50);
    EXPECT_EQ(Floor().ShownFloor(), 15);
}

TEST_F(FloorTabTest, CopyTakesTheNeighbourFloorWrappingAroundAfterAsking)
{
    OpenEditor();
    VisitWithFloorCount(1);
    // With a single floor there is no neighbour to copy, so the page shows a message in place of
    // the question, and this answers it.
    m_answers.Click(QStringLiteral("OK"));
    Floor().CopyFloor(true);
    ASSERT_EQ(m_answers.Shown().size(), 1u);
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("コピーできる階が存在しません"));
    EXPECT_EQ(m_answers.Shown()[0].caption, QStringLiteral("階層コピー"));

    VisitWithFloorCount(4);
    ShowFloor(4);
    SetSlot(5, 99, 9);
    Choose(Floor(), kFloorBigRoomLevel, 12);
    // Leaving floor 4 stores its edits, which the copy and the snapshot below need.
    ShowFloor(1);
    // Saving clears the modified flag, so the check after the cancelled copy sees the effect of
    // that copy alone.
    m_dialog->SaveDungeonFile(FolderPath(QStringLiteral("unchanged.rilomap")), false);
    const FloorSettings last = Data().floors[4];

    m_answers.Click(QStringLiteral("キャンセル"));
    // Floor 1 has no floor before it, so the previous one wraps around to floor 4, the last of the
    // count.
    qobject_cast<QPushButton*>(Floor().Control(kFloorCopyPrevious))->click();
    EXPECT_EQ(m_answers.Shown().back().text, QStringLiteral("4階のデータをコピーします。よろしいですか？"));
    // Cancelling must leave the floor different from the source; the same click answered with OK
    // then makes them equal.
    EXPECT_NE(Data().floors[1], last);
    EXPECT_FALSE(m_dialog->IsModified());

    m_answers.Click(QStringLiteral("OK"));
    qobject_cast<QPushButton*>(Floor().Control(kFloorCopyPrevious))->click();
    EXPECT_EQ(Data().floors[1], last);
    EXPECT_EQ(SelectedText(Floor(), kFloorBigRoomLevel), QStringLiteral("100%"));
    EXPECT_TRUE(m_dialog->IsModified());

    // In the other direction the floor after 4 wraps around to floor 1.
    ShowFloor(4);
    m_answers.Click(QStringLiteral("キャンセル"));
    qobject_cast<QPushButton*>(Floor().Control(kFloorCopyNext))->click();
    EXPECT_EQ(m_answers.Shown().back().text, QStringLiteral("1階のデータをコピーします。よろしいですか？"));
}

TEST_F(FloorTabTest, ResetClearsTheChosenPartOfTheFloor)
{
    OpenEditor();
    VisitWithFloorCount(2);
    // Each value differs from what a reset leaves behind, so a part that was cleared can be told
    // from one that was kept. The floor is filled again before each reset, because the one before
    // has cleared a part of it.
    const auto fillFloor = [this] {
        SetSlot(0, 20, 5);
        SetSlot(1, 21, 6);
        Choose(Floor(), kFloorMonsterHouseLevel, 3);
        Choose(Floor(), kFloorThemedHouseEnemyLevel, 4);
        Choose(Floor(), kFloorSingleKindShopLevel, 2);
        Choose(Floor(), kFloorSpecialEnemy, 6);
        Floor().SetChecked(kFloorSpecialEnemyNotice, true);
        TypeInto(Floor(), kFloorTrapSet, QStringLiteral("7"));
    };
    // The choice is queued first, since the click does not return until its dialog is answered.
    // The result is a copy of floor 1, so later edits do not change it.
    const auto reset = [this](const char* choice) {
        m_answers.Click(QString::fromUtf8(choice));
        qobject_cast<QPushButton*>(Floor().Control(kFloorResetButton))->click();
        return Data().floors[1];
    };

    fillFloor();
    FloorSettings floor = reset("出現する敵");
    EXPECT_TRUE(std::all_of(std::begin(floor.enemyKinds), std::end(floor.enemyKinds),
                            [](int kind) { return kind == kEmptyEnemySlotKind; }));
    // Emptying the slots takes their weights along but leaves the chances alone.
    EXPECT_EQ(floor.enemyWeightLevels[1], 0);
    EXPECT_EQ(floor.monsterHouseLevel, 3);

    fillFloor();
    floor = reset("出やすさ");
    // Here the kinds stay and only their weights go. With a total weight of 0 each share reads 0.
    EXPECT_EQ(floor.enemyKinds[1], 21);
    EXPECT_EQ(floor.enemyWeightLevels[0], 0);
    EXPECT_EQ(floor.enemyWeightLevels[1], 0);
    EXPECT_EQ(Shares(), QStringList(kFloorEnemySlots, QStringLiteral("0")));

    fillFloor();
    floor = reset("確率と配置数");
    // This choice clears the chances, the special enemy and its notice, but keeps the level of the
    // themed house, the level of the single-kind shop, the set numbers and the enemy slots.
    EXPECT_EQ(floor.monsterHouseLevel, 0);
    EXPECT_EQ(floor.specialEnemy, 0);
    EXPECT_EQ(floor.specialEnemyNotice, 0);
    EXPECT_EQ(floor.themedHouseEnemyLevel, 4);
    EXPECT_EQ(floor.singleKindShopLevel, 2);
    EXPECT_EQ(floor.trapSetNumber, 7);
    EXPECT_EQ(floor.enemyKinds[0], 20);
    EXPECT_FALSE(Floor().IsChecked(kFloorSpecialEnemyNotice));

    fillFloor();
    // Filling changes the controls only, so the floor is stored first; otherwise the snapshot
    // could hold the values from before the filling.
    const FloorSettings before = [this] {
        Floor().StoreFloor();
        return Data().floors[1];
    }();
    EXPECT_EQ(reset("キャンセル"), before);
}

TEST_F(FloorTabTest, SetNumbersAreClampedAndAnUnselectedListIsReported)
{
    OpenEditor();
    VisitWithFloorCount(3);
    // The pointer to member lets one loop check a different field of the floor in each row. An
    // empty text and 0 both end as 1, the lowest set number, and 123 keeps its first two digits.
    const struct {
        int id;
        QString typed;
        QString shownAfter;
        BYTE FloorSettings::*field;
    } cases[] = {
        {kFloorItemSet, QStringLiteral("0"), QStringLiteral("1"), &FloorSettings::itemSetNumber},
        {kFloorShopSet, QStringLiteral("123"), QStringLiteral("12"), &FloorSettings::shopSetNumber},
        {kFloorSingleKindShopSet, QString(), QStringLiteral("1"), &FloorSettings::singleKindShopSetNumber},
        {kFloorTrapSet, QStringLiteral("99"), QStringLiteral("99"), &FloorSettings::trapSetNumber},
    };
    for (const auto& c : cases) {
        TypeInto(Floor(), c.id, c.typed);
        // Going to floor 2 stores and clamps floor 1, and coming back shows the clamped number.
        ShowFloor(2);
        ShowFloor(1);
        EXPECT_EQ(Floor().Text(c.id), c.shownAfter) << c.typed.toStdString();
        EXPECT_EQ(QString::number(Data().floors[1].*c.field), c.shownAfter);
    }

    // An index of -1 leaves a list without a selection. Two lists are in that state, but the store
    // reports them in one message and writes level 0 and an empty slot for them.
    Floor().SetSelection(kFloorWaterLevel, -1);
    Floor().SetSelection(FloorSlotKindId(2), -1);
    m_answers.Click(QStringLiteral("OK"));
    ShowFloor(2);
    ASSERT_EQ(m_answers.Shown().size(), 1u);
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("階層データの更新に失敗しました"));
    EXPECT_EQ(m_answers.Shown()[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(Data().floors[1].waterLevel, 0);
    EXPECT_EQ(Data().floors[1].enemyKinds[2], kEmptyEnemySlotKind);
}

TEST_F(FloorTabTest, LevelListsAndToolTipsShowTheirTexts)
{
    OpenEditor();
    // Checking the last entry or the size notices a text that is missing from a list or added to
    // it.
    EXPECT_EQ(Entries(Floor(), kFloorEnemyCountLevel).back(), QStringLiteral("20～24体"));
    EXPECT_EQ(Entries(Floor(), kFloorBigRoomLevel).size(), 13);
    EXPECT_EQ(Entries(Floor(), kFloorSpecialEnemy).back(), QStringLiteral("出やすさ0からランダム"));
    EXPECT_EQ(Entries(Floor(), kFloorThemedHouseEnemyLevel)[1], QStringLiteral("Lv1～2"));
    EXPECT_EQ(Floor().Control(kFloorSpecialEnemyNotice)->toolTip(), QStringLiteral("フロアに1体のみ作成する敵"));
    EXPECT_EQ(Floor().Control(kFloorAllWaterLevel)->toolTip(), QStringLiteral("水路作成時に、壁を全て水路にする確率"));
    EXPECT_FALSE(Floor().Control(kFloorSingleKindShopSet)->toolTip().isEmpty());
}

TEST_F(FloorTabTest, EditedFloorsAreSavedReopenEqualAndTheGameReadsThem)
{
    OpenEditor();
    VisitWithFloorCount(3);
    ShowFloor(3);
    // The default enemies are removed, so that the two slots set next make up the whole weight.
    EmptyAllSlots();
    // Kind 0 is a real enemy and must not be taken for an empty slot; kind 177 in slot 15 covers
    // the last kind and the last slot.
    SetSlot(0, 0, kWeight10);
    SetSlot(15, 177, 12);
    Choose(Floor(), kFloorEnemyCountLevel, 9);
    Choose(Floor(), kFloorThemedHouseEnemyLevel, 6);
    Choose(Floor(), kFloorSpecialEnemyLevel, 5);
    Floor().SetChecked(kFloorSpecialEnemyNotice, true);
    TypeInto(Floor(), kFloorItemSet, QStringLiteral("42"));

    const QString path = FolderPath(QStringLiteral("floors.rilomap"));
    // Floor 3 is still shown, so its edits reach the file only if saving stores the page.
    ASSERT_TRUE(m_dialog->SaveDungeonFile(path, false));
    auto game = std::make_unique<CFloorData>();
    const QByteArray image = ReadFile(path);
    ASSERT_TRUE(game->Load(image.constData(), static_cast<std::uint32_t>(image.size())));
    const FloorSettings& floor = game->floors[3];
    EXPECT_EQ(game->basic.floorCount, 3);
    EXPECT_EQ(floor.enemyKinds[0], 0);
    EXPECT_EQ(floor.enemyWeightLevels[0], kWeight10);
    EXPECT_EQ(floor.enemyKinds[15], 177);
    EXPECT_EQ(floor.enemyWeightLevels[15], 12);
    EXPECT_EQ(floor.enemyKinds[7], kEmptyEnemySlotKind);
    EXPECT_EQ(floor.enemyCountLevel, 9);
    EXPECT_EQ(floor.themedHouseEnemyLevel, 6);
    EXPECT_EQ(floor.specialEnemyLevel, 5);
    EXPECT_EQ(floor.specialEnemyNotice, 1);
    EXPECT_EQ(floor.itemSetNumber, 42);
    // The comparison runs over all floor slots, also those above the count of 3.
    EXPECT_TRUE(std::equal(game->floors, game->floors + kFloorSlotCount, Data().floors));

    // A different dungeon replaces the floors in between, so the edited ones have to come back
    // from the file.
    m_dialog->LoadBuiltInDungeon(kFirstDungeonEntry + 2);
    ASSERT_TRUE(m_dialog->LoadDungeonFile(path));
    EXPECT_TRUE(std::equal(game->floors, game->floors + kFloorSlotCount, Data().floors));
    ShowTab(m_dialog.get(), 2);
    ShowFloor(3);
    EXPECT_EQ(SelectedText(Floor(), FloorSlotWeightId(15)), QStringLiteral("50"));
    // The weights are 10 and 50, so slot 15 has 50 / 60, cut to 83.33.
    EXPECT_EQ(Floor().Text(FloorSlotShareId(15)), QStringLiteral("83.33"));
    EXPECT_EQ(Floor().Text(kFloorItemSet), QStringLiteral("42"));
}
