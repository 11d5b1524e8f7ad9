// What the item and shop pages tell about a kind when the pointer rests on its name: its main
// values and price, and on a second line a special effect where it has one.
#pragma once

#include <QString>

// Empty when there is nothing to tell about the kind in that row of the category.
QString ItemKindToolTip(int category, int row);
