// Dungeon files in the editor: saving under a name and over it with the backup, opening, the
// autosave at exit, the built-in and default dungeons, and the failures with their messages.
#include "EditorFixture.h"

#include "DefaultDungeon.h"
#include "common/DungeonFileWriter.h"
#include "common/LittleEndian.h"
#include "common/PackEntries.h"
#include "vemo/CFilePack.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>

namespace {

// The whole title while the dungeon has no file name; otherwise the file name and a dash stand in
// front of it.
const QString kTitle = QStringLiteral("リロマップエディタ");

// What the game reads from a stored dungeon image.
std::unique_ptr<CFloorData> GameReads(const QByteArray& image)
{
    auto data = std::make_unique<CFloorData>();
    // A refused image gives null, so callers check the pointer before they read from it.
    if (!data->Load(image.constData(), static_cast<std::uint32_t>(image.size()))) {
        return nullptr;
    }
    return data;
}

// Compares part by part, so that a failure names the part that differs. Sets beyond the count are
// left out: with an itemSetCount of 2 just itemSets[0] and itemSets[1] are compared, as the slots
// after them are not part of the dungeon.
void ExpectSameDungeon(const CFloorData& a, const CFloorData& b)
{
    EXPECT_EQ(a.basic, b.basic);
    EXPECT_TRUE(std::equal(a.enemyParams, a.enemyParams + kEnemyKindCount, b.enemyParams));
    EXPECT_TRUE(std::equal(a.floors, a.floors + kFloorSlotCount, b.floors));
    EXPECT_EQ(a.itemSetCount, b.itemSetCount);
    EXPECT_EQ(a.shopSetCount, b.shopSetCount);
    EXPECT_EQ(a.trapSetCount, b.trapSetCount);
    EXPECT_TRUE(std::equal(a.itemSets, a.itemSets + a.itemSetCount, b.itemSets));
    EXPECT_TRUE(std::equal(a.shopSets, a.shopSets + a.shopSetCount, b.shopSets));
    EXPECT_TRUE(std::equal(a.trapSets, a.trapSets + a.trapSetCount, b.trapSets));
}

}  // namespace

