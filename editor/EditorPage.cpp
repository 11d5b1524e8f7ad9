/*
 * Attaches the one shared number filter to an edit; an id without an edit is skipped.
 */
#include "EditorPage.h"

#include "NumberEditProc.h"

void EditorPage::InstallNumberEdit(int id)
{
    if (QLineEdit* edit = Edit(id)) {
        NumberEditProc::Shared().Install(edit);
    }
}
