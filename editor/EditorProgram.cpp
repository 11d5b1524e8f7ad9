/*
 * Runs the editor from start to finish. wWinMain first makes sure that no other copy is running,
 * then sets font and language, fills an EditorState, runs the dialog on it and frees it. The state
 * must outlive the dialog, which works on it by reference. A QApplication must exist before
 * wWinMain is called, since fonts and dialogs depend on it.
 */
#include "EditorProgram.h"

#include "EditorDialog.h"
#include "EditorMessages.h"
#include "common/AlreadyRunning.h"
#include "platform/sync.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <new>

namespace {

constexpr int kMaxPathLength = 260;
constexpr int kFontPixelSize = 12;

// Returns false so that a start-up step can report and give up in one statement.
bool Fail(const char* message)
{
    ShowEditorMessage(nullptr, QString::fromUtf8(message), kErrorCaption);
    return false;
}

// The dialog runs until the user exits.
void RunEditorDialog(EditorState& state)
{
    CEditorDialog dialog(state);
    dialog.InitEditorDialog();
    dialog.exec();
}

}  // namespace

void SetDialogFont()
{
    const int font = QFontDatabase::addApplicationFont(QStringLiteral("Data/ume-tgc5.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    // A font file that cannot be loaded yields no families, and Qt's default font stays in use.
    if (families.isEmpty()) {
        return;
    }
    QFont dialogFont(families.constFirst());
    dialogFont.setPixelSize(kFontPixelSize);
    QApplication::setFont(dialogFont);
}

void SetDialogLanguage()
{
    // Static because Qt keeps only a pointer to an installed translator, which must therefore
    // outlive this function.
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
}

bool StartEditor(EditorState& state)
{
    if (!LoadEditorData(state.data)) {
        return Fail("ライブラリの初期化に失敗しました");
    }
    // The nothrow form turns a failed allocation into null, which the next test reports as a
    // message.
    state.floorData.reset(new (std::nothrow) CFloorData);
    if (state.floorData == nullptr) {
        return Fail("メモリの確保に失敗しました");
    }
    if (state.floorData->InitFailed()) {
        return Fail("FloorDataの初期化に失敗しました");
    }
    state.programFolder = QDir::currentPath();
    if (state.programFolder.isEmpty() || state.programFolder.size() > kMaxPathLength) {
        return Fail("カレントディレクトリの取得に失敗しました");
    }
    state.dungeonFolder = state.programFolder + QStringLiteral("/SaveData/Dungeon");
    if (state.dungeonFolder.size() >= kMaxPathLength) {
        return Fail("保存用ディレクトリの設定に失敗しました");
    }
    return true;
}

void StopEditor(EditorState& state)
{
    state.floorData.reset();
    FreeEditorData(state.data);
}

int wWinMain()
{
    // Clears any leftover code, so that ERROR_ALREADY_EXISTS below can only come from
    // CreateMutexA.
    SetLastError(ERROR_SUCCESS);
    // The handle is not kept: the mutex lasts until the process ends, and that is how a second
    // copy notices this one.
    CreateMutexA(nullptr, FALSE, "RiloMapEditorConfirm");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ReportAlreadyRunning("RiloMapEditor");
        return -1;
    }
    SetDialogFont();
    SetDialogLanguage();
    EditorState state;
    if (!StartEditor(state)) {
        return -1;
    }
    // The dialog is destroyed inside this call, before StopEditor frees the definition it refers
    // to.
    RunEditorDialog(state);
    StopEditor(state);
    return 0;
}