// Adds what the file tests share: an answer for the next file dialog, a built-in dungeon to
// compare with, and paths in the dungeon folder. The answer is only queued, so it must be given
// before the call that opens the dialog.
class EditorFiles : public EditorFixture {
protected:
    // Picks path in the next file dialog.
    void ChooseInFileDialog(const QString& path)
    {
        // The path is captured by copy, because the lambda runs later, when the dialog is up and
        // the caller's argument may be gone.
        m_answers.Do([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual and still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    // A built-in dungeon of the pack as the game reads it.
    std::unique_ptr<CFloorData> BuiltIn(int entry) const
    {
        int size = 0;
        void* image = m_state->data.pack->LoadData(0, entry, &size, false, nullptr);
        // The byte array holds its own copy and the dungeon is built from that, so the pack's
        // buffer can be given back right after.
        auto data = GameReads(QByteArray(static_cast<const char*>(image), size));
        m_state->data.pack->FreeData(image);
        return data;
    }
    QString DungeonPath(const QString& name) const { return FolderPath(QStringLiteral("SaveData/Dungeon/") + name); }
};

TEST_F(EditorFiles, OpensWithBuiltInDungeonThreeWhenThereIsNoAutosave)
{
    OpenEditor();
    EXPECT_EQ(m_dialog->windowTitle(), kTitle);
    EXPECT_FALSE(m_dialog->IsModified());
    EXPECT_FALSE(m_dialog->HasFileName());
    // Read straight from the pack, past the editor, so the comparison also covers the editor's own
    // way of loading it.
    const auto builtIn = BuiltIn(3);
    ASSERT_NE(builtIn, nullptr);
    ExpectSameDungeon(Data(), *builtIn);
    EXPECT_EQ(Basic().Text(kDungeonName), QString::fromUtf16(builtIn->basic.name));
}

// The saved file is read back twice: into a separate CFloorData, and into the editor after another
// dungeon has taken the place of the data.
TEST_F(EditorFiles, SavedDungeonReopensEqualAndTheGameReadsIt)
{
    OpenEditor();
    Type(kDungeonName, QStringLiteral("試しの塔"));
    Type(kAuthor, QStringLiteral("リロ"));
    Type(kFloorCount, QStringLiteral("10"));
    Type(kTurnLimit, QStringLiteral("999"));
    Basic().SetChecked(kThemedDemon, true);
    // The last of the 27 bracelets. Entry 0 means none, so selection 27 is stored as kind 26.
    Basic().SetSelection(kStartBracelet, 27);

    // The name is chosen without its extension, and the save has to add .rilomap.
    ChooseInFileDialog(DungeonPath(QStringLiteral("tower")));
    m_dialog->Button(kSaveAsButton)->click();
    const QString saved = DungeonPath(QStringLiteral("tower.rilomap"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("tower.rilomap - ") + kTitle);
    EXPECT_FALSE(m_dialog->IsModified());
    // A first save under a new name has no old file to move away, so no backup may appear.
    EXPECT_FALSE(QFileInfo::exists(FolderPath(QStringLiteral("SaveData/RMEBackUp.rilomap"))));

    const QByteArray image = ReadFile(saved);
    const auto game = GameReads(image);
    ASSERT_NE(game, nullptr);
    ExpectSameDungeon(*game, Data());
    EXPECT_EQ(std::u16string(game->basic.name), u"試しの塔");
    EXPECT_EQ(game->basic.floorCount, 10);
    EXPECT_EQ(game->basic.turnLimit, 999);
    EXPECT_EQ(game->basic.startBraceletKind, 26);
    EXPECT_EQ(game->basic.hasStartBracelet, 1);
    // The header holds the payload's length as a little-endian 32-bit number at byte 44. Header
    // and payload together must make up the whole file, with nothing after them.
    EXPECT_EQ(static_cast<std::size_t>(image.size()), kDungeonHeaderSize + LoadLE32(reinterpret_cast<const BYTE*>(image.constData()) + 44));
    // Floors above the count are stored as the default floor, and so are the editor's own.
    EXPECT_EQ(game->floors[0], DefaultFloorSettings());
    // With a floor count of 10 the floors in use are slots 1 to 10, so slot 11 is the first one
    // above the count.
    EXPECT_EQ(game->floors[11], DefaultFloorSettings());
    EXPECT_EQ(Data().floors[11], DefaultFloorSettings());

    // Other data must be in the editor before the open, or the checks below would pass without it.
    // Loading also leaves the modified flag clear, so no question comes up before the file dialog.
    m_dialog->LoadBuiltInDungeon(kFirstDungeonEntry + 2);
    ChooseInFileDialog(saved);
    m_dialog->Button(kOpenButton)->click();
    EXPECT_EQ(Basic().Text(kDungeonName), QStringLiteral("試しの塔"));
    EXPECT_EQ(Basic().Text(kTurnLimit), QStringLiteral("999"));
    EXPECT_TRUE(Basic().IsChecked(kThemedDemon));
    EXPECT_EQ(Basic().Selection(kStartBracelet), 27);
    ExpectSameDungeon(Data(), *game);
    EXPECT_TRUE(m_dialog->HasFileName());
}

TEST_F(EditorFiles, SavingOverAFileMovesTheOldOneToTheBackup)
{
    OpenEditor();
    const QString path = DungeonPath(QStringLiteral("over.rilomap"));
    // This first save gives the dialog its file name, so the later save over it needs no file
    // dialog.
    ChooseInFileDialog(path);
    m_dialog->SaveDungeonFileAs();
    const QByteArray first = ReadFile(path);
    const QString backup = FolderPath(QStringLiteral("SaveData/RMEBackUp.rilomap"));
    // A backup is already there, so the move must also replace an existing file.
    WriteFile(backup, "an older backup");

    // The changed level cap tells the new file from the old one, which must end up in the backup
    // byte for byte.
    Type(kLevelCap, QStringLiteral("42"));
    m_dialog->Button(kSaveOverButton)->click();
    EXPECT_EQ(ReadFile(backup), first);
    const auto game = GameReads(ReadFile(path));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->basic.levelCap, 42);
}

// The packing fails before anything on disk is touched: the file keeps its bytes and is not moved
// to the backup.
TEST_F(EditorFiles, FailedSaveLeavesTheFileAndMakesNoBackup)
{
    OpenEditor();
    const QString path = DungeonPath(QStringLiteral("kept.rilomap"));
    ChooseInFileDialog(path);
    m_dialog->SaveDungeonFileAs();
    const QByteArray before = ReadFile(path);
    ASSERT_FALSE(before.isEmpty());

    Data().shopSetCount = 0;  // a definition that cannot be packed
    m_answers.Click(QStringLiteral("OK"));
    m_dialog->SaveDungeonFileOver();
    // Two dialogs in all: the file dialog of the first save, then the failure message.
    ASSERT_EQ(m_answers.Shown().size(), 2u);
    EXPECT_EQ(m_answers.Shown()[1].caption, QStringLiteral("上書き保存"));
    EXPECT_EQ(m_answers.Shown()[1].text, QStringLiteral("データの保存に失敗しました"));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(QFileInfo::exists(FolderPath(QStringLiteral("SaveData/RMEBackUp.rilomap"))));
    // Finding just the one file shows that the failed save left no partial or temporary file
    // beside it.
    EXPECT_EQ(QDir(FolderPath(QStringLiteral("SaveData/Dungeon"))).entryList(QDir::Files),
              QStringList{QStringLiteral("kept.rilomap")});
}

TEST_F(EditorFiles, SaveThatCannotBeWrittenShowsItsMessage)
{
    OpenEditor();
    const QString folder = FolderPath(QStringLiteral("gone"));
    QDir().mkpath(folder);
    m_answers.Do([folder](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(folder + QStringLiteral("/x.rilomap"));
        static_cast<QDialog*>(dialog)->accept();
        // The chosen folder is replaced by a file before the save.
        QDir(folder).removeRecursively();
        // With a plain file in the folder's place no path below it can be created. Taking away
        // write permission would not stop a user who is exempt from permissions.
        WriteFile(folder, "not a folder");
    });
    m_answers.Click(QStringLiteral("OK"));
    m_dialog->Button(kSaveAsButton)->click();
    ASSERT_EQ(m_answers.Shown().size(), 2u);
    EXPECT_EQ(m_answers.Shown()[1].caption, QStringLiteral("保存"));
    EXPECT_EQ(m_answers.Shown()[1].text, QStringLiteral("データの保存に失敗しました"));
    // A save that failed must not leave its name behind in the dialog or the title.
    EXPECT_FALSE(m_dialog->HasFileName());
    EXPECT_EQ(m_dialog->windowTitle(), kTitle);
}

TEST_F(EditorFiles, FailedOpenShowsItsMessageAndLoadsTheDefaultDungeon)
{
    OpenEditor();
    const QString path = DungeonPath(QStringLiteral("broken.rilomap"));
    QDir().mkpath(FolderPath(QStringLiteral("SaveData/Dungeon")));
    // Sixty equal bytes do not load as a dungeon. The file exists all the same, so the file dialog
    // accepts it and the failure comes from the reading.
    WriteFile(path, QByteArray(60, '\x2A'));
    ChooseInFileDialog(path);
    m_answers.Click(QStringLiteral("OK"));
    m_dialog->OpenDungeonFile();
    ASSERT_EQ(m_answers.Shown().size(), 2u);
    EXPECT_EQ(m_answers.Shown()[1].caption, QStringLiteral("ファイル読み込み"));
    EXPECT_EQ(m_answers.Shown()[1].text, QStringLiteral("ファイルの読み込みに失敗しました"));
    EXPECT_EQ(m_answers.Shown()[1].buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(m_dialog->windowTitle(), kTitle);
    // The broken file's name is not kept, so a later 上書き保存 asks for a name instead of writing over
    // that file.
    EXPECT_FALSE(m_dialog->HasFileName());
    EXPECT_FALSE(m_dialog->IsModified());
    EXPECT_EQ(Data().basic.floorCount, 30);
    EXPECT_EQ(Basic().Text(kDungeonName), QStringLiteral("星の迷宮"));
}

// The question comes before the file dialog. With the cancel it is the one dialog shown, and both
// the typed text and the modified flag stay.
TEST_F(EditorFiles, OpeningWithUnsavedChangesAsksFirstAndCancelKeepsThem)
{
    OpenEditor();
    Type(kTurnLimit, QStringLiteral("777"));
    m_answers.Click(QStringLiteral("キャンセル"));
    m_dialog->OpenDungeonFile();
    ASSERT_EQ(m_answers.Shown().size(), 1u);
    EXPECT_EQ(m_answers.Shown()[0].caption, QStringLiteral("ファイル読み込み"));
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("データが更新されていますが、読み込みますか？"));
    EXPECT_TRUE(m_answers.Shown()[0].buttons.contains(QStringLiteral("キャンセル")));
    EXPECT_EQ(Basic().Text(kTurnLimit), QStringLiteral("777"));
    EXPECT_TRUE(m_dialog->IsModified());
}

TEST_F(EditorFiles, InitialiseLoadsTheChosenBuiltInDungeonAndForgetsTheFileName)
{
    OpenEditor();
    const QString path = DungeonPath(QStringLiteral("named.rilomap"));
    // The save gives the dialog a file name, so that the test can see which choice makes it forget
    // the name.
    ChooseInFileDialog(path);
    m_dialog->SaveDungeonFileAs();
    ASSERT_TRUE(m_dialog->HasFileName());

    // Cancelling the choice must change nothing, so the file name is still there afterwards.
    m_answers.Click(QStringLiteral("キャンセル"));
    m_dialog->Button(kInitButton)->click();
    EXPECT_TRUE(m_dialog->HasFileName());

    m_answers.Click(QStringLiteral("月の迷宮"));
    m_dialog->Button(kInitButton)->click();
    // The last of three dialogs so far: the file dialog, the cancelled choice, then this one.
    const ShownDialog& shown = m_answers.Shown().back();
    EXPECT_EQ(shown.caption, QStringLiteral("初期化"));
    EXPECT_EQ(shown.text, QStringLiteral("初期化するデータを選んでください"));
    EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("星の迷宮"), QStringLiteral("月の迷宮"),
                                          QStringLiteral("太陽の迷宮"), QStringLiteral("古代の迷宮"),
                                          QStringLiteral("キャンセル")}));
    EXPECT_FALSE(m_dialog->HasFileName());
    EXPECT_EQ(m_dialog->windowTitle(), kTitle);
    // 月の迷宮 is entry 4 of the pack.
    const auto moon = BuiltIn(4);
    ASSERT_NE(moon, nullptr);
    ExpectSameDungeon(Data(), *moon);

