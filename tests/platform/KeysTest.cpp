#include "platform/keys.h"

#include <SDL2/SDL_scancode.h>
#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "support/KeyboardLayouts.h"

namespace {

struct Codes {
    int virtualKey;
    int scanCode;
};

// The keys whose codes a Japanese layout changes, and some it keeps.
TEST(KeysTest, SymbolKeysTakeTheCodesOfWhatTheyPrintUnderEachLayout)
{
    const struct {
        SDL_Scancode place;
        Codes us;
        Codes japanese;
    } cases[] = {
        {SDL_SCANCODE_EQUALS, {VK_OEM_PLUS, 0x0D}, {VK_OEM_7, 0x90}},         // = / ^
        {SDL_SCANCODE_LEFTBRACKET, {VK_OEM_4, 0x1A}, {VK_OEM_3, 0x91}},    // [ / @
        {SDL_SCANCODE_RIGHTBRACKET, {VK_OEM_6, 0x1B}, {VK_OEM_4, 0x1A}},   // ] / [
        {SDL_SCANCODE_BACKSLASH, {VK_OEM_5, 0x2B}, {VK_OEM_6, 0x1B}},      // backslash / ]
        {SDL_SCANCODE_SEMICOLON, {VK_OEM_1, 0x27}, {VK_OEM_PLUS, 0x27}},   // ; / ;
        {SDL_SCANCODE_APOSTROPHE, {VK_OEM_7, 0x28}, {VK_OEM_1, 0x92}},     // ' / :
        {SDL_SCANCODE_INTERNATIONAL1, {VK_OEM_102, 0x73}, {VK_OEM_102, 0x2B}},  // nothing / backslash
        {SDL_SCANCODE_INTERNATIONAL3, {VK_OEM_5, 0x7D}, {VK_OEM_5, 0x7D}},  // yen
        {SDL_SCANCODE_GRAVE, {VK_OEM_3, 0x29}, {VK_OEM_3, 0x29}},
        {SDL_SCANCODE_MINUS, {VK_OEM_MINUS, 0x0C}, {VK_OEM_MINUS, 0x0C}},
        {SDL_SCANCODE_SLASH, {VK_OEM_2, 0x35}, {VK_OEM_2, 0x35}},
        {SDL_SCANCODE_A, {'A', 0x1E}, {'A', 0x1E}},
        {SDL_SCANCODE_UP, {VK_UP, 0xC8}, {VK_UP, 0xC8}},
    };
    for (const auto& c : cases) {
        const KeyCode* us = FindKeyOfLayout(c.place, &keyboard_layouts::Us);
        const KeyCode* japanese = FindKeyOfLayout(c.place, &keyboard_layouts::Japanese);
        ASSERT_NE(us, nullptr) << c.place;
        ASSERT_NE(japanese, nullptr) << c.place;
        EXPECT_EQ(us->virtualKey, c.us.virtualKey) << c.place;
        EXPECT_EQ(us->scanCode, c.us.scanCode) << c.place;
        EXPECT_EQ(japanese->virtualKey, c.japanese.virtualKey) << c.place;
        EXPECT_EQ(japanese->scanCode, c.japanese.scanCode) << c.place;
    }
}

// The settings program knows only what the pressed key prints; the game reads the whole layout.
TEST(KeysTest, AKeysPrintAloneGivesTheScanCodeItsWholeLayoutGives)
{
    int count = 0;
    const KeyCode* table = KeyCodeTable(&count);
    for (KeyLayout layout : {&keyboard_layouts::Us, &keyboard_layouts::Japanese}) {
        for (int i = 0; i < count; ++i) {
            const int place = table[i].sdlScancode;
            EXPECT_EQ(FindKeyByPrintedKey(place, layout(place))->scanCode, FindKeyOfLayout(place, layout)->scanCode)
                << place;
        }
    }
}

// A Japanese symbol printed at a place where a Japanese keyboard has another, or another layout's
// symbol at a Japanese place, leaves the key the codes of its place.
TEST(KeysTest, OtherPrintsKeepTheCodesOfTheKeysPlace)
{
    const struct {
        SDL_Scancode place;
        int printed;
        int scanCode;
    } cases[] = {
        {SDL_SCANCODE_GRAVE, '@', 0x29},       {SDL_SCANCODE_SEMICOLON, ':', 0x27},
        {SDL_SCANCODE_EQUALS, 0xB4, 0x0D},     {SDL_SCANCODE_LEFTBRACKET, 0xFC, 0x1A},
        {SDL_SCANCODE_INTERNATIONAL1, '/', 0x73},
    };
    for (const auto& c : cases) {
        const KeyCode* key = FindKeyByPrintedKey(c.place, c.printed);
        ASSERT_NE(key, nullptr) << c.place;
        EXPECT_EQ(key->scanCode, c.scanCode) << c.place;
    }
    EXPECT_EQ(FindKeyByPrintedKey(SDL_SCANCODE_F13, '^'), nullptr);
}

TEST(KeysTest, LinuxKeycodesFindTheKeysTheKeyboardDeviceReports)
{
    const struct {
        int linuxCode;
        int scanCode;
    } cases[] = {
        {KEY_ESC, 0x01}, {KEY_Z, 0x2C}, {KEY_BACKSLASH, 0x2B}, {KEY_KPDOT, 0x53}, {KEY_F12, 0x58},
        {KEY_YEN, 0x7D}, {KEY_RO, 0x73}, {KEY_KPENTER, 0x9C}, {KEY_UP, 0xC8}, {KEY_DELETE, 0xD3},
    };
    for (const auto& c : cases) {
        const KeyCode* key = FindKeyByLinuxKeycode(c.linuxCode);
        ASSERT_NE(key, nullptr) << c.linuxCode;
        EXPECT_EQ(key->scanCode, c.scanCode) << c.linuxCode;
    }
    // Codes without a key of the table: a gap, the extra key of European keyboards, a media key.
    for (int unknown : {0, 84, KEY_102ND, KEY_MUTE}) {
        EXPECT_EQ(FindKeyByLinuxKeycode(unknown), nullptr) << unknown;
    }
}

}  // namespace
