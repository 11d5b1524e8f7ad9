// Kana name entry.
#pragma once

class CKeyboardInput {
public:
    CKeyboardInput();
    ~CKeyboardInput();
};
