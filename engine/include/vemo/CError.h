#pragma once

#include "platform/types.h"

namespace Vemo {

// What Report logs and shows when no message is given; the library holds the text of each.
enum ErrorCode : int {
    ErrorGeneral = 0,
    ErrorMemory = 1,
    ErrorInitialize = 2,
    ErrorGraphicInit = 3,
    ErrorTextInit = 4,
    ErrorDirectInputInit = 5,
    ErrorOggVorbisInit = 6,
    ErrorDirectMusicInit = 7,
    ErrorDirectSoundInit = 8,
    ErrorLoad = 9,
    ErrorTextureLoad = 10,
    ErrorOggVorbisLoad = 11,
    ErrorWaveLoad = 12,
    ErrorFileRead = 13,
    ErrorFileWrite = 14,
    ErrorDriver = 15,
    ErrorDeviceReset = 16,
    ErrorWindowModeSwitch = 17,
    ErrorFontCheck = 18,
    ErrorResourceCreate = 19,
    ErrorMidiInit = 20,
    ErrorMemoryCopy = 21,
    ErrorRandomInit = 22,
};

// What Warn shows when no message is given.
enum WarningCode : int {
    WarningGeneral = 0,
    WarningTimerCreate = 1,
    WarningTimerDelete = 2,
    WarningVolume = 3,
    WarningVertexBuffer = 4,
    WarningFontAdd = 5,
};

// The one user-facing channel for failures: the first report of a run is logged to
// "ErrorLog.txt", raises the host's error flag and is shown at exit; warnings are shown at once.
class CError {
public:
    virtual void Initialize(bool* errorFlag, bool* showWarnings) = 0;
    virtual void Report(const char* file, int line, ErrorCode code, const char* format = nullptr, ...) = 0;
    virtual bool HasError() = 0;
    virtual void ShowError() = 0;
    virtual void Warn(WarningCode code, const char* format = nullptr, ...) = 0;
    virtual void Release() = 0;

protected:
    ~CError() = default;
};

}  // namespace Vemo
