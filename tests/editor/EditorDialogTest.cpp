// The program around the pages: the main dialog's tabs and buttons, its window-position file, the
// confirmation dialogs, start-up failures and the single instance.
#include "EditorFixture.h"

#include "ConfirmDialog.h"
#include "EditorMessages.h"
#include "platform/sync.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>

namespace {

// The primary screen less the space the desktop reserves, such as panels.
QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Halves each size on its own, which can differ by a pixel from halving the difference: a work
// width of 800 and an outer width of 601 give 400 - 300 = 100, where 199 / 2 would give 99.
QPoint Centred(const QSize& size)
{
    const QRect work = WorkArea();
    return QPoint(work.left() + work.width() / 2 - size.width() / 2, work.top() + work.height() / 2 - size.height() / 2);
}

}  // namespace

// The order of the tabs matters beyond their looks: tests change pages by index and count on 基本
// being page 0.
TEST_F(EditorFixture, MainDialogHasSixTabsAndFiveButtons)
{
    OpenEditor();
    auto* tabs = m_dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("基本"), QStringLiteral("敵"), QStringLiteral("階層"),
                                  QStringLiteral("道具"), QStringLiteral("店"), QStringLiteral("罠")}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    const std::pair<int, QString> buttons[] = {
        {kInitButton, QStringLiteral("初期化")},          {kOpenButton, QStringLiteral("ファイル読み込み")},
        {kSaveOverButton, QStringLiteral("上書き保存")},   {kSaveAsButton, QStringLiteral("名前をつけて保存")},
        {kExitButton, QStringLiteral("終了")},
    };
    for (const auto& [id, text] : buttons) {
        ASSERT_NE(m_dialog->Button(id), nullptr);
        EXPECT_EQ(m_dialog->Button(id)->text(), text);
    }
    EXPECT_FALSE(m_dialog->windowIcon().isNull());
}

TEST_F(EditorFixture, WithoutAPositionFileTheDialogIsCentredAndThatPositionIsWrittenAtExit)
{
    OpenEditor();
    // pos() of a top-level window includes the frame, so the centre is worked out from the frame's
    // size and not from the client size.
    const QPoint centred = Centred(m_dialog->frameGeometry().size());
    EXPECT_EQ(m_dialog->pos(), centred);
    CloseEditor();
    EXPECT_EQ(ReadFile(FolderPath(QStringLiteral("SaveData/RMEConfig.cfg"))),
              QStringLiteral("XPos     %1\r\nYPos     %2\r\n").arg(centred.x()).arg(centred.y()).toLatin1());
}

// A position outside the work area is moved to its edge. A file with a line missing or a number
// that cannot be read counts as no position at all, and the dialog is centred.
TEST_F(EditorFixture, StoredPositionIsUsedAndKeptInsideTheWorkArea)
{
    const QRect work = WorkArea();
    const struct {
        QByteArray file;
        bool centred;
        QPoint expected;  // when not centred
    } cases[] = {
        {"XPos     10\r\nYPos     20\r\n", false, work.topLeft() + QPoint(10, 20)},
        {"XPos     -500\r\nYPos     -40\r\n", false, work.topLeft()},
        {"XPos     10\r\n", true, {}},
        {"XPos     ten\r\nYPos     20\r\n", true, {}},
    };
    // No editor has run yet in this test, so the folder is made here before the first file is
    // written into it.
    QDir().mkpath(FolderPath(QStringLiteral("SaveData")));
    for (const auto& c : cases) {
        WriteFile(FolderPath(QStringLiteral("SaveData/RMEConfig.cfg")), c.file);
        OpenEditor();
        const QSize size = m_dialog->frameGeometry().size();
        const QPoint expected = c.centred ? Centred(size) : c.expected;
        EXPECT_EQ(m_dialog->pos(), expected) << c.file.toStdString();
        // Destroys the dialog without going through CloseEditor, before the next round writes its
        // own file and opens another.
        m_dialog.reset();
    }
}

