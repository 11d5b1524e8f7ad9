// The texts of the 敵 page: the names of the special actions, the value lists each action offers
// and the fixed traits of every kind.
#pragma once

#include <QString>

#include <vector>

// The name of a special action 0..29.
QString SpecialActionName(int action);
// The choices of the action's parameter, range and use-count lists; the list index is stored.
std::vector<QString> SpecialParamTexts(int action);
std::vector<QString> SpecialRangeTexts(int action);
std::vector<QString> SpecialUseTexts(int action);
// The kind's fixed traits, "、" between them; empty for kinds without any.
QString EnemyTraitText(int kind);
