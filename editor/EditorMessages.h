// The editor's message boxes: a text under a caption, with the buttons "OK" and "キャンセル".
#pragma once

#include <QString>

class QWidget;

// A message with OK; owner null for a message of the program without a dialog.
void ShowEditorMessage(QWidget* owner, const QString& text, const QString& caption);
// A question with OK (the default) and Cancel (also Escape and closing); true on OK.
bool AskOkCancel(QWidget* owner, const QString& text, const QString& caption);

inline const QString kErrorCaption = QStringLiteral("エラー");
