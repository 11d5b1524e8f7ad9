// The filter in front of the number edits: digits, '.' and BackSpace are typed, other characters
// are not, Ctrl shortcuts pass but cut, copy, paste and undo do nothing, and no context menu opens.
#include "EditorFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// The turn limit stands in for the number edits in these tests.
QLineEdit* NumberEdit(const CBasicTab& page)
{
    return qobject_cast<QLineEdit*>(page.Control(kTurnLimit));
}

}  // namespace

TEST_F(EditorFixture, NumberEditTakesOnlyDigitsDotAndBackSpace)
{
    OpenEditor();
    QLineEdit* edit = NumberEdit(Basic());
    // Refused characters are dropped one by one and the rest of the input goes on: "1a2" leaves
    // "12", and "-5" loses its sign.
    const struct {
        QString typed;
        QString result;
    } cases[] = {
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("1a2"), QStringLiteral("12")},
        {QStringLiteral("-5"), QStringLiteral("5")},
        {QStringLiteral("1.5"), QStringLiteral("1.5")},
        {QStringLiteral("+ 3"), QStringLiteral("3")},
        {QStringLiteral("１２"), QString()},  // full-width digits are not digits here
    };
    for (const auto& c : cases) {
        edit->clear();
        edit->setFocus();
        TypeText(edit, c.typed);
        EXPECT_EQ(edit->text(), c.result) << c.typed.toStdString();
    }
    // setText does not pass through the key filter. The cursor then goes behind the 3 without
    // selecting, so BackSpace removes just that digit.
    edit->setText(QStringLiteral("123"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
}

TEST_F(EditorFixture, NumberEditPassesCtrlShortcutsButNoEditingCommands)
{
    OpenEditor();
    QLineEdit* edit = NumberEdit(Basic());
    // The clipboard text differs from the edit's, so a paste would show in the edit and a copy
    // would show in the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    edit->setText(QStringLiteral("1500"));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // select all passes
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1500"));
    // Everything is still selected here: a cut would empty the edit and a paste would replace 1500
    // by 77. Shift+Insert is the second key for pasting.
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("1500"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("77"));

    // Drops the selection first, or BackSpace would delete the whole number. An undo that got
    // through would bring back 1500.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("150"));

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(edit, &menu);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Text dropped with the mouse would get past a filter that looks at keys.
    EXPECT_FALSE(edit->acceptDrops());
}

// The counterpart to the number edits: their filter would leave only the 1 of this text.
TEST_F(EditorFixture, NameEditsAreNotFiltered)
{
    OpenEditor();
    auto* edit = qobject_cast<QLineEdit*>(Basic().Control(kDungeonName));
    edit->clear();
    TypeText(edit, QStringLiteral("Ab-1"));
    EXPECT_EQ(edit->text(), QStringLiteral("Ab-1"));
}
