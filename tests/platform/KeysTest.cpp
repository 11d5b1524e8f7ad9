#include "platform/keys.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

namespace {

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
