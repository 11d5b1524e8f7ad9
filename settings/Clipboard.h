// The copy commands of the binding pages put their text on the clipboard.
#pragma once

#include <QString>

// Puts a copy of the text on the clipboard.
void CopyTextToClipboard(const QString& text);
