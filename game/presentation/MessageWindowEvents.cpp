// The events of the heroine and of items, the deferred identification line, and how every event
// writes its lines.
#include "common/MessageTables.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageEventPlan.h"
#include "scenes/Replay.h"

namespace {

// Turns game events into log lines. The Show methods fill an EventPlan with templates, values and
// highlights, and WriteEvent prints its lines into consecutive ring slots and commits them
// together. Except for ShowChargeEvent they return early while SkipsLines holds, so nothing
// reaches the log, the history or the replay. The identification line bypasses the plan:
// QueueIdentified keeps one finished line in identifiedLine until FlushIdentified writes it.
constexpr int kUnknownItemColour = static_cast<int>(0xFFFFFF40);
constexpr WCHAR kUnknownEnemy[] = u"？？？？";

// The one-line templates of heroine events with at most the value a (null where the event has a rule
// of its own).
constexpr const WCHAR* kHeroineTemplates[HeroineEventCount] = {
    u"リロのレベルが 上がった！",
    nullptr,
    u"リロには当たらなかった",
    u"これ以上は 掘れない",
    u"ここには置けない",
    u"お腹が減ってきた",
    u"お腹がとても減ってきた",
    u"お腹が減って 死にそうだ･･･",
    u"リロは 死んでしまった･･･",
    u"リロのお腹が いっぱいになった",
    u"リロのお腹の最大値が %d上がった",
    u"リロのお腹が %d回復した",
    u"リロの最大HPが %d上がった",
    u"リロのHPが 全回復した",
    u"リロのHPが %d回復した",
    nullptr,
    nullptr,
    u"しかし 罠は起動しなかった",
    nullptr,
    u"リロの力が %d下がった",
    u"リロは ワープした",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    u"リロの力の最大値が %d上がった",
    u"リロのお腹の最大値が %d下がった",
    nullptr,
    nullptr,
    u"リロのお腹が %d下がった",
    u"お金を %dG盗まれた！",
    nullptr,
    nullptr,
    nullptr,
};

// Item events: the template and the character from which the item's name is highlighted.
struct ItemTemplate {
    const WCHAR* format;
    // Counts the template's characters before %s: リロは and its space make 4. If a prefix changes,
    // this number must change with it, or the colour lands on the wrong characters.
    int nameStart;
};

constexpr ItemTemplate kItemTemplates[ItemEventCount] = {
    {u"%sの上にのった", 0},     {u"%sを 拾った", 0},         {u"%sは 持てなかった", 0},
    {u"%sを 置いた", 0},        {u"%sは なくなった", 0},     {u"%sを 装備した", 0},
    {u"%sを 外した", 0},        {u"%sは 床に落ちた", 0},     {u"%sは 水中に落ちた", 0},
    {u"%sは 消え去った", 0},    {u"%sを 水中に置いた", 0},   {u"%sは 遠くへ消えた", 0},
    {u"%sは 爆発した！", 0},    {u"%sの 効果で", 0},         {u"リロは %sを食べた", 4},
    {u"%sは 呪われている！", 0}, {u"%sが 効果を打ち消した", 0}, {u"%sは ワープした", 0},
    {u"%sには効果がなかった", 0}, {u"%sは 腐ってしまった", 0}, {u"%sは 呪われた", 0},
    {u"これは %sのようだ", 4},  {u"リロは %sを振った", 4},   {u"リロは %sを読んだ", 4},
    {u"%sの呪いが解けた", 0},   {u"%sを コピーした", 0},     {u"%sは 盗まれなかった", 0},
    {u"%sを 盗まれた！", 0},
};

constexpr const WCHAR* kPairTemplates[ItemPairEventCount][2] = {
    {u"%sを 置いて", u"%sを 拾った"},
    {u"%sは", u"%sだった"},
    {u"%sに", u"%sを合成した！"},
};

constexpr const WCHAR* kIdentifiedTemplates[IdentifiedLineCount] = {u"これは %sのようだ", u"%sは 壊れてしまった"};
constexpr int kIdentifiedNameStart[IdentifiedLineCount] = {4, 0};

// ShowFixedText uses the enumerator as a row number, so a table that grows without
// AllItemsIdentified moving along with it stops the build.
static_assert(static_cast<int>(FixedText::AllItemsIdentified) + 1 == kFixedMessageCount,
              "FixedText names every row of FixedMessageTable");

const WCHAR* HouseName()
{
    return g_pMap->isThemedMonsterHouse ? TableEntry(HouseNameTable, g_pMap->themedHouseKind) : PlainHouseName;
}

}  // namespace

