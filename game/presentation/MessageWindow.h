// The message log with its event lines, popup rows, yes/no prompt, floor card and result sheet.
#pragma once

#include "frame/RecordsFwd.h"
#include "presentation/EndCause.h"

class CMessageWindow {
public:
    CMessageWindow();
    ~CMessageWindow();

    void Reset(bool newRun, bool playback);
    void Update();
    void Draw();
    void Hide();
    void ReleaseHold();
    bool IsScrolling();

    // Event lines
    void ShowBattleEvent(int kind, const EnemyData* enemy, const EnemyData* second, int value, bool flag);
    void ShowChargeEvent(int kind, const ItemData* item, int n, bool flag);
    void ShowHeroineEvent(int kind, int value, int flag);
    void ShowItemEvent(int kind, const ItemData* item);
    void ShowItemPairEvent(int kind, const ItemData* first, const ItemData* second);
    void ShowThrowEvent(int kind, const ItemData* item, const EnemyData* enemy);
    void QueueIdentified(int kind, const ItemData* item);
    void FlushIdentified();

    // Popup rows
    void AddPopupRow(int row, int kind, bool learntFromScroll);
    void ClearPopupRows();
    void ReleasePopupTextures();
    void RestorePopupTextures();

    // Yes/no prompt
    void OpenPrompt(int defaultChoice);
    bool UpdatePrompt(int* choice);
    void ClosePrompt();

    // Floor card and result sheet
    void SetFloorLabel(int floor);
    void DrawFloorCard();
    EndCause GetEndCause();
    void MakeResult(EndCause cause, int value);
    void DrawScoreRecord(const ScoreRecord* record, int value);
    const ScoreRecord* RunRecord();

    bool newPage = false;        // the next lines start a fresh page
    bool promptOpen = false;     // the yes/no prompt is shown
    bool floorCardShown = false;
};
