// The 罠 page: trap names and tooltips, weight levels with their shares, the count level, the
// weight reset and what a save carries to the game.
#include "SetTabFixture.h"

#include "EditorPicture.h"

#include <QComboBox>

namespace {

// Rows count from 0, while TrapSet::levels is indexed by trap kind, one higher: the list at
// LevelId(1) edits levels[2]. levels[0] therefore belongs to no row, and a test that needs a value
// there writes it through Data().
int LevelId(int row)
{
    return TrapSetRowIds(row).level;
}

int ShareId(int row)
{
    return TrapSetRowIds(row).share;
}

}  // namespace

TEST_F(SetTabFixture, TrapRowsNameTheTwentyThreeKinds)
{
    OpenDefaultDungeon();
    CTrapSetTab& page = TrapPage();
    EXPECT_EQ(page.Text(TrapSetRowIds(0).name), QStringLiteral("矢の罠"));
    EXPECT_EQ(page.Text(TrapSetRowIds(16).name), QStringLiteral("装備はがしの罠"));
    EXPECT_EQ(page.Text(TrapSetRowIds(22).name), QStringLiteral("暴走の罠"));
    EXPECT_EQ(page.Control(TrapSetRowIds(1).name)->toolTip(), QStringLiteral("ダメージ＋力-1"));
    EXPECT_EQ(page.Control(TrapSetRowIds(22).name)->toolTip(), QStringLiteral("敵を暴走状態＋速度上昇"));
    auto* levels = qobject_cast<QComboBox*>(page.Control(LevelId(5)));
    ASSERT_EQ(levels->count(), 8);
    EXPECT_EQ(levels->itemText(7), QStringLiteral("50"));
    auto* counts = qobject_cast<QComboBox*>(page.Control(kTrapCountList));
    ASSERT_EQ(counts->count(), 8);
    EXPECT_EQ(counts->itemText(1), QStringLiteral("3～6個"));
    EXPECT_EQ(page.Selection(kTrapCountList), 1);
}

TEST_F(SetTabFixture, TrapSharesFollowTheWeightLevels)
{
    OpenDefaultDungeon();
    CTrapSetTab& page = TrapPage();
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("100"));
    EXPECT_EQ(page.Text(ShareId(1)), QStringLiteral("0"));

    // Level 1 gives row 1 the same weight that row 0 has in the default dungeon, so the single 100
    // splits into two shares of 50.
    Choose(page, LevelId(1), 1);
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("50"));
    EXPECT_EQ(page.Text(ShareId(1)), QStringLiteral("50"));
    EXPECT_EQ(Data().trapSets[0].levels[2], 1);
    EXPECT_TRUE(m_dialog->IsModified());

    // With row 0 at zero, the weights 50 and 10 are the whole total of 60. 50 / 60 is 83.33 %, and
    // 10 / 60 is 16.666 %, which is expected as 16.66: shares are cut after two decimals, not
    // rounded.
    Choose(page, LevelId(0), 0);
    Choose(page, LevelId(1), 7);   // 50
    Choose(page, LevelId(20), 4);  // 10
    EXPECT_EQ(page.Text(ShareId(1)), QStringLiteral("83.33"));
    EXPECT_EQ(page.Text(ShareId(20)), QStringLiteral("16.66"));
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("0"));
}

TEST_F(SetTabFixture, TrapWeightResetKeepsTheCountAndNewSetsStartEmpty)
{
    OpenDefaultDungeon();
    CTrapSetTab& page = TrapPage();
    // No list on the page reaches levels[0], so it is filled by hand. The reset has to clear it
    // too, which the check over all kTrapKindCount entries shows.
    Data().trapSets[0].levels[0] = 3;
    Choose(page, kTrapCountList, 6);
    Choose(page, LevelId(10), 5);
    // An answer is queued before the click that opens the question. Cancelling must leave the
    // weight of row 10, kept in levels[11], at 5.
    m_answers.Click(QStringLiteral("キャンセル"));
    Click(page, kTrapResetWeights);
    EXPECT_EQ(Data().trapSets[0].levels[11], 5);

    m_answers.Click(QStringLiteral("OK"));
    Click(page, kTrapResetWeights);
    // Index 1 is the second question of this test; index 0 is the one that was cancelled.
    EXPECT_EQ(m_answers.Shown()[1].text, QStringLiteral("出やすさをリセットします。よろしいですか？"));
    const TrapSet& set = Data().trapSets[0];
    EXPECT_TRUE(std::all_of(set.levels, set.levels + kTrapKindCount, [](int level) { return level == 0; }));
    EXPECT_EQ(set.countLevel, 6);
    EXPECT_EQ(set.reserved96, 1);
    EXPECT_EQ(page.Selection(LevelId(0)), 0);
    // With every weight at zero there is no total to divide by, and a share still reads 0.
    EXPECT_EQ(page.Text(ShareId(0)), QStringLiteral("0"));

    Click(page, kTrapAddSet);
    EXPECT_EQ(Data().trapSetCount, 2);
    EXPECT_EQ(page.Selection(kTrapCountList), 0);
    EXPECT_EQ(Data().trapSets[1], TrapSet{});
}

