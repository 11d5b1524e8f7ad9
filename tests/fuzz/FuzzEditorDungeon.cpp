// The dungeon editor opening a dungeon file: the editor is started as the program starts it (its
// dialog made but never shown, on Qt's offscreen platform), then each input is opened as the open
// button does and the pages refreshed. A definition the editor takes must pack into an image that
// reads back.
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "EditorDialog.h"
#include "EditorProgram.h"
#include "EditorState.h"
#include "FuzzInputFile.h"
#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "common/ZeroFilled.h"

namespace {

struct Editor {
    Editor()
    {
        const QString folder = QString::fromStdString(FuzzFolder().string());
        const QString game = QStringLiteral(QUILL_GAME_DIR);
        QFile::link(game + QStringLiteral("/Data"), folder + QStringLiteral("/Data"));
        QFile::link(game + QStringLiteral("/icons"), folder + QStringLiteral("/icons"));
        QDir::setCurrent(folder);
        SetDialogFont();
        SetDialogLanguage();
        running = StartEditor(state);
        if (running) {
            dialog = std::make_unique<CEditorDialog>(state);
            dialog->InitEditorDialog();
        }
    }
    ~Editor()
    {
        dialog.reset();
        if (running) {
            StopEditor(state);
        }
    }

    EditorState state;
    std::unique_ptr<CEditorDialog> dialog;
    bool running = false;  // StartEditor succeeded and the dialog is ready
};

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "fuzz_editor_dungeon";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

void RequireReadBack(const CFloorData& loaded)
{
    CFloorData* copy = CreateZeroFilled<CFloorData>();
    *copy = loaded;
    std::vector<BYTE> image;
    BuildDungeonImage(*copy, image);
    const bool readBack = !image.empty() && copy->Load(image.data(), static_cast<std::uint32_t>(image.size()));
    DestroyZeroFilled(copy);
    if (!readBack) {
        std::abort();  // the editor took a dungeon it cannot save
    }
}

Editor& StartedEditor()
{
    Application();
    static Editor editor;
    return editor;
}

}  // namespace

// The editor is started before the first input, outside the per-input time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartedEditor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Editor& editor = StartedEditor();
    if (!editor.running) {
        return 0;
    }
    const QString path = QString::fromStdString((FuzzFolder() / WriteFuzzInput("Fuzz.map", data, size)).string());
    if (editor.dialog->LoadDungeonFile(path)) {
        RequireReadBack(*editor.state.floorData);
    }
    QApplication::processEvents();
    return 0;
}
