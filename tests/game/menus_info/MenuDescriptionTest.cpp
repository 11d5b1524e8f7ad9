/*
 * Checks the windows that describe things: item descriptions and their ability page, the candidate
 * names for unidentified items, the feet menu with its stairs, item and trap forms, and the
 * condition list. Item tests place one item with Carry, open a window over the item commands with
 * OpenFrom, and read what the menu worked out on opening. Those tests use DescriptionTest, which
 * skips them without built game data; the feet and condition tests use MenuInfoTest directly.
 * Opening a window takes a snapshot of its subject, so a changed item has to be carried again and
 * its window reopened.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <string>

#include "MenuInfoWorld.h"
#include "frame/ItemTables.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "heroine/Item.h"
#include "heroine/ItemKindInfo.h"
#include "heroine/Trap.h"
#include "scenes/Replay.h"

namespace {

class DescriptionTest : public MenuInfoTest {
protected:
    void SetUp() override
    {
        MenuInfoTest::SetUp();
        // Skipping inside SetUp keeps the test body from running, so no test of this fixture looks
        // up texts or names that were not loaded.
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
    }

    // Makes the item the sole one carried and puts the inventory cursor on it, since the item
    // windows act on the item under the cursor. The item is copied, so later changes to the
    // caller's variable need another call.
    void Carry(const ItemData& item)
    {
        g_pCharacter->items[0] = item;
        g_pCharacter->itemCount = 1;
        menu.inventory.row = 0;
        menu.inventory.tab = 0;
    }

    // Returns the kinds that an unidentified item of this kind could still be, in the order the
    // menu lists them. The buffer has room for the 30 kinds of an identification row.
    std::vector<int> Candidates(int row, int kind)
    {
        int list[30];
        int count = 0;
        menu.ListUnknownNames(list, &count, row, kind);
        return std::vector<int>(list, list + count);
    }
};

TEST_F(DescriptionTest, AWeaponWithOnlyItsBuiltInAbilityHasNoSecondPage)
{
    int kind = 0;
    // Looks for the first weapon kind with a built-in seal instead of relying on a fixed kind; 0
    // means the kind has none. The assertion below stops the test if the search ran off the end.
    while (kind < 30 && CItem::InherentSeal(ItemWeapon, kind) == 0) {
        ++kind;
    }
    ASSERT_LT(kind, 30);
    ItemData weapon = HeroineTestWorld::MakeKnownItem(ItemWeapon, kind);
    // A seal's number is its bit position in seals, so the built-in seal becomes a single set bit.
    weapon.seals = 1u << CItem::InherentSeal(ItemWeapon, kind);
    Carry(weapon);
    OpenMenuInPlay();
    OpenFrom(MenuItemCommands, MenuDescription);
    EXPECT_EQ(menu.description.secondPage, 0);

    // Seal 9 is added to the built-in one and doubled. The description then keeps just bit 9, so
    // the built-in seal is left out of the second page, and that page exists because something
    // remains to list.
    weapon.seals |= 1u << 9;
    weapon.doubledSeals = 1u << 9;
    Carry(weapon);
    OpenFrom(MenuItemCommands, MenuDescription);
    EXPECT_EQ(menu.description.secondPage, 1);
    EXPECT_EQ(menu.description.seals, 1u << 9);
    EXPECT_EQ(menu.description.abilityCount, 24);
    Press(0, kRight);
    EXPECT_EQ(menu.description.page, 1);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuItemCommands);
}

// Every kind's description page, a weapon's or shield's in both forms of its built-in ability, is
// drawn from a text whose length stays within the text itself.
TEST_F(DescriptionTest, EveryKindsDescriptionIsDrawnWithinItsText)
{
    OpenMenuInPlay();
    for (int category = 0; category < kItemTableCategoryCount; ++category) {
        if (category == ItemMoneyOrTrap) {
            continue;  // money and traps are never described from the inventory
        }
        const bool gear = category == ItemWeapon || category == ItemShield;
        for (int kind = 0; kind < kExpectedKindCounts[category]; ++kind) {
            // Goods that are not gear go through the undoubled pass alone, as only weapons and
            // shields get seals here.
            for (const bool doubled : {false, true}) {
                if (doubled && !gear) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "category " << category << " kind " << kind
                                                << (doubled ? " doubled" : ""));
                ItemData item = HeroineTestWorld::MakeKnownItem(category, kind);
                if (gear) {
                    const int inherent = CItem::InherentSeal(category, kind);
                    // A kind without a built-in seal must get an empty mask; shifting by 0 would
                    // set bit 0 instead.
                    item.seals = inherent > 0 ? 1u << inherent : 0u;
                    item.doubledSeals = doubled ? item.seals : 0u;
                }
                Carry(item);
                OpenFrom(MenuItemCommands, MenuDescription);
                const ItemKindInfo& info = menu.description.info;
                if (info.description != nullptr) {
                    // The text ends in a null character, so its real length can be measured. A
                    // larger descriptionLength would make the drawing read past that end.
                    EXPECT_LE(static_cast<std::size_t>(info.descriptionLength),
                              std::char_traits<WCHAR>::length(info.description));
                }
                world.Hold(0, 0, 1);  // draws the page
                ASSERT_EQ(menu.kind, MenuDescription);
            }
        }
    }
}

TEST_F(DescriptionTest, AShieldsAbilitiesAreListedInDisplayOrderStrongWhenDoubled)
{
    ItemData shield = HeroineTestWorld::MakeKnownItem(ItemShield, 2);
    const int inherent = CItem::InherentSeal(ItemShield, 2);
    // Three added abilities, of which only number 3 is doubled. The assertion below makes sure
    // none of them is the kind's built-in seal, which would upset the expected count of three.
    shield.seals = 1u << 3 | 1u << 1 | 1u << 12;
    shield.doubledSeals = 1u << 3;
    ASSERT_TRUE(inherent != 3 && inherent != 1 && inherent != 12);
    Carry(shield);
    OpenMenuInPlay();
    OpenFrom(MenuItemCommands, MenuDescription);
    ASSERT_GE(menu.description.info.sealSlots, 3);
    // Room for 24 names, the same number as the abilityCount checked for a weapon; the capacity is
    // passed along with the array.
    const WCHAR* names[24] = {};
    ASSERT_EQ(menu.ListAbilityNames(names, 24), 3);
    EXPECT_EQ(std::u16string(names[0]), u"腹減り75%");
    EXPECT_EQ(std::u16string(names[1]), u"矢ダメージ 無効");
    EXPECT_EQ(std::u16string(names[2]), u"食べるとHP、腹回復 防御減少");

    // Seal 3 is still present but no longer doubled, so its line changes from full protection
    // against arrows to a third of the damage.
    shield.doubledSeals = 0;
    Carry(shield);
    OpenFrom(MenuItemCommands, MenuDescription);
    menu.ListAbilityNames(names, 24);
    EXPECT_EQ(std::u16string(names[1]), u"矢ダメージ 3分の1");
}

TEST_F(DescriptionTest, CandidatesLeaveOutWhatIsKnownOrRuledOut)
{
    const int row = IdentRowGrass;
    // Clears what has been learned about this row, so the first list holds the full set of
    // candidates whatever ran before.
    for (int k = 0; k < 30; ++k) {
        g_pItem->known[row][k] = 0;
        g_pItem->seen[row][k] = 0;
        for (int j = 0; j < 30; ++j) {
            g_pItem->deduction[row][k][j] = 0;
        }
    }
    std::vector<int> all = Candidates(row, 4);
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.front(), 0);  // grass kind 0 is never a candidate
    EXPECT_NE(std::find(all.begin(), all.end(), 4), all.end());  // a kind may be itself
    // Kind 4 is ruled out as its own answer and kind 5 becomes known. The list must shrink by
    // exactly two, which shows that no other candidate went with them.
    g_pItem->deduction[row][4][4] = 1;
    g_pItem->known[row][5] = 1;
    std::vector<int> fewer = Candidates(row, 4);
    EXPECT_EQ(std::find(fewer.begin(), fewer.end(), 4), fewer.end());
    EXPECT_EQ(std::find(fewer.begin(), fewer.end(), 5), fewer.end());
    EXPECT_EQ(fewer.size(), all.size() - 2);
}

TEST_F(DescriptionTest, NamingAfterACandidateStoresItsNameAndPagesWrap)
{
    const int row = IdentRowScroll;
    for (int k = 0; k < 30; ++k) {
        g_pItem->known[row][k] = 0;
    }
    // Kind 2 must count as unidentified, otherwise there would be nothing to guess.
    g_pItem->read[2] = 0;
    g_pItem->seen[row][2] = 0;
    Carry(HeroineTestWorld::MakeKnownItem(ItemScroll, 2));
    OpenMenuInPlay();
    OpenFrom(MenuItemCommands, MenuCandidates);
    // More than ten candidates means at least two pages; with a single page the wrap below would
    // prove nothing.
    ASSERT_GT(menu.candidates.count, 10);
    // Rounds up to whole pages: 11 candidates give 20 / 10 = 2 pages, and 20 give 29 / 10 = 2.
    EXPECT_EQ(menu.candidates.pageCount, (menu.candidates.count + 9) / 10);
    Press(0, kLeft);  // wraps onto the last page
    EXPECT_EQ(menu.candidates.page, menu.candidates.pageCount - 1);
    EXPECT_LE(menu.candidates.row, menu.candidates.lastPageRows - 1);
    // The list is flat, so the page is turned into an offset: row 3 on page 1 is entry 13.
    const int chosen = menu.candidates.kinds[menu.candidates.page * 10 + menu.candidates.row];
    // Decide previews the candidate's description and names nothing yet; cancel returns to the
    // list, where kDiagonal gives the name.
    Press(kDecide);
    EXPECT_EQ(menu.kind, MenuDescription);
    EXPECT_EQ(menu.description.kind, chosen);
    Press(kCancel);
    ASSERT_EQ(menu.kind, MenuCandidates);
    Press(kDiagonal);
    const ItemText name = CItem::GetKindRealName(ItemScroll, chosen);
    int* length = nullptr;
    const WCHAR* slot = g_pItem->GetUserNameSlot(ItemScroll, 2, &length);
    // The name slot starts with two characters that are not part of the candidate's name, and its
    // length counts them. At most six characters of the name are stored, so an eight-character
    // name is compared by its first six.
    EXPECT_EQ(std::u16string(slot + 2, static_cast<size_t>(*length - 2)),
              std::u16string(name.text, static_cast<size_t>(std::min(name.length, 6))));
    EXPECT_EQ(menu.kind, MenuInventory);
}

TEST_F(MenuInfoTest, StairsOpenedOnArrivalCloseOnCancelAndIgnoreTheMenuKey)
{
    g_pMap->stairsX = g_pCharacter->cellX;
    g_pMap->stairsY = g_pCharacter->cellY;
    OpenMenuInPlay();
    // Opened without passing through the main menu, so cancel closes the menu completely. The
    // second half of the test arrives from the main menu, and there cancel goes back to it.
    menu.OpenFeetMenu(false);
    EXPECT_EQ(menu.feet.subKind, FeetStairs);
    Press(kMenu);
    EXPECT_EQ(g_pCharacter->actionState, StateMenu);
    Press(kCancel);
    EXPECT_EQ(g_pCharacter->actionState, StateCommand);

    OpenMenuInPlay();
    Press(0, kDown);
    Press(kDecide);  // 足元
    ASSERT_EQ(menu.kind, MenuFeet);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuMain);
    // The main menu's cursor is still on the feet entry, so one decide opens the feet menu again.
    Press(kDecide);
    g_pMap->stairsX = 0;  // the stairs are no longer under her: 降りる does nothing
    Press(kDecide);
    EXPECT_EQ(g_pCharacter->actionState, StateMenu);
    // Only stairsX was moved, so restoring it puts the stairs under her again.
    g_pMap->stairsX = g_pCharacter->cellX;
    Press(kDecide);
    EXPECT_NE(g_pCharacter->actionState, StateMenu);  // on her way down
}

TEST_F(MenuInfoTest, ArrivingOnTheStairsOffersToGoDown)
{
    // The stairs lie one cell to her right, so a single step lands on them.
    g_pMap->stairsX = g_pCharacter->cellX + 1;
    g_pMap->stairsY = g_pCharacter->cellY;
    world.Hold(0, kRight, 1);
    world.RunUntilCommand(60);
    ASSERT_EQ(g_pCharacter->actionState, StateMenu);
    EXPECT_EQ(menu.kind, MenuFeet);
    EXPECT_EQ(menu.feet.subKind, FeetStairs);
    // These two flags record that her arrival opened the menu. With no main menu behind it, the
    // return line goes straight back to the play.
    EXPECT_EQ(menu.feetMenuDirect, 1);
    EXPECT_EQ(menu.openedFromMainMenu, 0);
    Press(0, kDown);
    Press(kDecide);  // 戻る closes the menu opened by her arrival
    EXPECT_EQ(g_pCharacter->actionState, StateCommand);
}

TEST_F(MenuInfoTest, TheThrowKeyThrowsTheItemUnderfootButNotDuringPlayback)
{
    const ItemData stone = HeroineTestWorld::MakeKnownItem(ItemArrows, 0, 3);
    ASSERT_TRUE(g_pItem->DropAt(g_pCharacter->cellX, g_pCharacter->cellY, &stone, false, false));
    OpenMenuInPlay();
    Press(0, kDown);
    Press(kDecide);
    ASSERT_EQ(menu.feet.subKind, FeetItem);

    // Playback is switched on only for this one update, after the feet menu has been opened in
    // normal play.
    g_pReplay->playingBack = true;
    PressForOneFrame(world.Keys(), kThrow, 0);
    MenuAction refused;
    menu.Update(refused);
    // The refusal sound is queued. This update was called outside a full frame, so the queue is
    // played by hand before the sound is looked for.
    g_pPlaySE->PlayDeferred();
    g_pReplay->playingBack = false;
    EXPECT_EQ(refused.action, MenuActionNone);
    EXPECT_TRUE(Played(4));
    PressForOneFrame(world.Keys(), 0, 0);

    PressForOneFrame(world.Keys(), kThrow, 0);
    MenuAction thrown;
    menu.Update(thrown);
    EXPECT_EQ(thrown.action, MenuActionThrow);
    // The slot has to be read together with slotIsFloorItem: with that flag set, 0 means the item
    // on the floor and not the first one carried.
    EXPECT_EQ(thrown.slot, 0);
    EXPECT_EQ(thrown.slotIsFloorItem, 1);
}

TEST_F(MenuInfoTest, ATrapUnderfootCanBeTroddenOrDescribed)
{
    g_pTrap->SetCell(g_pCharacter->cellX, g_pCharacter->cellY, 12, true, false);
    OpenMenuInPlay();
    Press(0, kDown);
    Press(kDecide);
    ASSERT_EQ(menu.feet.subKind, FeetTrap);
    Press(0, kDown);
    Press(kDecide);
    EXPECT_EQ(menu.kind, MenuTrapDescription);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuFeet);
    // Moves from the describing line back up to the treading line; deciding there takes her out of
    // the menu.
    Press(0, kUp);
    Press(kDecide);
    EXPECT_NE(g_pCharacter->actionState, StateMenu);
}

TEST_F(MenuInfoTest, TheConditionListPagesByTenAndClampsTheCursor)
{
    CCharacter& heroine = *g_pCharacter;
    heroine.attackWeakening = 2;
    heroine.trueSight = 1;
    heroine.conditions = 0x1FF;  // nine conditions
    for (int bit = 0; bit < 19; ++bit) {
        // Condition 0 gets INT_MAX, which is shown as endless. The others get 5 plus their bit, so
        // condition 1 shows 6, padded to two places.
        heroine.conditionTurns[bit] = bit == 0 ? INT_MAX : 5 + bit;
    }
    OpenMenuInPlay();
    OpenFrom(MenuOther, MenuConditions);
    // A reference, so the later checks see the list as the key presses change it.
    const ConditionListState& list = menu.conditionList;
    // The weakened attack and true sight come first, followed by the nine conditions: 11 entries,
    // ten on the first page and one on the second.
    ASSERT_EQ(list.count, 11);
    EXPECT_EQ(list.pageCount, 2);
    EXPECT_EQ(list.entries[0].id, 0);
    EXPECT_EQ(std::u16string(list.entries[0].value), u" 2");
    EXPECT_EQ(std::u16string(list.entries[1].value), u"∞");  // true sight
    EXPECT_EQ(std::u16string(list.entries[2].value), u"∞");  // condition 0 without time-out
    EXPECT_EQ(std::u16string(list.entries[3].value), u" 6");
    // Takes the cursor to row 4. The second page has a single row, so turning the page must pull
    // the cursor back to 0.
    for (int i = 0; i < 4; ++i) {
        Press(0, kDown);
    }
    Press(0, kRight);
    EXPECT_EQ(list.page, 1);
    EXPECT_EQ(list.cursor, 0);
    Press(kDecide);
    EXPECT_EQ(menu.kind, MenuConditionTexts);
    // Entry 10 is condition 8. Condition ids start at 6, after those of the other states, which
    // gives 14.
    EXPECT_EQ(list.shownId, 6 + 8);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuConditions);
    Press(kCancel);
    EXPECT_EQ(menu.kind, MenuOther);
}

TEST_F(MenuInfoTest, AnEmptyConditionListHasOnePageAndDecideDoesNothing)
{
    OpenMenuInPlay();
    OpenFrom(MenuOther, MenuConditions);
    EXPECT_EQ(menu.conditionList.count, 0);
    // An empty list still counts one page, and with no entry under the cursor decide has no text
    // to open.
    EXPECT_EQ(menu.conditionList.pageCount, 1);
    Press(kDecide);
    EXPECT_EQ(menu.kind, MenuConditions);
}

}  // namespace
