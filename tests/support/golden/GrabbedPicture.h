// A widget as Qt draws it headless, as a picture to compare with a golden one. For the editor's and
// the settings program's tests, which link Qt.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleHints>
#include <QWidget>

#include "support/golden/GoldenPicture.h"

// Stops the carets' blinking first (for the rest of the program), so that a focused edit looks the
// same however long the test took to get there.
inline Picture GrabbedPicture(QWidget* widget)
{
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Picture picture{image.width(), image.height(), {}};
    picture.pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        picture.pixels.insert(picture.pixels.end(), row, row + image.width());
    }
    return picture;
}
