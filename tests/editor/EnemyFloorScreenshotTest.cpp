// Pictures of the 敵 and 階層 pages as they are drawn headless, for a person to look at. Written
// beside the test program.
#include "PageDriving.h"

#include "EnemyTab.h"
#include "FloorTab.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace {

void SavePicture(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(EDITOR_SCREENSHOT_DIR));
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral(EDITOR_SCREENSHOT_DIR "/") + name));
}

}  // namespace

TEST_F(EditorFixture, PicturesOfTheEnemyAndFloorTabs)
{
    OpenEditor();
    ShowTab(m_dialog.get(), 1);
    Choose(*m_dialog->Page(1), kEnemyKindList, 169);
    SavePicture(m_dialog.get(), QStringLiteral("main-dialog-enemy-tab.png"));
    Choose(*m_dialog->Page(1), kEnemyKindList, 146);
    SavePicture(m_dialog.get(), QStringLiteral("main-dialog-enemy-tab-thief.png"));

    ShowTab(m_dialog.get(), 0);
    Type(kFloorCount, QStringLiteral("12"));
    ShowTab(m_dialog.get(), 2);
    Choose(*m_dialog->Page(2), kFloorList, 9);
    SavePicture(m_dialog.get(), QStringLiteral("main-dialog-floor-tab.png"));
}
