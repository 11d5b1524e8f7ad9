/*
 * Splits at the text's own line breaks, then fills each line until one more character would pass
 * the width.
 */
#include "common/dialog/ToolTipText.h"

#include <QFontMetrics>
#include <QStringList>

QString WrapToolTipText(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (QChar ch : paragraph) {
            // A character wider than the width still gets a line.
            if (!line.isEmpty() && metrics.horizontalAdvance(line + ch) > width) {
                lines << line;
                line.clear();
            }
            line += ch;
        }
        lines << line;
    }
    return lines.join(u'\n');
}
