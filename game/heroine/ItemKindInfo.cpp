// Kind information for the menus' kind lists.
#include "heroine/Item.h"

#include <string>

#include "common/ItemKindLayout.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "heroine/ItemKindInfo.h"
#include "heroine/ShieldSeal.h"
#include "heroine/Trap.h"
#include "heroine/WeaponSeal.h"

namespace {

// A text with its length in UTF-16 units, taken from the text itself.
constexpr ItemText TextOf(const WCHAR* text)
{
    // The count is made at compile time and leaves out the terminator, so "500" gives 3; each \n
    // in a longer text counts as one unit. The text must not be null, which is why
    // InherentSealText tests its pointer before calling this.
    return {text, static_cast<int>(std::char_traits<WCHAR>::length(text))};
}

// Name lengths of the trap kinds.
constexpr int kTrapNameLength[kTrapKindCount] = {2, 3, 4, 4, 5, 5, 5, 4, 5, 4, 4, 4,
                                                 4, 4, 4, 4, 4, 7, 4, 4, 6, 4, 4, 4};

// The inherent seal's text of a weapon kind, single then doubled.
constexpr const WCHAR* kWeaponSealTexts[2][WeaponSealCount] = {
    {
        u"なし",
        u"竜、蛇に1.5倍ダメージ",
        u"悪魔に1.5倍ダメージ",
        u"霊、ゾンビに1.5倍ダメージ",
        u"鳥、コウモリに1.5倍ダメージ",
        u"犬、牛、馬、羊、カメレオンに\n1.5倍ダメージ",
        u"無機物、植物に1.5倍ダメージ",
        u"透明状態、加速状態の敵に\n1.5倍ダメージ",
        u"亜人に1.5倍ダメージ",
        u"1度に前3方向を攻撃できる",
        u"壁を掘れるが そのうち壊れる",
        u"防御力が2上がる",
        u"与えたダメージの10%分\nHPが回復する",
        u"攻撃時 10%で与えるダメージが\n2倍になる",
        u"倒した敵が5%でおにぎりを落とす",
        u"HPが最大の時 1.1倍ダメージ",
        u"攻撃が必ず当たる",
        u"敵に投げつけても なくならない",
        u"HPが10%未満の時 敵を必ず一撃で\n倒す",
        u"お腹の減る速度が2倍になる",
        u"攻撃した時 攻撃力が1下がる",
        u"壁を掘れる 壊れない",
        u"この武器のみ 呪いを無効化する\n攻撃力の弱化を無効化する",
        u"倒した敵が5%でお金を落とす",
        u"転びを無効化する",
    },
    {
        u"なし",
        u"竜、蛇に2倍ダメージ",
        u"悪魔に2倍ダメージ",
        u"霊、ゾンビに2倍ダメージ",
        u"鳥、コウモリに2倍ダメージ",
        u"犬、牛、馬、羊、カメレオンに\n2倍ダメージ",
        u"無機物、植物に2倍ダメージ",
        u"透明状態、加速状態の敵に\n2倍ダメージ",
        u"亜人に2倍ダメージ",
        u"1度に前3方向を攻撃できる",
        u"壁を掘れるが そのうち壊れる",
        u"防御力が4上がる",
        u"与えたダメージの15%分\nHPが回復する",
        u"攻撃時 15%で与えるダメージが\n2倍になる",
        u"倒した敵が10%でおにぎりを落とす",
        u"HPが最大の時 1.2倍ダメージ",
        u"攻撃が必ず当たる",
        u"敵に投げつけても なくならない",
        u"HPが20%未満の時 敵を必ず一撃で\n倒す",
        u"お腹の減る速度が3倍になる",
        u"攻撃した時 75%で攻撃力が1下がる",
        u"壁を掘れる 壊れない",
        u"武器に対する呪いを無効化する\n攻撃力の弱化を無効化する",
        u"倒した敵が10%でお金を落とす",
        u"転びを無効化する",
    },
};
// The inherent seal's text of a shield kind, single then doubled.
constexpr const WCHAR* kShieldSealTexts[2][ShieldSealCount] = {
    {
        u"なし",
        u"お腹の減る速度が4分の3になる",
        u"毒を無効化する",
        u"矢のダメージを3分の1に減らす",
        u"炎、爆発のダメージを4分の3に\n減らす",
        u"盗みを無効化する",
        u"回避率が8%上がる",
        u"HPの自動回復量が20%上がる",
        u"移動させられることがなくなる",
        u"正面以外から攻撃を受けると\n大ダメージ",
        u"HPの自動回復量が半分になる",
        u"攻撃を受けた時 防御力が1下がる",
        u"食べると 防御力が1下がり\nHPが100、お腹が25回復する\n何度か食べると 壊れる",
        u"お腹を減らす攻撃を無効化する",
        u"この盾のみ 呪いを無効化する\n防御力の弱化を無効化する",
        u"攻撃力が2上がる",
        u"眠りの持続ターン数を1減らす",
        u"敵の魔法攻撃を無効化する",
        u"リンゴ、剣落としのダメージを\n70%に減らす",
        u"にらみつけを無効化する",
        u"歌を無効化する",
        u"杖の使用回数減少を無効化する",
    },
    {
        u"なし",
        u"お腹の減る速度が8分の5になる",
        u"毒を無効化する",
        u"矢のダメージを無効化する",
        u"炎、爆発のダメージを半分に減らす",
        u"盗みを無効化する",
        u"回避率が15%上がる",
        u"HPの自動回復量が30%上がる",
        u"移動させられることがなくなる",
        u"正面の防御力が1.5倍になる\n正面以外から攻撃を受けると\n大ダメージ",
        u"HPの自動回復量が4分の1になる",
        u"攻撃を受けた時 75%で防御力が\n1下がる",
        u"食べると HPが全回復し\nお腹も25回復する\n何度か食べると 壊れる",
        u"お腹を減らす攻撃を無効化する",
        u"盾に対する呪いを無効化する\n防御力の弱化を無効化する",
        u"攻撃力が4上がる",
        u"眠りの持続ターン数を2減らす",
        u"敵の魔法攻撃を無効化する",
        u"リンゴ、剣落としのダメージを\n40%に減らす",
        u"にらみつけを無効化する",
        u"歌を無効化する",
        u"杖の使用回数減少を無効化する",
    },
};
// Indexed directly by trap kind, in the same order as kTrapNameLength, so a kind added or moved in
// one table has to be added or moved in the other. Entry 0 only keeps the numbering straight:
// GetKindInfo treats kind 0 of this category as money and does not read it.
constexpr ItemText kTrapDescriptions[kTrapKindCount] = {
    TextOf(u"なし"),
    TextOf(u"前から木の矢が飛んでくる\nリロ：最大HPの15%のダメージ\n敵：最大HPの30%のダメージ"),
    TextOf(u"前から毒の矢が飛んでくる\nリロ：最大HPの15%のダメージを受け\n　　　力が1下がる\n敵：最大HPの30%ダメージを受け\n　　力が0になる"),
    TextOf(u"爆発して中心と周囲1マスに爆発効果\nリロはHPの半分のダメージ\n敵、道具、壁などは消滅する"),
    TextOf(u"爆発して中心と周囲1マスに爆発効果\nリロはHPの8分の7のダメージ\n敵、道具、壁などは消滅する"),
    TextOf(u"他の場所にワープする"),
    TextOf(u"移動ができない状態になる"),
    TextOf(u"HPが自動で回復しない状態になる\n敵の場合 毎ターンHPが半減する"),
    TextOf(u"攻撃が当たらない状態になる"),
    TextOf(u"移動や攻撃する方向がランダムに\nなる"),
    TextOf(u"周りが見えない状態になる"),
    TextOf(u"食べたり読んだりできない\n状態になる\n敵の場合 特技が使えない状態になる"),
    TextOf(u"行動ができない状態になる"),
    TextOf(u"攻撃力か防御力が減少する"),
    TextOf(u"おにぎりが1つ腐る\n敵は死亡し 腐ったおにぎりになる"),
    TextOf(u"道具が1つ呪われる\n敵の場合 麻痺状態になる"),
    TextOf(u"行動速度が遅くなる"),
    TextOf(u"装備をはがされる\n敵の場合 特技が使えない状態になる\n武器を持っている敵は さらに\n力が0になる"),
    TextOf(u"転んで 道具を落としてしまう"),
    TextOf(u"敵を識別できない状態になる\n敵の場合 おびえて逃げ出す"),
    TextOf(u"全ての敵が目を覚ます"),
    TextOf(u"下の階に移動する\n敵や道具は消滅する"),
    TextOf(u"周りに敵を3体召喚する"),
    TextOf(u"フロアの敵を ランダムで1体\n暴走状態と加速状態にする"),
};
// Bombs and money have no record layout in LayoutOf, so their texts are constants here. Their
// lengths come from TextOf and need no correction by one.
constexpr ItemText kBombName = TextOf(u"爆弾");
constexpr ItemText kBombDescription = TextOf(
    u"投げて壁や敵に当たると 爆発して\n中心と周囲1マスに爆発効果\nリロはHPの半分のダメージ\n敵、道具、壁などは消滅する");
constexpr ItemText kBombBuyPrice = TextOf(u"500");
constexpr ItemText kBombSellPrice = TextOf(u"125");
constexpr ItemText kMoneyName = TextOf(u"ゴールド");
constexpr ItemText kMoneyDescription = TextOf(u"投げると 金額の10分の1のダメージ");

// Record offsets of a category's texts: name, second text, description and the two price texts,
// each with the offset of its length; the description's stored length counts one unit more.
struct TextLayout {
    // All members are offsets into a kind's record, not lengths or pointers; SetTexts hands them
    // to ItemKindText and ItemKindInt.
    int name, nameLength;
    // A descriptionLength of 0 marks a layout without a stored description, so offset 0 can't
    // serve as a real length field here.
    int description, descriptionLength;
    int buyPrice, buyPriceLength;
    int sellPrice, sellPriceLength;
};

namespace L = ItemKindLayout;

// A stored description follows its record's fixed part. Weapons and shields have none: theirs is
// the text of the inherent seal.
constexpr TextLayout kEquipmentLayout = {
    L::Equipment::kName, L::Equipment::kNameLength, 0, 0,
    L::Equipment::kBuyText, L::Equipment::kBuyTextLength, L::Equipment::kSellText, L::Equipment::kSellTextLength};
constexpr TextLayout kArrowLayout = {
    L::Arrow::kName, L::Arrow::kNameLength, L::Arrow::kFixedSize, L::Arrow::kDescriptionLength,
    L::Arrow::kBuyText, L::Arrow::kBuyTextLength, L::Arrow::kSellText, L::Arrow::kSellTextLength};
constexpr TextLayout kBraceletLayout = {
    L::Accessory::kName, L::Accessory::kNameLength, L::Accessory::kFixedSize, L::Accessory::kDescriptionLength,
    L::Accessory::kBuyText, L::Accessory::kBuyTextLength, L::Accessory::kSellText, L::Accessory::kSellTextLength};
constexpr TextLayout kRiceBallLayout = {
    L::RiceBall::kName, L::RiceBall::kNameLength, L::RiceBall::kFixedSize, L::RiceBall::kDescriptionLength,
    L::RiceBall::kBuyText, L::RiceBall::kBuyTextLength, L::RiceBall::kSellText, L::RiceBall::kSellTextLength};
constexpr TextLayout kGrassLayout = {
    L::Plant::kName, L::Plant::kNameLength, L::Plant::kFixedSize, L::Plant::kDescriptionLength,
    L::Plant::kBuyText, L::Plant::kBuyTextLength, L::Plant::kSellText, L::Plant::kSellTextLength};
constexpr TextLayout kScrollLayout = {
    L::Scroll::kName, L::Scroll::kNameLength, L::Scroll::kFixedSize, L::Scroll::kDescriptionLength,
    L::Scroll::kBuyText, L::Scroll::kBuyTextLength, L::Scroll::kSellText, L::Scroll::kSellTextLength};

// Sets pointer and length together so that the two can't disagree. Only the pointer is stored, so
// the text has to outlive the info; the constants above do, having static storage.
void SetText(const WCHAR** text, int* length, ItemText value)
{
    *text = value.text;
    *length = value.length;
}

// Takes the stored length as it is, which suits names, prices and the other short texts.
// Descriptions don't go through here because their stored length is one too high.
void SetRecordText(const WCHAR** text, int* length, const BYTE* record, int offset, int lengthOffset)
{
    *text = ItemKindText(record, offset);
    *length = ItemKindInt(record, lengthOffset);
}

// Fills the fields that the record-based categories share: name, prices and, where the layout has
// one, the description. The record must not be null. The second text is left alone, so GetKindInfo
// has to set or clear it for each category.
void SetTexts(ItemKindInfo* info, const BYTE* record, const TextLayout& layout)
{
    SetRecordText(&info->name, &info->nameLength, record, layout.name, layout.nameLength);
    // For weapons and shields this is skipped and the description keeps its old value until
    // GetKindInfo writes the seal's text.
    if (layout.descriptionLength != 0) {
        info->description = ItemKindText(record, layout.description);
        // A stored length of 13, for example, is shown as 12 units.
        info->descriptionLength = ItemKindInt(record, layout.descriptionLength) - 1;
    }
    SetRecordText(&info->buyPriceText, &info->buyPriceTextLength, record, layout.buyPrice, layout.buyPriceLength);
    SetRecordText(&info->sellPriceText, &info->sellPriceTextLength, record, layout.sellPrice,
                  layout.sellPriceLength);
}

// Needed because GetKindInfo's common reset doesn't cover the second text; without this call a
// reused info would still show the text of the kind asked for before.
void ClearSecondText(ItemKindInfo* info)
{
    info->secondText = nullptr;
    info->secondTextLength = 0;
}

// Used for money and traps, which get no price from a record or a constant, so that no price of an
// earlier kind remains.
void ClearPrices(ItemKindInfo* info)
{
    SetText(&info->buyPriceText, &info->buyPriceTextLength, {nullptr, 0});
    SetText(&info->sellPriceText, &info->sellPriceTextLength, {nullptr, 0});
}

// The description of a weapon or shield kind: the text of its inherent seal, none without one.
ItemText InherentSealText(int category, int seal, bool doubledSeal)
{
    // Row 0 holds the single form and row 1 the doubled one. For shield seal 3, row 0 says arrow
    // damage is cut to a third and row 1 says it is nullified.
    const int form = doubledSeal ? 1 : 0;
    const WCHAR* text = nullptr;
    // The same seal number means different things in the two tables: 1 is extra damage to dragons
    // and snakes on a weapon, but slower hunger on a shield. Seal 0 is left out on purpose, so a
    // kind without a seal gets no description instead of the table's "なし". Numbers outside the
    // table end the same way.
    if (category == ItemWeapon && seal > 0 && seal < WeaponSealCount) {
        text = kWeaponSealTexts[form][seal];
    } else if (category == ItemShield && seal > 0 && seal < ShieldSealCount) {
        text = kShieldSealTexts[form][seal];
    }
    return text != nullptr ? TextOf(text) : ItemText{nullptr, 0};
}

// Returns null for categories whose texts don't come from a record, such as bombs and the shared
// money and trap category. GetKindInfo relies on that to tell "no record needed" from "record
// missing". Categories that share a case here, such as grass and staffs, must keep the same record
// format.
const TextLayout* LayoutOf(int category)
{
    switch (category) {
    case ItemWeapon:
    case ItemShield: return &kEquipmentLayout;
    case ItemArrows: return &kArrowLayout;
    case ItemBracelet:
    case ItemAmulet: return &kBraceletLayout;
    case ItemRiceBall: return &kRiceBallLayout;
    case ItemGrass:
    case ItemStaff: return &kGrassLayout;
    case ItemScroll: return &kScrollLayout;
    default: return nullptr;
    }
}

}  // namespace

