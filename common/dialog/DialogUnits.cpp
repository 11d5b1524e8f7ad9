/*
 * Derives the base width and height from a font's metrics and scales each side of a rectangle by
 * them on its own.
 */
#include "common/dialog/DialogUnits.h"

#include <QFontMetrics>
#include <QLatin1String>

#include <cmath>

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = 52;
constexpr int kUnitsAcross = 4;  // units in the base width
constexpr int kUnitsDown = 8;    // units in the base height

}  // namespace

DialogUnits DialogUnits::OfFont(const QFont& font, Rounding rounding)
{
    const QFontMetrics metrics(font);
    // Halves round up in whole numbers: a width of 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8.
    const int baseWidth = (metrics.horizontalAdvance(QLatin1String(kAlphabet)) / (kAlphabetLength / 2) + 1) / 2;
    return DialogUnits(baseWidth, metrics.height(), rounding);
}

QRect DialogUnits::ToPixels(const QRect& units) const
{
    return QRect(Scale(units.x(), m_baseWidth, kUnitsAcross), Scale(units.y(), m_baseHeight, kUnitsDown),
                 Scale(units.width(), m_baseWidth, kUnitsAcross), Scale(units.height(), m_baseHeight, kUnitsDown));
}

int DialogUnits::Scale(int units, int base, int divisor) const
{
    // With a base width of 7, 10 units across are 17.5 pixels: 17 here, 18 below.
    if (m_rounding == Rounding::Down) {
        return units * base / divisor;
    }
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}
