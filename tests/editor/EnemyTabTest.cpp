// The 敵 page: the special-action list of each family with its value lists, the clamps on store,
// the trait texts, the tooltips, and a dungeon saved with edited kinds as the game reads it.
#include "PageDriving.h"

#include "EnemyTab.h"
#include "common/MessageTables.h"
#include "common/PackEntries.h"

#include <QFile>
#include <QLineEdit>

#include <memory>

namespace {

// Turns UTF-8 literals into the list type that Entries returns, so that whole lists can be
// compared at once.
QStringList List(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

}  // namespace

// The enemy page is page 1 of the dialog. Both helpers need OpenEditor first, because m_dialog is
// null until then.
class EnemyTabTest : public EditorFixture {
protected:
    CEnemyTab& Enemy() const { return *dynamic_cast<CEnemyTab*>(m_dialog->Page(1)); }
    void ShowKind(int kind) const { Choose(Enemy(), kEnemyKindList, kind); }
};

TEST_F(EnemyTabTest, KindListHoldsEveryKindAndChangingKindsMarksNothingModified)
{
    OpenEditor();
    ShowTab(m_dialog.get(), 1);
    const QStringList kinds = Entries(Enemy(), kEnemyKindList);
    ASSERT_EQ(kinds.size(), kEnemyKindCount);
    EXPECT_EQ(kinds[0], QString::fromUtf16(MonsterNameTable[0]));
    EXPECT_EQ(kinds[177], QString::fromUtf16(MonsterNameTable[177]));
    // Two switches of kind without an edit must leave the dialog unmodified, although leaving a
    // kind stores its fields. One typed value must then set the flag.
    ShowKind(40);
    ShowKind(3);
    EXPECT_EQ(Enemy().ShownKind(), 3);
    EXPECT_FALSE(m_dialog->IsModified());
    TypeInto(Enemy(), kEnemyAttack, QStringLiteral("7"));
    EXPECT_TRUE(m_dialog->IsModified());
}

TEST_F(EnemyTabTest, EachFamilyOffersTheConditionBlowAndItsOwnActions)
{
    OpenEditor();
    // Kinds 13 and 14 are neighbours with different lists, which pins the border between two
    // families. Index 0 is no action and index 1 the condition blow in each list, so a family's
    // own actions start at index 2.
    const struct {
        int kind;
        QStringList actions;
    } cases[] = {
        {0, List({"なし", "状態異常追加攻撃"})},
        {13, List({"なし", "状態異常追加攻撃"})},
        {14, List({"なし", "状態異常追加攻撃", "矢を撃つ", "貫通矢を撃つ"})},
        {21, List({"なし", "状態異常追加攻撃", "砲弾を撃つ"})},
        {70, List({"なし", "状態異常追加攻撃", "闇の魔法"})},
        {81, List({"なし", "状態異常追加攻撃", "杖の回数減少攻撃"})},
        {149, List({"なし", "状態異常追加攻撃", "お金盗み＋逃走", "お金盗み"})},
        {177, List({"なし", "状態異常追加攻撃", "弱化攻撃"})},
    };
    for (const auto& c : cases) {
        ShowKind(c.kind);
        EXPECT_EQ(Entries(Enemy(), kEnemySpecialAction), c.actions) << "kind " << c.kind;
    }
}

TEST_F(EnemyTabTest, ChoosingAnActionOffersItsValuesFromTheFirstAndStoresItsNumber)
{
    OpenEditor();
    ShowKind(15);
    // Choosing an action refills the range, parameter and uses lists, and this alone already
    // counts as a modification.
    Choose(Enemy(), kEnemySpecialAction, 3);  // 貫通矢を撃つ
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialRange), List({"8方向全てのマス"}));
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialParam), List({"なし"}));
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialUses).size(), 8);
    EXPECT_TRUE(m_dialog->IsModified());

    Choose(Enemy(), kEnemySpecialAction, 1);  // 状態異常追加攻撃
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialParam).size(), 30);
    // The first entry of each refilled list is selected without a further choice.
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialParam), QStringLiteral("衰弱20ターン"));
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialRange), QStringLiteral("通常攻撃と同じ"));
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialUses), QStringLiteral("制限なし"));
    // Index 29 is the last of the 30 entries, and index 7 reads as seven uses, so both choices
    // differ from the first entries selected by the refill.
    Choose(Enemy(), kEnemySpecialParam, 29);
    Choose(Enemy(), kEnemySpecialUses, 7);
    // Leaving kind 15 stores it, and coming back fills the lists from the stored numbers, so both
    // directions are tested.
    ShowKind(16);
    ShowKind(15);
    // The stored action is a number of its own and not the list index: index 1 is stored as 8. The
    // parameter and the uses are stored as their indexes, 29 and 7.
    EXPECT_EQ(Data().enemyParams[15].specialAction, 8);
    EXPECT_EQ(Data().enemyParams[15].specialParam, 29);
    EXPECT_EQ(Data().enemyParams[15].specialUses, 7);
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialParam), QStringLiteral("ランダムD"));
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialUses), QStringLiteral("7回"));

    // A new action starts its lists from their first entries again.
    Choose(Enemy(), kEnemySpecialAction, 2);  // 矢を撃つ
    // The uses index 7 chosen for the previous action must not carry over to the new one.
    EXPECT_EQ(Enemy().Selection(kEnemySpecialUses), 0);
    // Without an action the uses and range lists shrink to the single entry なし.
    Choose(Enemy(), kEnemySpecialAction, 0);
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialUses), List({"なし"}));
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialRange), List({"なし"}));

    ShowKind(70);  // 闇の魔法 reaches by the range table
    Choose(Enemy(), kEnemySpecialAction, 2);
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialRange).size(), 10);
    EXPECT_EQ(Entries(Enemy(), kEnemySpecialRange).back(), QStringLiteral("15マス"));
    // Index 9 is the last of the ten ranges and is stored as 9, while the action at index 2 of
    // this family is stored as 12. Showing kind 0 triggers that store.
    Choose(Enemy(), kEnemySpecialRange, 9);
    ShowKind(0);
    EXPECT_EQ(Data().enemyParams[70].specialAction, 12);
    EXPECT_EQ(Data().enemyParams[70].specialRange, 9);
}