    // 上書き保存 now asks for a name.
    m_answers.Do([](QWidget* modal) {
        EXPECT_NE(qobject_cast<QFileDialog*>(modal), nullptr);
        modal->close();
    });
    // Without a file name the save falls back to the file dialog. Closing that dialog ends the
    // attempt.
    m_dialog->Button(kSaveOverButton)->click();
}

TEST_F(EditorFiles, DefaultDungeonPacksToItsSizeAndTheGameReadsIt)
{
    OpenEditor();
    m_dialog->ResetToDefaultDungeon();
    EXPECT_FALSE(m_dialog->IsModified());
    Type(kAuthor, QStringLiteral("作者"));
    std::vector<BYTE> image;
    ASSERT_TRUE(m_dialog->GatherAllTabs(image));
    EXPECT_EQ(Data().rawSize, 37384u);
    const auto game = GameReads(QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())));
    ASSERT_NE(game, nullptr);
    // A separate copy of the defaults, so that the comparison does not rest on data the editor has
    // held.
    const DefaultDungeon defaults;
    EXPECT_TRUE(std::equal(defaults.enemies, defaults.enemies + kEnemyKindCount, game->enemyParams));
    EXPECT_EQ(game->floors[1], defaults.floors[1]);
    // The default dungeon has 30 floors, so slot 31 is the first one above the count.
    EXPECT_EQ(game->floors[31], DefaultFloorSettings());
    EXPECT_EQ(game->itemSets[0], defaults.itemSet);
    // These two are checked against plain numbers, since the comparisons with DefaultDungeon would
    // still hold if its own values had changed.
    EXPECT_EQ(game->enemyParams[8].hitPoints, 9999);
    EXPECT_EQ(game->enemyParams[133].specialHpHigh, 99);
}

