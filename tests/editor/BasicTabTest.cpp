// The 基本 page: what it shows, the typing limits and the clamps on store, the lists and the
// tooltips.
#include "EditorFixture.h"

#include "common/dialog/ToolTipText.h"
#include "common/DungeonFileWriter.h"
#include "common/PackEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

namespace {

// Null when the control of that id is not a line edit, so pass only ids of text fields.
QLineEdit* EditOf(const DialogPage& page, int id)
{
    return qobject_cast<QLineEdit*>(page.Control(id));
}

}  // namespace

// Entry 0 stands for no item, so kind k sits at entry k + 1 and a list holds one entry more than
// its category: 35 weapons give 36 entries, the last at index 35.
TEST_F(EditorFixture, EquipmentListsHoldNoneThenTheKindsOfTheCategory)
{
    OpenEditor();
    const struct {
        int id;
        ItemCategory category;
        int count;
    } lists[] = {{kStartWeapon, kWeapons, 35}, {kStartShield, kShields, 32}, {kStartBracelet, kBracelets, 27}};
    for (const auto& list : lists) {
        auto* box = qobject_cast<QComboBox*>(Basic().Control(list.id));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), list.count + 1);
        EXPECT_EQ(box->itemText(0), QStringLiteral("なし"));
        // Comparing the last entry with the last name of the category catches a list filled from
        // another category or shifted by one.
        EXPECT_EQ(box->itemText(list.count), m_state->data.itemNames.Names(list.category).back());
        EXPECT_FALSE(box->itemText(1).isEmpty());
    }
}

// The text comes back clamped once the page has been left and opened again: 5000 turns return as
// 2000, 5 as 20 for the HP cap, and an empty text or a lone point as 1.
TEST_F(EditorFixture, TypedValuesAreClampedOnStoreAndShownAfterTheNextTabChange)
{
    OpenEditor();
    const struct {
        int id;
        QString typed;
        QString shownAfter;
    } cases[] = {
        {kTurnLimit, QStringLiteral("5000"), QStringLiteral("2000")},
        {kMaxHpCap, QStringLiteral("5"), QStringLiteral("20")},
        {kFloorCount, QString(), QStringLiteral("1")},
        {kLevelCap, QStringLiteral("."), QStringLiteral("1")},
        {kAutoSpawnTurns, QStringLiteral("150"), QStringLiteral("100")},
        {kTurnLimit, QStringLiteral("12345"), QStringLiteral("1234")},  // a fifth digit cannot be typed
    };
    // The cases share one dialog and run in order. kTurnLimit comes up twice, so the value checked
    // at the end is the 1234 of the last case, not the 2000 of the first.
    auto* tabs = m_dialog->findChild<QTabWidget*>();
    for (const auto& c : cases) {
        Type(c.id, c.typed);
        // Setting the index a tab widget already has changes nothing, so the page must really be
        // left before the return to index 0.
        tabs->setCurrentIndex(2);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(Basic().Text(c.id), c.shownAfter) << c.typed.toStdString();
    }
    EXPECT_EQ(Data().basic.turnLimit, 1234);
    EXPECT_EQ(Data().basic.maxHpCap, 20);
    EXPECT_EQ(Data().basic.floorCount, 1);
    EXPECT_EQ(Data().basic.levelCap, 1);
    EXPECT_EQ(Data().basic.autoSpawnTurns, 100);
}

// The limit of eight characters holds for typing alone: of ten typed kana the last two are
// dropped, while a longer text set by the program stays whole.
TEST_F(EditorFixture, TypingLimitStopsTypingButKeepsLongerTextsOfTheProgram)
{
    OpenEditor();
    Type(kDungeonName, QStringLiteral("あいうえおかきくけこ"));
    EXPECT_EQ(Basic().Text(kDungeonName), QStringLiteral("あいうえおかきく"));

    QLineEdit* edit = EditOf(Basic(), kFloorCount);
    Basic().SetText(kFloorCount, QStringLiteral("999999"));
    edit->setFocus();
    // Moves the cursor to the end without selecting. With a selection the key would replace the
    // text instead of meeting the limit.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_7);
    EXPECT_EQ(edit->text(), QStringLiteral("999999"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("99999"));
}

TEST_F(EditorFixture, StoredPageGoesIntoTheBasicSettings)
{
    OpenEditor();
    Type(kDungeonName, QStringLiteral("試験の迷宮"));
    Type(kAuthor, QStringLiteral("作者"));
    Type(kFloorCount, QStringLiteral("12"));
    Basic().SetChecked(kThemedThief, true);
    Basic().SetChecked(kTrapsUnbreakable, true);
    Basic().SetChecked(kNoLevelUpFromKills, false);
    // Selection 0 is stored as kind 0 with the flag clear, selection 5 as kind 4 with the flag
    // set. The flag is what tells no weapon from the first weapon.
    Basic().SetSelection(kStartWeapon, 0);
    Basic().SetSelection(kStartShield, 5);
    Basic().StoreBasicTab();
    const BasicSettings& basic = Data().basic;
    EXPECT_EQ(std::u16string(basic.name), u"試験の迷宮");
    EXPECT_EQ(std::u16string(basic.author), u"作者");
    EXPECT_EQ(basic.floorCount, 12);
    EXPECT_EQ(basic.themedHouseAllowed[7], 1);
    EXPECT_EQ(basic.trapsUnbreakable, 1);
    EXPECT_EQ(basic.noLevelUpFromEnemyKills, 0);
    EXPECT_EQ(basic.startWeaponKind, 0);
    EXPECT_EQ(basic.hasStartWeapon, 0);
    EXPECT_EQ(basic.startShieldKind, 4);
    EXPECT_EQ(basic.hasStartShield, 1);
}

// StoreBasicTab leaves empty names alone. GatherAllTabs fills both in, on the page as well as in
// the image it packs.
TEST_F(EditorFixture, EmptyNamesStayEmptyUntilASaveFillsThem)
{
    OpenEditor();
    Type(kDungeonName, QString());
    Type(kAuthor, QString());
    Basic().StoreBasicTab();
    EXPECT_EQ(Basic().Text(kDungeonName), QString());
    std::vector<BYTE> image;
    ASSERT_TRUE(m_dialog->GatherAllTabs(image));
    EXPECT_EQ(Basic().Text(kDungeonName), QStringLiteral("ダンジョン"));
    EXPECT_EQ(Basic().Text(kAuthor), QStringLiteral("作成者"));
    // Loading the image again proves that the filled-in names reached the packed bytes and not
    // just the page.
    auto readBack = std::make_unique<CFloorData>();
    ASSERT_TRUE(readBack->Load(image.data(), static_cast<std::uint32_t>(image.size())));
    EXPECT_EQ(std::u16string(readBack->basic.name), u"ダンジョン");
    EXPECT_EQ(std::u16string(readBack->basic.author), u"作成者");
}

// A page change refreshes the controls without any act of the user, so the flag has to stay clear
// until the click on the check box.
TEST_F(EditorFixture, UserChangesMarkTheDataModifiedButRefreshesDoNot)
{
    OpenEditor();
    EXPECT_FALSE(m_dialog->IsModified());
    auto* tabs = m_dialog->findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(m_dialog->IsModified());

    auto* box = qobject_cast<QCheckBox*>(Basic().Control(kThemedBird));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->IsModified());
}

