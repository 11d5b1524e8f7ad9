/*
 * Turns a Qt key event into an entry of the shared key table. On X and Wayland the native scan
 * code finds the physical key, and the printed character then refines the choice. Elsewhere Qt's
 * key code is translated to a virtual key, by separate mappings for the keypad and the main block,
 * and that is looked up. Both mappings use 0 for a key they do not know.
 */
#include "HostKey.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/keys.h"
#include "platform/window.h"

namespace {

// X and Wayland number their keys as the Linux input codes plus 8.
constexpr quint32 kWindowSystemKeyOffset = 8;

bool TellsPhysicalKeys()
{
    const QString platform = QGuiApplication::platformName();
    // The prefix match also takes in platform names such as wayland-egl.
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// Digits and operators need their own mapping because Qt gives them the same key codes as the main
// block: 5 becomes VK_NUMPAD0 + 5 here but stays '5' in MainVirtualKey.
int KeypadVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    }
    switch (qtKey) {
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Period: return 0x6E;
    case Qt::Key_Slash: return 0x6F;
    case Qt::Key_Enter: return VK_RETURN;
    default: return 0;
    }
}

// The keys of a US layout, where the shared table names each key by its virtual key.
int MainVirtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey;  // Qt numbers letters and digits as their virtual keys
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return VK_F1 + (qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Escape: return VK_ESCAPE;
    // Qt reports Shift+Tab as Key_Backtab, though it is the same key.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    default: return 0;
    }
}

// What the key prints, as SDL's key codes name it: Qt names a key that prints a Latin-1 character
// by that character, a letter by its capital.
int PrintedKeyOf(const QKeyEvent& event)
{
    constexpr int kFirstPrinted = 0x20;
    constexpr int kLastPrinted = 0xFF;
    const int qtKey = event.key();
    // Key_A (0x41) gives 'a' (0x61). Qt numbers keys such as Escape far above 0xFF, so they give
    // 0, meaning nothing printed.
    return qtKey >= kFirstPrinted && qtKey <= kLastPrinted ? QChar(qtKey).toLower().unicode() : 0;
}

}  // namespace

const KeyCode* HostKeyOf(const QKeyEvent& event)
{
    // A scan code of 38 becomes Linux code 30, the A key. Events made by the program carry scan
    // code 0 and so take the route by Qt key code below, even on X and Wayland.
    if (TellsPhysicalKeys() && event.nativeScanCode() > kWindowSystemKeyOffset) {
        const KeyCode* place =
            FindKeyByLinuxKeycode(static_cast<int>(event.nativeScanCode() - kWindowSystemKeyOffset));
        // A physical key missing from the table ends the search with null; Qt's key code is not
        // tried as a second guess.
        return place != nullptr ? FindKeyByPrintedKey(place->sdlScancode, PrintedKeyOf(event)) : nullptr;
    }
    const int virtualKey = (event.modifiers() & Qt::KeypadModifier) != 0 ? KeypadVirtualKey(event.key())
                                                                          : MainVirtualKey(event.key());
    return virtualKey != 0 ? FindKeyByVirtualKey(static_cast<BYTE>(virtualKey)) : nullptr;
}

// Folds an unknown key into 0, so callers can compare codes without testing for null.
int VirtualKeyOf(const QKeyEvent& event)
{
    const KeyCode* key = HostKeyOf(event);
    return key != nullptr ? key->virtualKey : 0;
}
