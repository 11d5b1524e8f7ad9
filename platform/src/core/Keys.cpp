/*
 * Translates keys between SDL scancodes, Windows virtual keys, DirectInput scan codes and Linux
 * input codes. kKeys is the base table, laid out as a US keyboard. Lookups that know the keyboard
 * layout try the Japanese rows first and fall back to kKeys; lookups by scan code, virtual key or
 * Linux code search kKeys alone. The results point into constant tables, so they stay valid and
 * are not to be freed, and null means an unknown key.
 */
#include "platform/keys.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>
#include <linux/input-event-codes.h>

#include <iterator>

#include "platform/window.h"

namespace {

// Each row holds the SDL scancode, the virtual key and the scan code. Scancodes and scan codes
// occur once each, but virtual keys repeat, and the first row wins in a search: 0x10 finds the
// left shift, 0x0D the main Return key and 0xDC the backslash key rather than yen. Keep that order
// when adding rows.
constexpr KeyCode kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01},
    {SDL_SCANCODE_1, '1', 0x02}, {SDL_SCANCODE_2, '2', 0x03}, {SDL_SCANCODE_3, '3', 0x04},
    {SDL_SCANCODE_4, '4', 0x05}, {SDL_SCANCODE_5, '5', 0x06}, {SDL_SCANCODE_6, '6', 0x07},
    {SDL_SCANCODE_7, '7', 0x08}, {SDL_SCANCODE_8, '8', 0x09}, {SDL_SCANCODE_9, '9', 0x0A},
    {SDL_SCANCODE_0, '0', 0x0B},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C}, {SDL_SCANCODE_EQUALS, 0xBB, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x08, 0x0E},
    {SDL_SCANCODE_TAB, 0x09, 0x0F},
    {SDL_SCANCODE_Q, 'Q', 0x10}, {SDL_SCANCODE_W, 'W', 0x11}, {SDL_SCANCODE_E, 'E', 0x12},
    {SDL_SCANCODE_R, 'R', 0x13}, {SDL_SCANCODE_T, 'T', 0x14}, {SDL_SCANCODE_Y, 'Y', 0x15},
    {SDL_SCANCODE_U, 'U', 0x16}, {SDL_SCANCODE_I, 'I', 0x17}, {SDL_SCANCODE_O, 'O', 0x18},
    {SDL_SCANCODE_P, 'P', 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B},
    {SDL_SCANCODE_RETURN, 0x0D, 0x1C}, {SDL_SCANCODE_LCTRL, 0x11, 0x1D},
    {SDL_SCANCODE_A, 'A', 0x1E}, {SDL_SCANCODE_S, 'S', 0x1F}, {SDL_SCANCODE_D, 'D', 0x20},
    {SDL_SCANCODE_F, 'F', 0x21}, {SDL_SCANCODE_G, 'G', 0x22}, {SDL_SCANCODE_H, 'H', 0x23},
    {SDL_SCANCODE_J, 'J', 0x24}, {SDL_SCANCODE_K, 'K', 0x25}, {SDL_SCANCODE_L, 'L', 0x26},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29}, {SDL_SCANCODE_LSHIFT, 0x10, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B},
    {SDL_SCANCODE_Z, 'Z', 0x2C}, {SDL_SCANCODE_X, 'X', 0x2D}, {SDL_SCANCODE_C, 'C', 0x2E},
    {SDL_SCANCODE_V, 'V', 0x2F}, {SDL_SCANCODE_B, 'B', 0x30}, {SDL_SCANCODE_N, 'N', 0x31},
    {SDL_SCANCODE_M, 'M', 0x32},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33}, {SDL_SCANCODE_PERIOD, 0xBE, 0x34}, {SDL_SCANCODE_SLASH, 0xBF, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x37}, {SDL_SCANCODE_LALT, 0x12, 0x38},
    {SDL_SCANCODE_SPACE, 0x20, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x14, 0x3A},
    {SDL_SCANCODE_F1, 0x70, 0x3B}, {SDL_SCANCODE_F2, 0x71, 0x3C}, {SDL_SCANCODE_F3, 0x72, 0x3D},
    {SDL_SCANCODE_F4, 0x73, 0x3E}, {SDL_SCANCODE_F5, 0x74, 0x3F}, {SDL_SCANCODE_F6, 0x75, 0x40},
    {SDL_SCANCODE_F7, 0x76, 0x41}, {SDL_SCANCODE_F8, 0x77, 0x42}, {SDL_SCANCODE_F9, 0x78, 0x43},
    {SDL_SCANCODE_F10, 0x79, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x91, 0x46},
    {SDL_SCANCODE_KP_7, 0x67, 0x47}, {SDL_SCANCODE_KP_8, 0x68, 0x48}, {SDL_SCANCODE_KP_9, 0x69, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0x4A}, {SDL_SCANCODE_KP_4, 0x64, 0x4B}, {SDL_SCANCODE_KP_5, 0x65, 0x4C},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x6B, 0x4E}, {SDL_SCANCODE_KP_1, 0x61, 0x4F},
    {SDL_SCANCODE_KP_2, 0x62, 0x50}, {SDL_SCANCODE_KP_3, 0x63, 0x51}, {SDL_SCANCODE_KP_0, 0x60, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x53},
    {SDL_SCANCODE_F11, 0x7A, 0x57}, {SDL_SCANCODE_F12, 0x7B, 0x58},
    {SDL_SCANCODE_LANG3, 0x15, 0x70},              // kana
    {SDL_SCANCODE_INTERNATIONAL1, 0xE2, 0x73},     // the "\ _" key of a Japanese keyboard
    {SDL_SCANCODE_INTERNATIONAL4, 0x1C, 0x79},     // convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x1D, 0x7B},     // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 0xDC, 0x7D},     // yen
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0x9C}, {SDL_SCANCODE_RCTRL, 0x11, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0xB5}, {SDL_SCANCODE_RALT, 0x12, 0xB8},
    {SDL_SCANCODE_PAUSE, 0x13, 0xC5},
    {SDL_SCANCODE_HOME, 0x24, 0xC7}, {SDL_SCANCODE_UP, 0x26, 0xC8}, {SDL_SCANCODE_PAGEUP, 0x21, 0xC9},
    {SDL_SCANCODE_LEFT, 0x25, 0xCB}, {SDL_SCANCODE_RIGHT, 0x27, 0xCD}, {SDL_SCANCODE_END, 0x23, 0xCF},
    {SDL_SCANCODE_DOWN, 0x28, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0x22, 0xD1}, {SDL_SCANCODE_INSERT, 0x2D, 0xD2},
    {SDL_SCANCODE_DELETE, 0x2E, 0xD3},
};

