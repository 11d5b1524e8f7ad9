// Dialog units, in which a dialog's layout is written as in a dialog template: a quarter of the
// dialog font's base width across and an eighth of its base height down.
#pragma once

#include <QRect>

class QFont;

class DialogUnits {
public:
    // How a program turns a length in units into whole pixels.
    enum class Rounding { Nearest, Down };

    constexpr DialogUnits(int baseWidth, int baseHeight, Rounding rounding)
        : m_baseWidth(baseWidth), m_baseHeight(baseHeight), m_rounding(rounding)
    {
    }

    // The base units of a font: the average width of the 52 Latin letters (halves rounded up) and
    // the font's height.
    static DialogUnits OfFont(const QFont& font, Rounding rounding);

    QRect ToPixels(const QRect& units) const;

private:
    int Scale(int units, int base, int divisor) const;

    int m_baseWidth;
    int m_baseHeight;
    Rounding m_rounding;
};
