// Pictures of the editor's dialogs as they are drawn headless, written beside the test program for a
// person to look at.
#pragma once

#include <QString>
#include <QWidget>

void SavePicture(QWidget* widget, const QString& name);

// Saves the picture and compares it with its golden picture, tests/golden/editor/<name>.
void SaveGoldenPicture(QWidget* widget, const QString& name);
