// Dialog units to pixels: the editor's fixed base units rounded to the nearest pixel, and the
// settings program's, measured on its font and rounded down.
#include "common/dialog/DialogUnits.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Rounding = DialogUnits::Rounding;

TEST(DialogUnitsTest, UnitsAreQuartersOfTheBaseWidthAndEighthsOfTheBaseHeight)
{
    struct Case {
        const char* name;
        DialogUnits units;
        QRect layout;
        QRect pixels;
    };
    const Case cases[] = {
        {"whole pixels", {6, 13, Rounding::Nearest}, {8, 16, 40, 24}, {12, 26, 60, 39}},
        {"halves rounded up", {6, 13, Rounding::Nearest}, {7, 7, 601, 400}, {11, 11, 902, 650}},
        {"below halves rounded down", {6, 13, Rounding::Nearest}, {0, 29, 0, 13}, {0, 47, 0, 21}},
        {"halves cut", {6, 12, Rounding::Down}, {7, 29, 601, 13}, {10, 43, 901, 19}},
        {"whole pixels cut alike", {6, 12, Rounding::Down}, {14, 14, 284, 338}, {21, 21, 426, 507}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.units.ToPixels(c.layout), c.pixels) << c.name;
    }
}

TEST(DialogUnitsTest, AFontsBaseUnitsAreItsAverageLetterWidthAndItsHeight)
{
    const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(QUILL_GAME_DIR "/Data/ume-tgc5.ttf"));
    ASSERT_FALSE(families.isEmpty());
    // The settings program's 9-point font: letters 312 pixels together, 6 a letter; 12 high.
    const DialogUnits units = DialogUnits::OfFont(QFont(families.front(), 9), Rounding::Down);
    EXPECT_EQ(units.ToPixels(QRect(4, 8, 2, 3)), QRect(6, 12, 3, 4));
}

}  // namespace
