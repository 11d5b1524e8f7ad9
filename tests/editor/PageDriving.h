// Driving the controls of any editor page as a user does: typing into an edit, confirming a list
// entry, and reading a list's entries.
#pragma once

#include "EditorFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

// Clears the edit and types text into it.
inline void TypeInto(const DialogPage& page, int id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(page.Control(id));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

// Picks entry index of the list and confirms it.
inline void Choose(const DialogPage& page, int id, int index)
{
    auto* list = qobject_cast<QComboBox*>(page.Control(id));
    ASSERT_NE(list, nullptr);
    ASSERT_LT(index, list->count());
    list->setCurrentIndex(index);
    emit list->activated(index);
}

inline QStringList Entries(const DialogPage& page, int id)
{
    QStringList entries;
    if (auto* list = qobject_cast<QComboBox*>(page.Control(id))) {
        for (int i = 0; i < list->count(); ++i) {
            entries << list->itemText(i);
        }
    }
    return entries;
}

inline QString SelectedText(const DialogPage& page, int id)
{
    auto* list = qobject_cast<QComboBox*>(page.Control(id));
    return list != nullptr ? list->currentText() : QString();
}

inline void ShowTab(QWidget* dialog, int index)
{
    dialog->findChild<QTabWidget*>()->setCurrentIndex(index);
}