// Falls back to the question marks when there is no record, when the heroine has
// ConditionUnrecognisable, when the enemy is not visible or when its display kind has no name. The
// result is therefore never null.
const WCHAR* CMessageWindow::GetEnemyName(const EnemyData* enemy)
{
    if (enemy == nullptr || (g_pCharacter->conditions >> ConditionUnrecognisable & 1) != 0) {
        return kUnknownEnemy;
    }
    // The enemy readers take a writable record; naming changes nothing.
    EnemyData* named = const_cast<EnemyData*>(enemy);
    if (!g_pEnemy->IsVisible(named)) {
        return kUnknownEnemy;
    }
    const WCHAR* name = TableEntry(MonsterNameTable, g_pEnemy->GetDisplayKind(named));
    return name != nullptr ? name : kUnknownEnemy;
}

// A plan without lines still notes the message, sets hold and lets BeginLine finish a running
// scroll, but commits nothing, so newPage keeps its value for the next event.
void CMessageWindow::WriteEvent(const EventPlan& plan)
{
    g_pReplay->NoteMessage();
    hold = true;
    int slot = BeginLine();
    const int lines = plan.Lines();
    for (int i = 0; i < lines; ++i) {
        const EventLine& line = plan.lines[i];
        // BeginLine clears the highlight of the first slot only; later slots may still carry the
        // span of an older line.
        if (i > 0) {
            slot = NextSlot(slot);
            ClearHighlight(slot);
        }
        // The highlight is set before printing because PrintInto copies the whole slot into the
        // history, which would otherwise keep the line without its colour.
        if (line.item != nullptr) {
            HighlightItem(slot, *line.item, line.itemStart);
        } else if (line.length > 0) {
            SetHighlight(slot, line.colour, line.start, line.length);
        }
        PrintInto(slot, line.format, line.values, line.valueCount, plan.toHistory);
    }
    if (lines > 0) {
        CommitLines(lines);
    }
}

// The kind decides what a and b mean: an amount, a price or a row of a name table. b is read only
// for HeroineDamaged and HeroineWeakened.
void CMessageWindow::ShowHeroineEvent(HeroineEventKind kind, int a, int b)
{
    if (SkipsLines()) {
        return;
    }
    EventPlan plan;
    switch (kind) {
    case HeroineDamaged:
        // Zero damage has its own sentence without a number. For a = 12, a nonzero b only adds the
        // exclamation mark.
        plan.Line(a == 0 ? u"リロは ダメージを受けなかった"
                         : (b != 0 ? u"リロは %dのダメージを受けた！" : u"リロは %dのダメージを受けた"),
                  {a});
        break;
    case HeroineSteppedOnTrap: plan.Line(u"リロは %sを踏んだ", {TableEntry(TrapNameTable, a)}); break;
    case HeroineTrapWentOff: plan.Line(u"%sが 起動した", {TableEntry(TrapNameTable, a)}); break;
    case HeroineArrowHit: plan.Line(u"%sは リロに当たった", {TableEntry(ArrowNameTable, a)}); break;
    case HeroineFixedText: plan.Line(TableEntry(FixedMessageTable, a)); break;
    case HeroineConditionEnded: plan.Line(TableEntry(ConditionEndedTable, a)); break;
    case HeroineConditionBegan: plan.Line(TableEntry(ConditionBeganTable, a)); break;
    case HeroineWeakened: plan.Line(u"リロの%sが %d段階下がった", {TableEntry(HeroineStatNameTable, a), b}); break;
    case HeroineStripped: plan.Line(u"リロは %sをはがされた", {TableEntry(HeroineStrippedNameTable, a)}); break;
    case HeroineWind:
        plan.Line(TableEntry(WindWarningTable, a));
        // A warning repeated on the same floor is shown again but kept in the history once.
        if (a >= 0 && a < kWindWarnings) {
            plan.toHistory = windWarningShown[a] == 0;
            windWarningShown[a] = 1;
        }
        break;
    case HeroineAskPayment: plan.Line(u"「お支払いは %dG になります", {a}).Line(u"　よろしいですか？"); break;
    case HeroineOfferSale: plan.Line(u"「置かれた道具を %dG で", {a}).Line(u"　買い取ります よろしいですか？"); break;
    case HeroineMonsterHouse: plan.Line(u"%sだ！", {HouseName()}); break;
    case HeroineOnUnknownItem:
        if (a >= 0 && a < kUnknownItemNameCount) {
            plan.Line(u"%sの上にのった", {UnknownItemNameTable[a]}).Span(kUnknownItemColour, 0, UnknownItemNameLengths[a]);
        } else {
            plan.Line(nullptr);
        }
        break;
    case HeroineBlastDefeat: plan.Line(a != 0 ? u"敵を倒した (EXP:%d)" : u"敵を倒した", {a}); break;
    case HeroineOnTrap: plan.Line(u"%sの上にのった", {TableEntry(TrapNameTable, a)}); break;
    case HeroineCannotPickUpTrap: plan.Line(u"%sは もう拾えない", {TableEntry(TrapNameTable, a)}); break;
    default:
        // Kinds without a case of their own take their template by index; the test keeps a value
        // outside the enum from reading past the table.
        if (kind >= 0 && kind < HeroineEventCount) {
            plan.Line(kHeroineTemplates[kind], {a});
        }
        break;
    }
    WriteEvent(plan);
}

