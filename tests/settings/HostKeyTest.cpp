#include "HostKey.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

// Without a native key code (the offscreen platform), Qt's key codes find the host keys of a
// US layout, so a binding takes the code the game's key input reports for that key.
TEST(HostKeyTest, QtKeyCodesFindTheHostKeys)
{
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int scanCode;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x1E},          {Qt::Key_0, Qt::NoModifier, 0x0B},
        {Qt::Key_0, Qt::KeypadModifier, 0x52},      {Qt::Key_Asterisk, Qt::KeypadModifier, 0x37},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x4A},  {Qt::Key_Minus, Qt::NoModifier, 0x0C},
        {Qt::Key_Slash, Qt::KeypadModifier, 0xB5},  {Qt::Key_Enter, Qt::KeypadModifier, 0x1C},
        {Qt::Key_Backslash, Qt::NoModifier, 0x2B},  {Qt::Key_Semicolon, Qt::NoModifier, 0x27},
        {Qt::Key_Escape, Qt::NoModifier, 0x01},     {Qt::Key_Delete, Qt::NoModifier, 0xD3},
        {Qt::Key_PageUp, Qt::NoModifier, 0xC9},     {Qt::Key_F12, Qt::NoModifier, 0x58},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        const KeyCode* key = HostKeyOf(event);
        ASSERT_NE(key, nullptr) << c.qtKey;
        EXPECT_EQ(key->scanCode, c.scanCode) << c.qtKey;
    }
    for (int unknown : {Qt::Key_F13, Qt::Key_VolumeUp, Qt::Key_yen, Qt::Key_unknown}) {
        EXPECT_EQ(HostKeyOf(QKeyEvent(QEvent::KeyPress, unknown, Qt::NoModifier)), nullptr) << unknown;
    }
}

}  // namespace
