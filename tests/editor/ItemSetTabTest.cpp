// The 道具 page: rows and shares of a category, weight entry with its clamp, the curse lists, the
// set list (add, copy, delete), the weight reset, and what a save carries to the game. The set
// list and the rows are shared with the 店 page.
#include "SetTabFixture.h"

#include "DefaultDungeon.h"
#include "EditorPicture.h"
#include "FormatPercent.h"
#include "ItemKindToolTips.h"

#include <QApplication>
#include <QComboBox>
#include <QToolTip>
#include <QLineEdit>

namespace {

int WeightId(int row)
{
    return ItemSetRowIds(row).weight;
}

int ShareId(int row)
{
    return ItemSetRowIds(row).share;
}

int NameId(int row)
{
    return ItemSetRowIds(row).name;
}

}  // namespace

TEST_F(SetTabFixture, RowsShowTheKindsOfTheCategoryWithTheirShares)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    // A copy, not a reference, so that the comparison at the end can notice a weight written while
    // the rows were being filled.
    const ItemSet shownSet = Data().itemSets[0];
    EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(kItemCategoryList))->count(), 11);
    EXPECT_EQ(page.Text(NameId(0)), m_state->data.itemNames.Names(kWeapons).front());
    EXPECT_EQ(page.Text(WeightId(0)), QStringLiteral("10"));
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("0.411"));  // 10 of 2430
    EXPECT_EQ(page.Control(NameId(0))->toolTip(), QStringLiteral("攻+3 合成4　300G"));
    // Line breaks are taken out before comparing, because the place where a tooltip wraps is not
    // part of what is checked here.
    EXPECT_EQ(page.Control(NameId(11))->toolTip().remove(u'\n'), QStringLiteral("攻+15 合成3　16000G竜特攻"));

    // First and last rows of differing categories. The last bracelet has weight 0 in the default
    // dungeon, so its share is 0 although the row has a name.
    const struct {
        int category;
        int row;
        QString name;
        QString share;
    } rows[] = {
        {kArrows, 0, QStringLiteral("木の矢(1～4本)"), QStringLiteral("0.411")},
        {kArrows, 29, QStringLiteral("毒の矢(24～40本)"), QStringLiteral("0.411")},
        {kBombs, 4, QStringLiteral("爆弾(12～24個)"), QStringLiteral("0.411")},
        {kBracelets, 26, m_state->data.itemNames.Names(kBracelets).back(), QStringLiteral("0")},
        {10, 7, QStringLiteral("6144～8191G"), QStringLiteral("0.411")},
    };
    // The loop ends on category 10, the money, and the checks after it rely on that category still
    // being shown.
    for (const auto& r : rows) {
        Choose(page, kItemCategoryList, r.category);
        EXPECT_EQ(page.Text(NameId(r.row)), r.name);
        EXPECT_EQ(page.Text(ShareId(r.row)), r.share) << r.name.toStdString();
    }
    // Rows beyond the money's eight kinds: no name, an empty field that takes no typing, share 0.
    EXPECT_EQ(page.Text(NameId(8)), QString());
    EXPECT_EQ(page.Text(WeightId(8)), QString());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(page.Control(WeightId(8)))->isReadOnly());
    EXPECT_EQ(page.Text(ShareId(8)), QStringLiteral("0"));
    EXPECT_EQ(page.Control(NameId(8))->toolTip(), QString());
    // Filling the rows of one category after another stores nothing into the wrong kinds.
    EXPECT_EQ(Data().itemSets[0], shownSet);
    EXPECT_FALSE(m_dialog->IsModified());
}