void CMessageWindow::ShowFixedText(FixedText text)
{
    ShowHeroineEvent(HeroineFixedText, static_cast<int>(text), 0);
}

void CMessageWindow::ShowItemEvent(ItemEventKind kind, const ItemData* item)
{
    if (SkipsLines()) {
        return;
    }
    EventPlan plan;
    if (kind >= 0 && kind < ItemEventCount) {
        plan.Line(kItemTemplates[kind].format, {ItemName(item)}).Item(item, kItemTemplates[kind].nameStart);
        // Only these two kinds add a second line. It names no item, so it gets no highlight.
        if (kind == ItemEquipped && item != nullptr && item->cursed) {
            plan.Line(u"呪いで 装備が外せなくなった");
        } else if (kind == ItemRevived) {
            plan.Line(u"リロは 蘇った！");
        }
    }
    WriteEvent(plan);
}

void CMessageWindow::ShowItemPairEvent(ItemPairEventKind kind, const ItemData* first, const ItemData* second)
{
    if (SkipsLines()) {
        return;
    }
    EventPlan plan;
    if (kind >= 0 && kind < ItemPairEventCount) {
        plan.Line(kPairTemplates[kind][0], {ItemName(first)}).Item(first);
        plan.Line(kPairTemplates[kind][1], {ItemName(second)}).Item(second);
    }
    WriteEvent(plan);
}

// Logged also while animations are skipped.
void CMessageWindow::ShowChargeEvent(ChargeEventKind kind, const ItemData* item, int n)
{
    EventPlan plan;
    switch (kind) {
    case ChargeUsesUp: plan.Line(u"%sの使用できる回数が", {ItemName(item)}).Item(item).Line(u"%d回増えた", {n}); break;
    case ChargeStrengthUp: plan.Line(u"%sの強さが %d上がった", {ItemName(item), n}).Item(item); break;
    case ChargeUsesDown: plan.Line(u"%sの使用できる回数が", {ItemName(item)}).Item(item).Line(u"%d回減った", {n}); break;
    default: break;
    }
    // While animations are skipped, CommitLines replaces the visible lines instead of scrolling,
    // so the newest charge event stands alone in the window.
    WriteEvent(plan);
}

void CMessageWindow::ShowThrowEvent(ThrowEventKind kind, const ItemData* item, const EnemyData* enemy)
{
    if (SkipsLines()) {
        return;
    }
    EventPlan plan;
    // Item follows the line that prints the item's name: the first when the item hits, the second
    // when it is eaten.
    if (kind == ThrowHitEnemy) {
        plan.Line(u"%sは", {ItemName(item)}).Item(item).Line(u"%sに当たった", {GetEnemyName(enemy)});
    } else if (kind == ThrowEatenByEnemy) {
        plan.Line(u"%sは", {GetEnemyName(enemy)}).Line(u"%sを食べた", {ItemName(item)}).Item(item);
    }
    WriteEvent(plan);
}

// Only one line can wait: a second call before the flush overwrites the first. The text is
// formatted now, so later changes to the item's name do not show in it. A null item or an unknown
// kind leaves a waiting line untouched.
void CMessageWindow::QueueIdentified(int kind, const ItemData* item)
{
    if (SkipsLines() || item == nullptr || kind < 0 || kind >= IdentifiedLineCount) {
        return;
    }
    identifiedLine.highlightColour = kNoHighlight;
    identifiedLine.highlightStart = 0;
    identifiedLine.highlightLength = 0;
    const FormatValue name = ItemName(item);
    FormatText(identifiedLine.text, kMessageLineUnits, kIdentifiedTemplates[kind], &name, 1);
    const DWORD colour = ColourOfClass(item->colourClass);
    if (colour != 0xFFFFFFFF) {
        identifiedLine.highlightColour = static_cast<int>(colour);
        identifiedLine.highlightStart = kIdentifiedNameStart[kind];
        identifiedLine.highlightLength = item->nameLength;
    }
    identifiedCount = 1;
}

// While SkipsLines holds, the line stays queued for a later call.
void CMessageWindow::FlushIdentified()
{
    if (identifiedCount <= 0 || SkipsLines()) {
        return;
    }
    g_pReplay->NoteMessage();
    hold = true;
    const int slot = BeginLine();
    // The copy brings its own highlight, replacing the one BeginLine cleared. PrintInto is not
    // used here, so the history must be appended separately.
    ring[slot] = identifiedLine;
    AppendHistory(ring[slot]);
    CommitLines(1);
    identifiedCount = 0;
}