// The outer rectangle, frame and caption included, is kept inside the work area: a position with
// the frame on an edge of the work area comes back unchanged at the next start and is written back
// unchanged; one pixel beyond an edge puts the frame on it.
TEST_F(EditorFixture, APositionOnEachEdgeOfTheWorkAreaRoundTripsUnchanged)
{
    // Opened first just to measure the outer size, on which the right and bottom limits depend.
    OpenEditor();
    const QSize outer = m_dialog->frameGeometry().size();
    // With no frame the outer and inner sizes are equal, and the cases could not tell which of the
    // two is kept inside.
    ASSERT_GT(outer.width(), m_dialog->width()) << "the window system of the test draws no frame";
    m_dialog.reset();
    const QRect work = WorkArea();
    // The largest x at which the whole frame still fits. For a work area 1280 wide starting at 0
    // and an outer width of 700 it is 580, and a stored 581 is moved back to 580.
    const int right = work.left() + work.width() - outer.width();
    const int bottom = work.top() + work.height() - outer.height();
    // Supplies the coordinate that is not under test in each case, 40 or 30 pixels in from the
    // corner.
    const QPoint middle = work.topLeft() + QPoint(40, 30);
    const struct {
        const char* edge;
        QPoint stored;
        QPoint placed;
    } cases[] = {
        {"left", {work.left(), middle.y()}, {work.left(), middle.y()}},
        {"top", {middle.x(), work.top()}, {middle.x(), work.top()}},
        {"right", {right, middle.y()}, {right, middle.y()}},
        {"bottom", {middle.x(), bottom}, {middle.x(), bottom}},
        {"beyond the right", {right + 1, middle.y()}, {right, middle.y()}},
        {"beyond the bottom", {middle.x(), bottom + 1}, {middle.x(), bottom}},
    };
    QDir().mkpath(FolderPath(QStringLiteral("SaveData")));
    // Serves both as the input and as the expected output, so it must match the text written at
    // exit byte for byte, line ends included.
    const auto file = [](QPoint position) {
        return QStringLiteral("XPos     %1\r\nYPos     %2\r\n").arg(position.x()).arg(position.y()).toLatin1();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        WriteFile(FolderPath(QStringLiteral("SaveData/RMEConfig.cfg")), file(c.stored));
        OpenEditor();
        EXPECT_EQ(m_dialog->frameGeometry().topLeft(), c.placed);
        CloseEditor();
        // The file is compared with the placed position, not the stored one: in the last two cases
        // the exit writes the corrected coordinate over the one that was read.
        EXPECT_EQ(ReadFile(FolderPath(QStringLiteral("SaveData/RMEConfig.cfg"))), file(c.placed));
    }
}

TEST_F(EditorFixture, OnlyTheUsersMoveIsRemembered)
{
    OpenEditor();
    const QPoint placed = m_dialog->RememberedPosition();
    m_dialog->move(placed + QPoint(7, 9));
    // Delivers pending events first, so that a move event that changed the remembered position
    // would have done so before the check.
    QGuiApplication::processEvents();
    EXPECT_EQ(m_dialog->RememberedPosition(), placed);
    // The end of a move by the user.
    m_dialog->StoreEditorWindowPosition();
    EXPECT_EQ(m_dialog->RememberedPosition(), placed + QPoint(7, 9));
}

