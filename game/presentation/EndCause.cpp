/*
 * Supplies the result sheet's wording, one row per EndCause value in enum order.
 */
#include "presentation/EndCause.h"

const WCHAR EndCauseTextTable[EndCauseCount][14] = {
    u"全ての階層をクリアした", u"に倒された",     u"罠の矢で倒れた",             u"爆発で倒れた",
    u"窒息ダメージで倒れた",   u"加熱床で倒れた", u"ぶつかったダメージで倒れた", u"杖の効果で倒れた",
    u"空腹で倒れた",           u"風で飛ばされた", u"冒険を諦めた",               u"未設定の結果",
};
