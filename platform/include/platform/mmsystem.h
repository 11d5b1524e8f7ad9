// The multimedia joystick functions, served by SDL2's joysticks.
#pragma once

#include "platform/types.h"

// The number of joysticks the system can serve, attached or not; 0 without joystick support.
UINT joyGetNumDevs();
