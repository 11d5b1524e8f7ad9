// What the item and shop pages tell about a kind when the pointer rests on its name: its main
// values and price, and on a second line a special effect where it has one.
#pragma once

#include <QString>

// Empty for a row beyond the kinds of the category.
QString ItemKindToolTip(int category, int row);
