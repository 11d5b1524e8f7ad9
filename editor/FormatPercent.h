// The text of a share in percent as the floor, item, shop and trap pages show it: a few
// significant places, cut rather than rounded, without trailing zeros.
#pragma once

#include <QString>

QString FormatPercent(float value);