// Each layout is run three times: the first button is clicked, the window is closed, and Escape is
// pressed. The last two must return the same id.
TEST(ConfirmDialogs, EachShowsItsCaptionTextAndButtonsAndReturnsThePressedId)
{
    const struct {
        const ConfirmDialogLayout* shape;
        QString caption;
        QString text;
        QStringList buttons;
        // What the dialog returns when it ends without a click on a button.
        int closingId;
    } cases[] = {
        {&kBaseDungeonDialog, QStringLiteral("初期化"), QStringLiteral("初期化するデータを選んでください"),
         {QStringLiteral("星の迷宮"), QStringLiteral("月の迷宮"), QStringLiteral("太陽の迷宮"),
          QStringLiteral("古代の迷宮"), QStringLiteral("キャンセル")},
         1014},
        {&kTrapWeightResetDialog, QStringLiteral("出やすさリセット"),
         QStringLiteral("出やすさをリセットします。よろしいですか？"),
         {QStringLiteral("OK"), QStringLiteral("キャンセル")}, 1001},
        {&kWeightResetDialog, QStringLiteral("出やすさリセット"), QStringLiteral("リセットする対象を選択してください"),
         {QStringLiteral("全種類"), QStringLiteral("選択中の種類のみ"), QStringLiteral("キャンセル")}, 1004},
        {&kFloorResetDialog, QStringLiteral("リセット"), QStringLiteral("リセットする対象を選択してください"),
         {QStringLiteral("出現する敵"), QStringLiteral("出やすさ"), QStringLiteral("確率と配置数"),
          QStringLiteral("キャンセル")},
         1003},
    };
    QWidget main;
    main.setGeometry(100, 100, 600, 400);
    main.show();
    for (const auto& c : cases) {
        // Made anew for each layout, so that Shown() holds the three runs of this layout and index
        // 0 is its first.
        ModalAnswers answers;
        // Answers are queued before the call, because RunConfirmDialog returns only after the
        // dialog has ended.
        answers.Click(c.buttons.first());
        EXPECT_EQ(RunConfirmDialog(&main, *c.shape), c.shape->buttons.front().id);
        answers.Do([](QWidget* modal) { modal->close(); });
        EXPECT_EQ(RunConfirmDialog(&main, *c.shape), c.closingId);
        answers.Do([&main](QWidget* modal) {
            const QRect own = modal->frameGeometry();
            const QRect over = main.frameGeometry();
            // Here the difference of the sizes is halved, unlike in Centred: 600 over 301 gives
            // 299 / 2 = 149, not 300 - 150 = 150.
            EXPECT_EQ(own.topLeft(), QPoint(over.left() + (over.width() - own.width()) / 2,
                                            over.top() + (over.height() - own.height()) / 2));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        EXPECT_EQ(RunConfirmDialog(&main, *c.shape), c.closingId);
        ASSERT_EQ(answers.Shown().size(), 3u);
        EXPECT_EQ(answers.Shown()[0].caption, c.caption);
        EXPECT_EQ(answers.Shown()[0].text, c.text);
        EXPECT_EQ(answers.Shown()[0].buttons, c.buttons);
    }
}

TEST(EditorStartUp, MissingEngineLibraryStopsWithItsMessage)
{
    QTemporaryDir empty;
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process; in an empty one the start finds no engine
    // library.
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    ModalAnswers answers;
    answers.Click(QStringLiteral("OK"));
    EditorState state;
    EXPECT_FALSE(StartEditor(state));
    // StopEditor has to cope with a state whose start failed.
    StopEditor(state);
    // Put back before the ASSERT below, which could leave the function and let later tests run in
    // the temporary folder.
    QDir::setCurrent(previous);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(answers.Shown()[0].text, QStringLiteral("ライブラリの初期化に失敗しました"));
    EXPECT_EQ(answers.Shown()[0].buttons, QStringList{QStringLiteral("OK")});
}

// No message box: only one line on standard error says why nothing opened.
TEST(EditorStartUp, SecondCopyEndsAtOnceSayingSoOnlyOnStandardError)
{
    // CreateMutexA returns a handle for a new mutex and for an existing one alike. Just the last
    // error tells them apart, so it is cleared first.
    SetLastError(ERROR_SUCCESS);
    ASSERT_NE(CreateMutexA(nullptr, FALSE, "RiloMapEditorConfirm"), nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);

    QProcess second;
    second.setWorkingDirectory(QStringLiteral(QUILL_GAME_DIR));
    second.start(QStringLiteral(QUILL_GAME_DIR "/RiloMapEditor"), QStringList{});
    // This process holds the mutex, so the program started here is the second copy. If it opened
    // its window instead of ending, the wait would time out and fail the test.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 255);  // -1
    EXPECT_EQ(second.readAllStandardError().toStdString(),
              "RiloMapEditor: another copy is already running on this display\n");

    // The name must still be taken after the second copy has ended: its exit does not release the
    // mutex of the first holder.
    SetLastError(ERROR_SUCCESS);
    CreateMutexA(nullptr, FALSE, "RiloMapEditorConfirm");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}
