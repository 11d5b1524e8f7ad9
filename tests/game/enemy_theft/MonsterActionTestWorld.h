// The heroine in a small room with the enemies a test places, for calling the steps of the special
// actions directly; with her inventory, the sounds played and the last line of the log at hand.
#pragma once

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "heroine/ItemData.h"
#include "support/TempFolder.h"

struct EnemyData;
class CCharacter;

class SpecialActionTest : public TempFolderTest {
protected:
    void SetUp() override;
    // No enemies, no items, no gold and no conditions, as a case of a table starts.
    static void Reset();

    static CCharacter& H();
    // An awake enemy dx, dy cells from the heroine whose kind uses the special action with the parameter.
    static EnemyData* Place(int kind, int dx, int dy, int action, int param);
    // Adds the item to her inventory; its slot.
    static int Give(const ItemData& item);
    static ItemData Item(int category, int kind, int count = 1, bool equipped = false, bool cursed = false);
    // The amulet kind that guards against the type in the built item tables, or -1.
    static int GuardAmuletKind(int guardType);
    static std::vector<int>& Sounds();
    static void ClearSounds();
    static bool Played(int sound);
    static std::u16string LastLine();
    static bool HasGameData();

    HeroineTestWorld world;
};
