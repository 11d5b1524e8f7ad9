/*
 * Supplies the texts of the special actions and enemy traits. The functions keep no state, so they
 * can be called in any order. Names come from a table indexed by the action number, and traits
 * from a table of kind ranges. The three list functions build a new vector on each call. A text's
 * place in that vector is the number the dungeon data holds, so reordering a list or inserting
 * into its middle changes the meaning of data already saved.
 */
#include "EnemyTabTexts.h"

#include "common/MonsterActions.h"

#include <initializer_list>

namespace {

// Indexed by the action number, so the order must follow the numbering of the actions. An extra
// name does not compile, but a missing one does and leaves a null pointer at the end.
const char* const kActionNames[SpecialActionCount] = {
    "なし",           "矢を撃つ",       "貫通矢を撃つ",   "砲弾を撃つ",     "リンゴを投げる", "杖を振る",
    "炎を吐く",       "HP吸収攻撃",     "状態異常追加攻撃", "力減少攻撃",   "強力な一撃",     "装備はがし攻撃",
    "闇の魔法",       "剣落とし",       "にらみつける",   "お腹減少攻撃",   "吹き飛ばし攻撃", "ワープ攻撃",
    "転び攻撃",       "自爆",           "歌をうたう",     "敵を召喚する",   "道具盗み＋逃走", "道具盗み",
    "お金盗み＋逃走", "お金盗み",       "目覚まし",       "道具を呪う",     "弱化攻撃",       "杖の回数減少攻撃",
};

// Decodes the literals as UTF-8 and keeps their order, which the callers rely on because the
// position is the stored value.
std::vector<QString> Texts(std::initializer_list<const char*> texts)
{
    std::vector<QString> result;
    result.reserve(texts.size());
    for (const char* text : texts) {
        result.push_back(QString::fromUtf8(text));
    }
    return result;
}

// Both ends belong to the run, so a single kind has first equal to last.
struct TraitRun {
    int first;
    int last;
    const char* text;
};

// The runs ascend without overlapping, so a kind matches one at most. Kinds 0, 2, 3, 146 to 149
// and those above 177 are in no run. If one kind of a run gets different traits, the run has to be
// split around it, as with 130 to 133.
const TraitRun kTraitRuns[] = {
    {1, 1, "火に強い"},
    {4, 7, "亜人属性"},
    {8, 8, "無敵、投げ無効、杖弾無効、巻物無効、キャラ追跡"},
    {9, 12, "加速、ネズミを攻撃"},
    {13, 13, "加速"},
    {14, 17, "亜人属性、ネコから逃げる"},
    {18, 21, "亜人属性"},
    {22, 25, "人工属性、部屋から出ない、火に弱い"},
    {26, 29, "部屋から出ない"},
    {30, 33, "四足属性、道具に化ける"},
    {34, 37, "竜属性、火に強い"},
    {38, 41, "鳥属性、水路移動可能、浮遊"},
    {42, 45, "鳥属性"},
    {46, 49, "竜属性"},
    {50, 53, "亜人属性"},
    {54, 57, "竜属性、亜人属性"},
    {58, 61, "四足属性、投げ吸収"},
    {62, 65, "鳥属性、水路移動可能、浮遊"},
    {66, 69, "霊属性、水路移動可能、浮遊、回復しない"},
    {70, 77, "悪魔属性"},
    {78, 81, "悪魔属性、杖弾無効"},
    {82, 83, "四足属性、キャラ追跡"},
    {84, 85, "四足属性、加速、キャラ追跡"},
    {86, 89, "竜属性、人工属性、壁抜け攻撃可能"},
    {90, 93, "悪魔属性、人工属性"},
    {94, 97, "水路移動可能、浮遊"},
    {98, 101, "水路移動可能"},
    {102, 105, "霊属性、浮遊、回復しない、他の敵に化ける"},
    {106, 109, "人工属性、投げ無効"},
    {110, 113, "人工属性、火に弱い"},
    {114, 117, "四足属性、巻物無効"},
    {118, 121, "人工属性"},
    {122, 125, "亜人属性、水路移動可能"},
    {126, 129, "悪魔属性"},
    {130, 130, "悪魔属性、人工属性、階段から離れない"},
    {131, 131, "悪魔属性、人工属性、階段から離れない、火に弱い"},
    {132, 132, "悪魔属性、人工属性、階段から離れない、火に強い"},
    {133, 133, "悪魔属性、人工属性、階段から離れない"},
    {134, 137, "霊属性、回復しない、同種で群れる、火に弱い"},
    {138, 141, "鳥属性、水路移動可能、浮遊"},
    {142, 145, "鳥属性、水路移動可能"},
    {150, 153, "四足属性"},
    {154, 155, "霊属性、回復しない、杖弾反射"},
    {156, 156, "霊属性、回復しない、杖弾透過"},
    {157, 157, "霊属性、回復しない、投げ透過、杖弾透過"},
    {158, 161, "霊属性、水路移動可能、浮遊、回復しない"},
    {162, 165, "霊属性、水路移動可能、壁移動可能、浮遊、回復しない、たまにランダム移動"},
    {166, 166, "霊属性、透明、水路移動可能、浮遊"},
    {167, 167, "霊属性、透明、水路移動可能、浮遊、たまにランダム移動"},
    {168, 169, "霊属性、加速、透明、水路移動可能、壁移動可能、浮遊、たまにランダム移動"},
    {170, 170, "竜属性、鳥属性、水路移動可能、浮遊、高回避"},
    {171, 171, "竜属性、鳥属性、水路移動可能、浮遊、火に強い、高回避"},
    {172, 173, "竜属性、鳥属性、加速、水路移動可能、浮遊、高回避"},
    {174, 177, "霊属性、回復しない、火に弱い"},
};

}  // namespace

