/*
 * Drives the set pages through their real controls: each helper looks a control up by its id,
 * checks its type and then acts on it as a user would. Tests open the default dungeon first,
 * change it, and read a saved file back either through a reopened editor or straight into a
 * CFloorData. A failed ASSERT leaves only the helper, not the calling test.
 */
#include "SetTabFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

void SetTabFixture::OpenDefaultDungeon()
{
    OpenEditor();
    m_dialog->ResetToDefaultDungeon();
}

void SetTabFixture::ShowTab(int index) const
{
    m_dialog->findChild<QTabWidget*>()->setCurrentIndex(index);
}

void SetTabFixture::TypeInto(const DialogPage& page, int id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(page.Control(id));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

void SetTabFixture::Choose(const DialogPage& page, int id, int index)
{
    auto* list = qobject_cast<QComboBox*>(page.Control(id));
    ASSERT_NE(list, nullptr);
    ASSERT_LT(index, list->count());
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
    // sent by hand.
    emit list->activated(index);
}

void SetTabFixture::Click(const DialogPage& page, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(page.Control(id));
    ASSERT_NE(button, nullptr);
    button->click();
}

void SetTabFixture::SaveAndReopen(const QString& path)
{
    ASSERT_TRUE(m_dialog->SaveDungeonFile(path, false));
    CloseEditor();
    ASSERT_EQ(m_dialog, nullptr);
    OpenEditor();
    ASSERT_TRUE(m_dialog->LoadDungeonFile(path));
}

std::unique_ptr<CFloorData> SetTabFixture::ReadAsTheGame(const QString& path) const
{
    const QByteArray image = ReadFile(path);
    auto data = std::make_unique<CFloorData>();
    EXPECT_TRUE(data->Load(image.constData(), static_cast<std::uint32_t>(image.size())));
    return data;
}