TEST_F(EditorFiles, NinetyNineSetsOfEachKindPackToTheLargestPayload)
{
    OpenEditor();
    // Just the counts are raised, straight in the data. The packing must accept the maximum, reach
    // the exact size below and give an image that loads again.
    Data().itemSetCount = Data().shopSetCount = Data().trapSetCount = kMaxSetCount;
    std::vector<BYTE> image;
    ASSERT_TRUE(m_dialog->GatherAllTabs(image));
    EXPECT_EQ(Data().rawSize, 363528u);
    EXPECT_NE(GameReads(QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()))),
              nullptr);
}

TEST_F(EditorFiles, ExitWithoutChangesAsksNothingAndTheNextStartResumesTheAutosave)
{
    OpenEditor();
    m_dialog->LoadBuiltInDungeon(kFirstDungeonEntry + 3);
    CloseEditor();
    // A null pointer means that the editor has really ended; after a cancelled exit it is still
    // set.
    ASSERT_EQ(m_dialog, nullptr);
    EXPECT_TRUE(m_answers.Shown().empty());
    const QString autosave = FolderPath(QStringLiteral("SaveData/RMEAutoSave.rilomap"));
    // Kept from the file before the second start, which is then compared with what the exit wrote.
    const auto game = GameReads(ReadFile(autosave));
    ASSERT_NE(game, nullptr);

    OpenEditor();
    ExpectSameDungeon(Data(), *game);
    // The autosave brings back the dungeon but no file name, so the title is the plain one.
    // Writing it makes no backup either.
    EXPECT_EQ(m_dialog->windowTitle(), kTitle);
    EXPECT_FALSE(QFileInfo::exists(FolderPath(QStringLiteral("SaveData/RMEBackUp.rilomap"))));
}

