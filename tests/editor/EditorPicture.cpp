/*
 * Grabs a widget into an image file, checks that something was drawn, and on request compares it
 * with a golden picture.
 */
#include "EditorPicture.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include "support/golden/GrabbedPicture.h"

void SavePicture(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(EDITOR_SCREENSHOT_DIR));
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Something is drawn: texts and frames give many colours.
    QSet<QRgb> colours;
    // Every second pixel of every second row is sampled; a blank grab has one colour and fails, as
    // at least nine are needed.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(image.save(QStringLiteral(EDITOR_SCREENSHOT_DIR "/") + name));
}

void SaveGoldenPicture(QWidget* widget, const QString& name)
{
    const Picture picture = GrabbedPicture(widget);
    SavePicture(widget, name);
    EXPECT_TRUE(MatchesGoldenPicture(picture, "editor/" + name.toStdString(), EDITOR_SCREENSHOT_DIR));
}