TEST_F(SetTabFixture, TrapSetsCopyAndDeleteAsItemSetsDo)
{
    OpenDefaultDungeon();
    CTrapSetTab& page = TrapPage();
    Click(page, kTrapAddSet);
    Choose(page, LevelId(3), 2);
    Click(page, kTrapAddSet);
    m_answers.Click(QStringLiteral("OK"));
    // The copy asks first and names its source set counted from 1, so the question says 2 although
    // the source is trapSets[1] and the target trapSets[2].
    Click(page, kTrapCopyPrevious);  // set 3 takes set 2
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("設定2のデータをコピーします。よろしいですか？"));
    EXPECT_EQ(Data().trapSets[2].levels[4], 2);
    EXPECT_EQ(page.Selection(LevelId(3)), 2);

    Choose(page, kTrapSetList, 0);
    m_answers.Click(QStringLiteral("OK"));
    Click(page, kTrapDeleteSet);
    // Deleting the first of three sets moves the others down. The former set 2, with its weight in
    // levels[4], is now trapSets[0], and row 3 shows 100 because that is the only weight in the
    // set.
    EXPECT_EQ(Data().trapSetCount, 2);
    EXPECT_EQ(Data().trapSets[0].levels[4], 2);
    EXPECT_EQ(page.ShownSet(), 0);
    EXPECT_EQ(page.Text(ShareId(3)), QStringLiteral("100"));
}

TEST_F(SetTabFixture, TrapSetsSurviveASaveAndTheGameReadsThem)
{
    OpenDefaultDungeon();
    CTrapSetTab& page = TrapPage();
    ShowTab(kTrapTab);
    Choose(page, kTrapCountList, 7);
    Choose(page, LevelId(21), 6);
    Click(page, kTrapAddSet);
    Choose(page, LevelId(13), 3);
    // The selection is set without Choose, so finding countLevel 4 in the second set of the file
    // shows that saving also takes over what the page's controls hold.
    page.SetSelection(kTrapCountList, 4);  // stored by the save

    const QString path = FolderPath(QStringLiteral("traps.rilomap"));
    m_dialog->SaveDungeonFile(path, false);
    const auto game = ReadAsTheGame(path);
    ASSERT_EQ(game->trapSetCount, 2);
    EXPECT_EQ(game->trapSets[0].countLevel, 7);
    EXPECT_EQ(game->trapSets[0].levels[22], 6);
    EXPECT_EQ(game->trapSets[1].levels[14], 3);
    EXPECT_EQ(game->trapSets[1].countLevel, 4);
    // The sets are copied by value before the reopening, because Data() is then asked for the
    // loaded dungeon's sets.
    const TrapSet saved[2] = {Data().trapSets[0], Data().trapSets[1]};

    SaveAndReopen(path);
    EXPECT_EQ(Data().trapSets[0], saved[0]);
    EXPECT_EQ(Data().trapSets[1], saved[1]);
    // The page is back on the first set after reopening: 7 and 6 are its values, whereas the
    // second set, shown before the save, has count level 4.
    EXPECT_EQ(TrapPage().Selection(kTrapCountList), 7);
    EXPECT_EQ(TrapPage().Selection(LevelId(21)), 6);
}

TEST_F(SetTabFixture, PictureOfTheTrapTab)
{
    OpenDefaultDungeon();
    ShowTab(kTrapTab);
    Choose(TrapPage(), LevelId(1), 7);
    Choose(TrapPage(), LevelId(20), 4);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-trap-tab.png"));
}
