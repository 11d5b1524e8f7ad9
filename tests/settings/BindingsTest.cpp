#include "JoyBindings.h"
#include "KeyBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "support/KeyboardLayouts.h"

namespace {

const KeyCode* Key(int scanCode)
{
    return FindKeyByScanCode(static_cast<BYTE>(scanCode));
}

// The key at a place as the settings program finds it: by what the key prints under the layout.
const KeyCode* KeyUnder(KeyLayout layout, int place)
{
    return FindKeyByPrintedKey(place, layout(place));
}

TEST(KeyBindingsTest, AKeyBoundElsewhereTakesTheSlotsOldKey)
{
    ConfigSettings settings;  // Key0 is Z, Key1 is X
    KeyBindings bindings(settings);
    ASSERT_TRUE(bindings.SetKeyFromVirtualKey(0, Key(45)));
    EXPECT_EQ(bindings.SlotText(0), "X");
    EXPECT_EQ(bindings.SlotText(1), "Z");
    // The swap goes by the codes before this change, not by the file's.
    ASSERT_TRUE(bindings.SetKeyFromVirtualKey(2, Key(44)));
    EXPECT_EQ(bindings.SlotText(2), "Z");
    EXPECT_EQ(bindings.SlotText(1), "C");
}

TEST(KeyBindingsTest, KeysWithoutANameAreNotBound)
{
    ConfigSettings settings;
    KeyBindings bindings(settings);
    // F1, Caps Lock, Tab, the equals key, the Japanese "\ _" key, and no key at all.
    for (const KeyCode* key : {Key(0x3B), Key(0x3A), Key(0x0F), Key(0x0D), Key(0x73), static_cast<const KeyCode*>(nullptr)}) {
        EXPECT_FALSE(bindings.SetKeyFromVirtualKey(0, key));
    }
    EXPECT_EQ(settings.keys[0], 44);
}

// Each key binds under the name printed on it; a null name: the key cannot be bound.
TEST(KeyBindingsTest, SymbolKeysBindUnderWhatTheyPrintUnderEachLayout)
{
    const struct {
        SDL_Scancode place;
        const char* us;
        const char* japanese;
    } cases[] = {
        {SDL_SCANCODE_EQUALS, nullptr, "^"},       {SDL_SCANCODE_LEFTBRACKET, "[", "@"},
        {SDL_SCANCODE_APOSTROPHE, nullptr, ":"},   {SDL_SCANCODE_SEMICOLON, ";", ";"},
        {SDL_SCANCODE_RIGHTBRACKET, "]", "["},     {SDL_SCANCODE_BACKSLASH, "＼", "]"},
        {SDL_SCANCODE_INTERNATIONAL1, nullptr, "＼"}, {SDL_SCANCODE_INTERNATIONAL3, "\\", "\\"},
        {SDL_SCANCODE_MINUS, "-", "-"},            {SDL_SCANCODE_GRAVE, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        for (const auto& [layout, name] : {std::pair{&keyboard_layouts::Us, c.us}, std::pair{&keyboard_layouts::Japanese, c.japanese}}) {
            ConfigSettings settings;
            KeyBindings bindings(settings);
            EXPECT_EQ(bindings.SetKeyFromVirtualKey(0, KeyUnder(layout, c.place)), name != nullptr) << c.place;
            EXPECT_EQ(bindings.SlotText(0), QString::fromUtf8(name != nullptr ? name : "Z")) << c.place;
        }
    }
}

// Of the nameable codes, those that some key of the layout binds, and whether any binds from two keys.
std::vector<int> BoundCodes(KeyLayout layout, bool& twice)
{
    int count = 0;
    const KeyCode* table = KeyCodeTable(&count);
    std::multiset<int> codes;
    for (int i = 0; i < count; ++i) {
        const int code = KeyUnder(layout, table[i].sdlScancode)->scanCode;
        if (GetKeyName(code) != "Unknown") {
            codes.insert(code);
        }
    }
    const std::set<int> distinct(codes.begin(), codes.end());
    twice = distinct.size() != codes.size();
    return {distinct.begin(), distinct.end()};
}

TEST(KeyBindingsTest, AJapaneseLayoutHasOneKeyForEveryNameableCodeAUsLayoutLacksThree)
{
    std::vector<int> nameable;
    for (int code = 0; code < 256; ++code) {
        if (GetKeyName(code) != "Unknown") {
            nameable.push_back(code);
        }
    }
    ASSERT_EQ(nameable.size(), 77u);
    bool twice = true;
    EXPECT_EQ(BoundCodes(&keyboard_layouts::Japanese, twice), nameable);
    EXPECT_FALSE(twice);
    std::vector<int> usCodes = nameable;
    std::erase_if(usCodes, [](int code) { return code >= 144 && code <= 146; });
    EXPECT_EQ(BoundCodes(&keyboard_layouts::Us, twice), usCodes);
    EXPECT_FALSE(twice);
}

TEST(KeyBindingsTest, NamesAsThePageShowsThem)
{
    const struct {
        int scanCode;
        const char* name;
    } cases[] = {{14, "BackSpace"}, {28, "Enter"}, {43, "＼"}, {125, "\\"}, {146, ":"}, {201, "PageUp"},
                 {83, "Decimal"}, {59, "Unknown"}, {0, "Unknown"}, {300, "Unknown"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyName(c.scanCode), c.name) << c.scanCode;
    }
}

TEST(KeyBindingsTest, InvalidOrRepeatedCodesFailTheCheckAndResetToTheDefaults)
{
    for (int badSecond : {59, 44}) {
        ConfigSettings settings;
        settings.keys[1] = badSecond;
        KeyBindings bindings(settings);
        EXPECT_FALSE(bindings.CheckKeyBindings()) << badSecond;
        // A binding that leaves them invalid resets them all.
        EXPECT_FALSE(bindings.SetKeyFromVirtualKey(5, Key(2))) << badSecond;
        EXPECT_EQ(SerializeConfigFile(settings), SerializeConfigFile(ConfigSettings{})) << badSecond;
    }
}

// Keys typed into a controller field: each case starts from the defaults and types into slot 0.
TEST(JoyBindingsTest, TypedNumbers)
{
    const struct {
        const char* keys;
        int button;
        bool typing;
        const char* text;
    } cases[] = {
        {"25", 25, false, "Button25"},
        {"39", 3, false, "Button3"},  // 39 is too large: the last digit drops
        {"7", 7, false, "Button7"},
        {"2", 2, true, "2"},
        {"2\r", 2, false, "Button2"},
        {"2 ", 2, false, "Button2"},
        {"3\x1b", 0, false, "Button0"},  // Esc restores the button before the typing
        {"3\b", 0, false, "Button0"},
        {"10", 10, false, "Button10"},
        {"0", 0, false, "Button0"},
    };
    for (const auto& c : cases) {
        ConfigSettings settings;
        JoyBindings bindings(settings);
        for (const char* key = c.keys; *key != '\0'; ++key) {
            bindings.TypeJoyButton(0, *key);
        }
        EXPECT_EQ(settings.buttons[0], c.button) << c.keys;
        EXPECT_EQ(bindings.IsTyping(0), c.typing) << c.keys;
        EXPECT_EQ(bindings.SlotText(0), c.text) << c.keys;
    }
}

TEST(JoyBindingsTest, EndingKeysDoNothingWhenNotTyping)
{
    ConfigSettings settings;
    JoyBindings bindings(settings);
    for (int key : {13, 32, 27, 8, 65}) {
        EXPECT_FALSE(bindings.TypeJoyButton(0, key)) << key;
    }
}

TEST(JoyBindingsTest, ABoundButtonSwapsWithTheSlotsPreviousButtonOnlyWhenTypingEnds)
{
    ConfigSettings settings;
    JoyBindings bindings(settings);
    ASSERT_TRUE(bindings.SetJoyButton(0, 4));
    EXPECT_EQ(settings.buttons[4], 0);

    // While 1 is typed, slot 1 keeps button 1 too; ending the typing swaps it away.
    ASSERT_TRUE(bindings.TypeJoyButton(2, '1'));
    EXPECT_EQ(settings.buttons[1], 1);
    ASSERT_TRUE(bindings.TypeJoyButton(2, '\r'));
    EXPECT_EQ(settings.buttons[2], 1);
    EXPECT_EQ(settings.buttons[1], 2);
}

TEST(JoyBindingsTest, OutOfRangeOrRepeatedButtonsResetAll)
{
    for (int badFirst : {40, -1, 1}) {
        ConfigSettings settings;
        settings.buttons[0] = badFirst;
        JoyBindings bindings(settings);
        EXPECT_FALSE(bindings.CheckJoyBindings()) << badFirst;
        bindings.ResetJoyBindings();
        EXPECT_EQ(bindings.SlotText(0), "Button0");
        EXPECT_EQ(bindings.SlotText(10), "Button10");
    }
    ConfigSettings shown;
    shown.buttons[0] = 32;
    EXPECT_EQ(JoyBindings(shown).SlotText(0), "Button32");
    shown.buttons[0] = 33;
    EXPECT_EQ(JoyBindings(shown).SlotText(0), "Unknown");
}

}  // namespace
