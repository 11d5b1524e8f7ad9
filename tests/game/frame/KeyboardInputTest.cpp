/*
 * Types into a CKeyboardInput by marking keys in a table that g_keyDownTable points to, raising
 * g_keyArrived and calling Update, then compares the committed text and the pending letters. The
 * table and the sound object must be in place before Begin, and the entry ends before they go
 * away. No test clears a pressed key, so they all rely on Update to use it up.
 */
#include "frame/KeyboardInput.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "common/ZeroFilled.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "platform/window.h"
#include "headless/FakeEngine.h"

namespace {

class KeyboardInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_keyDownTable = m_table;
        g_pPlaySE = CreateZeroFilled<CPlaySE>();
        m_entry.Begin(nullptr, 0, CKeyboardInput::kModeRomaji);
    }

    void TearDown() override
    {
        m_entry.End();
        DestroyZeroFilled(g_pPlaySE);
        g_pPlaySE = nullptr;
        g_keyDownTable = nullptr;
    }

    // Each key arrives in a frame of its own; returns whether Enter ended the entry.
    bool Type(std::initializer_list<int> keys)
    {
        bool ended = false;
        for (int key : keys) {
            Press({key});
            // Only the last key's result is kept, so Enter has to come last for the return value
            // to mean anything.
            ended = m_entry.Update();
        }
        return ended;
    }

    // Only marks the keys; keys passed together are seen by the same Update.
    void Press(std::initializer_list<int> keys)
    {
        for (int key : keys) {
            m_table[key] = 1;
        }
        g_keyArrived = true;
    }

    // Built from the stored length, so the tests do not depend on a terminator.
    std::u16string Text() const { return std::u16string(m_entry.text, static_cast<std::size_t>(m_entry.committedLength)); }
    std::u16string Pending() const { return std::u16string(m_entry.pending, static_cast<std::size_t>(m_entry.pendingLength)); }

    FakeEngine m_engine;
    BYTE m_table[256] = {};
    CKeyboardInput m_entry;
};

struct RomajiCase {
    const char* keys;
    const char16_t* text;
    const char16_t* pending;
};

TEST_F(KeyboardInputTest, RomajiLettersBecomeKanaAsSoonAsTheyFormASyllable)
{
    const RomajiCase cases[] = {
        {"KA", u"か", u""},   {"KYA", u"きゃ", u""}, {"TTA", u"った", u""}, {"NN", u"ん", u""},
        {"NKA", u"んか", u""}, {"SHI", u"し", u""},  {"NK", u"ん", u"Ｋ"},   {"A1", u"あ１", u""},
        {"XTU", u"っ", u""},  {"TSU", u"つ", u""},  {"KK", u"", u"ＫＫ"},  {"WO", u"を", u""},
    };
    for (const RomajiCase& c : cases) {
        m_entry.Begin(nullptr, 0, CKeyboardInput::kModeRomaji);
        for (const char* key = c.keys; *key != '\0'; ++key) {
            // The codes of letter and digit keys equal their ASCII characters, so the case strings
            // serve directly as keys.
            Type({*key});
        }
        EXPECT_EQ(Text(), c.text) << c.keys;
        EXPECT_EQ(Pending(), c.pending) << c.keys;
    }
}

TEST_F(KeyboardInputTest, AFullTextTakesANewCharacterInPlaceOfItsLast)
{
    // Six characters fill the text, so the syllable typed next can only replace the sixth.
    for (int i = 0; i < 6; ++i) {
        Type({'A'});
    }
    Type({'K', 'O'});
    EXPECT_EQ(Text(), u"あああああこ");
}

TEST_F(KeyboardInputTest, EnterCommitsAPendingNAndDropsOtherPendingLetters)
{
    Type({'K', 'A', 'N'});
    EXPECT_TRUE(Type({VK_RETURN}));
    EXPECT_EQ(Text(), u"かん");

    m_entry.Begin(nullptr, 0, CKeyboardInput::kModeRomaji);
    Type({'K', 'A', 'K'});
    EXPECT_TRUE(Type({VK_RETURN}));
    EXPECT_EQ(Text(), u"か");
}

TEST_F(KeyboardInputTest, KeysOfOneFrameAreHandledInAscendingCodeOrder)
{
    Press({'K', 'A'});  // A (0x41) comes before K (0x4B) whatever the order of pressing
    // A is committed at once and K is left waiting, so the pair does not become か.
    m_entry.Update();
    EXPECT_EQ(Text(), u"あ");
    EXPECT_EQ(Pending(), u"Ｋ");
}

TEST_F(KeyboardInputTest, EscapeEmptiesThePendingLettersFirstThenTheText)
{
    Type({'A', 'K'});
    Type({VK_ESCAPE});
    EXPECT_EQ(Text(), u"あ");
    EXPECT_EQ(Pending(), u"");
    Type({VK_ESCAPE});
    EXPECT_EQ(Text(), u"");
}

TEST_F(KeyboardInputTest, BackSpaceRemovesAPendingLetterBeforeACommittedCharacter)
{
    Type({'A', 'K', VK_BACK});
    EXPECT_EQ(Text(), u"あ");
    EXPECT_EQ(Pending(), u"");
    Type({VK_BACK});
    EXPECT_EQ(Text(), u"");
}

TEST_F(KeyboardInputTest, KanaKeyboardTypesKanaAndAddsTheMarks)
{
    m_entry.Begin(nullptr, 0, CKeyboardInput::kModeKana);
    Type({'T', VK_OEM_3});  // か + the voiced mark
    EXPECT_EQ(Text(), u"が");
    Type({'3', VK_OEM_3});  // あ takes no mark
    EXPECT_EQ(Text(), u"があ");
    Type({'F', VK_OEM_4});  // は + the semi-voiced mark
    EXPECT_EQ(Text(), u"があぱ");
    Type({VK_NUMPAD0 + 7});
    EXPECT_EQ(Text(), u"があぱ７");
}

TEST_F(KeyboardInputTest, BeginTakesAnInitialTextOnlyWhenItFits)
{
    EXPECT_NE(m_entry.Begin(u"りろ", 2, CKeyboardInput::kModeRomaji), nullptr);
    EXPECT_EQ(Text(), u"りろ");
    EXPECT_TRUE(g_kanaEntryActive);
    // Eight characters are more than the six that fit, and a refused text must also not leave the
    // earlier one behind.
    EXPECT_EQ(m_entry.Begin(u"ながいなまえです", 8, CKeyboardInput::kModeRomaji), nullptr);
    EXPECT_EQ(Text(), u"");
}

TEST_F(KeyboardInputTest, NothingHappensUntilAKeyArrives)
{
    // The key is marked without the flag that Press would raise, so Update must not look at the
    // table on its own.
    m_table[static_cast<unsigned char>('A')] = 1;
    g_keyArrived = false;
    EXPECT_FALSE(m_entry.Update());
    EXPECT_EQ(Text(), u"");
}

}  // namespace
