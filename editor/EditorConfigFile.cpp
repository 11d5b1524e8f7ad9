// The window-position file "SaveData/RMEConfig.cfg": two lines of an 8-character key, a space and
// a decimal number, the left and the top edge of the main dialog.
#include "EditorDialog.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString kConfigPath = QStringLiteral("SaveData/RMEConfig.cfg");

// One whitespace-delimited word (not compared), then an integer.
bool ReadValue(QTextStream& in, int& value)
{
    QString key;
    in >> key >> value;
    return !key.isEmpty() && in.status() == QTextStream::Ok;
}

}  // namespace

bool CEditorDialog::LoadEditorConfig()
{
    if (!MakeProgramFolderCurrent()) {
        return false;
    }
    QFile file(kConfigPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    QTextStream in(&file);
    int left = 0;
    int top = 0;
    if (!ReadValue(in, left) || !ReadValue(in, top)) {
        return false;
    }
    m_left = left;
    m_top = top;
    return true;
}

void CEditorDialog::SaveEditorConfig()
{
    if (!EnsureSaveFolders(false)) {
        return;
    }
    QFile file(kConfigPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return;
    }
    const QByteArray text = QStringLiteral("XPos     %1\r\nYPos     %2\r\n").arg(m_left).arg(m_top).toLatin1();
    file.write(text);
}
