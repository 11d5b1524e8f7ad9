/*
 * Keeps the set list, the shown set's index and the set count in step while sets are chosen,
 * added, copied and deleted. Derived pages provide the storage and the transfer between controls
 * and set.
 */
#include "SetListPage.h"

#include "EditorDialog.h"
#include "EditorMessages.h"

#include <algorithm>

void CSetListPage::FillSetList(int selected)
{
    std::vector<QString> names;
    for (int i = 0; i < SetCount(); ++i) {
        names.push_back(QStringLiteral("設定%1").arg(i + 1));
    }
    FillList(m_setListId, names);
    SetSelection(m_setListId, selected);
    m_shownSet = selected;
}

void CSetListPage::ShowSetList(bool resetCategory)
{
    FillSetList(0);
    ShowSet(resetCategory);
}

void CSetListPage::SelectSet(bool resetCategory)
{
    // Stores under the old index; once m_shownSet has moved, the controls would overwrite the
    // newly chosen set.
    StoreSet();
    m_shownSet = std::max(0, Selection(m_setListId));
    ShowSet(resetCategory);
}

void CSetListPage::OnSetChosen()
{
    const RefreshGuard guard(Owner());
    SelectSet(true);
}

void CSetListPage::AddSet()
{
    if (SetCount() >= kMaxSetCount) {
        ShowEditorMessage(&Owner(), QStringLiteral("これ以上追加できません"), QStringLiteral("新規追加"));
        return;
    }
    Owner().SetModified();
    StoreSet();
    // The old count is the new set's index: with 3 sets, index 3 is cleared and listed as "設定4".
    const int added = SetCount()++;
    ClearSet(added);
    FillSetList(added);
    ShowSet(true);
}

void CSetListPage::CopyNeighbourSet(bool fromPrevious)
{
    const QString caption = QStringLiteral("設定コピー");
    const int count = SetCount();
    if (count <= 1) {
        ShowEditorMessage(&Owner(), QStringLiteral("コピーできる設定が存在しません"), caption);
        return;
    }
    // Adding count - 1 steps back without going negative: with 4 sets, the one before index 0 is
    // (0 + 3) % 4 = 3.
    const int source = (m_shownSet + (fromPrevious ? count - 1 : 1)) % count;
    if (!AskOkCancel(&Owner(), QStringLiteral("設定%1のデータをコピーします。よろしいですか？").arg(source + 1), caption)) {
        return;
    }
    Owner().SetModified();
    CopySet(source, m_shownSet);
    ShowSet(true);
}

void CSetListPage::DeleteSet()
{
    const QString caption = QStringLiteral("削除");
    if (SetCount() <= 1) {
        ShowEditorMessage(&Owner(), QStringLiteral("これ以上削除できません"), caption);
        return;
    }
    if (!AskOkCancel(&Owner(), QStringLiteral("現在の設定を削除します。よろしいですか？"), caption)) {
        return;
    }
    Owner().SetModified();
    // Moves each later set down by one, in ascending order so that none is overwritten before it
    // has been copied.
    for (int i = m_shownSet; i + 1 < SetCount(); ++i) {
        CopySet(i + 1, i);
    }
    --SetCount();
    FillSetList(0);
    ShowSet(true);
}
