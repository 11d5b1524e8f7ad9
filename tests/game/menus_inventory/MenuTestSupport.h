// What the inventory-menu tests share: a heroine on an empty floor driven by scripted keys, items made
// by the item manager, and the command list of the open item read back as texts.
#pragma once

#include <string>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MenuWindow.h"
#include "support/TempFolder.h"

namespace menutest {

using W = HeroineTestWorld;
constexpr int kDecide = 1 << 0;
constexpr int kCancel = 1 << 1;
constexpr int kMenu = 1 << 2;
constexpr int kDiagonalKey = 1 << 4;
constexpr int kThrowKey = 1 << 5;
constexpr int kTreadKey = 1 << 6;
constexpr int kStepKey = 1 << 7;
constexpr int SoundRefused = 4;

// By command id.
inline const std::u16string kCommandTexts[] = {u"拾う", u"装備", u"外す", u"食べる", u"振る",
                                               u"読む", u"撃つ", u"投げる", u"置く", u"説明",
                                               u"候補", u"名前", u"交換", u"踏む", u"なし"};

// An item as the floor would make it, its kind identified or not.
inline ItemData MakeItem(int category, int kind, bool kindKnown = true)
{
    if (kindKnown && CItem::IdentRow(category) >= 0) {
        g_pItem->IdentifyKind(category, kind, true);
    }
    ItemData item{};
    g_pItem->InitItem(&item, category, kind, {.useGivenCurse = true, .rebuildName = true}, ItemOriginFixed, nullptr);
    item.cursed = 0;
    item.kindKnown = kindKnown ? 1 : 0;
    g_pItem->UpdateName(&item);
    return item;
}

// The open command list, one text per entry, greyed entries marked with '*'.
inline std::u16string CommandList()
{
    const CMenuWindow& menu = *g_pMenuWindow;
    std::u16string list;
    for (int i = 0; i < menu.commandCount; ++i) {
        if (!list.empty()) {
            list += u' ';
        }
        list += kCommandTexts[menu.commandIds[i]];
        if (menu.commandColours[i] != 0xFFFFFFFF) {
            list += u'*';
        }
    }
    return list;
}

class MenuTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnEmptyMap(W::kSmallRoom);
    }

    // A key pressed for one frame and released for one.
    void Press(int keys, int directions = 0)
    {
        world.Hold(keys, directions, 1);
        world.Hold(0, 0, 1);
    }

    void OpenInventory()
    {
        Press(kMenu);
        Press(kDecide);
    }

    // From the open command list: the entry with this text is decided.
    void Choose(const std::u16string& text)
    {
        for (int tries = 0;
             tries < CMenuWindow::kMaxCommands && kCommandTexts[menu.commandIds[menu.commandCursor]] != text; ++tries) {
            Press(0, W::kDown);
        }
        ASSERT_EQ(kCommandTexts[menu.commandIds[menu.commandCursor]], text);
        Sounds().clear();
        Press(kDecide);
    }

    std::vector<int>& Sounds() { return world.Floor().Game().engine.sounds.played; }
    bool Played(int sound) { return std::find(Sounds().begin(), Sounds().end(), sound) != Sounds().end(); }
    int CellX() const { return g_pCharacter->cellX; }
    int CellY() const { return g_pCharacter->cellY; }

    HeroineTestWorld world;
    CCharacter& heroine = *g_pCharacter;
    CMenuWindow& menu = *g_pMenuWindow;
};

}  // namespace menutest
