// The 店 page: its ten categories and share totals, the single-kind flags and the copy of the
// item weights; the rows and the set list are the 道具 page's (ItemSetTabTest).
#include "SetTabFixture.h"

#include "EditorPicture.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

int ShareId(int row)
{
    return ShopSetRowIds(row).share;
}

int WeightId(int row)
{
    return ShopSetRowIds(row).weight;
}

}  // namespace

TEST_F(SetTabFixture, ShopSharesAreOfTheTenCategoriesOrOfTheShownOne)
{
    OpenDefaultDungeon();
    CShopSetTab& page = ShopPage();
    EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(kShopCategoryList))->count(), 10);
    // Money has eight kinds of weight 10, so without it the total falls from 2430 to 2350 and the
    // share rises from 0.411 to 0.425.
    Choose(page, kShopCategoryList, kRiceBalls);
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("0.425"));  // 10 of 2350: money is not sold

    Click(page, kShopShareOfShownCategory);
    // The six rice balls weigh 10 each, so within their own category each has 10 of 60, cut to
    // 16.66.
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(page.Text(ShareId(row)), QStringLiteral("16.66"));
    }
    EXPECT_EQ(page.Text(ShareId(6)), QStringLiteral("0"));
    // The box only changes how shares are shown and is not part of the dungeon.
    EXPECT_FALSE(m_dialog->IsModified());

    Click(page, kShopShareOfShownCategory);
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("0.425"));

    // Checked once more so that showing the tabs anew has something to clear.
    Click(page, kShopShareOfShownCategory);
    m_dialog->ShowAllTabs(false);
    EXPECT_FALSE(page.IsChecked(kShopShareOfShownCategory));
}

TEST_F(SetTabFixture, SingleKindFlagsFollowTheirBoxesPerSet)
{
    OpenDefaultDungeon();
    CShopSetTab& page = ShopPage();
    Click(page, kSingleKindBoxes[2]);  // arrows
    EXPECT_TRUE(m_dialog->IsModified());
    Click(page, kSingleKindBoxes[9]);  // scrolls
    Click(page, kShopPlusValueZero);
    // Adding a set shows it, and its flags start at zero, so the arrows box must be clear although
    // set 1 has it checked.
    Click(page, kShopAddSet);
    EXPECT_FALSE(page.IsChecked(kSingleKindBoxes[2]));
    Click(page, kSingleKindBoxes[0]);
    // Back to set 1: the boxes must be filled from its flags again, without the weapons flag just
    // given to set 2.
    Choose(page, kShopSetList, 0);

    // Boxes and flags share one index, so the clicks on 2 and 9 must appear at exactly those
    // places.
    const BYTE first[kSingleKindShopCategories] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < kSingleKindShopCategories; ++i) {
        EXPECT_EQ(Data().shopSets[0].singleKindCategories[i], first[i]) << i;
        EXPECT_EQ(page.IsChecked(kSingleKindBoxes[i]), first[i] != 0) << i;
    }
    EXPECT_EQ(Data().shopSets[0].plusValueAlwaysZero, 1);
    EXPECT_EQ(Data().shopSets[1].singleKindCategories[0], 1);
}

