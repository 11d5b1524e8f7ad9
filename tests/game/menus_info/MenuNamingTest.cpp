/*
 * Drives the item naming window through its three entry modes, the kana grid, romaji keys and kana
 * keys, and checks the name that ends up stored for a grass kind. The fixture puts one
 * unidentified grass in row 0, opens the menu by key and enters the naming window as the item
 * commands would. Typed text is read from the window or the keyboard input while it is edited, and
 * from the item tables once it is committed. Voicing marks and name completion are called
 * directly, without keys. The fixture needs built game data and skips its tests otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuInfoWorld.h"
#include "frame/KeyboardInput.h"
#include "frame/PlaySE.h"
#include "heroine/Item.h"
#include "scenes/Score.h"

namespace {

constexpr int kVkReturn = 0x0D;

// The name stored for a kind, without its category prefix.
std::u16string UserName(int category, int kind)
{
    // The slot keeps two prefix characters before the player's text and its length counts them. A
    // stored length of 4 therefore gives 2 characters from slot + 2, and a length below 3 means no
    // name was given.
    int* length = nullptr;
    const WCHAR* slot = g_pItem->GetUserNameSlot(category, kind, &length);
    return *length < 3 ? std::u16string() : std::u16string(slot + 2, static_cast<size_t>(*length - 2));
}

class NamingTest : public MenuInfoTest {
protected:
    void SetUp() override
    {
        MenuInfoTest::SetUp();
        // The skip returns from SetUp and the test body does not run, so the item tables are
        // touched only when the data is there.
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
        CCharacter& heroine = *g_pCharacter;
        heroine.items[0] = HeroineTestWorld::MakeKnownItem(ItemGrass, kGrassKind);
        heroine.itemCount = 1;
        // The grass was made as a known item, so its kind is marked unidentified again, and any
        // name left by an earlier test is blanked.
        g_pItem->known[IdentRowGrass][kGrassKind] = 0;
        g_pItem->SetUserName(ItemGrass, kGrassKind, nullptr, 0);
    }

    // Opens the naming window from the item commands of inventory row 0, with the menu open in play.
    void OpenNaming(NameEntryMode setting)
    {
        // The entry mode is a play setting, written before the window opens so that the window
        // starts in that mode.
        g_pScore->playSettings[PlaySetting::NameEntry] = static_cast<BYTE>(setting);
        OpenMenuInPlay();
        // Row 0 of tab 0 is the grass from SetUp, which makes the window name that kind.
        menu.inventory.row = 0;
        menu.inventory.tab = 0;
        OpenFrom(MenuItemCommands, MenuNaming);
    }

    std::u16string Name() const { return std::u16string(menu.naming.name, static_cast<size_t>(menu.naming.length)); }

    static constexpr int kGrassKind = 3;
};

// Kana with one mark switch between two forms, the は row goes through three, and kana without a
// marked form come back unchanged. う is one-way: it becomes the katakana ヴ, which then alternates
// with ウ.
TEST(Voicing, MarksCycleAsTheGridsVoicingButtonDoes)
{
    const struct {
        WCHAR from, to;
    } cases[] = {{u'か', u'が'}, {u'が', u'か'}, {u'と', u'ど'}, {u'つ', u'づ'}, {u'は', u'ば'}, {u'ば', u'ぱ'},
                 {u'ぱ', u'は'}, {u'ほ', u'ぼ'}, {u'ポ', u'ホ'}, {u'ス', u'ズ'}, {u'う', u'ヴ'}, {u'ウ', u'ヴ'},
                 {u'ヴ', u'ウ'}, {u'あ', u'あ'}, {u'っ', u'っ'}, {u'ー', u'ー'}, {u'ん', u'ん'}};
    for (const auto& c : cases) {
        EXPECT_EQ(CMenuWindow::ToggleVoicing(c.from), c.to) << static_cast<int>(c.from);
    }
    // True while the next press would still add a mark (か to が, ば to ぱ), false once it would strip
    // the marks again.
    EXPECT_TRUE(CMenuWindow::TakesFurtherMark(u'か'));
    EXPECT_TRUE(CMenuWindow::TakesFurtherMark(u'ば'));
    EXPECT_FALSE(CMenuWindow::TakesFurtherMark(u'が'));
    EXPECT_FALSE(CMenuWindow::TakesFurtherMark(u'ぱ'));
}

TEST_F(NamingTest, TheKanaGridTypesVoicesAndCommitsTheName)
{
    OpenNaming(NameEntryMode::KanaGrid);
    EXPECT_EQ(menu.naming.category, ItemGrass);
    for (int i = 0; i < 5; ++i) {
        Press(0, kDown);  // to the は row
    }
    Press(kDecide);
    EXPECT_EQ(Name(), u"は");
    Press(kDiagonal);
    EXPECT_EQ(Name(), u"ば");
    Press(kDiagonal);
    EXPECT_EQ(Name(), u"ぱ");
    Press(kDiagonal);
    EXPECT_EQ(Name(), u"は");
    Press(kThrow);  // katakana
    // Switching to katakana leaves the cursor where は was typed, so one step right stands on ヒ.
    Press(0, kRight);
    Press(kDecide);
    EXPECT_EQ(Name(), u"はヒ");
    // Two characters are there already: four presses fill the name to its six, and the fifth has
    // no room left and overwrites the last one.
    for (int i = 0; i < 5; ++i) {
        Press(kDecide);
    }
    EXPECT_EQ(Name(), u"はヒヒヒヒヒ");  // the seventh replaced the sixth
    Press(kCancel);
    EXPECT_EQ(Name(), u"はヒヒヒヒ");
    Press(kTurn);
    EXPECT_EQ(UserName(ItemGrass, kGrassKind), u"はヒヒヒヒ");
    EXPECT_EQ(menu.kind, MenuInventory);  // the item commands' list is rebuilt from the inventory
}

TEST_F(NamingTest, TheButtonRowMapsColumnsBothWays)
{
    OpenNaming(NameEntryMode::KanaGrid);
    for (int i = 0; i < 8; ++i) {
        Press(0, kRight);
    }
    ASSERT_EQ(menu.naming.column, 8);
    Press(0, kUp);
    EXPECT_EQ(menu.naming.row, 0);
    EXPECT_EQ(menu.naming.column, 3);  // 決定
    // 決定 is button 3. One step left is button 2, 戻る, and going down there cannot return to column
    // 8, so it lands on 戻る's first column.
    Press(0, kLeft);
    Press(0, kDown);
    EXPECT_EQ(menu.naming.column, 5);  // 戻る's first column: column 8 belongs to 決定
    // From column 5 up leads to 戻る. Going left and right again returns to that button, and the
    // kept column 5 still lies under it.
    Press(0, kUp);
    Press(0, kLeft);
    Press(0, kRight);
    Press(0, kDown);
    EXPECT_EQ(menu.naming.column, 5);  // back to the column it came from
    Press(0, kUp);
    Press(0, kRight);
    Press(0, kDown);
    EXPECT_EQ(menu.naming.column, 7);  // column 5 belongs to 戻る, so 決定 leads to its first column
}

// The kana column is remembered in the row step of every frame on a kana row, before the column
// moves: a step along the row followed at once, on the next frame, by a step up to the top row
// leaves the column the step started from to come back to.
TEST_F(NamingTest, TheTopRowLeadsBackToTheColumnKeptBeforeTheLastSideStep)
{
    // The frames are played raw, without the release frame Press adds, because the outcome depends
    // on which direction arrives on which frame.
    struct Case {
        const char* name;
        std::vector<int> frames;  // the direction held on each frame, 0 for none
        int column;
    };
    // In the first case the right step reaches column 1, but up follows before a frame has kept
    // it, so down returns to 0. With a release between them, as in the third case, column 1 is
    // kept. In the last case the kept column 0 does not lie under the second button, so down goes
    // to that button's first column, 3.
    const Case cases[] = {
        {"right, up on the next frame, release, down", {kRight, kUp, 0, kDown, 0}, 0},
        {"three rights, a fourth and up at once", {kRight, 0, kRight, 0, kRight, 0, kRight, kUp, 0, kDown, 0}, 3},
        {"right, release, up, down", {kRight, 0, kUp, 0, kDown, 0}, 1},
        {"right on the top row", {kUp, 0, kRight, 0, kDown, 0}, 3},
    };
    OpenNaming(NameEntryMode::KanaGrid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the window again puts the cursor back at the start, as the expected columns
        // count from column 0.
        OpenFrom(MenuItemCommands, MenuNaming);
        for (const int direction : c.frames) {
            world.Hold(0, direction, 1);
        }
        // Row 0 is the button row, so row 1 is the first row of kana.
        EXPECT_EQ(menu.naming.row, 1);
        EXPECT_EQ(menu.naming.column, c.column);
    }
}

TEST_F(NamingTest, AnEmptyNameIsCommittedToo)
{
    // The old name is stored before opening, so the window starts with it and the later commit has
    // something to erase.
    g_pItem->SetUserName(ItemGrass, kGrassKind, u"あい", 2);
    OpenNaming(NameEntryMode::KanaGrid);
    EXPECT_EQ(Name(), u"あい");
    // The tread key empties the whole name at once, where cancel took off one character.
    Press(kTread);
    EXPECT_EQ(menu.naming.length, 0);
    Press(kTurn);
    EXPECT_EQ(UserName(ItemGrass, kGrassKind), u"");
}

TEST_F(NamingTest, RomajiTypedOnTheKeyboardBecomesTheName)
{
    OpenNaming(NameEntryMode::Romaji);
    for (int key : {'K', 'A', 'N', 'A'}) {
        // A key press is faked by marking its entry in the key table and raising the arrival flag,
        // then running one frame to consume it. Four letters leave two committed kana.
        g_keyDownTable[key] = 1;
        g_keyArrived = true;
        world.Hold(0, 0, 1);
    }
    EXPECT_EQ(std::u16string(g_pKeyboardInput->text, static_cast<size_t>(g_pKeyboardInput->committedLength)),
              u"かな");
    g_keyDownTable[kVkReturn] = 1;
    g_keyArrived = true;
    world.Hold(0, 0, 1);
    EXPECT_EQ(UserName(ItemGrass, kGrassKind), u"かな");
    EXPECT_EQ(menu.kind, MenuInventory);
}

TEST_F(NamingTest, KanaKeysTypeKanaDirectly)
{
    OpenNaming(NameEntryMode::KanaKeys);
    // The cast gives both entries the type int, since a braced list in a range-based for needs a
    // single element type. K types の here, and Return commits it.
    for (int key : {static_cast<int>('K'), kVkReturn}) {
        g_keyDownTable[key] = 1;
        g_keyArrived = true;
        world.Hold(0, 0, 1);
    }
    EXPECT_EQ(UserName(ItemGrass, kGrassKind), u"の");
}

TEST_F(NamingTest, CompletionFillsInTheOneKindWhoseReadingStartsSo)
{
    OpenNaming(NameEntryMode::KanaGrid);
    // A prefix that only one grass kind's reading starts with.
    for (int kind = 1; kind < 23; ++kind) {
        const ItemText reading = CItem::GetKindReading(ItemGrass, kind);
        // The buffer below holds six characters and a closing zero, so kinds with longer readings
        // are passed over.
        if (reading.length <= 0 || reading.length > 6) {
            continue;
        }
        // Prefixes grow from one character, so the first one with a single match is the shortest
        // that identifies the kind.
        for (int n = 1; n <= reading.length; ++n) {
            if (g_pItem->FindKindsByReading(ItemGrass, reading.text, n, nullptr) == 1) {
                WCHAR name[7] = {};
                std::copy(reading.text, reading.text + n, name);
                int length = n;
                // The name and its length are changed in place, and the length must end up as that
                // of the full reading.
                menu.CompleteName(name, length, true);
                EXPECT_EQ(std::u16string(name, static_cast<size_t>(length)),
                          std::u16string(reading.text, static_cast<size_t>(reading.length)));
                return;
            }
        }
    }
    GTEST_SKIP() << "no grass reading with a unique prefix";
}

TEST_F(NamingTest, CompletionOfASharedPrefixChangesNothingAndIsSilent)
{
    OpenNaming(NameEntryMode::KanaGrid);
    for (int kind = 1; kind < 23; ++kind) {
        const ItemText reading = CItem::GetKindReading(ItemGrass, kind);
        // One character shared by two or more readings leaves completion without a single answer.
        if (reading.length > 0 && g_pItem->FindKindsByReading(ItemGrass, reading.text, 1, nullptr) > 1) {
            WCHAR name[7] = {reading.text[0]};
            int length = 1;
            // Sounds from opening the menu are dropped first. The deferred ones are played after
            // the call, so a sound that was only queued would show up in the list too.
            Sounds().clear();
            menu.CompleteName(name, length, true);
            g_pPlaySE->PlayDeferred();
            EXPECT_EQ(length, 1);
            EXPECT_EQ(name[0], reading.text[0]);
            EXPECT_TRUE(Sounds().empty());
            return;
        }
    }
    GTEST_SKIP() << "no shared first character";
}

}  // namespace
