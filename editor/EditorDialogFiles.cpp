// Whole dungeon definitions in and out of the editor: custom dungeon files, the built-in dungeons
// of the data pack, the default dungeon, the backup and the autosave, and the file commands.
#include "EditorDialog.h"

#include "ConfirmDialog.h"
#include "DefaultDungeon.h"
#include "EditorMessages.h"
#include "common/DungeonFileWriter.h"
#include "common/PackEntries.h"
#include "vemo/CFilePack.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// These paths are relative, so they reach the editor's own folders only while the program folder
// is current. Code that uses them calls MakeProgramFolderCurrent first.
const QString kBackupPath = QStringLiteral("SaveData/RMEBackUp.rilomap");
const QString kSaveFolder = QStringLiteral("SaveData");
const QString kDungeonFolder = QStringLiteral("SaveData/Dungeon");
const QString kEditorTitle = QStringLiteral("リロマップエディタ");
const QString kSaveFailed = QStringLiteral("データの保存に失敗しました");
constexpr int kMaxPathLength = 260;
// A full header plus a full packed buffer. LoadDungeonFile refuses a longer file before reading it
// into memory.
constexpr qint64 kLargestImage = kDungeonHeaderSize + kDungeonPackedBufferSize;

// mkdir creates a single level, so the parent folder must exist already.
bool EnsureFolder(const QString& path)
{
    return QFileInfo(path).isDir() || QDir().mkdir(path);
}

// Clears the whole array before copying, so given must not point into sets. The copy length may be
// 0, but the stored count goes through kSetCount: a count of 0 copies nothing and leaves one
// zeroed set in use.
template <class Set>
void CopySets(const Set* given, int count, Set* sets, int& setCount)
{
    const int copied = std::clamp(count, 0, kMaxSetCount);
    std::fill(sets, sets + kMaxSetCount, Set{});
    std::copy(given, given + copied, sets);
    setCount = DungeonLimits::kSetCount.Clamp(count);
}

// Maps the answer of the base dungeon dialog to a pack entry; the four dungeons lie one after
// another from kFirstDungeonEntry. Any other answer gives 0, which InitFromBuiltInDungeon takes as
// "nothing chosen".
int BuiltInEntry(int choice)
{
    switch (choice) {
    case kStarDungeon:
        return kFirstDungeonEntry;
    case kMoonDungeon:
        return kFirstDungeonEntry + 1;
    case kSunDungeon:
        return kFirstDungeonEntry + 2;
    case kAncientDungeon:
        return kFirstDungeonEntry + 3;
    default:
        return 0;
    }
}

}  // namespace

// The caller must supply kEnemyKindCount enemies and a floors array that can be read up to index
// basic.floorCount. Without refresh the controls go on showing the earlier data until ShowAllTabs
// runs.
void CEditorDialog::SetDungeonData(const BasicSettings& basic, const EnemyParam* enemies,
                                   const FloorSettings* floors, const ItemSet* itemSets, int itemSetCount,
                                   const ItemSet* shopSets, int shopSetCount, const TrapSet* trapSets,
                                   int trapSetCount, bool refresh)
{
    CFloorData& data = FloorData();
    data.basic = basic;
    std::copy(enemies, enemies + kEnemyKindCount, data.enemyParams);
    for (int i = 0; i < kFloorSlotCount; ++i) {
        // Floors count from 1, so slot 0 takes the default. With a floorCount of 3, slots 1 to 3
        // are copied and slots 0 and 4 upwards get the default floor.
        data.floors[i] = (i >= 1 && i <= basic.floorCount) ? floors[i] : DefaultFloorSettings();
    }
    CopySets(itemSets, itemSetCount, data.itemSets, data.itemSetCount);
    CopySets(shopSets, shopSetCount, data.shopSets, data.shopSetCount);
    CopySets(trapSets, trapSetCount, data.trapSets, data.trapSetCount);
    data.ClampNames();
    if (refresh) {
        ShowAllTabs(false);
    }
    // Cleared after the pages are filled, so that a change reported during the filling does not
    // leave fresh data marked as modified.
    m_modified = false;
}

