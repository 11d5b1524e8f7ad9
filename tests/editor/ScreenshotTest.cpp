// Pictures of the dialogs as they are drawn headless, for a person to look at: the main dialog on
// its basic tab, the built-in dungeon choice, the save dialog and the question before an exit
// with changes. Written beside the test program.
#include "EditorFixture.h"

#include "ConfirmDialog.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>

namespace {

void SavePicture(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(EDITOR_SCREENSHOT_DIR));
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Something is drawn: texts and frames give many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(image.save(QStringLiteral(EDITOR_SCREENSHOT_DIR "/") + name));
}

}  // namespace

TEST_F(EditorFixture, PicturesOfTheMainDialogAndItsDialogs)
{
    OpenEditor();
    Basic().SetChecked(kThemedDragon, true);
    Basic().SetSelection(kStartWeapon, 3);
    SavePicture(m_dialog.get(), QStringLiteral("main-dialog-basic-tab.png"));

    m_answers.Do([](QWidget* modal) {
        SavePicture(modal, QStringLiteral("built-in-dungeon-choice.png"));
        modal->close();
    });
    RunConfirmDialog(m_dialog.get(), kBaseDungeonDialog);

    m_answers.Do([](QWidget* modal) {
        SavePicture(modal, QStringLiteral("save-file-dialog.png"));
        modal->close();
    });
    m_dialog->SaveDungeonFileAs();

    Type(kLevelCap, QStringLiteral("50"));
    m_answers.Do([](QWidget* modal) {
        SavePicture(modal, QStringLiteral("exit-question.png"));
        modal->close();
    });
    m_dialog->close();
}
