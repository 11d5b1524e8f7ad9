#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/text.h"

void CopyTextToClipboard(const std::string& sjisText)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(SjisToUtf8(sjisText)));
}
