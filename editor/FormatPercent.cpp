#include "FormatPercent.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The smaller the share, the more characters are kept, so that its first digits show.
std::size_t KeptLength(float value)
{
    if (value < 0.001f) {
        return 8;
    }
    if (value < 0.01f) {
        return 7;
    }
    if (value < 0.1f) {
        return 6;
    }
    if (value < 100.0f) {
        return 5;
    }
    return 3;
}

}  // namespace

QString FormatPercent(float value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        return QStringLiteral("0");
    }
    std::string text(buffer, std::min(static_cast<std::size_t>(length), KeptLength(value)));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return QString::fromStdString(text);
}
