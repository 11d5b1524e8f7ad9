/*
 * Gives each test its own temporary game folder with the editor started in it, and answers modal
 * dialogs from a timer. SetUp links the data into the folder, makes it the current one and starts
 * the editor state; OpenEditor builds the dialog on that state, and TearDown takes both down in
 * reverse. A modal dialog runs its own event loop inside the call that opens it, so an answer is
 * queued before that call and the timer delivers it from within the loop.
 */
#include "EditorFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

ModalAnswers::ModalAnswers() : m_timer(new QTimer)
{
    m_timer->setInterval(5);
    QObject::connect(m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer->start();
}

ModalAnswers::~ModalAnswers()
{
    delete m_timer;
}

void ModalAnswers::Click(const QString& button)
{
    // The text is captured by value, because the lambda runs from the timer after Click has
    // returned.
    Do([button](QWidget* modal) {
        for (QPushButton* push : modal->findChildren<QPushButton*>()) {
            if (push->text() == button) {
                push->click();
                return;
            }
        }
        // The test is marked as failed and the dialog asked to close, so that the call which
        // opened it can return.
        ADD_FAILURE() << "no button " << button.toStdString();
        modal->close();
    });
}

void ModalAnswers::Do(std::function<void(QWidget*)> action)
{
    m_pending.push_back(std::move(action));
}

void ModalAnswers::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // m_last keeps a dialog that is still closing from using up a second answer on the next tick.
    if (modal == nullptr || modal == m_last || !modal->isVisible() || m_pending.empty()) {
        return;
    }
    m_last = modal;
    // A later dialog may get the same address, so m_last is cleared on destruction. With m_timer
    // as context, the connection ends when the destructor deletes the timer.
    QObject::connect(modal, &QObject::destroyed, m_timer, [this] { m_last = nullptr; });
    ShownDialog shown;
    shown.caption = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown.text = box->text();
    } else if (QLabel* label = modal->findChild<QLabel*>()) {
        shown.text = label->text();
    }
    for (QPushButton* push : modal->findChildren<QPushButton*>()) {
        shown.buttons << push->text();
    }
    // The record is made before the action runs, since a click may close and destroy the dialog.
    m_shown.push_back(shown);
    // Moved out and erased first, so that an action which queues further answers does not change
    // the vector it is running from.
    auto action = std::move(m_pending.front());
    m_pending.erase(m_pending.begin());
    action(modal);
}

void EditorFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    const QString game = QStringLiteral(QUILL_GAME_DIR);
    ASSERT_TRUE(QFile::link(game + QStringLiteral("/Data"), FolderPath(QStringLiteral("Data"))));
    ASSERT_TRUE(QFile::link(game + QStringLiteral("/icons"), FolderPath(QStringLiteral("icons"))));
    m_previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    SetDialogFont();
    SetDialogLanguage();
    m_state = std::make_unique<EditorState>();
    ASSERT_TRUE(StartEditor(*m_state));
}

void EditorFixture::TearDown()
{
    m_dialog.reset();
    // TearDown also runs after a failed assertion in SetUp, when the state may not exist yet.
    if (m_state != nullptr) {
        StopEditor(*m_state);
    }
    // The process leaves the temporary folder before m_folder removes it.
    QDir::setCurrent(m_previousFolder);
    EXPECT_TRUE(m_answers.AllUsed()) << "an expected dialog did not show";
}

void EditorFixture::OpenEditor()
{
    m_dialog = std::make_unique<CEditorDialog>(*m_state);
    m_dialog->InitEditorDialog();
    m_dialog->show();
    QApplication::processEvents();
}

void EditorFixture::CloseEditor(const QString& button)
{
    if (!button.isEmpty()) {
        m_answers.Click(button);
    }
    m_dialog->close();
    QApplication::processEvents();
    // A dialog that is still visible refused to close, for example after a cancelled question; it
    // is kept so that the test can go on with it.
    if (!m_dialog->isVisible()) {
        m_dialog.reset();
    }
}

CBasicTab& EditorFixture::Basic() const
{
    return *dynamic_cast<CBasicTab*>(m_dialog->Page(0));
}

QString EditorFixture::FolderPath(const QString& relative) const
{
    return m_folder.filePath(relative);
}

QByteArray EditorFixture::ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void EditorFixture::WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void EditorFixture::Type(int id, const QString& text) const
{
    auto* edit = qobject_cast<QLineEdit*>(Basic().Control(id));
    ASSERT_NE(edit, nullptr);
    // The field is cleared by keystrokes, as a user would do it, so the edit sends its editing
    // signals too. An empty text leaves the field empty.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        // QTest knows keys for ASCII only; other characters arrive as text without a key.
        const int key = ch.unicode() < 0x80 ? QKeySequence(QString(ch))[0].key() : 0;
        // The line edit inserts the text of the event, not the key: "a" goes out as Key_A with the
        // text "a", "あ" as key 0 with the text "あ".
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}
