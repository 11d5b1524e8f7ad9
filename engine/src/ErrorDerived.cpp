#include "ErrorDerived.h"

#include <cstdarg>
#include <cstdio>

#include "Factory.h"
#include "LibraryState.h"
#include "Vemo.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr const char* kLogPath = "ErrorLog.txt";
constexpr std::size_t kFormatBufferSize = 256;

const char* const kErrorTexts[] = {
    "エラー",
    "メモリ確保に失敗しました",
    "初期化に失敗しました",
    "Graphicの初期化に失敗しました",
    "Textの初期化に失敗しました",
    "DirectInputの初期化に失敗しました",
    "OggVorbis(DirectSound)の初期化に失敗しました",
    "DirectMusicの初期化に失敗しました",
    "DirectSoundの初期化に失敗しました",
    "ロードに失敗しました",
    "テクスチャのロードに失敗しました",
    "OggVorbisのロードに失敗しました",
    "Waveのロードに失敗しました",
    "ファイル読み込み時のエラー",
    "ファイル書き込み時のエラー",
    "内部ドライバエラー",
    "デバイスのリセットに失敗しました",
    "ウィンドウモードの切り替えに失敗しました",
    "フォントチェックに失敗しました",
    "リソースの作成に失敗しました",
    "Midiの初期化に失敗しました",
    "メモリのコピーに失敗しました",
    "乱数の初期化に失敗しました",
};

const char* const kWarningTexts[] = {
    "警告",
    "タイマー作成に失敗しました",
    "タイマー削除に失敗しました",
    "音量設定に失敗しました",
    "頂点バッファ作成に失敗しました",
    "フォントの追加に失敗しました",
};

// The library holds its texts in Shift-JIS; the source tables above are UTF-8. Each text is
// converted when it is asked for, so that no table outlives this library's static destruction.
template <std::size_t N>
std::string ShiftJisTextOf(const char* const (&texts)[N], int code)
{
    const bool known = code >= 0 && static_cast<std::size_t>(code) < N;
    return Utf8ToSjis(texts[known ? static_cast<std::size_t>(code) : 0]);
}

// Formats into the 256-character buffer; false when the text does not fit or cannot be formatted.
bool FormatMessage(std::string& out, const char* format, std::va_list arguments)
{
    char buffer[kFormatBufferSize];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof buffer) {
        return false;
    }
    out.assign(buffer, static_cast<std::size_t>(written));
    return true;
}

}  // namespace

CErrorDerived::CErrorDerived() : m_message(ErrorText(0)), m_showWarnings(&m_noWarnings)
{
    // A log left by an earlier run must not outlive a run without errors.
    if (std::FILE* old = std::fopen(kLogPath, "rb")) {
        std::fclose(old);
        std::remove(kLogPath);
    }
}

std::string CErrorDerived::ErrorText(int code)
{
    return ShiftJisTextOf(kErrorTexts, code);
}

std::string CErrorDerived::WarningText(int code)
{
    return ShiftJisTextOf(kWarningTexts, code);
}

void CErrorDerived::Initialize(bool* errorFlag, bool* showWarnings)
{
    g_library.errorFlag = errorFlag;
    m_showWarnings = showWarnings != nullptr ? showWarnings : &m_noWarnings;
}

void CErrorDerived::RaiseErrorFlag()
{
    if (g_library.errorFlag != nullptr) {
        *g_library.errorFlag = true;
    }
}

// Only the first report of a run counts. A log that cannot be opened still raises the flag, so the
// host stops; a message that cannot be formatted counts as no report, leaving the flag clear for
// the next one.
void CErrorDerived::Report(const char* file, int line, Vemo::ErrorCode code, const char* format, ...)
{
    if (HasError()) {
        return;
    }
    std::FILE* log = std::fopen(kLogPath, "wb");
    if (log == nullptr) {
        RaiseErrorFlag();
        return;
    }
    std::fprintf(log, "File : %s\r\nLine : %d\r\n", file != nullptr ? file : "", line);
    std::string message;
    if (format != nullptr) {
        std::va_list arguments;
        va_start(arguments, format);
        const bool formatted = FormatMessage(message, format, arguments);
        va_end(arguments);
        if (!formatted) {
            std::fclose(log);
            return;
        }
    } else {
        message = ErrorText(code);
    }
    std::fprintf(log, "%s\r\n", SjisToUtf8(message).c_str());
    m_message = message;
    std::fclose(log);
    RaiseErrorFlag();
}

bool CErrorDerived::HasError()
{
    return g_library.errorFlag != nullptr && *g_library.errorFlag;
}

void CErrorDerived::ShowError()
{
    if (HasError()) {
        MessageBoxA(g_library.window, m_message.c_str(), ErrorText(0).c_str(), MB_TOPMOST | MB_ICONERROR);
    }
}

void CErrorDerived::Warn(Vemo::WarningCode code, const char* format, ...)
{
    if (g_library.window == nullptr || !*m_showWarnings) {
        return;
    }
    std::string message;
    if (format != nullptr) {
        std::va_list arguments;
        va_start(arguments, format);
        const bool formatted = FormatMessage(message, format, arguments);
        va_end(arguments);
        if (!formatted) {
            return;
        }
    } else {
        message = WarningText(code);
    }
    MessageBoxA(g_library.window, message.c_str(), WarningText(0).c_str(), MB_TOPMOST | MB_ICONINFORMATION);
}

void CErrorDerived::Release()
{
    DestroyZeroFilled(this);
}

VEMO_EXPORT Vemo::CError* CreateError()
{
    return CreateZeroFilled<CErrorDerived>();
}
