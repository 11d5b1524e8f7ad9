// Resource identifiers of the game program.
#pragma once

#include "platform/window.h"

constexpr int IDR_ACCELERATORS = 102;
// The window icons, files of the game folder.
constexpr const char* kGameIconLarge = "icons\\Quillmoor-32.png";
constexpr const char* kGameIconSmall = "icons\\Quillmoor-16.png";

constexpr WORD CMD_TOGGLE_WINDOW = 40001;
constexpr WORD CMD_SCREENSHOT_CLIPBOARD = 40002;
constexpr WORD CMD_SCREENSHOT_FILE = 40003;
constexpr WORD CMD_REINIT_INPUT = 40004;

// Alt+Enter, F1, F2 and Ctrl+Shift+F10.
inline constexpr ACCEL kGameAccelerators[] = {
    {FVIRTKEY | FALT, VK_RETURN, CMD_TOGGLE_WINDOW},
    {FVIRTKEY, VK_F1, CMD_SCREENSHOT_CLIPBOARD},
    {FVIRTKEY, VK_F2, CMD_SCREENSHOT_FILE},
    {FVIRTKEY | FCONTROL | FSHIFT, VK_F10, CMD_REINIT_INPUT},
};