TEST_F(EnemyTabTest, FieldsAreClampedOnStoreAndTypingIsLimited)
{
    OpenEditor();
    ShowKind(20);
    // Two limits work together here. Typing stops at the length of the field, so 12345 ends as
    // 1234 hit points; the store then brings the value into range, so a defence of 150 becomes 100
    // and 0 hit points become 1.
    const struct {
        int id;
        QString typed;
        QString shownAfter;
    } cases[] = {
        {kEnemyHitPoints, QStringLiteral("0"), QStringLiteral("1")},
        {kEnemyHitPoints, QStringLiteral("12345"), QStringLiteral("1234")},  // a fifth digit cannot be typed
        {kEnemyAttack, QStringLiteral("."), QStringLiteral("0")},
        {kEnemyDefence, QStringLiteral("150"), QStringLiteral("100")},
        {kEnemyExperience, QStringLiteral("1234567"), QStringLiteral("12345")},
        {kEnemyWakeOnPlacement, QStringLiteral("101"), QStringLiteral("100")},
        {kEnemyDropChance, QString(), QStringLiteral("0")},
        {kEnemySpecialHpLow, QStringLiteral("999"), QStringLiteral("100")},
        {kEnemyChanceOutOfSight, QStringLiteral("ab42"), QStringLiteral("42")},  // letters cannot be typed
    };
    for (const auto& c : cases) {
        TypeInto(Enemy(), c.id, c.typed);
        // Turning to another page stores the fields and coming back shows the stored values, so
        // the text is compared after the clamp.
        ShowTab(m_dialog.get(), 2);
        ShowTab(m_dialog.get(), 1);
        EXPECT_EQ(Enemy().Text(c.id), c.shownAfter) << c.typed.toStdString();
    }
    // The two rows for hit points run in order on the same kind, so the second one, 1234, is what
    // remains in the data.
    const EnemyParam& enemy = Data().enemyParams[20];
    EXPECT_EQ(enemy.hitPoints, 1234);
    EXPECT_EQ(enemy.attack, 0);
    EXPECT_EQ(enemy.defence, 100);
    EXPECT_EQ(enemy.experience, 12345);
    EXPECT_EQ(enemy.specialChanceOutOfSight, 42);

    // A stored experience above what can be typed is shown whole and kept.
    Data().enemyParams[21].experience = 999999;
    ShowKind(21);
    EXPECT_EQ(Enemy().Text(kEnemyExperience), QStringLiteral("999999"));
    // Leaving kind 21 stores its field again. A clamp to the five digits that can be typed would
    // change a kind nobody edited.
    ShowKind(20);
    EXPECT_EQ(Data().enemyParams[21].experience, 999999);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Enemy().Control(kEnemyHitPoints))->alignment() & Qt::AlignRight);
}

