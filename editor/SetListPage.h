// A page that edits one of the dungeon's numbered sets at a time (item, shop or trap sets): the set
// list with the names "設定1" to "設定99", and adding, copying and deleting sets.
#pragma once

#include "EditorPage.h"

class CSetListPage : public EditorPage {
public:
    // The shown set, 0-based.
    int ShownSet() const { return m_shownSet; }

protected:
    CSetListPage(CEditorDialog& owner, int setListId) : EditorPage(owner), m_setListId(setListId) {}

    // The sets of the definition this page edits.
    virtual int& SetCount() = 0;
    virtual void ClearSet(int index) = 0;
    virtual void CopySet(int from, int to) = 0;
    // Page to the shown set, and back.
    virtual void StoreSet() = 0;
    virtual void ShowSet(bool resetCategory) = 0;

    // Names every set in the list and shows set 1.
    void ShowSetList(bool resetCategory);
    // Stores the shown set, then shows the one selected in the list.
    void SelectSet(bool resetCategory);
    // The set list confirmed a choice.
    void OnSetChosen();
    // The set-list buttons: a new all-zero set; a copy of the previous or next set over the shown
    // one (wrapping around); deleting the shown set. Each asks or refuses as the buttons do.
    void AddSet();
    void CopyNeighbourSet(bool fromPrevious);
    void DeleteSet();

private:
    void FillSetList(int selected);

    int m_setListId;
    int m_shownSet = 0;
};