// The default dungeon has a single set of each sort, so the address of each set is passed as an
// array of length 1. SetDungeonData copies the data, which lets the temporary object go at the
// end.
void CEditorDialog::ResetToDefaultDungeon()
{
    const auto dungeon = std::make_unique<DefaultDungeon>();
    SetDungeonData(dungeon->basic, dungeon->enemies, dungeon->floors, &dungeon->itemSet, 1, &dungeon->shopSet, 1,
                   &dungeon->trapSet, 1, true);
}

// Replaces the definition with the file's content. The file name and title are left to the caller,
// as is the recovery after false.
bool CEditorDialog::LoadDungeonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < static_cast<qint64>(kDungeonHeaderSize) ||
        file.size() > kLargestImage) {
        return false;
    }
    const QByteArray image = file.readAll();
    // A read that stops early gives fewer bytes than the file's size and counts as a failure,
    // before Load sees the data.
    if (image.size() != file.size() ||
        !FloorData().Load(image.constData(), static_cast<std::uint32_t>(image.size()))) {
        return false;
    }
    ShowAllTabs(true);
    m_modified = false;
    return true;
}

// A missing pack, a missing entry or an image that Load rejects ends in the default dungeon, so
// the caller gets no error to handle.
void CEditorDialog::LoadBuiltInDungeon(int entry)
{
    Vemo::CFilePack* pack = m_state.data.pack;
    int size = 0;
    void* image = pack != nullptr ? pack->LoadData(0, entry, &size, false, nullptr) : nullptr;
    if (image == nullptr || size < 0 || !FloorData().Load(image, static_cast<std::uint32_t>(size))) {
        ResetToDefaultDungeon();
    }
    // The image goes back to the pack whether or not Load accepted it. A non-null image implies a
    // non-null pack, because it can only have come from there.
    if (image != nullptr) {
        pack->FreeData(image);
    }
    ShowAllTabs(true);
    m_modified = false;
}

// Skips pages that do not exist yet, so it can run while the dialog is still being built. The
// extra repaint of the shown page waits until the dialog is initialised.
void CEditorDialog::ShowAllTabs(bool invalidate)
{
    for (EditorPage* page : m_pages) {
        if (page != nullptr) {
            page->ShowPage();
        }
    }
    if (invalidate && m_initialised && m_pages[m_shownPage] != nullptr) {
        m_pages[m_shownPage]->update();
    }
}

// Unlike ShowAllTabs, this needs all pages to exist.
bool CEditorDialog::GatherAllTabs(std::vector<BYTE>& image)
{
    const CFloorData& data = FloorData();
    // Checked before the pages store anything, so a refusal here leaves the definition as it was.
    if (data.itemSetCount == 0 || data.shopSetCount == 0 || data.trapSetCount == 0) {
        return false;
    }
    for (EditorPage* page : m_pages) {
        page->GatherPage();
    }
    return BuildDungeonImage(FloorData(), image);
}

bool CEditorDialog::SaveDungeonFile(const QString& path, bool backup)
{
    // The image is complete before the file is touched, and the file is replaced only once the
    // new one is wholly written, so that a failed save leaves the old file as it was.
    std::vector<BYTE> image;
    if (!GatherAllTabs(image)) {
        return false;
    }
    // Made absolute now because MakeProgramFolderCurrent may change the current folder below,
    // after which a relative path would mean another file.
    const QString target = QFileInfo(path).absoluteFilePath();
    // QSaveFile writes to a temporary file and drops it if commit is not reached, so the early
    // return below does not touch the target.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size())) !=
            static_cast<qint64>(image.size())) {
        return false;
    }
    if (backup && QFileInfo::exists(target) && MakeProgramFolderCurrent() && DeleteBackupFile()) {
        QFile::rename(target, kBackupPath);
    }
    if (!file.commit()) {
        return false;
    }
    // Reached only after a successful commit; a failed save keeps the data marked as modified.
    m_modified = false;
    return true;
}

