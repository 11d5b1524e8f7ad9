#pragma once

#include "platform/dinput.h"
#include "vemo/CKeyInput.h"

// The 28 binding bytes: DirectInput scan codes of keys 0 to 15 (12 to 15 up, down, left, right)
// and the controller's button numbers of keys 0 to 11.
struct KeyInputBindings {
    BYTE keys[16];
    BYTE buttons[12];
};

// The controller as read through the library's data format.
struct PadState {
    LONG x;           // -1000 left to 1000 right
    LONG y;           // -1000 up to 1000 down
    BYTE buttons[12]; // bit 7 set while the bound button is down
};

// Keyboard and one game controller through DirectInput, sampled once a frame by Update.
class CKeyInputDerived final : public Vemo::CKeyInput {
public:
    HRESULT Initialize(HINSTANCE instance, bool useKeyboard, bool useController, int boundCount, unsigned char key0,
                       unsigned char key1, unsigned char key2, unsigned char key3, unsigned char key4,
                       unsigned char key5, unsigned char key6, unsigned char key7, unsigned char key8,
                       unsigned char key9, unsigned char key10, unsigned char key11, unsigned char key12,
                       unsigned char key13, unsigned char key14, unsigned char key15, unsigned char button0,
                       unsigned char button1, unsigned char button2, unsigned char button3,
                       unsigned char button4, unsigned char button5, unsigned char button6,
                       unsigned char button7, unsigned char button8, unsigned char button9,
                       unsigned char button10, unsigned char button11) override;
    void Update() override;
    int GetTriggeredDirections() override;
    int GetPressedDirections() override;
    int GetReleasedDirections() override;
    bool IsUpTriggered() override;
    bool IsUpPressed() override;
    bool IsUpReleased() override;
    bool IsDownTriggered() override;
    bool IsDownPressed() override;
    bool IsDownReleased() override;
    bool IsLeftTriggered() override;
    bool IsLeftPressed() override;
    bool IsLeftReleased() override;
    bool IsRightTriggered() override;
    bool IsRightPressed() override;
    bool IsRightReleased() override;
    bool IsTriggered(int key) override;
    bool IsPressed(int key) override;
    bool IsReleased(int key) override;
    int GetTriggeredMask(int count) override;
    int GetPressedMask(int count) override;
    int GetReleasedMask(int count) override;
    void SetAcquire(bool acquire) override;
    HRESULT Reinitialize() override;
    void Release() override;

private:
    static constexpr int kKeyCount = 16;
    static constexpr int kButtonCount = 12;
    static constexpr DWORD kEventBufferSize = 32;

    enum class Direction { Up, Down, Left, Right };
    enum class Moment { Now, Before };
    enum class Change { Pressed, Triggered, Released };

    HRESULT InitializeWith(const KeyInputBindings& bindings);
    HRESULT CreateDevices();
    HRESULT SetUpKeyboard();
    HRESULT SetUpController();
    void ReleaseDevices();
    bool UpdateKeyboard();
    void UpdateController();

    // The parts of every test: a bound key on the keyboard, its button and the axes on the controller.
    bool KeyDown(int key, Moment moment) const;
    bool ButtonDown(int key, Moment moment) const;
    bool AxisDown(Direction direction, Moment moment) const;
    static bool Applies(Change change, bool now, bool before);
    bool KeyTest(int key, Change change) const;
    bool DirectionTest(Direction direction, Change change) const;
    int DirectionMask(Change change) const;
    int KeyMask(int count, Change change) const;

    static BOOL TakeController(const DIDEVICEINSTANCEA* instance, void* self);
    static BOOL SetAxisRange(const DIDEVICEOBJECTINSTANCEA* object, void* device);

    DIDEVICEOBJECTDATA m_events[kEventBufferSize];
    PadState m_padNow;
    PadState m_padBefore;
    IDirectInput8A* m_input;
    IDirectInputDevice8A* m_keyboard;
    IDirectInputDevice8A* m_controller;
    HINSTANCE m_instance;
    unsigned m_lastEventCount;
    BYTE m_boundCount;
    KeyInputBindings m_bindings;
    bool m_useKeyboard;
    bool m_useController;
    bool m_wantKeyboard;
    bool m_wantController;
    bool m_controllerNeedsPolling;
    bool m_initialised;
    BYTE m_keysNow[256];
    BYTE m_keysBefore[256];  // only the bound keys' bytes are kept up to date
    DIOBJECTDATAFORMAT m_padObjects[2 + kButtonCount];
    DIDATAFORMAT m_padFormat;
};