TEST_F(SetTabFixture, NameToolTipsFollowTheShownCategory)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    const struct {
        int category;
        int row;
        QString text;
    } tips[] = {
        {kWeapons, 20, QStringLiteral("攻+2 合成3　5000G\n壁掘 壊れる")},
        {kShields, 19, QStringLiteral("防+50 合成2　27000G\n正面のみ")},
        {kArrows, 20, QStringLiteral("攻7　80G\n敵や壁を貫通")},
        {kBombs, 3, QStringLiteral("投げると爆発　500G")},
        {kBracelets, 16, QStringLiteral("敵表示　15000G")},
        {kAmulets, 0, QStringLiteral("衰弱無効　400G")},
        {kRiceBalls, 0, QStringLiteral("お腹+50　150G")},
        {kGrass, 0, QStringLiteral("効果なし　50G")},
        {kStaffs, 0, QStringLiteral("混乱状態にする　1500G")},
        {kScrolls, 0, QStringLiteral("道具を識別する　500G")},
        {10, 5, QStringLiteral("投げると金額の10分の1のダメージ")},
    };
    for (const auto& tip : tips) {
        Choose(page, kItemCategoryList, tip.category);
        // The tooltip may wrap a long line further, never change the text.
        EXPECT_EQ(page.Control(NameId(tip.row))->toolTip().remove(u'\n'), QString(tip.text).remove(u'\n'));
        // An expected line break must survive in some form, while a tip expected on one line may
        // have been wrapped or not.
        EXPECT_TRUE(page.Control(NameId(tip.row))->toolTip().contains(u'\n') || !tip.text.contains(u'\n'));
    }
    // Asks the text function directly for every row, including those past the kinds of a category:
    // these must give an empty text, and the others a text of at most 28 UTF-16 units.
    for (int category = 0; category < kItemCategoryCount; ++category) {
        for (int row = 0; row < kKindsPerCategory; ++row) {
            const QString text = ItemKindToolTip(category, row);
            EXPECT_EQ(text.isEmpty(), row >= kDefaultKindCounts[category]) << category << " " << row;
            EXPECT_LE(text.size(), 28) << text.toStdString();
        }
    }
}

TEST_F(SetTabFixture, TypedWeightsAreStoredAtOnceClampedAndReshareTheRows)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    // 99999 is above the largest weight, 65535, so the stored value is clamped while the field
    // keeps the typed digits.
    TypeInto(page, WeightId(1), QStringLiteral("99999"));
    EXPECT_EQ(Data().itemSets[0].weights[kWeapons][1], 65535);
    EXPECT_EQ(page.Text(WeightId(1)), QStringLiteral("99999"));  // shown as typed until shown again
    EXPECT_TRUE(m_dialog->IsModified());
    // The default weights add up to 2430. Without this row's old 10 that leaves 2420, and the
    // clamped weight counts in both the part and the total: 65535 of 67955, about 96.4 percent.
    EXPECT_EQ(page.Text(ShareId(1)), FormatPercent(65535.0f / (2420.0f + 65535.0f) * 100.0f));

    TypeInto(page, WeightId(2), QStringLiteral("123456"));  // a sixth digit cannot be typed
    EXPECT_EQ(page.Text(WeightId(2)), QStringLiteral("12345"));
    // An empty field counts as weight 0 instead of keeping the old 10.
    TypeInto(page, WeightId(3), QString());
    EXPECT_EQ(Data().itemSets[0].weights[kWeapons][3], 0);
    EXPECT_EQ(page.Text(ShareId(3)), QStringLiteral("0"));
    // TypeInto clears the field first, so with every letter refused it stays empty and does not
    // fall back to the old weight.
    TypeInto(page, WeightId(4), QStringLiteral("abc"));  // letters do not get through
    EXPECT_EQ(page.Text(WeightId(4)), QString());

    // Leaving the category and coming back fills the rows from the stored weights, which replaces
    // the typed 99999 by the clamped 65535.
    Choose(page, kItemCategoryList, kShields);
    Choose(page, kItemCategoryList, kWeapons);
    EXPECT_EQ(page.Text(WeightId(1)), QStringLiteral("65535"));
}

TEST_F(SetTabFixture, ChoosingAnotherSetResetsTheCategoryButATabChangeKeepsIt)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    // A second set is needed so that the set list has another entry to choose; adding it also
    // shows it, as index 1.
    Click(page, kItemAddSet);
    Choose(page, kItemCategoryList, kScrolls);
    // Goes to the first tab and back: neither the shown set nor the category may be lost on the
    // way.
    ShowTab(kItemTab);
    ShowTab(0);
    ShowTab(kItemTab);
    EXPECT_EQ(page.ShownCategory(), kScrolls);
    EXPECT_EQ(page.ShownSet(), 1);
    // Unlike the tab change, a choice in the set list starts again at the first category, both in
    // the page's state and in the visible list.
    Choose(page, kItemSetList, 0);
    EXPECT_EQ(page.ShownCategory(), kWeapons);
    EXPECT_EQ(page.Selection(kItemCategoryList), 0);
    EXPECT_EQ(page.ShownSet(), 0);
}

