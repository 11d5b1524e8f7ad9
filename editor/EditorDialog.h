// The editor's main dialog: six tab pages over one dungeon definition, the five buttons, the
// modified flag with the refresh guard that every page uses, the exit with its autosave, the
// window position and the file commands.
#pragma once

#include "EditorPage.h"
#include "EditorState.h"

#include <QDialog>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

class QPushButton;
class QTabWidget;

// Control ids of the main dialog.
enum EditorDialogControl {
    kTabControl = 1000,
    kExitButton = 1001,
    kInitButton = 1003,
    kOpenButton = 1005,
    kSaveOverButton = 1008,
    kSaveAsButton = 1010,
};

inline constexpr int kEditorPageCount = 6;

class CEditorDialog;

// The refresh guard for a scope: the changes the program makes to controls meanwhile do not mark
// the data modified.
class RefreshGuard {
public:
    explicit RefreshGuard(CEditorDialog& dialog);
    ~RefreshGuard();
    RefreshGuard(const RefreshGuard&) = delete;
    RefreshGuard& operator=(const RefreshGuard&) = delete;

private:
    CEditorDialog& m_dialog;
    bool m_token = false;
};

class CEditorDialog : public QDialog {
public:
    explicit CEditorDialog(EditorState& state);
    // Writes the window-position file as the dialog goes away.
    ~CEditorDialog() override;

    // The dialog's set-up: icons, position, tabs, pages, the first dungeon.
    void InitEditorDialog();
    // Writes the autosave (once initialised) and ends the dialog with result.
    void EndEditorDialog(int result);

    // Called by the pages on every change the user makes; ignored while refreshing.
    void SetModified();
    // A non-nesting guard around code that fills controls: only the begin that set the flag
    // (its token true) clears it again.
    void SetRefreshing(bool begin, bool* token);
    // True to go on with the exit.
    bool ConfirmExit();

    void StoreEditorWindowPosition();
    bool LoadEditorConfig();
    void SaveEditorConfig();

    // The file commands behind the buttons.
    void InitFromBuiltInDungeon();
    void OpenDungeonFile();
    void SaveDungeonFileOver();
    void SaveDungeonFileAs();

    bool SaveDungeonFile(const QString& path, bool backup);
    bool LoadDungeonFile(const QString& path);
    void LoadBuiltInDungeon(int entry);
    void ResetToDefaultDungeon();
    // Fills the definition: floors 1..floor count from floors, the others the default floor; sets
    // beyond their counts all zero; the counts clamped to 1..99.
    void SetDungeonData(const BasicSettings& basic, const EnemyParam* enemies, const FloorSettings* floors,
                        const ItemSet* itemSets, int itemSetCount, const ItemSet* shopSets, int shopSetCount,
                        const TrapSet* trapSets, int trapSetCount, bool refresh);
    void ShowAllTabs(bool invalidate);
    // Stores every page into the definition and packs it into a stored dungeon image.
    bool GatherAllTabs(std::vector<BYTE>& image);
    bool EnsureSaveFolders(bool withDungeonFolder);
    bool DeleteBackupFile();
    void UpdateWindowTitle();
    void ClearFileName();

    CFloorData& FloorData() const { return *m_state.floorData; }
    const ItemNameTables& ItemNames() const { return m_state.data.itemNames; }
    EditorPage* Page(int index) const { return m_pages[index]; }
    QPushButton* Button(int id) const;
    bool IsModified() const { return m_modified; }
    bool IsInitialised() const { return m_initialised; }
    bool HasFileName() const { return m_hasFileName; }
    const QString& FilePath() const { return m_filePath; }
    QPoint RememberedPosition() const { return QPoint(m_left, m_top); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The dialog has no cancel button: Escape does nothing.
    void reject() override {}

private:
    void CreateControls();
    void SetIcons();
    void PlaceDialog();
    void MoveToPlace();
    void CreatePages();
    void OnTabChange(int index);
    void OnCommand(int id);
    bool MakeProgramFolderCurrent() const;
    void RememberFile(const QString& path);
    QString RunFileDialog(bool save);

    EditorState& m_state;
    QTabWidget* m_tabs = nullptr;
    std::array<EditorPage*, kEditorPageCount> m_pages = {};
    std::vector<std::pair<int, QPushButton*>> m_buttons;
    int m_shownPage = 0;
    bool m_modified = false;
    bool m_hasFileName = false;
    bool m_initialised = false;
    bool m_refreshing = false;
    bool m_placing = false;  // the program moves the dialog
    bool m_centred = false;  // placed in the middle of the work area, not yet moved by the user
    QSize m_placedOuterSize;
    int m_left = 0;
    int m_top = 0;
    QString m_filePath;
    QString m_fileTitle;
};
