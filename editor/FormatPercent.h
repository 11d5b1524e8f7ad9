// The text of a share in percent as the pages show it: at most a few significant digits, cut
// (not rounded), without trailing zeros.
#pragma once

#include <QString>

QString FormatPercent(float value);
