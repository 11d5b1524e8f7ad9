// What the menus' kind lists show of one item kind: its texts with their lengths in UTF-16 units and
// the few values that go with them. The texts stay in the kind tables or the game; none is owned.
#pragma once

#include "platform/types.h"

struct ItemKindInfo {
    const WCHAR* buyPriceText;
    const WCHAR* sellPriceText;
    const WCHAR* name;
    const WCHAR* secondText;
    const WCHAR* thirdText;
    const WCHAR* description;
    const WCHAR* extraText1;
    const WCHAR* extraText2;
    int buyPriceTextLength;
    int sellPriceTextLength;
    int nameLength;
    int secondTextLength;
    int thirdTextLength;
    int descriptionLength;
    int sealSlots;
    int extraText1Length;
    int extraText2Length;
    int extraValue;
    int trapKind;
    BYTE isTrap;
};