// The range check comes before the table access, so -1 or SpecialActionCount gives an empty text
// instead of reading outside the table.
QString SpecialActionName(int action)
{
    return action >= 0 && action < SpecialActionCount ? QString::fromUtf8(kActionNames[action]) : QString();
}

// Actions whose parameter is read from the same scale share a case. For the fire breath, stored
// index 7 means 50 damage, because the steps grow from 5 to 10 after 30.
std::vector<QString> SpecialParamTexts(int action)
{
    switch (action) {
    case SpecialCannonball: case SpecialFireBreath: case SpecialFallingSword: case SpecialBlowAway:
        return Texts({"5ダメージ", "10ダメージ", "15ダメージ", "20ダメージ", "25ダメージ", "30ダメージ", "40ダメージ",
                      "50ダメージ", "60ダメージ", "70ダメージ", "80ダメージ", "100ダメージ", "125ダメージ",
                      "150ダメージ", "200ダメージ", "250ダメージ"});
    case SpecialStaff:
        return Texts({"透明", "攻防上昇", "加速", "上昇効果ランダム"});
    case SpecialDrainBlow:
        return Texts({"25%吸収", "50%吸収", "75%吸収", "100%吸収"});
    case SpecialConditionBlow: case SpecialDarkMagic: case SpecialGlare: case SpecialSong:
        return Texts({"衰弱20ターン", "衰弱50ターン", "空振り5ターン", "空振り10ターン", "混乱5ターン", "混乱10ターン",
                      "暗闇10ターン", "暗闇20ターン", "封印50ターン", "封印無限ターン", "暴走20ターン", "暴走50ターン",
                      "麻痺5ターン", "麻痺10ターン", "眠り3ターン", "眠り5ターン", "脆弱20ターン", "脆弱50ターン",
                      "鈍足5ターン", "鈍足10ターン", "幻惑50ターン", "幻惑無限ターン", "足封じ5ターン",
                      "足封じ10ターン", "凍結3ターン", "凍結5ターン", "ランダムA", "ランダムB", "ランダムC",
                      "ランダムD"});
    case SpecialStrengthBlow:
        return Texts({"力-1", "力-2", "力-3", "力-4", "力-5", "力-6", "力-7", "力-8"});
    case SpecialHeavyBlow:
        return Texts({"ダメージ1.25倍", "ダメージ1.5倍", "ダメージ1.75倍", "ダメージ2倍"});
    case SpecialStripBlow:
        return Texts({"武器", "盾", "ランダム", "全て"});
    case SpecialHungerBlow:
        return Texts({"お腹-5", "お腹-10", "お腹-15", "お腹-20", "お腹-25", "お腹-30", "お腹-40", "お腹-50"});
    case SpecialWarpBlow:
        return Texts({"通常", "モンスターハウス優先"});
    case SpecialSelfDestruct:
        return Texts({"リロのHPの50%ダメージ", "リロのHPの75%ダメージ", "リロのHP-1のダメージ"});
    case SpecialSummon:
        return Texts({"同種1体", "同種2体", "同Lv1体", "同Lv2体", "フロア出現1体", "フロア出現2体"});
    case SpecialStealItemAndFlee: case SpecialStealItem:
        return Texts({"装備品以外", "装備品のみ", "全て", "全て(装備優先)"});
    case SpecialStealMoneyAndFlee: case SpecialStealMoney:
        return Texts({"256～512G", "512～768G", "768～1024G", "1024～2048G"});
    case SpecialAlarm:
        return Texts({"周囲8マス", "周囲10マス", "周囲12マス", "フロア全体"});
    case SpecialCurse:
        return Texts({"ランダムに1つ", "全て"});
    case SpecialWeakenBlow:
        return Texts({"1段階", "2段階", "3段階", "4段階", "5段階", "6段階", "8段階"});
    case SpecialDrainCharges:
        return Texts({"-1回", "-2回", "-3回", "-4回", "-6回", "-8回"});
    // Actions without a parameter still get one entry, so the list is not empty and index 0 can be
    // selected.
    default:
        return Texts({"なし"});
    }
}

std::vector<QString> SpecialRangeTexts(int action)
{
    switch (action) {
    case SpecialNone:
        return Texts({"なし"});
    case SpecialArrow: case SpecialCannonball:
        return Texts({"8方向10マス"});
    case SpecialPiercingArrow: case SpecialStaff: case SpecialFireBreath:
        return Texts({"8方向全てのマス"});
    case SpecialApple: case SpecialDarkMagic: case SpecialFallingSword: case SpecialGlare: case SpecialSong:
    case SpecialSummon: case SpecialAlarm:
        // The index is not the distance: index 5 is 6 squares, but index 6 is already 8 and index
        // 9 is 15.
        return Texts({"1マス", "2マス", "3マス", "4マス", "5マス", "6マス", "8マス", "10マス", "12マス", "15マス"});
    // The remaining actions, such as the blows and thefts, reach as far as the ordinary attack and
    // offer no choice.
    default:
        return Texts({"通常攻撃と同じ"});
    }
}

// For a real action the index equals the number of uses, so 3 means three times, except that 0
// means no limit.
std::vector<QString> SpecialUseTexts(int action)
{
    if (action == SpecialNone) {
        return Texts({"なし"});
    }
    return Texts({"制限なし", "1回", "2回", "3回", "4回", "5回", "6回", "7回"});
}

// Takes the first run that holds the kind: kind 20 gets the text of 18 to 21, while 147 passes
// through the whole table and gets an empty text.
QString EnemyTraitText(int kind)
{
    for (const TraitRun& run : kTraitRuns) {
        if (kind >= run.first && kind <= run.last) {
            return QString::fromUtf8(run.text);
        }
    }
    return QString();
}
