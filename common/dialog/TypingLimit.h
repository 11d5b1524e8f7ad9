// The typing limit of an edit. Unlike a maximum length it never cuts a text the program sets:
// a stored value may be longer than what the user may type (a five-digit field can show
// 999999), and the user can still shorten it.
#pragma once

#include <QValidator>

class QLineEdit;

class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit);

    State validate(QString& input, int& position) const override;
    // The program is about to set text: it may be as long as it is.
    void AllowText(const QString& text) { m_acceptedLength = text.size(); }

private:
    int m_limit;
    qsizetype m_acceptedLength;  // of the text the edit held before the change being validated
};
