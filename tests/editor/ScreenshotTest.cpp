// Pictures of the dialogs as they are drawn headless, for a person to look at: the main dialog on
// its basic tab, the built-in dungeon choice, the save dialog and the question before an exit
// with changes. All but the save dialog, which shows the test's temporary folder, are compared with
// their golden pictures.
#include "EditorFixture.h"

#include "ConfirmDialog.h"
#include "EditorPicture.h"

TEST_F(EditorFixture, PicturesOfTheMainDialogAndItsDialogs)
{
    OpenEditor();
    Basic().SetChecked(kThemedDragon, true);
    Basic().SetSelection(kStartWeapon, 3);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-basic-tab.png"));

    m_answers.Do([](QWidget* modal) {
        SaveGoldenPicture(modal, QStringLiteral("built-in-dungeon-choice.png"));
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
        SaveGoldenPicture(modal, QStringLiteral("exit-question.png"));
        modal->close();
    });
    m_dialog->close();
}
