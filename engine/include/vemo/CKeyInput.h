/*
 * Declares the interface through which a host reads the keyboard and a controller. The object
 * comes from CreateKeyInput and ends with Release. Because hosts bind to the library at run time,
 * the order and signatures of the virtual functions are part of the binary contract: inserting or
 * moving one breaks hosts built with the old order.
 */
#pragma once

#include "platform/types.h"

namespace Vemo {

// Keyboard and one game controller, sampled once a frame.
class CKeyInput {
public:
    // Takes 16 key codes and then 12 button codes, all of one type, so the compiler cannot notice
    // a swapped or shifted argument; the position alone tells which binding a code belongs to.
    virtual HRESULT Initialize(HINSTANCE instance, bool useKeyboard, bool useController, int boundCount,
                               unsigned char key0, unsigned char key1, unsigned char key2, unsigned char key3,
                               unsigned char key4, unsigned char key5, unsigned char key6, unsigned char key7,
                               unsigned char key8, unsigned char key9, unsigned char key10, unsigned char key11,
                               unsigned char key12, unsigned char key13, unsigned char key14, unsigned char key15,
                               unsigned char button0, unsigned char button1, unsigned char button2,
                               unsigned char button3, unsigned char button4, unsigned char button5,
                               unsigned char button6, unsigned char button7, unsigned char button8,
                               unsigned char button9, unsigned char button10, unsigned char button11) = 0;
    virtual void Update() = 0;
    virtual int GetTriggeredDirections() = 0;
    virtual int GetPressedDirections() = 0;
    virtual int GetReleasedDirections() = 0;
    virtual bool IsUpTriggered() = 0;
    virtual bool IsUpPressed() = 0;
    virtual bool IsUpReleased() = 0;
    virtual bool IsDownTriggered() = 0;
    virtual bool IsDownPressed() = 0;
    virtual bool IsDownReleased() = 0;
    virtual bool IsLeftTriggered() = 0;
    virtual bool IsLeftPressed() = 0;
    virtual bool IsLeftReleased() = 0;
    virtual bool IsRightTriggered() = 0;
    virtual bool IsRightPressed() = 0;
    virtual bool IsRightReleased() = 0;
    virtual bool IsTriggered(int key) = 0;
    virtual bool IsPressed(int key) = 0;
    virtual bool IsReleased(int key) = 0;
    virtual int GetTriggeredMask(int count) = 0;
    virtual int GetPressedMask(int count) = 0;
    virtual int GetReleasedMask(int count) = 0;
    virtual void SetAcquire(bool acquire) = 0;
    virtual HRESULT Reinitialize() = 0;
    virtual void Release() = 0;

protected:
    // Protected and not virtual, so a host cannot delete the object through this interface.
    ~CKeyInput() = default;
};

}  // namespace Vemo
