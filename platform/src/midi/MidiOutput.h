// What an open MIDI output does with the bytes of each message.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct PlatformMidiOut {
    virtual ~PlatformMidiOut() = default;
    // One complete message: a channel message or a system-exclusive message from F0 to F7.
    virtual void Send(const BYTE* bytes, std::size_t count) = 0;
};
