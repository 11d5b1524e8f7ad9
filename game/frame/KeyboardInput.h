#pragma once

#include "platform/types.h"

// Kana name entry: turns the key-downs that the window procedure records into a text of at most
// six characters, typed in romaji or on the kana keyboard.
class CKeyboardInput {
public:
    static constexpr int kMaxLength = 6;
    static constexpr int kMaxPending = 4;
    static constexpr int kModeKana = 0;
    static constexpr int kModeRomaji = 1;

    CKeyboardInput();

    // Starts taking keys; the committed text becomes the given one when it fits (the result is then
    // the text), else empty (null).
    const WCHAR* Begin(const WCHAR* initial, int length, int entryMode);
    void End();
    // Handles the keys recorded since the last call; true when Enter ended the entry.
    bool Update();

    // Read directly by the menu that shows the entry.
    int committedLength;
    int pendingLength;
    WCHAR text[kMaxLength + 1];
    WCHAR pending[kMaxPending + 1];
    int mode;

private:
    // True for Enter.
    bool HandleKey(int key, bool shift);
    void TypeRomaji(int key, bool shift);
    void ConvertRomaji();
    void TypeKana(int key, bool shift);
    void AppendText(const char16_t* units);
    void RemovePendingFront(int count);
    void ClearPending();
    void RemoveLast();
    void CommitPendingNAtEnter();
};
