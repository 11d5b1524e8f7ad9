// The filter in front of every number edit: typed characters pass only when they are digits, '.'
// or BackSpace, or while Ctrl is held; the context menu and cut, copy, paste, delete-selection
// and undo are swallowed whatever way they are asked for (keys, mouse, dropping text). Everything
// else reaches the edit as usual.
#pragma once

#include <QObject>

class QLineEdit;

class NumberEditProc : public QObject {
public:
    // One filter serves every number edit of the program.
    static NumberEditProc& Shared();
    void Install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