TEST_F(EditorFixture, ListConfirmationAndTypingMarkTheDataModified)
{
    OpenEditor();
    auto* list = qobject_cast<QComboBox*>(Basic().Control(kStartBracelet));
    // A combo box sends activated when the user picks an entry, not when code changes the index,
    // so emitting it stands in for the pick.
    emit list->activated(3);
    EXPECT_TRUE(m_dialog->IsModified());

    // Loading clears the flag, so the check after the typing cannot pass on what the list pick
    // left behind.
    m_dialog->LoadBuiltInDungeon(kFirstDungeonEntry);
    EXPECT_FALSE(m_dialog->IsModified());
    Type(kLevelCap, QStringLiteral("50"));
    EXPECT_TRUE(m_dialog->IsModified());
}

// The begin call reports through its flag whether it was the one that started the guard. The end
// call gets the same flag back: with false the guard stays on and SetModified has no effect, with
// true it ends.
TEST(RefreshGuard, OnlyTheOutermostBeginEndsTheGuard)
{
    EditorState state;
    CEditorDialog dialog(state);
    bool outer = false;
    bool inner = false;
    dialog.SetRefreshing(true, &outer);
    dialog.SetRefreshing(true, &inner);
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
    dialog.SetRefreshing(false, &inner);
    dialog.SetModified();
    EXPECT_FALSE(dialog.IsModified());
    dialog.SetRefreshing(false, &outer);
    dialog.SetModified();
    EXPECT_TRUE(dialog.IsModified());
}

// The same rule by scope: the end of the inner guard must leave the outer one in force, so
// SetModified is still ignored after the inner block.
TEST(RefreshGuard, NestedScopesKeepTheGuardUntilTheOutermostEnds)
{
    EditorState state;
    CEditorDialog dialog(state);
    {
        const RefreshGuard outer(dialog);
        {
            const RefreshGuard inner(dialog);
        }
        dialog.SetModified();
        EXPECT_FALSE(dialog.IsModified());
    }
    dialog.SetModified();
    EXPECT_TRUE(dialog.IsModified());
}

TEST_F(EditorFixture, ToolTipsCarryTheirTextsAndLongLinesWrapAt256Pixels)
{
    OpenEditor();
    EXPECT_EQ(Basic().Control(kTrapsUnbreakable)->toolTip(), QStringLiteral("必ず壊れる罠を除く"));
    EXPECT_EQ(Basic().Control(kAutoSpawnTurns)->toolTip(), QStringLiteral("0の時、自動設置しない"));
    EXPECT_EQ(Basic().Control(kThemedThief)->toolTip(), QStringLiteral("蛇、ガーゴイル、魚、ペンギン、盗賊のみ"));
    EXPECT_EQ(Basic().Control(kThemedSacrifice)->toolTip(), QStringLiteral("ネコ、ネズミのみ"));

    // Where the lines break depends on the font, so each line is measured against the wrap width
    // and the wording is compared with the breaks taken out.
    const QString multiLine = Basic().Control(kTrapsUsableAsItems)->toolTip();
    const QFontMetrics metrics(QToolTip::font());
    const QStringList lines = multiLine.split(u'\n');
    EXPECT_GE(lines.size(), 3);
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), kToolTipWrapWidth) << line.toStdString();
    }
    EXPECT_EQ(QString(multiLine).remove(u'\n'),
              QStringLiteral("罠が常時可視状態になる敵が移動した後に罠にかかるようになり"
                             "罠で敵を倒した時も、経験値を獲得できるようになる"));
    // Without this attribute on the window, Qt shows tooltips only while the window is active.
    EXPECT_TRUE(m_dialog->testAttribute(Qt::WA_AlwaysShowToolTips));
}
