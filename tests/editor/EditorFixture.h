// A game folder of its own for each test (the real engine library, data pack and icons of the
// build, an empty SaveData), the editor started in it, and answers to its modal dialogs.
#pragma once

#include "BasicTab.h"
#include "EditorDialog.h"
#include "EditorProgram.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// What a modal dialog showed.
struct ShownDialog {
    QString caption;
    QString text;
    QStringList buttons;
};

// Types text into a widget character by character, Japanese included.
void TypeText(QWidget* widget, const QString& text);

// Answers the next modal dialog once it shows: records it and clicks the button with the text.
// More than one answer may be queued; they are used in order.
class ModalAnswers {
public:
    ModalAnswers();
    ~ModalAnswers();
    void Click(const QString& button);
    // Runs action on the next modal dialog instead of clicking.
    void Do(std::function<void(QWidget*)> action);
    const std::vector<ShownDialog>& Shown() const { return m_shown; }
    bool AllUsed() const { return m_pending.empty(); }

private:
    void Poll();

    std::vector<std::function<void(QWidget*)>> m_pending;
    std::vector<ShownDialog> m_shown;
    QWidget* m_last = nullptr;
    class QTimer* m_timer;
};

class EditorFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the editor in the folder as the program does; the dialog is shown, not run modally.
    void OpenEditor();
    // Ends the dialog as the exit button does, answering a question with button when one comes.
    void CloseEditor(const QString& button = QString());

    CBasicTab& Basic() const;
    CFloorData& Data() const { return *m_state->floorData; }
    QString FolderPath(const QString& relative) const;
    static QByteArray ReadFile(const QString& path);
    static void WriteFile(const QString& path, const QByteArray& bytes);
    // Types into a control of the basic tab after clearing it.
    void Type(int id, const QString& text) const;

    QTemporaryDir m_folder;
    QString m_previousFolder;
    std::unique_ptr<EditorState> m_state;
    std::unique_ptr<CEditorDialog> m_dialog;
    ModalAnswers m_answers;
};