TEST_F(SetTabFixture, AddCopyAndDeleteWorkOnTheWholeSet)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    Choose(page, kItemEquipmentCurse, 3);
    Click(page, kItemAddSet);  // set 2, all zero
    EXPECT_EQ(Data().itemSetCount, 2);
    EXPECT_EQ(Data().itemSets[0].equipmentCurseLevel, 3);  // the shown set was stored first
    EXPECT_EQ(Data().itemSets[1], ItemSet{});
    EXPECT_EQ(page.Text(WeightId(0)), QStringLiteral("0"));
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("0"));
    // The only weight other than zero in the set, so it takes the whole share: 7 of 7 is 100.
    TypeInto(page, WeightId(0), QStringLiteral("7"));
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("100"));
    // Weight 3 makes set 3 differ from set 1 before the copy; without it the comparison after the
    // copy would still need the other weights to tell them apart.
    Click(page, kItemAddSet);  // set 3
    TypeInto(page, WeightId(0), QStringLiteral("3"));

    // On the last set "next" offers set 1; on set 1 "previous" offers the last.
    m_answers.Click(QStringLiteral("OK"));
    Click(page, kItemCopyNext);
    EXPECT_EQ(Data().itemSets[2], Data().itemSets[0]);
    Choose(page, kItemSetList, 0);
    m_answers.Click(QStringLiteral("キャンセル"));
    Click(page, kItemCopyPrevious);
    // Both questions are recorded, the cancelled one included, so their texts show which set each
    // direction picked when it wrapped around.
    ASSERT_EQ(m_answers.Shown().size(), 2u);
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("設定1のデータをコピーします。よろしいですか？"));
    EXPECT_EQ(m_answers.Shown()[1].text, QStringLiteral("設定3のデータをコピーします。よろしいですか？"));
    EXPECT_EQ(m_answers.Shown()[1].caption, QStringLiteral("設定コピー"));
    EXPECT_EQ(Data().itemSets[0].weights[kWeapons][0], 10);

    // Deleting set 2 of 3 moves the old set 3 into its place and shows set 1.
    const ItemSet third = Data().itemSets[2];
    Choose(page, kItemSetList, 1);
    m_answers.Click(QStringLiteral("OK"));
    Click(page, kItemDeleteSet);
    EXPECT_EQ(Data().itemSetCount, 2);
    EXPECT_EQ(Data().itemSets[1], third);
    EXPECT_EQ(page.ShownSet(), 0);
    EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(kItemSetList))->count(), 2);
    // The entries are named by position, so the old set 3 is now listed as set 2.
    EXPECT_EQ(qobject_cast<QComboBox*>(page.Control(kItemSetList))->itemText(1), QStringLiteral("設定2"));
}

TEST_F(SetTabFixture, SetListRefusalsChangeNothing)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    const ItemSet before = Data().itemSets[0];
    // With a single set there is neither another one to copy from nor one that may be deleted.
    const struct {
        int button;
        QString caption;
        QString text;
    } refusals[] = {
        {kItemCopyPrevious, QStringLiteral("設定コピー"), QStringLiteral("コピーできる設定が存在しません")},
        {kItemCopyNext, QStringLiteral("設定コピー"), QStringLiteral("コピーできる設定が存在しません")},
        {kItemDeleteSet, QStringLiteral("削除"), QStringLiteral("これ以上削除できません")},
    };
    // The recorded messages pile up over the loop, so each round looks at the last one.
    for (const auto& refusal : refusals) {
        m_answers.Click(QStringLiteral("OK"));
        Click(page, refusal.button);
        EXPECT_EQ(m_answers.Shown().back().caption, refusal.caption);
        EXPECT_EQ(m_answers.Shown().back().text, refusal.text);
    }
    EXPECT_EQ(Data().itemSetCount, 1);
    EXPECT_EQ(Data().itemSets[0], before);
    // A refused command must not mark the dungeon as changed, or closing it would ask about
    // changes that do not exist.
    EXPECT_FALSE(m_dialog->IsModified());

    // Fills the list by calling the page directly; only the click that goes one beyond
    // kMaxSetCount has to pass through the button and its message.
    while (Data().itemSetCount < kMaxSetCount) {
        page.AddItemSet();
    }
    m_answers.Click(QStringLiteral("OK"));
    Click(page, kItemAddSet);
    EXPECT_EQ(m_answers.Shown().back().text, QStringLiteral("これ以上追加できません"));
    EXPECT_EQ(m_answers.Shown().back().caption, QStringLiteral("新規追加"));
    EXPECT_EQ(Data().itemSetCount, kMaxSetCount);
}