TEST_F(EnemyTabTest, TraitTextNamesTheFixedTraitsOfTheKind)
{
    OpenEditor();
    // Kinds without fixed traits give an empty text; several traits are joined by 、 in one field.
    const struct {
        int kind;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "火に強い"},
        {8, "無敵、投げ無効、杖弾無効、巻物無効、キャラ追跡"},
        {133, "悪魔属性、人工属性、階段から離れない"},
        {147, ""},
        {169, "霊属性、加速、透明、水路移動可能、壁移動可能、浮遊、たまにランダム移動"},
        {177, "霊属性、回復しない、火に弱い"},
    };
    for (const auto& c : cases) {
        ShowKind(c.kind);
        EXPECT_EQ(Enemy().Text(kEnemyTraits), QString::fromUtf8(c.text)) << "kind " << c.kind;
    }
    // The traits belong to the kind and cannot be edited, so looking through the kinds leaves the
    // dialog unmodified.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Enemy().Control(kEnemyTraits))->isReadOnly());
    EXPECT_FALSE(m_dialog->IsModified());
}

TEST_F(EnemyTabTest, ToolTipsExplainTheFormulasAndChances)
{
    OpenEditor();
    // By this formula an attack of 50 against a defence of 30 does 50 × 0.7 = 35 damage.
    EXPECT_EQ(Enemy().Control(kEnemyDefence)->toolTip(),
              QStringLiteral("ダメージ ＝ 攻撃力 × ( ( 100 - 防御力 ) ÷ 100 )"));
    EXPECT_EQ(Enemy().Control(kEnemyWakeWhenAdjacent)->toolTip(),
              QStringLiteral("キャラが敵の周囲8マスにいる時、敵が起きる確率"));
    EXPECT_EQ(Enemy().Control(kEnemySpecialHpHigh)->toolTip(), QStringLiteral("HP割合 ＝ HP ÷ 最大HP × 100"));
    EXPECT_EQ(Enemy().Control(kEnemySpecialHpLow)->toolTip(), QStringLiteral("HP割合 ＝ HP ÷ 最大HP × 100"));
    EXPECT_TRUE(Enemy().Control(kEnemyAttack)->toolTip().isEmpty());
}

