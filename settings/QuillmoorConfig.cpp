/*
 * Keeps a named mutex open for the whole run, so that a second copy leaves with -1. In between, a
 * settings record is loaded, edited and perhaps saved. The dialog changes that record in place, so
 * cancelling works by not writing it.
 */
#include "QuillmoorConfig.h"

#include <QApplication>
#include <QFontDatabase>

#include "ConfigSettings.h"
#include "Resources.h"
#include "SettingsDialog.h"
#include "common/AlreadyRunning.h"
#include "platform/sync.h"

namespace {

constexpr const char* kInstanceMutex = "SondrelConfigConfirm";
constexpr const char* kFontFile = "Data/ume-tgc5.ttf";
constexpr int kDialogFontPoints = 9;

}  // namespace

bool UseDialogFont(const char* fontFile)
{
    // A font that fails to load gives -1, which has no families, so the check below covers both
    // cases.
    const int font = QFontDatabase::addApplicationFont(QString::fromUtf8(fontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    if (families.isEmpty()) {
        return false;
    }
    QApplication::setFont(QFont(families.front(), kDialogFontPoints));
    return true;
}

int RunQuillmoorConfig(int argc, char** argv)
{
    // Cleared so that the check below cannot see an error left by an earlier call.
    SetLastError(ERROR_SUCCESS);
    HANDLE instance = CreateMutexA(nullptr, FALSE, kInstanceMutex);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ReportAlreadyRunning("QuillmoorConfig");
        CloseHandle(instance);
        return -1;
    }
    {
        QApplication application(argc, argv);
        UseDialogFont(kFontFile);
        EditSettingsFile();
    }
    CloseHandle(instance);
    return 0;
}

void EditSettingsFile()
{
    ConfigSettings settings;
    if (!LoadConfig(settings)) {
        settings = ConfigSettings{};  // the defaults, with the window position unset
    }
    int result = res::IDC_CANCEL;
    {
        SettingsDialog dialog(settings);
        result = dialog.exec();
    }
    if (result == res::IDC_DECIDE) {
        SaveConfig(settings);
    }
}