TEST_F(SetTabFixture, WeightResetClearsEveryCategoryOrTheShownOne)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    Choose(page, kItemCategoryList, kGrass);
    // Cancelling must leave both the weights and the changed mark alone, which is why this comes
    // before the resets that do set the mark.
    m_answers.Click(QStringLiteral("キャンセル"));
    Click(page, kItemResetWeights);
    EXPECT_EQ(Data().itemSets[0].weights[kGrass][0], 10);
    EXPECT_FALSE(m_dialog->IsModified());

    // Only the grass weights go to 0; the staffs keep their 10 and the page stays on the grass.
    m_answers.Click(QStringLiteral("選択中の種類のみ"));
    Click(page, kItemResetWeights);
    EXPECT_EQ(Data().itemSets[0].weights[kGrass][0], 0);
    EXPECT_EQ(Data().itemSets[0].weights[kStaffs][0], 10);
    EXPECT_EQ(page.ShownCategory(), kGrass);
    EXPECT_EQ(page.Text(WeightId(0)), QStringLiteral("0"));
    EXPECT_TRUE(m_dialog->IsModified());

    // A reset of every category also returns the page to the weapons, while the reset of one
    // category above kept the shown one.
    m_answers.Click(QStringLiteral("全種類"));
    Click(page, kItemResetWeights);
    for (const auto& category : Data().itemSets[0].weights) {
        EXPECT_TRUE(std::all_of(std::begin(category), std::end(category), [](int w) { return w == 0; }));
    }
    EXPECT_EQ(page.ShownCategory(), kWeapons);
    EXPECT_EQ(m_answers.Shown().front().buttons,
              (QStringList{QStringLiteral("全種類"), QStringLiteral("選択中の種類のみ"), QStringLiteral("キャンセル")}));
}

TEST_F(SetTabFixture, ItemSetsSurviveASaveAndTheGameReadsThem)
{
    OpenDefaultDungeon();
    CItemSetTab& page = ItemPage();
    ShowTab(kItemTab);
    Choose(page, kItemEquipmentCurse, 7);
    Choose(page, kItemOtherCurse, 2);
    Click(page, kItemPlusValueZero);
    Choose(page, kItemCategoryList, kStaffs);
    // 65535 is the largest weight and must reach the file unchanged, in contrast to the 70000
    // typed below, which is clamped to it.
    TypeInto(page, WeightId(27), QStringLiteral("65535"));
    // Adding the set also stores the curse levels and the plus value flag chosen for set 1, which
    // the reader is asked for below.
    Click(page, kItemAddSet);
    Choose(page, kItemCategoryList, 10);
    TypeInto(page, WeightId(7), QStringLiteral("70000"));
    Choose(page, kItemOtherCurse, 5);  // stored by the save, not by its change

    const QString path = FolderPath(QStringLiteral("items.rilomap"));
    m_dialog->SaveDungeonFile(path, false);
    const auto game = ReadAsTheGame(path);
    ASSERT_EQ(game->itemSetCount, 2);
    EXPECT_EQ(game->itemSets[0].equipmentCurseLevel, 7);
    EXPECT_EQ(game->itemSets[0].otherCurseLevel, 2);
    EXPECT_EQ(game->itemSets[0].plusValueAlwaysZero, 1);
    EXPECT_EQ(game->itemSets[0].weights[kStaffs][27], 65535);
    EXPECT_EQ(game->itemSets[1].weights[10][7], 65535);
    EXPECT_EQ(game->itemSets[1].otherCurseLevel, 5);
    // Taken out as values before the editor is closed, since Data() afterwards gives what was read
    // back from the file.
    const ItemSet saved[2] = {Data().itemSets[0], Data().itemSets[1]};

    SaveAndReopen(path);
    EXPECT_EQ(Data().itemSetCount, 2);
    EXPECT_EQ(Data().itemSets[0], saved[0]);
    EXPECT_EQ(Data().itemSets[1], saved[1]);
    // The controls are checked besides the data: the reopened page has to show the first set's
    // values, not just hold them.
    EXPECT_EQ(ItemPage().Selection(kItemEquipmentCurse), 7);
    EXPECT_TRUE(ItemPage().IsChecked(kItemPlusValueZero));
}

TEST_F(SetTabFixture, PictureOfTheItemTab)
{
    OpenDefaultDungeon();
    ShowTab(kItemTab);
    Choose(ItemPage(), kItemCategoryList, kArrows);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-item-tab.png"));

    QWidget* name = ItemPage().Control(NameId(20));
    // Shows the tip at once at a point inside the name, without a mouse move and the hover delay.
    QToolTip::showText(name->mapToGlobal(QPoint(4, 4)), name->toolTip(), name);
    QWidget* tip = nullptr;
    // Qt gives no access to its tooltip widget, so it is searched among the top-level widgets by
    // the name of its internal class.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            tip = widget;
        }
    }
    ASSERT_NE(tip, nullptr);
    SavePicture(tip, QStringLiteral("item-kind-tooltip.png"));
    // The tip is a top-level window of its own and would otherwise stay open past this test.
    QToolTip::hideText();
}