// True when no backup is left, also when there was none. QFile::rename does not overwrite, so the
// old backup has to go before a new one can take its name.
bool CEditorDialog::DeleteBackupFile()
{
    return !QFileInfo::exists(kBackupPath) || QFile::remove(kBackupPath);
}

// The order matters: the paths are relative to the program folder, and SaveData must exist before
// the Dungeon folder can be made in it. The first failure stops the rest.
bool CEditorDialog::EnsureSaveFolders(bool withDungeonFolder)
{
    return MakeProgramFolderCurrent() && EnsureFolder(kSaveFolder) &&
           (!withDungeonFolder || EnsureFolder(kDungeonFolder));
}

void CEditorDialog::UpdateWindowTitle()
{
    const QString title = m_fileTitle + QStringLiteral(" - ") + kEditorTitle;
    // A title of 260 characters or more falls back to the file name alone.
    setWindowTitle(title.size() < kMaxPathLength ? title : m_fileTitle);
}

// Clearing m_hasFileName also makes the next SaveDungeonFileOver ask for a name.
void CEditorDialog::ClearFileName()
{
    m_filePath.clear();
    m_fileTitle.clear();
    m_hasFileName = false;
    setWindowTitle(kEditorTitle);
}

// The path becomes the target of the next SaveDungeonFileOver, so call this only once the file was
// really loaded or saved.
void CEditorDialog::RememberFile(const QString& path)
{
    m_filePath = path;
    m_fileTitle = QFileInfo(path).fileName();
    m_hasFileName = true;
    UpdateWindowTitle();
}

// Returns an empty string when the user cancels; callers test for that.
QString CEditorDialog::RunFileDialog(bool save)
{
    QFileDialog dialog(this, save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({QStringLiteral("マップデータ (*.rilomap)"), QStringLiteral("全てのファイル (*.*)")});
    // If the folders cannot be made, the dialog still opens, in the folder that Qt picks.
    if (EnsureSaveFolders(true)) {
        dialog.setDirectory(m_state.dungeonFolder);
    }
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Added when the user types no extension: "cave" becomes "cave.rilomap".
        dialog.setDefaultSuffix(QStringLiteral("rilomap"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

// A built-in dungeon has no file of its own, so the name is cleared and a later save cannot land
// on the file opened before. Cancelling changes nothing.
void CEditorDialog::InitFromBuiltInDungeon()
{
    const int entry = BuiltInEntry(RunConfirmDialog(this, kBaseDungeonDialog));
    if (entry != 0) {
        LoadBuiltInDungeon(entry);
        ClearFileName();
    }
}

// Cancelling at the question or in the file dialog keeps the current dungeon. Once a file is
// chosen and fails to load, the editor goes to the default dungeon without a file name, whichever
// check failed.
void CEditorDialog::OpenDungeonFile()
{
    const QString caption = QStringLiteral("ファイル読み込み");
    if (m_modified && !AskOkCancel(this, QStringLiteral("データが更新されていますが、読み込みますか？"), caption)) {
        return;
    }
    const QString path = RunFileDialog(false);
    if (path.isEmpty()) {
        return;
    }
    if (LoadDungeonFile(path)) {
        RememberFile(path);
        return;
    }
    ShowEditorMessage(this, QStringLiteral("ファイルの読み込みに失敗しました"), caption);
    ResetToDefaultDungeon();
    ClearFileName();
}

// The name is remembered only after a successful save, so a failed one keeps the earlier file as
// the target for saving over. QFileDialog itself asks before an existing file is chosen.
void CEditorDialog::SaveDungeonFileAs()
{
    const QString path = RunFileDialog(true);
    if (path.isEmpty()) {
        return;
    }
    if (SaveDungeonFile(path, true)) {
        RememberFile(path);
    } else {
        ShowEditorMessage(this, kSaveFailed, QStringLiteral("保存"));
    }
}

// Without a file name this becomes "save as", which reports its own failure.
void CEditorDialog::SaveDungeonFileOver()
{
    if (!m_hasFileName) {
        SaveDungeonFileAs();
    } else if (!SaveDungeonFile(m_filePath, true)) {
        ShowEditorMessage(this, kSaveFailed, QStringLiteral("上書き保存"));
    }
}
