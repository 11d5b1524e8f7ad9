#pragma once

#include "platform/types.h"

namespace Vemo {

// The one user-facing channel for failures: the first report of a run is logged to
// "ErrorLog.txt", raises the host's error flag and is shown at exit; warnings are shown at once.
class CError {
public:
    virtual void Initialize(bool* errorFlag, bool* showWarnings) = 0;
    virtual void Report(const char* file, int line, int code, const char* format = nullptr, ...) = 0;
    virtual bool HasError() = 0;
    virtual void ShowError() = 0;
    virtual void Warn(int code, const char* format = nullptr, ...) = 0;
    virtual void Release() = 0;

protected:
    ~CError() = default;
};

}  // namespace Vemo
