/*
 * Hands text to Qt's application clipboard, which needs a running QGuiApplication.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void CopyTextToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
