// Tooltip texts broken into lines that fit a width, character by character, so that Japanese
// texts without spaces wrap too.
#pragma once

#include <QString>

class QFontMetrics;

inline constexpr int kToolTipWrapWidth = 256;  // pixels

QString WrapToolTipText(const QString& text, const QFontMetrics& metrics, int width);
