#include "frame/KeyboardInput.h"

CKeyboardInput::CKeyboardInput() = default;
CKeyboardInput::~CKeyboardInput() = default;
