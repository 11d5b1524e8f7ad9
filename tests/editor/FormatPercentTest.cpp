// The share texts of the floor, item, shop and trap pages.
#include "FormatPercent.h"

#include <gtest/gtest.h>

#include <QString>

TEST(FormatPercent, KeepsTheFirstDigitsCutWithoutTrailingZeros)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {100.0f, "100"},
        {50.0f, "50"},
        {12.5f, "12.5"},
        {10.0f, "10"},
        {1.0f, "1"},
        {0.0f, "0"},
        {1.0f / 3.0f * 100.0f, "33.33"},
        {2.0f / 3.0f * 100.0f, "66.66"},  // 66.666672 is cut, not rounded
        {99.99f, "99.98"},                // 99.989998 in single precision
        {10.0f / 2430.0f * 100.0f, "0.411"},
        {0.05f, "0.05"},
        {0.0123f, "0.0123"},
        {0.00123f, "0.00123"},
        {0.0012345f, "0.00123"},
        {0.0005f, "0.0005"},
        {0.000123f, "0.000123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPercent(c.value), QString::fromLatin1(c.text)) << c.value;
    }
}
