/*
 * Drives the global message window through its event functions with fixed numbers, items and
 * enemies, then reads back what it wrote. Most tests build a table of labelled closures with the
 * lines they should produce. Expect resets the window, runs one closure, and compares texts,
 * highlight spans and the history count. The closures run inside Expect, so the map flags and
 * locals they depend on must be set before that call and must outlive it. The remaining tests call
 * the window directly for queued lines, rejected kinds, enemy names and the cut of long lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "LogTestSupport.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "presentation/MessageEventKind.h"
#include "support/TempFolder.h"

namespace {

// The literal does not fit a signed int, so it is cast. The same 32 bits read as -192, which is
// the form highlightColour is compared in.
constexpr int kYellow = static_cast<int>(0xFFFFFF40);
// Expected highlightColour of a line without a highlight. As 32 bits, -1 is 0xFFFFFFFF, so no real
// highlight may be expected with that colour.
constexpr int kNone = -1;

// One expected line. Giving the text alone leaves the colour at kNone, which is itself a check:
// the line must then have no highlight.
struct Line {
    std::u16string text;
    int colour = kNone;
    int start = 0;
    int length = 0;
};

// One event and all the lines it should write. The event is kept as a closure so that it runs only
// after Expect has reset the window; a direct call in the table would write before the reset and
// be lost.
struct EventCase {
    const char* label;
    std::function<void()> show;
    std::vector<Line> lines;
};

// Every event kind formatted with sample values, compared with its template: the lines written, their
// highlighted spans, and that each fits the 40-character line.
class MessageEventsTest : public TempFolderTest {
protected:
    // The base fixture is set up before the world starts on a map. Heroine and map values that a
    // test changes must be set after this.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(HeroineTestWorld::kSmallRoom);
    }

    // Runs each case on a freshly reset window. The ASSERT on the line count guards the indexing
    // below it, and on failure it returns from Expect only: the later cases of that table are
    // skipped, but the calling test goes on.
    static void Expect(const std::vector<EventCase>& cases)
    {
        for (const EventCase& c : cases) {
            SCOPED_TRACE(c.label);
            // Without the reset, lines of the previous case would stay in the window and in the
            // history, and both counts would be wrong.
            g_pMessageWindow->Reset(false, false);
            c.show();
            const std::vector<MessageLine> lines = WindowLines();
            ASSERT_EQ(lines.size(), c.lines.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(LineText(lines[i]), c.lines[i].text);
                EXPECT_LE(LineText(lines[i]).size(), 40u);
                // A line expected without a highlight must also report start 0 and length 0, so
                // values left over from an earlier highlight are caught.
                const bool spanned = c.lines[i].colour != kNone;
                EXPECT_EQ(lines[i].highlightColour, c.lines[i].colour);
                EXPECT_EQ(lines[i].highlightStart, spanned ? c.lines[i].start : 0);
                EXPECT_EQ(lines[i].highlightLength, spanned ? c.lines[i].length : 0);
            }
            // The history must have grown by the same number of lines as the window shows, so a
            // two-line event counts as two entries.
            EXPECT_EQ(g_pMessageWindow->historyCount, static_cast<int>(c.lines.size()));
        }
    }

    // Returns the call instead of making it. The arguments are captured by value because they are
    // gone by the time Expect runs the closure. The kind is a plain number so that the tables can
    // follow the enum's numeric order; reordering the enum therefore breaks these tables.
    static std::function<void()> Heroine(int kind, int a, int b = 0)
    {
        return [=] { g_pMessageWindow->ShowHeroineEvent(static_cast<HeroineEventKind>(kind), a, b); };
    }

    HeroineTestWorld world;
    // The second argument decides the colour of the name: 2 comes out as kYellow, 4 as the orange
    // of the pair test, and 0 gives no highlight at all.
    const ItemData shield = NamedItem(u"木の盾", 2);
    const ItemData sword = NamedItem(u"銅の剣", 4);
    // Kind 0 is named スライム and kind 5 ぶひぞう in the expected lines, so a swapped enemy argument
    // shows up in the text.
    const EnemyData slime = EnemyOfKind(0);
    const EnemyData pig = EnemyOfKind(5);
};

TEST_F(MessageEventsTest, HeroineEventsWriteTheirTemplates)
{
    // These two values make kind 31 name the themed house, here バードハウス. They must be set before
    // Expect, since the closure reads the map only when it runs.
    g_pMap->isThemedMonsterHouse = true;
    g_pMap->themedHouseKind = 3;
    // The number in a label is the event kind. A word after it marks a case where the value picks
    // another template: kind 1 with 12 and emphasis ends in ！, without emphasis it does not, and
    // with damage 0 the emphasis is ignored and no number appears. Kind 35 likewise drops its EXP
    // part at 0. Kinds 27 and 28 write two lines.
    Expect({
        {"0", Heroine(0, 0), {{u"リロのレベルが 上がった！"}}},
        {"1 emphasis", Heroine(1, 12, 1), {{u"リロは 12のダメージを受けた！"}}},
        {"1 plain", Heroine(1, 12, 0), {{u"リロは 12のダメージを受けた"}}},
        {"1 none", Heroine(1, 0, 1), {{u"リロは ダメージを受けなかった"}}},
        {"2", Heroine(2, 0), {{u"リロには当たらなかった"}}},
        {"3", Heroine(3, 0), {{u"これ以上は 掘れない"}}},
        {"4", Heroine(4, 0), {{u"ここには置けない"}}},
        {"5", Heroine(5, 0), {{u"お腹が減ってきた"}}},
        {"6", Heroine(6, 0), {{u"お腹がとても減ってきた"}}},
        {"7", Heroine(7, 0), {{u"お腹が減って 死にそうだ･･･"}}},
        {"8", Heroine(8, 0), {{u"リロは 死んでしまった･･･"}}},
        {"9", Heroine(9, 0), {{u"リロのお腹が いっぱいになった"}}},
        {"10", Heroine(10, 5), {{u"リロのお腹の最大値が 5上がった"}}},
        {"11", Heroine(11, 50), {{u"リロのお腹が 50回復した"}}},
        {"12", Heroine(12, 3), {{u"リロの最大HPが 3上がった"}}},
        {"13", Heroine(13, 0), {{u"リロのHPが 全回復した"}}},
        {"14", Heroine(14, 25), {{u"リロのHPが 25回復した"}}},
        {"15", Heroine(15, 3), {{u"リロは 爆発の罠を踏んだ"}}},
        {"16", Heroine(16, 21), {{u"落とし穴が 起動した"}}},
        {"17", Heroine(17, 0), {{u"しかし 罠は起動しなかった"}}},
        {"18", Heroine(18, 1), {{u"毒の矢は リロに当たった"}}},
        {"19", Heroine(19, 1), {{u"リロの力が 1下がった"}}},
        {"20", Heroine(20, 0), {{u"リロは ワープした"}}},
        {"21", Heroine(21, 5), {{u"大きな音が鳴り響いた"}}},
        {"21 last", Heroine(21, 49), {{u"全ての道具が 識別された！"}}},
        {"22", Heroine(22, 10), {{u"リロは 目を覚ました"}}},
        {"23", Heroine(23, 6), {{u"リロは 目が見えなくなった"}}},
        {"24", Heroine(24, 1, 2), {{u"リロの防御力が 2段階下がった"}}},
        {"25", Heroine(25, 2), {{u"リロは 腕輪をはがされた"}}},
        {"26", Heroine(26, 1), {{u"強い風が吹いてきた"}}},
        {"27", Heroine(27, 1200), {{u"「お支払いは 1200G になります"}, {u"　よろしいですか？"}}},
        {"28", Heroine(28, 350), {{u"「置かれた道具を 350G で"}, {u"　買い取ります よろしいですか？"}}},
        {"29", Heroine(29, 1), {{u"リロの力の最大値が 1上がった"}}},
        {"30", Heroine(30, 10), {{u"リロのお腹の最大値が 10下がった"}}},
        {"31 themed", Heroine(31, 0), {{u"バードハウスだ！"}}},
        {"32", Heroine(32, 5), {{u"お守り？の上にのった", kYellow, 0, 4}}},
        {"33", Heroine(33, 20), {{u"リロのお腹が 20下がった"}}},
        {"34", Heroine(34, 480), {{u"お金を 480G盗まれた！"}}},
        {"35", Heroine(35, 120), {{u"敵を倒した (EXP:120)"}}},
        {"35 none", Heroine(35, 0), {{u"敵を倒した"}}},
        {"36", Heroine(36, 17), {{u"装備はがしの罠の上にのった"}}},
        {"37", Heroine(37, 1), {{u"矢の罠は もう拾えない"}}},
    });
    // The flag is lowered only after the first table has run. The same kind 31 then falls back to
    // the general text, although themedHouseKind is still 3.
    g_pMap->isThemedMonsterHouse = false;
    Expect({{"31 plain", Heroine(31, 0), {{u"モンスターハウスだ！"}}}});
}

TEST_F(MessageEventsTest, ItemEventsHighlightTheNameInItsColour)
{
    // The closures copy this pointer, not the item. It points at a fixture member, which lives
    // until the test ends.
    const ItemData* item = &shield;
    // A closure that builds closures: the outer call fixes the kind, and the inner one makes the
    // window call later, inside Expect.
    const auto show = [item](int kind) { return [=] { g_pMessageWindow->ShowItemEvent(static_cast<ItemEventKind>(kind), item); }; };
    // The span is 3 long because 木の盾 has three characters. It starts at 0 unless text stands
    // before the name: リロは and これは, each with its space, are four characters, so those cases pass
    // 4.
    const auto named = [](const char16_t* text, int start = 0) { return Line{text, kYellow, start, 3}; };
    // A cursed copy, so that the shared shield stays as it is for the other cases. Equipping it
    // must add a second line, which carries no highlight. The closure holds it by reference, which
    // works because Expect finishes before this local goes out of scope.
    ItemData cursed = shield;
    cursed.cursed = 1;
    Expect({
        {"0", show(0), {named(u"木の盾の上にのった")}},
        {"1", show(1), {named(u"木の盾を 拾った")}},
        {"2", show(2), {named(u"木の盾は 持てなかった")}},
        {"3", show(3), {named(u"木の盾を 置いた")}},
        {"4", show(4), {named(u"木の盾は なくなった")}},
        {"5", show(5), {named(u"木の盾を 装備した")}},
        {"5 cursed", [&] { g_pMessageWindow->ShowItemEvent(ItemEquipped, &cursed); },
         {named(u"木の盾を 装備した"), {u"呪いで 装備が外せなくなった"}}},
        {"6", show(6), {named(u"木の盾を 外した")}},
        {"7", show(7), {named(u"木の盾は 床に落ちた")}},
        {"8", show(8), {named(u"木の盾は 水中に落ちた")}},
        {"9", show(9), {named(u"木の盾は 消え去った")}},
        {"10", show(10), {named(u"木の盾を 水中に置いた")}},
        {"11", show(11), {named(u"木の盾は 遠くへ消えた")}},
        {"12", show(12), {named(u"木の盾は 爆発した！")}},
        {"13", show(13), {named(u"木の盾の 効果で"), {u"リロは 蘇った！"}}},
        {"14", show(14), {named(u"リロは 木の盾を食べた", 4)}},
        {"15", show(15), {named(u"木の盾は 呪われている！")}},
        {"16", show(16), {named(u"木の盾が 効果を打ち消した")}},
        {"17", show(17), {named(u"木の盾は ワープした")}},
        {"18", show(18), {named(u"木の盾には効果がなかった")}},
        {"19", show(19), {named(u"木の盾は 腐ってしまった")}},
        {"20", show(20), {named(u"木の盾は 呪われた")}},
        {"21", show(21), {named(u"これは 木の盾のようだ", 4)}},
        {"22", show(22), {named(u"リロは 木の盾を振った", 4)}},
        {"23", show(23), {named(u"リロは 木の盾を読んだ", 4)}},
        {"24", show(24), {named(u"木の盾の呪いが解けた")}},
        {"25", show(25), {named(u"木の盾を コピーした")}},
        {"26", show(26), {named(u"木の盾は 盗まれなかった")}},
        {"27", show(27), {named(u"木の盾を 盗まれた！")}},
    });
    // A white name keeps no span.
    const ItemData plain = NamedItem(u"木の盾", 0);
    Expect({{"white", [&] { g_pMessageWindow->ShowItemEvent(ItemPickedUp, &plain); }, {{u"木の盾を 拾った"}}}});
}

TEST_F(MessageEventsTest, PairChargeAndThrowEventsWriteTwoLinesWhereTheirTemplatesHaveTwo)
{
    // The colour expected for the sword. It differs from the shield's, so the pair cases can tell
    // which of the two names was highlighted.
    const int orange = static_cast<int>(0xFFE89040);
    // The lambda captures this, not the items, so shield and sword are read from the fixture when
    // the case runs.
    const auto pair = [&](int kind) { return [=, this] { g_pMessageWindow->ShowItemPairEvent(static_cast<ItemPairEventKind>(kind), &shield, &sword); }; };
    const auto charge = [&](int kind) { return [=, this] { g_pMessageWindow->ShowChargeEvent(static_cast<ChargeEventKind>(kind), &shield, 3); }; };
    // A line has a single colour, start and length, so it can mark one name; the pair events put
    // each item on its own line with its own colour. In the throw cases only the item is
    // highlighted, and in "throw 1" it stands on the second line, after the enemy.
    Expect({
        {"pair 0", pair(0), {{u"木の盾を 置いて", kYellow, 0, 3}, {u"銅の剣を 拾った", orange, 0, 3}}},
        {"pair 1", pair(1), {{u"木の盾は", kYellow, 0, 3}, {u"銅の剣だった", orange, 0, 3}}},
        {"pair 2", pair(2), {{u"木の盾に", kYellow, 0, 3}, {u"銅の剣を合成した！", orange, 0, 3}}},
        {"charge 0", charge(0), {{u"木の盾の使用できる回数が", kYellow, 0, 3}, {u"3回増えた"}}},
        {"charge 1", charge(1), {{u"木の盾の強さが 3上がった", kYellow, 0, 3}}},
        {"charge 2", charge(2), {{u"木の盾の使用できる回数が", kYellow, 0, 3}, {u"3回減った"}}},
        {"throw 0", [&] { g_pMessageWindow->ShowThrowEvent(ThrowHitEnemy, &shield, &pig); },
         {{u"木の盾は", kYellow, 0, 3}, {u"ぶひぞうに当たった"}}},
        {"throw 1", [&] { g_pMessageWindow->ShowThrowEvent(ThrowEatenByEnemy, &shield, &pig); },
         {{u"ぶひぞうは"}, {u"木の盾を食べた", kYellow, 0, 3}}},
    });
}

TEST_F(MessageEventsTest, BattleEventsNameTheEnemyAndTakeTheirValues)
{
    // Passes the slime as the first enemy and the pig as the second in every case. The pig's name
    // appears only for kinds 8 and 9, where the slime turns into it.
    const auto battle = [&](int kind, int value, bool emphasis = false) {
        return [=, this] { g_pMessageWindow->ShowBattleEvent(static_cast<BattleEventKind>(kind), &slime, &pig, value, emphasis); };
    };
    // Value 0 switches kinds 0, 1, 7, 17 and 18 to a sentence without a number, and for kind 0
    // this wins over the emphasis. Kinds 0 and 7 differ with a value but share the same sentence
    // at 0. For kind 11 the value picks a sentence instead of being printed: 3 names the slime,
    // while 0 gives a text without any name.
    Expect({
        {"0 emphasis", battle(0, 14, true), {{u"スライムに 14のダメージ！"}}},
        {"0", battle(0, 14), {{u"スライムに 14のダメージ"}}},
        {"0 none", battle(0, 0, true), {{u"スライムに ダメージはなかった"}}},
        {"1", battle(1, 5), {{u"スライムを倒した (EXP:5)"}}},
        {"1 none", battle(1, 0), {{u"スライムを倒した"}}},
        {"2", battle(2, 0), {{u"スライムには当たらなかった"}}},
        {"3", battle(3, 0), {{u"木の矢は スライムに当たった"}}},
        {"4", battle(4, 0), {{u"スライムは倒れた"}}},
        {"5", battle(5, 0), {{u"スライムの力が下がった"}}},
        {"6", battle(6, 0), {{u"スライムは ワープした"}}},
        {"7", battle(7, 9), {{u"スライムは 9のダメージ"}}},
        {"7 none", battle(7, 0), {{u"スライムに ダメージはなかった"}}},
        {"8", battle(8, 0), {{u"スライムは レベルが上がって"}, {u"ぶひぞうになった！"}}},
        {"9", battle(9, 0), {{u"スライムは レベルが下がって"}, {u"ぶひぞうになった"}}},
        {"10", battle(10, 0), {{u"スライムには当たらなかった"}}},
        {"11", battle(11, 3), {{u"スライムは とても癒やされた"}}},
        {"11 no name", battle(11, 0), {{u"特に 効果はなかった"}}},
        {"12", battle(12, 10), {{u"スライムは 眠りについた"}}},
        {"13", battle(13, 0), {{u"スライムには効果がなかった"}}},
        {"14", battle(14, 2), {{u"スライムの攻撃力が0になった"}}},
        {"15", battle(15, 0), {{u"リロと スライムの"}, {u"位置が入れ替わった"}}},
        {"16", battle(16, 0), {{u"リロと スライムの"}, {u"HPが入れ替わった"}}},
        {"17", battle(17, 8), {{u"スライムのHPを 8吸収した"}}},
        {"17 none", battle(17, 0), {{u"スライムに 効果はなかった"}}},
        {"18", battle(18, 8), {{u"スライムのHPを 8減らした"}}},
        {"18 none", battle(18, 0), {{u"スライムに 効果はなかった"}}},
        {"19", battle(19, 30), {{u"スライムのHPが 30回復した"}}},
        {"20", battle(20, 0), {{u"スライムのHPが 全回復した"}}},
        {"21", battle(21, 0), {{u"スライムのHPは 減らなかった"}}},
        {"22", battle(22, 0), {{u"スライムのHPが 半減した"}}},
        {"23", battle(23, 0), {{u"矢は スライムに当たった"}}},
        {"24", battle(24, 0), {{u"スライムの 吸血攻撃"}}},
        {"25", battle(25, 11), {{u"スライムの 混乱攻撃"}}},
        {"26", battle(26, 0), {{u"スライムは 毒の牙でかみついた"}}},
        {"27", battle(27, 0), {{u"スライムの 強力な一撃！"}}},
        {"28", battle(28, 1), {{u"スライムの 盾はがし攻撃"}}},
        {"29", battle(29, 0), {{u"スライムは 弱体化した"}}},
        {"30", battle(30, 0), {{u"スライムは 闇の呪文を唱えた"}}},
        {"31", battle(31, 0), {{u"スライムは 剣を召喚した"}}},
        {"32", battle(32, 0), {{u"スライムは リロをにらみつけた"}}},
        {"33", battle(33, 0), {{u"スライムは 肉をかかげた"}}},
        {"34", battle(34, 0), {{u"スライムの 吹き飛ばし攻撃"}}},
        {"35", battle(35, 0), {{u"スライムは暴れ出した"}}},
        {"36", battle(36, 0), {{u"スライムの ワープ攻撃"}}},
        {"37", battle(37, 0), {{u"スライムは 後ろ足で蹴飛ばした"}}},
        {"38", battle(38, 0), {{u"スライムは 自爆した！"}}},
        {"39", battle(39, 0), {{u"スライムは 歌をうたった"}}},
        {"40", battle(40, 0), {{u"スライムは 助けを呼んだ"}}},
        {"41", battle(41, 0), {{u"スライムの 道具盗み攻撃"}}},
        {"42", battle(42, 0), {{u"スライムの 装備盗み攻撃"}}},
        {"43", battle(43, 0), {{u"スライムの お金盗み攻撃"}}},
        {"44", battle(44, 0), {{u"スライムは さわぎ出した"}}},
        {"45", battle(45, 0), {{u"スライムは 叫び声をあげた"}}},
        {"46", battle(46, 0), {{u"スライムは 腐った息を吐いた"}}},
        {"47", battle(47, 1), {{u"スライムは 砲弾を食べた"}}},
        {"48", battle(48, 0), {{u"スライムは 木の矢を食べた"}}},
        {"49", battle(49, 0), {{u"スライムの力が0になった"}}},
        {"50", battle(50, 0), {{u"スライムの 吸収攻撃"}}},
        {"51", battle(51, 0), {{u"スライムは転んだ"}}},
    });
}

TEST_F(MessageEventsTest, TheDeferredIdentificationLineWaitsForItsFlush)
{
    g_pMessageWindow->Reset(false, false);
    // Queueing alone must leave no trace: no line in the window, and hold is not raised. Both
    // belong to the flush.
    g_pMessageWindow->QueueIdentified(IdentifiedSeemsToBe, &shield);
    EXPECT_TRUE(WindowLines().empty());
    EXPECT_FALSE(g_pMessageWindow->hold);
    g_pMessageWindow->FlushIdentified();
    ASSERT_EQ(WindowLines().size(), 1u);
    EXPECT_EQ(WindowTexts()[0], u"これは 木の盾のようだ");
    // The span has to survive the wait in the queue: the name follows これは and a space, so it
    // starts at 4.
    EXPECT_EQ(WindowLines()[0].highlightStart, 4);
    EXPECT_EQ(HistoryTexts().size(), 1u);
    // There is no reset before this second round, so the earlier line may still be in the window
    // and only the last text is checked.
    g_pMessageWindow->QueueIdentified(IdentifiedBroken, &shield);
    g_pMessageWindow->FlushIdentified();
    EXPECT_EQ(WindowTexts().back(), u"木の盾は 壊れてしまった");

    // An unknown kind queues nothing, so the flush writes nothing and leaves the hold as it was.
    g_pMessageWindow->Reset(false, false);
    g_pMessageWindow->QueueIdentified(2, &shield);
    g_pMessageWindow->FlushIdentified();
    EXPECT_TRUE(WindowLines().empty());
    EXPECT_FALSE(g_pMessageWindow->hold);
}

TEST_F(MessageEventsTest, AKindOrTableIndexOutOfRangeCommitsNothing)
{
    // The closures pass a kind equal to the enum's Count value, a kind of -1, or an accepted kind
    // with a table index that is too large. The first table shows fixed text 49 being written, so
    // 50 probes the step just past it.
    for (const auto& show : std::vector<std::function<void()>>{
             [] { g_pMessageWindow->ShowHeroineEvent(HeroineEventCount, 0, 0); },
             [] { g_pMessageWindow->ShowHeroineEvent(static_cast<HeroineEventKind>(-1), 0, 0); },
             [] { g_pMessageWindow->ShowHeroineEvent(HeroineFixedText, 50, 0); },
             [] { g_pMessageWindow->ShowHeroineEvent(HeroineSteppedOnTrap, 24, 0); },
             [&] { g_pMessageWindow->ShowItemEvent(ItemEventCount, &shield); },
             [&] { g_pMessageWindow->ShowBattleEvent(BattleEventCount, &slime, nullptr, 0, false); },
             [&] { g_pMessageWindow->ShowBattleEvent(BattleItemEffect, &slime, nullptr, 23, false); },
             [&] { g_pMessageWindow->ShowChargeEvent(ChargeEventCount, &shield, 1); },
         }) {
        // Reset leaves hold false, so finding it true below proves that the rejected call raised
        // it. QueueIdentified differs here: an unknown kind there leaves hold alone.
        g_pMessageWindow->Reset(false, false);
        show();
        EXPECT_TRUE(WindowLines().empty());
        EXPECT_EQ(g_pMessageWindow->historyCount, 0);
        EXPECT_TRUE(g_pMessageWindow->hold);  // the event still happened
    }
}

TEST_F(MessageEventsTest, AnEnemyTheHeroineCannotTellIsNamedWithQuestionMarks)
{
    // Copies of the slime that differ only in the fields set here, so a changed name can come only
    // from them. Bit 17 of the conditions hides the name until the heroine has trueSight; the
    // disguised one takes the name of kind 5, the same as the pig's.
    EnemyData invisible = slime;
    invisible.conditions = 1u << 17;
    EnemyData disguised = slime;
    disguised.disguised = 1;
    disguised.disguiseKind = 5;
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(&slime)), u"スライム");
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(&disguised)), u"ぶひぞう");
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(nullptr)), u"？？？？");
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(&invisible)), u"？？？？");
    // Stays set for the rest of the test, so the two checks after the next one also show that
    // trueSight does not help against the heroine's own conditions.
    g_pCharacter->trueSight = 1;
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(&invisible)), u"スライム");
    g_pCharacter->conditions |= 1u << 13;  // enemies unrecognisable
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(&slime)), u"？？？？");
    // Assigned rather than added, which clears bit 13 again. Otherwise the question marks could
    // still come from that condition and bit 6 would not be tested.
    g_pCharacter->conditions = 1u << 6;  // blind
    EXPECT_EQ(std::u16string(CMessageWindow::GetEnemyName(&slime)), u"？？？？");
}

TEST_F(MessageEventsTest, FormattedLinesAreCutAtFortyCharacters)
{
    WCHAR line[kMessageLineUnits];
    // Ten characters longer than a line, so the cut falls inside the %s argument and the は and the
    // number after it are lost.
    const std::u16string long50(50, u'あ');
    EXPECT_EQ(FormatText(line, kMessageLineUnits, u"%sは %d", {long50.c_str(), 7}), 40);
    EXPECT_EQ(std::u16string(line), std::u16string(40, u'あ'));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Its
    // text has 11 characters with the sign, and "/0" brings the returned length to 13.
    EXPECT_EQ(FormatText(line, kMessageLineUnits, u"%d/%d", {-2147483647 - 1, 0}), 13);
    EXPECT_EQ(std::u16string(line), u"-2147483648/0");
}

}  // namespace
