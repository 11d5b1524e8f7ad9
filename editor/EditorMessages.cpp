/*
 * Builds small modal message boxes with fixed button texts and waits until the user closes them.
 */
#include "EditorMessages.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

void Prepare(QMessageBox& box, const QString& text, const QString& caption)
{
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    // Keeps Qt from reading a text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText);
}

}  // namespace

void ShowEditorMessage(QWidget* owner, const QString& text, const QString& caption)
{
    QMessageBox box(owner);
    Prepare(box, text, caption);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool AskOkCancel(QWidget* owner, const QString& text, const QString& caption)
{
    QMessageBox box(owner);
    Prepare(box, text, caption);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    // With buttons added by hand, the result of exec is not a standard button code, so the clicked
    // button itself is compared.
    return box.clickedButton() == ok;
}