TEST_F(EnemyTabTest, StoredActionTheFamilyDoesNotOfferIsShownAtItsPlaceOrRefused)
{
    OpenEditor();
    // The cannon family offers 砲弾を撃つ at index 2; an action of another family shows there.
    Data().enemyParams[18].specialAction = 7;
    Data().enemyParams[18].specialParam = 0;
    // Family 0 has no index 2: the list shows nothing and the store writes no action.
    Data().enemyParams[1].specialAction = 6;
    Data().enemyParams[1].specialParam = 0;
    // The kinds were changed directly in the data and not through the page, so the pages are shown
    // afresh before the test switches kinds.
    m_dialog->ShowAllTabs(false);

    ShowKind(18);
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialAction), QStringLiteral("砲弾を撃つ"));
    // This switch also leaves kind 18 and stores what its list shows, which is checked at the end.
    ShowKind(1);
    EXPECT_EQ(Enemy().Selection(kEnemySpecialAction), -1);
    // The answer has to be queued before the switch: leaving kind 1 with no action selected makes
    // the store fail and opens the error box inside ShowKind.
    m_answers.Click(QStringLiteral("OK"));
    ShowKind(2);
    ASSERT_EQ(m_answers.Shown().size(), 1u);
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("敵データの更新に失敗しました"));
    EXPECT_EQ(m_answers.Shown()[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(Data().enemyParams[1].specialAction, 0);
    // Showing and leaving the kind was enough to turn action 7 into 3, the number its own family
    // has for index 2.
    EXPECT_EQ(Data().enemyParams[18].specialAction, 3);
}

TEST_F(EnemyTabTest, EditedKindsAreSavedReopenEqualAndTheGameReadsThem)
{
    OpenEditor();
    // The edits cover typed fields and lists of one kind and a single field of another, so that a
    // value written to the wrong kind or field shows up.
    ShowKind(146);
    TypeInto(Enemy(), kEnemyHitPoints, QStringLiteral("321"));
    TypeInto(Enemy(), kEnemyExperience, QStringLiteral("99999"));
    TypeInto(Enemy(), kEnemyWakeWhenAdjacent, QStringLiteral("77"));
    Choose(Enemy(), kEnemySpecialAction, 3);  // お金盗み
    Choose(Enemy(), kEnemySpecialParam, 3);
    Choose(Enemy(), kEnemySpecialUses, 2);
    TypeInto(Enemy(), kEnemyChanceInSight, QStringLiteral("33"));
    ShowKind(5);
    TypeInto(Enemy(), kEnemyAttack, QStringLiteral("999"));

    const QString path = FolderPath(QStringLiteral("enemies.rilomap"));
    // Kind 5 is still shown and its attack has not been stored by a switch, so saving itself has
    // to store the page.
    ASSERT_TRUE(m_dialog->SaveDungeonFile(path, false));
    // The file is read into a separate object, so the checks see what was written and not the
    // editor's own data.
    auto read = std::make_unique<CFloorData>();
    const QByteArray image = ReadFile(path);
    ASSERT_TRUE(read->Load(image.constData(), static_cast<std::uint32_t>(image.size())));
    const CFloorData& game = *read;
    const EnemyParam& thief = game.enemyParams[146];
    EXPECT_EQ(thief.hitPoints, 321);
    EXPECT_EQ(thief.experience, 99999);
    EXPECT_EQ(thief.wakeWhenAdjacent, 77);
    // In this family index 3 is stored as action 25.
    EXPECT_EQ(thief.specialAction, 25);
    EXPECT_EQ(thief.specialParam, 3);
    EXPECT_EQ(thief.specialUses, 2);
    EXPECT_EQ(thief.specialChanceInSight, 33);
    EXPECT_EQ(game.enemyParams[5].attack, 999);
    // Comparing all kinds also shows that the ones not edited came through the file unchanged.
    EXPECT_TRUE(std::equal(game.enemyParams, game.enemyParams + kEnemyKindCount, Data().enemyParams));

    // Another dungeon is loaded in between, so that the equality below cannot come from data left
    // over in the editor.
    m_dialog->LoadBuiltInDungeon(kFirstDungeonEntry + 1);
    ASSERT_TRUE(m_dialog->LoadDungeonFile(path));
    EXPECT_TRUE(std::equal(game.enemyParams, game.enemyParams + kEnemyKindCount, Data().enemyParams));
    ShowKind(146);
    EXPECT_EQ(Enemy().Text(kEnemyHitPoints), QStringLiteral("321"));
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialAction), QStringLiteral("お金盗み"));
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialParam), QStringLiteral("1024～2048G"));
    EXPECT_EQ(SelectedText(Enemy(), kEnemySpecialUses), QStringLiteral("2回"));
}