TEST_F(SetTabFixture, ItemWeightsCopyToTheShopWithoutMoney)
{
    OpenDefaultDungeon();
    CItemSetTab& items = ItemPage();
    Click(items, kItemAddSet);  // the item page now shows set 2
    // Gives the source set a money weight, which must not arrive in the shop.
    Choose(items, kItemCategoryList, 10);
    TypeInto(items, ItemSetRowIds(0).weight, QStringLiteral("500"));
    Choose(items, kItemCategoryList, kShields);
    TypeInto(items, ItemSetRowIds(4).weight, QStringLiteral("44"));

    CShopSetTab& shop = ShopPage();
    // The curse level and the flag belong to the shop set and are set beforehand to show that
    // copying weights leaves them alone.
    Choose(shop, kShopEquipmentCurse, 6);
    Click(shop, kSingleKindBoxes[1]);
    // Moves away from the weapons, so that the return to them after the copy can be seen.
    Choose(shop, kShopCategoryList, kScrolls);
    // After a cancelled question the shop still has its own default weight of 10, not the 44 of
    // the item set.
    m_answers.Click(QStringLiteral("キャンセル"));
    Click(shop, kShopCopyItemWeights);
    EXPECT_EQ(Data().shopSets[0].weights[kShields][4], 10);

    m_answers.Click(QStringLiteral("OK"));
    Click(shop, kShopCopyItemWeights);
    ASSERT_EQ(m_answers.Shown().size(), 2u);
    EXPECT_EQ(m_answers.Shown()[1].text, QStringLiteral("道具の設定2の出やすさデータをコピーします。よろしいですか？"));
    EXPECT_EQ(m_answers.Shown()[1].caption, QStringLiteral("設定コピー"));
    const ItemSet& copied = Data().shopSets[0];
    EXPECT_EQ(copied.weights[kShields][4], 44);
    // Row 3 was never typed in item set 2 and is 0 there. It replaces the shop's 10, so the copy
    // overwrites the weights and does not merge them.
    EXPECT_EQ(copied.weights[kShields][3], 0);
    EXPECT_EQ(copied.weights[10][0], 0);
    EXPECT_EQ(copied.equipmentCurseLevel, 6);
    EXPECT_EQ(copied.singleKindCategories[1], 1);
    EXPECT_EQ(shop.ShownCategory(), kWeapons);
    EXPECT_EQ(shop.Text(WeightId(0)), QStringLiteral("0"));
}

TEST_F(SetTabFixture, ShopResetOfEveryCategoryClearsMoneyToo)
{
    OpenDefaultDungeon();
    // Written straight into the data, because the shop page has no money category to type it in.
    // The tabs are then shown anew to take up the change.
    Data().shopSets[0].weights[10][3] = 9;
    m_dialog->ShowAllTabs(false);
    m_answers.Click(QStringLiteral("全種類"));
    Click(ShopPage(), kShopResetWeights);
    EXPECT_EQ(Data().shopSets[0].weights[10][3], 0);
    EXPECT_EQ(Data().shopSets[0].weights[kWeapons][0], 0);
}

TEST_F(SetTabFixture, ShopSetsSurviveASaveAndTheGameReadsThem)
{
    OpenDefaultDungeon();
    CShopSetTab& page = ShopPage();
    ShowTab(kShopTab);
    Click(page, kShopAddSet);
    Choose(page, kShopCategoryList, kAmulets);
    // A kind far down the list of a category other than the first, so that a mix-up of rows or
    // categories in the file would show.
    TypeInto(page, WeightId(19), QStringLiteral("321"));
    Click(page, kSingleKindBoxes[5]);
    Choose(page, kShopOtherCurse, 7);

    const QString path = FolderPath(QStringLiteral("shops.rilomap"));
    m_dialog->SaveDungeonFile(path, false);
    const auto game = ReadAsTheGame(path);
    ASSERT_EQ(game->shopSetCount, 2);
    EXPECT_EQ(game->shopSets[1].weights[kAmulets][19], 321);
    EXPECT_EQ(game->shopSets[1].singleKindCategories[5], 1);
    EXPECT_EQ(game->shopSets[1].otherCurseLevel, 7);
    // The set that was not touched must come through the save unchanged as well.
    EXPECT_EQ(game->shopSets[0], Data().shopSets[0]);
    // A value copy, needed because SaveAndReopen replaces the dungeon data that Data() refers to.
    const ItemSet saved = Data().shopSets[1];

    SaveAndReopen(path);
    EXPECT_EQ(Data().shopSetCount, 2);
    EXPECT_EQ(Data().shopSets[1], saved);
    // Set 2 is chosen explicitly, since the box and the curse level checked below belong to it and
    // not to set 1.
    Choose(ShopPage(), kShopSetList, 1);
    EXPECT_TRUE(ShopPage().IsChecked(kSingleKindBoxes[5]));
    EXPECT_EQ(ShopPage().Selection(kShopOtherCurse), 7);
}

TEST_F(SetTabFixture, PictureOfTheShopTab)
{
    OpenDefaultDungeon();
    ShowTab(kShopTab);
    // Both kinds of check box are switched on so that the picture shows them checked, with the
    // shares of the shown category.
    Click(ShopPage(), kSingleKindBoxes[0]);
    Click(ShopPage(), kShopShareOfShownCategory);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-shop-tab.png"));
}