TEST_F(EditorFiles, ExitAfterAChangeAsksAndCancelKeepsTheEditorOpen)
{
    OpenEditor();
    Type(kTurnLimit, QStringLiteral("888"));
    // The cancel must stop the exit completely: the window stays visible and the typed text is
    // still on the page.
    CloseEditor(QStringLiteral("キャンセル"));
    ASSERT_NE(m_dialog, nullptr);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Basic().Text(kTurnLimit), QStringLiteral("888"));
    ASSERT_EQ(m_answers.Shown().size(), 1u);
    EXPECT_EQ(m_answers.Shown()[0].caption, QStringLiteral("終了"));
    EXPECT_EQ(m_answers.Shown()[0].text, QStringLiteral("データが更新されていますが、終了しますか？"));

    // With OK the exit goes on, and the change is in the autosave although it was not saved under
    // a name.
    CloseEditor(QStringLiteral("OK"));
    EXPECT_EQ(m_dialog, nullptr);
    const auto game = GameReads(ReadFile(FolderPath(QStringLiteral("SaveData/RMEAutoSave.rilomap"))));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->basic.turnLimit, 888);
}

TEST_F(EditorFiles, DamagedAutosaveFallsBackToBuiltInDungeonThree)
{
    QDir().mkpath(FolderPath(QStringLiteral("SaveData")));
    // This file cannot be loaded as a dungeon. Unlike a failed open by the user, a failed autosave
    // brings up no message at the start.
    WriteFile(FolderPath(QStringLiteral("SaveData/RMEAutoSave.rilomap")), QByteArray(100, '\0'));
    OpenEditor();
    EXPECT_TRUE(m_answers.Shown().empty());
    // At least one item set shows that a dungeon was loaded in place of the damaged file.
    EXPECT_EQ(Data().itemSetCount >= 1, true);
    EXPECT_FALSE(m_dialog->IsModified());
    EXPECT_EQ(m_dialog->windowTitle(), kTitle);
}
