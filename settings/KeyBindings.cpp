/*
 * Keeps the keyboard bindings as scan codes, working directly on the settings record's array,
 * which must outlive this object. A new key is filtered, stored, swapped with any slot that
 * already had it, and then the whole set is checked. The name table serves both for display and as
 * the list of keys that can be bound.
 */
#include "KeyBindings.h"

#include <algorithm>
#include <iterator>

#include "platform/keys.h"

namespace {

struct KeyName {
    int scanCode;
    const char* name;  // UTF-8
};

// Adding a row makes that scan code bindable as well as named; a code without one fails
// CheckKeyBindings and resets the whole set.
constexpr KeyName kKeyNames[] = {
    {1, "Escape"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {11, "0"}, {12, "-"}, {14, "BackSpace"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"},
    {24, "O"}, {25, "P"}, {26, "["}, {27, "]"}, {28, "Enter"},
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"},
    {38, "L"}, {39, ";"},
    {43, "＼"},
    {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"}, {51, ","},
    {52, "."}, {53, "/"}, {55, "Multiply"}, {57, "Space"},
    {71, "NumPad7"}, {72, "NumPad8"}, {73, "NumPad9"}, {74, "Subtract"}, {75, "NumPad4"},
    {76, "NumPad5"}, {77, "NumPad6"}, {78, "Add"}, {79, "NumPad1"}, {80, "NumPad2"},
    {81, "NumPad3"}, {82, "NumPad0"}, {83, "Decimal"},
    {125, "\\"}, {144, "^"}, {145, "@"}, {146, ":"}, {181, "Divide"},
    {199, "Home"}, {200, "Up"}, {201, "PageUp"}, {203, "Left"}, {205, "Right"}, {207, "End"},
    {208, "Down"}, {209, "PageDown"}, {210, "Insert"}, {211, "Delete"},
};

// The virtual keys a binding edit accepts at all.
constexpr int kFirstVirtualKey = 8;
constexpr int kLastVirtualKey = 226;

const KeyName* FindKeyName(int scanCode)
{
    const auto found = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                    [&](const KeyName& key) { return key.scanCode == scanCode; });
    return found == std::end(kKeyNames) ? nullptr : found;
}

}  // namespace

QString GetKeyName(int scanCode)
{
    const KeyName* key = FindKeyName(scanCode);
    return QString::fromUtf8(key != nullptr ? key->name : "Unknown");
}

KeyBindings::KeyBindings(ConfigSettings& settings) : m_codes(settings.keys)
{
    TakeCurrentAsPrevious();
}

// False has two outcomes: a refused key leaves the bindings as they were, while a failed check at
// the end has reset them all to defaults.
bool KeyBindings::SetKeyFromVirtualKey(int slot, const KeyCode* key)
{
    // Null comes first because HostKeyOf returns it for keys it cannot place.
    if (key == nullptr || key->virtualKey < kFirstVirtualKey || key->virtualKey > kLastVirtualKey ||
        FindKeyName(key->scanCode) == nullptr) {
        return false;
    }
    m_codes[slot] = key->scanCode;
    for (int other = 0; other < kBoundKeyCount; ++other) {
        if (other != slot && m_codes[other] == key->scanCode) {
            // With slot 0 on Z (44) and slot 1 on X (45), pressing X in slot 0 leaves 45 there and
            // gives slot 1 the 44. m_previous must still hold the old codes here.
            m_codes[other] = m_previous[slot];
        }
    }
    TakeCurrentAsPrevious();
    // The constructor does not check the loaded codes, so an unknown or doubled one in another
    // slot can surface here.
    if (CheckKeyBindings()) {
        return true;
    }
    ResetKeyBindings();
    return false;
}

bool KeyBindings::CheckKeyBindings() const
{
    for (int slot = 0; slot < kBoundKeyCount; ++slot) {
        if (FindKeyName(m_codes[slot]) == nullptr ||
            std::count(m_codes, m_codes + kBoundKeyCount, m_codes[slot]) != 1) {
            return false;
        }
    }
    return true;
}

void KeyBindings::ResetKeyBindings()
{
    const ConfigSettings defaults;
    std::copy(std::begin(defaults.keys), std::end(defaults.keys), m_codes);
    // Without this, the next swap would hand out a code from before the reset.
    TakeCurrentAsPrevious();
}

QString KeyBindings::SlotText(int slot) const
{
    return GetKeyName(m_codes[slot]);
}

void KeyBindings::TakeCurrentAsPrevious()
{
    std::copy(m_codes, m_codes + kBoundKeyCount, m_previous);
}