// Fills the info in three stages: it checks the arguments and finds the record, resets the
// optional fields and copies the common texts, then lets the switch add or replace what is special
// to the category. On an early return the info is left untouched, so a caller that reuses one
// still sees the previous kind. doubledSeal matters only for weapons and shields.
void CItem::GetKindInfo(ItemKindInfo* info, int category, int kind, bool doubledSeal) const
{
    // The category has to be checked first, since it indexes kExpectedKindCounts in the last test.
    if (category < 0 || category >= kItemTableCategoryCount || kind < 0 || kind >= kExpectedKindCounts[category]) {
        return;
    }
    const TextLayout* layout = LayoutOf(category);
    const BYTE* record = layout != nullptr ? KindRecord(category, kind) : nullptr;
    // Past this point, a category with a layout has a record. The weapon, arrow and grass cases
    // below read it without another check and depend on this.
    if (layout != nullptr && record == nullptr) {
        return;  // the kind table is not loaded
    }
    // Only fields that some categories leave unset are reset here. Name, description, prices and
    // second text are not, so a new case in the switch must see to them itself.
    info->sealSlots = info->thirdTextLength = info->extraText1Length = info->extraText2Length = 0;
    info->extraValue = info->trapKind = 0;
    info->thirdText = info->extraText1 = info->extraText2 = nullptr;
    info->isTrap = 0;
    if (record != nullptr) {
        // Has to come before the switch, whose cases build on these common texts.
        SetTexts(info, record, *layout);
    }
    switch (category) {
    case ItemWeapon:
    case ItemShield:
        SetRecordText(&info->secondText, &info->secondTextLength, record, L::Equipment::kStrengthText,
                      L::Equipment::kStrengthTextLength);
        SetRecordText(&info->thirdText, &info->thirdTextLength, record, L::Equipment::kSlotsText,
                      L::Equipment::kSlotsTextLength);
        // Supplies the description that SetTexts skipped. Without an inherent seal it becomes null
        // with length 0, which also removes any earlier text.
        SetText(&info->description, &info->descriptionLength,
                InherentSealText(category, ItemKindInt(record, L::Equipment::kInherentSeal), doubledSeal));
        info->sealSlots = ItemKindInt(record, L::Equipment::kSealSlots);
        break;
    case ItemArrows:
        SetRecordText(&info->secondText, &info->secondTextLength, record, L::Arrow::kPowerText,
                      L::Arrow::kPowerTextLength);
        break;
    case ItemBombs:
        // Every bomb kind gets the same texts; kind plays no part beyond the range check.
        SetText(&info->name, &info->nameLength, kBombName);
        ClearSecondText(info);
        SetText(&info->description, &info->descriptionLength, kBombDescription);
        SetText(&info->buyPriceText, &info->buyPriceTextLength, kBombBuyPrice);
        SetText(&info->sellPriceText, &info->sellPriceTextLength, kBombSellPrice);
        break;
    case ItemGrass:
    case ItemStaff:
        ClearSecondText(info);
        info->extraValue = ItemKindInt(record, L::Plant::kDescriptionLines);
        // The two turn texts are independent of each other. Where a flag is 0, the text stays null
        // with length 0 from the reset above, and the record's text is not read.
        if (ItemKindInt(record, L::Plant::kHeroineTurnsPresent) != 0) {
            SetRecordText(&info->extraText1, &info->extraText1Length, record, L::Plant::kHeroineTurnsText,
                          L::Plant::kHeroineTurnsLength);
        }
        if (ItemKindInt(record, L::Plant::kEnemyTurnsPresent) != 0) {
            SetRecordText(&info->extraText2, &info->extraText2Length, record, L::Plant::kEnemyTurnsText,
                          L::Plant::kEnemyTurnsLength);
        }
        break;
    case ItemMoneyOrTrap:
        ClearSecondText(info);
        ClearPrices(info);
        // Money and traps share one category: kind 0 is money and anything above is a trap kind.
        // The trap tables are indexed without a further check, so this category's entry in
        // kExpectedKindCounts must not exceed kTrapKindCount.
        if (kind == 0) {
            SetText(&info->name, &info->nameLength, kMoneyName);
            SetText(&info->description, &info->descriptionLength, kMoneyDescription);
        } else {
            int unused = 0;
            info->name = g_pTrap->GetTrapName(kind, &unused);
            // The length reported by GetTrapName is dropped in favour of the table, which gives 3
            // for kind 1 and 7 for kind 17. A changed trap name therefore needs its table entry
            // changed too.
            info->nameLength = kTrapNameLength[kind];
            SetText(&info->description, &info->descriptionLength, kTrapDescriptions[kind]);
            // Lets the reader of the info tell a trap from money, as both come from the same
            // category and have no prices.
            info->isTrap = 1;
            info->trapKind = kind;
        }
        break;
    default:  // bracelets, amulets, rice balls and scrolls: only the common texts
        ClearSecondText(info);
        break;
    }
}
