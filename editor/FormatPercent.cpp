/*
 * Prints the share with six decimals and cuts the text to a length chosen by its size, so
 * 33.333332 becomes 33.33.
 */
#include "FormatPercent.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Small shares keep more characters, so that their first digits still show.
std::size_t KeptLength(double value)
{
    if (value < 0.001) {
        return 8;
    }
    if (value < 0.01) {
        return 7;
    }
    if (value < 0.1) {
        return 6;
    }
    // Three characters hold 100 without its point.
    return value < 100.0 ? 5 : 3;
}

}  // namespace

QString FormatPercent(float value)
{
    const double shown = value;
    char text[64];
    const int written = std::snprintf(text, sizeof text, "%f", shown);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof text) {
        return QStringLiteral("0");
    }
    std::string kept(text, std::min(KeptLength(shown), static_cast<std::size_t>(written)));
    // Zeros go only while a point is left; otherwise 100 would shrink to 1.
    if (kept.find('.') != std::string::npos) {
        kept.erase(kept.find_last_not_of('0') + 1);
        if (kept.back() == '.') {
            kept.pop_back();
        }
    }
    return QString::fromLatin1(kept.data(), static_cast<qsizetype>(kept.size()));
}
