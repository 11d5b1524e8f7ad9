// A tab page of the editor: its controls, how it shows the dungeon definition and how it stores
// what the user entered back into it.
#pragma once

#include "common/dialog/DialogPage.h"

class CEditorDialog;

// The editor's layout keeps the base units of the dialog font it was designed with, whatever font
// shows it.
inline constexpr DialogUnits kEditorDialogUnits{6, 13, DialogUnits::Rounding::Nearest};

class EditorPage : public DialogPage {
public:
    explicit EditorPage(CEditorDialog& owner) : DialogPage(kEditorDialogUnits, nullptr), m_owner(owner) {}

    // Fills the lists and installs the typing limits, number filters and tool tips of its controls.
    virtual void SetUp() = 0;
    // Writes the definition into the controls.
    virtual void ShowPage() = 0;
    // Brings the definition up to date from the controls before it is saved.
    virtual void GatherPage() = 0;
    // Stores and shows the page again when its tab is chosen.
    virtual void RefreshPage() = 0;

protected:
    CEditorDialog& Owner() const { return m_owner; }
    // Puts the number filter in front of the edit (NumberEditProc).
    void InstallNumberEdit(int id);

private:
    CEditorDialog& m_owner;
};
