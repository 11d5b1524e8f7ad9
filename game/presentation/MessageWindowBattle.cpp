// The events of fights: blows, defeats, conditions and the special actions of enemies.
#include "common/MessageTables.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageEventPlan.h"

namespace {

// Battle events whose one line names only the first enemy (null where the event has a rule of its own).
constexpr const WCHAR* kBattleTemplates[BattleEventCount] = {
    nullptr,
    nullptr,
    u"%sには当たらなかった",
    nullptr,
    u"%sは倒れた",
    u"%sの力が下がった",
    u"%sは ワープした",
    nullptr,
    nullptr,
    nullptr,
    u"%sには当たらなかった",
    nullptr,
    nullptr,
    u"%sには効果がなかった",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    u"%sのHPが 全回復した",
    u"%sのHPは 減らなかった",
    u"%sのHPが 半減した",
    u"矢は %sに当たった",
    nullptr,
    nullptr,
    u"%sは 毒の牙でかみついた",
    u"%sの 強力な一撃！",
    nullptr,
    u"%sは 弱体化した",
    u"%sは 闇の呪文を唱えた",
    u"%sは 剣を召喚した",
    u"%sは リロをにらみつけた",
    u"%sは 肉をかかげた",
    u"%sの 吹き飛ばし攻撃",
    u"%sは暴れ出した",
    u"%sの ワープ攻撃",
    u"%sは 後ろ足で蹴飛ばした",
    u"%sは 自爆した！",
    u"%sは 歌をうたった",
    u"%sは 助けを呼んだ",
    u"%sの 道具盗み攻撃",
    u"%sの 装備盗み攻撃",
    u"%sの お金盗み攻撃",
    u"%sは さわぎ出した",
    u"%sは 叫び声をあげた",
    u"%sは 腐った息を吐いた",
    nullptr,
    nullptr,
    u"%sの力が0になった",
    u"%sの 吸収攻撃",
    u"%sは転んだ",
};

}  // namespace

// Turns one battle event into a plan of at most two lines and hands it to WriteEvent. Kinds that
// need a value, a second enemy or a second line have their own case; the others take a one-name
// template from kBattleTemplates. The meaning of value depends on the kind.
void CMessageWindow::ShowBattleEvent(BattleEventKind kind, const EnemyData* first, const EnemyData* second, int value,
                                     bool emphasis)
{
    // Tested first, so that no names are looked up and no plan is built for lines that would be
    // skipped.
    if (SkipsLines()) {
        return;
    }
    const FormatValue enemy(GetEnemyName(first));
    EventPlan plan;
    switch (kind) {
    case BattleDamage:
        if (value != 0) {
            // Emphasis only adds the exclamation mark; a value of 0 takes the other branch and
            // ignores it.
            plan.Line(emphasis ? u"%sに %dのダメージ！" : u"%sに %dのダメージ", {enemy, value});
        } else {
            plan.Line(u"%sに ダメージはなかった", {enemy});
        }
        break;
    // The template without experience has one marker and leaves the second value unused, as values
    // are taken in marker order. A value of 12 ends the line with (EXP:12).
    case BattleDefeated: plan.Line(value != 0 ? u"%sを倒した (EXP:%d)" : u"%sを倒した", {enemy, value}); break;
    // The arrow's name comes before the enemy's, matching the markers. An index outside the table
    // gives a null text, which makes Line mark the whole plan as missing.
    case BattleArrowHit: plan.Line(u"%sは %sに当たった", {TableEntry(ArrowNameTable, value), enemy}); break;
    case BattleWounded: plan.Line(value != 0 ? u"%sは %dのダメージ" : u"%sに ダメージはなかった", {enemy, value}); break;
    // The chained calls fill both entries of the plan's line array; a third Line would run past
    // its end.
    case BattleLevelUp: plan.Line(u"%sは レベルが上がって", {enemy}).Line(u"%sになった！", {GetEnemyName(second)}); break;
    case BattleLevelDown: plan.Line(u"%sは レベルが下がって", {enemy}).Line(u"%sになった", {GetEnemyName(second)}); break;
    // Here the table supplies the template itself, and an index out of range gives a null format,
    // which also empties the plan.
    case BattleItemEffect: plan.Line(TableEntry(ItemEffectTable, value), {enemy}); break;
    case BattleConditionGiven: plan.Line(TableEntry(ConditionGivenTable, value), {enemy}); break;
    case BattleStatZero: plan.Line(u"%sの%sが0になった", {enemy, TableEntry(EnemyStatNameTable, value)}); break;
    case BattleSwappedPlaces: plan.Line(u"リロと %sの", {enemy}).Line(u"位置が入れ替わった"); break;
    case BattleSwappedHp: plan.Line(u"リロと %sの", {enemy}).Line(u"HPが入れ替わった"); break;
    case BattleHpDrained: plan.Line(value != 0 ? u"%sのHPを %d吸収した" : u"%sに 効果はなかった", {enemy, value}); break;
    case BattleHpReduced: plan.Line(value != 0 ? u"%sのHPを %d減らした" : u"%sに 効果はなかった", {enemy, value}); break;
    // A plain number never counts as a missing entry, so this line is written for a value of 0
    // too.
    case BattleHealed: plan.Line(u"%sのHPが %d回復した", {enemy, value}); break;
    case BattleDrainAttack: plan.Line(u"%sの %s攻撃", {enemy, TableEntry(DrainAttackNameTable, value)}); break;
    case BattleConditionAttack: plan.Line(u"%sの %s攻撃", {enemy, TableEntry(ConditionNameTable, value)}); break;
    case BattleStrippingAttack:
        plan.Line(u"%sの %sはがし攻撃", {enemy, TableEntry(EnemyStrippingNameTable, value)});
        break;
    case BattleAteProjectile: plan.Line(u"%sは %sを食べた", {enemy, TableEntry(EatenProjectileNameTable, value)}); break;
    case BattleAteArrow: plan.Line(u"%sは %sを食べた", {enemy, TableEntry(ArrowNameTable, value)}); break;
    default:
        // The enumeration can hold any int, so the range is checked before indexing. The table is
        // read by position: BattleMissed, 2, takes the third entry, so a new kind needs its entry
        // at the same place. A null entry leaves the plan empty.
        if (kind >= 0 && kind < BattleEventCount) {
            plan.Line(kBattleTemplates[kind], {enemy});
        }
        break;
    }
    // Reached by every kind that was not skipped; a plan left empty or marked missing reports 0
    // lines.
    WriteEvent(plan);
}
