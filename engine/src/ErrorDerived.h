#pragma once

#include <string>

#include "vemo/CError.h"

// The error object: keeps the first report of a run, logs it to "ErrorLog.txt" and raises the
// host's error flag; shows warnings when the host allows them.
class CErrorDerived final : public Vemo::CError {
public:
    CErrorDerived();

    void Initialize(bool* errorFlag, bool* showWarnings) override;
    void Report(const char* file, int line, Vemo::ErrorCode code, const char* format = nullptr, ...) override;
    bool HasError() override;
    void ShowError() override;
    void Warn(Vemo::WarningCode code, const char* format = nullptr, ...) override;
    void Release() override;

    // The texts of the error and warning codes (Shift-JIS), "エラー"/"警告" for unknown codes.
    static std::string ErrorText(int code);
    static std::string WarningText(int code);

private:
    void RaiseErrorFlag();

    std::string m_message;  // Shift-JIS
    bool* m_showWarnings;
    bool m_noWarnings = false;
};