// The keys to which a Japanese layout gives other symbols than a US one (or that a US keyboard
// lacks), by what they print there. Its backslash key and its yen key both print a backslash; the
// yen key keeps its entry above, which is right under either layout.
struct PrintedKey {
    int printed;  // SDL key code
    // Replaces the kKeys row as a whole, so both the virtual key and the scan code can differ from
    // the US ones.
    KeyCode key;
};

// A row applies only when position and printed character both agree. The key at
// SDL_SCANCODE_EQUALS becomes VK_OEM_7 with 0x90 if it prints "^", but keeps 0xBB with 0x0D if it
// prints "=". The scan codes 0x90, 0x91 and 0x92 have no row in kKeys, so FindKeyByScanCode
// returns null for them.
constexpr PrintedKey kJapaneseKeys[] = {
    {'^', {SDL_SCANCODE_EQUALS, VK_OEM_7, 0x90}},
    {'@', {SDL_SCANCODE_LEFTBRACKET, VK_OEM_3, 0x91}},
    {'[', {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_4, 0x1A}},
    {':', {SDL_SCANCODE_APOSTROPHE, VK_OEM_1, 0x92}},
    {']', {SDL_SCANCODE_BACKSLASH, VK_OEM_6, 0x1B}},
    {'\\', {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102, 0x2B}},
};

// A Japanese layout prints ";" where a US one does, with "+" above it instead of ":", and names the
// key by the "+" (a US keyboard's "=" key); ":" has a key of its own there.
constexpr KeyCode kJapaneseSemicolon = {SDL_SCANCODE_SEMICOLON, VK_OEM_PLUS, 0x27};

// Linux input codes up to F12 are the keyboard's own scan codes, as DirectInput numbers them;
// the keys after them are numbered differently.
constexpr int kLastScanCodeKey = KEY_F12;
// Every scan code here also needs a row in kKeys, because FindKeyByLinuxKeycode looks the result
// up there and would otherwise return null.
constexpr struct {
    int linuxCode;
    BYTE scanCode;
} kExtendedKeys[] = {
    {KEY_RO, 0x73}, {KEY_KATAKANAHIRAGANA, 0x70}, {KEY_HENKAN, 0x79}, {KEY_MUHENKAN, 0x7B},
    {KEY_YEN, 0x7D}, {KEY_KPENTER, 0x9C}, {KEY_RIGHTCTRL, 0x9D}, {KEY_KPSLASH, 0xB5},
    {KEY_RIGHTALT, 0xB8}, {KEY_PAUSE, 0xC5}, {KEY_HOME, 0xC7}, {KEY_UP, 0xC8}, {KEY_PAGEUP, 0xC9},
    {KEY_LEFT, 0xCB}, {KEY_RIGHT, 0xCD}, {KEY_END, 0xCF}, {KEY_DOWN, 0xD0}, {KEY_PAGEDOWN, 0xD1},
    {KEY_INSERT, 0xD2}, {KEY_DELETE, 0xD3},
};

