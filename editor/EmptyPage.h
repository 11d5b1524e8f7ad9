// A tab whose page has no controls yet: it shows and stores nothing.
#pragma once

#include "EditorPage.h"

class CEmptyPage : public EditorPage {
public:
    using EditorPage::EditorPage;

    int SetUp() override { return 0; }
    void ShowPage() override {}
    void GatherPage() override {}
    void RefreshPage() override {}

protected:
    void OnCommand(int, ControlNotification) override {}
};
