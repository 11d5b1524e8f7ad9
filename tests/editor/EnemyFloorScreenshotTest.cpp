// Pictures of the 敵 and 階層 pages as they are drawn headless, for a person to look at, compared
// with their golden pictures.
#include "PageDriving.h"

#include "EditorPicture.h"
#include "EnemyTab.h"
#include "FloorTab.h"

TEST_F(EditorFixture, PicturesOfTheEnemyAndFloorTabs)
{
    OpenEditor();
    ShowTab(m_dialog.get(), 1);
    Choose(*m_dialog->Page(1), kEnemyKindList, 169);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-enemy-tab.png"));
    Choose(*m_dialog->Page(1), kEnemyKindList, 146);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-enemy-tab-thief.png"));

    ShowTab(m_dialog.get(), 0);
    Type(kFloorCount, QStringLiteral("12"));
    ShowTab(m_dialog.get(), 2);
    Choose(*m_dialog->Page(2), kFloorList, 9);
    SaveGoldenPicture(m_dialog.get(), QStringLiteral("main-dialog-floor-tab.png"));
}