// Linear search that returns the first row the predicate accepts, or null; the lookups by a single
// number are built on it.
template <class Match>
const KeyCode* Find(Match match)
{
    for (const KeyCode& key : kKeys) {
        if (match(key)) {
            return &key;
        }
    }
    return nullptr;
}

// Goes by position alone and ignores what the key prints.
const KeyCode* FindKeyBySdlScancode(int sdlScancode)
{
    return Find([&](const KeyCode& key) { return key.sdlScancode == sdlScancode; });
}

// The key right of the semicolon tells the layouts apart: it prints ":" on a Japanese layout and
// an apostrophe on a US one. The semicolon key itself prints ";" on both.
bool IsJapaneseLayout(KeyLayout layout)
{
    return layout(SDL_SCANCODE_APOSTROPHE) == ':';
}

// Adapts SDL's lookup to KeyLayout. SDL answers for the layout in use at the moment, so the result
// can change when the user switches layouts.
int ActiveLayout(int sdlScancode)
{
    return SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sdlScancode));
}

}  // namespace

// Cannot recognise the Japanese semicolon key, since its printed character is the same on a US
// layout; FindKeyOfLayout handles that one.
const KeyCode* FindKeyByPrintedKey(int sdlScancode, int printed)
{
    for (const PrintedKey& japanese : kJapaneseKeys) {
        if (japanese.key.sdlScancode == sdlScancode && japanese.printed == printed) {
            return &japanese.key;
        }
    }
    return FindKeyBySdlScancode(sdlScancode);
}

const KeyCode* FindKeyOfLayout(int sdlScancode, KeyLayout layout)
{
    // Needs a second key's character to decide, and must run before the general lookup, which
    // would return the US row with 0xBA. The scan code is 0x27 either way; only the virtual key
    // changes.
    if (sdlScancode == SDL_SCANCODE_SEMICOLON && layout(sdlScancode) == ';' && IsJapaneseLayout(layout)) {
        return &kJapaneseSemicolon;
    }
    // Layouts other than the Japanese one fall back to the position: on a French keyboard the key
    // that prints "a" at SDL_SCANCODE_Q still yields the "Q" row.
    return FindKeyByPrintedKey(sdlScancode, layout(sdlScancode));
}

const KeyCode* FindKeyOfActiveLayout(int sdlScancode)
{
    return FindKeyOfLayout(sdlScancode, &ActiveLayout);
}

// Uses the US rows whatever the layout: 0x1A gives the left bracket position, although
// FindKeyOfLayout assigns 0x1A to the right bracket position on a Japanese layout.
const KeyCode* FindKeyByScanCode(BYTE dik)
{
    return Find([&](const KeyCode& key) { return key.scanCode == dik; });
}

// For virtual keys shared by two keys this gives the one listed first, so right shift, right
// control, right Alt and keypad Enter are not found this way.
const KeyCode* FindKeyByVirtualKey(BYTE virtualKey)
{
    return Find([&](const KeyCode& key) { return key.virtualKey == virtualKey; });
}

const KeyCode* FindKeyByLinuxKeycode(int linuxCode)
{
    // In this range the number carries over unchanged: KEY_A is 30, or 0x1E, the scan code of "A".
    // The upper bound also makes the cast to BYTE lossless. A code in the range without a row in
    // kKeys still gives null.
    if (linuxCode > 0 && linuxCode <= kLastScanCodeKey) {
        return FindKeyByScanCode(static_cast<BYTE>(linuxCode));
    }
    // Later codes need translating: KEY_UP is 103 but its scan code is 0xC8.
    for (const auto& key : kExtendedKeys) {
        if (key.linuxCode == linuxCode) {
            return FindKeyByScanCode(key.scanCode);
        }
    }
    return nullptr;
}

// Exposes the base rows only, without the Japanese replacements. count must not be null, as it is
// written unconditionally.
const KeyCode* KeyCodeTable(int* count)
{
    *count = static_cast<int>(std::size(kKeys));
    return kKeys;
}
