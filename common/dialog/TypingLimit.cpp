#include "common/dialog/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(QLineEdit* edit, int limit)
    : QValidator(edit), m_limit(limit), m_acceptedLength(edit->text().size())
{
    // Every text the edit takes, from the user or from the program, is announced here.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_acceptedLength = text.size(); });
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    return input.size() <= m_limit || input.size() <= m_acceptedLength ? Acceptable : Invalid;
}
