// The message log: the two-line window in which every event of play is told, the floor's history of
// lines, and the screen elements that share its textures and state: the popup rows of identified
// kinds, the yes/no prompt, the floor title card and the run's result sheet.
#pragma once

#include <initializer_list>

#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"
#include "presentation/EndCause.h"
#include "presentation/FixedText.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageFormat.h"
#include "presentation/MessageLine.h"
#include "presentation/ScoreRecord.h"
#include "presentation/YesNo.h"

class CTexture;

// The popup rows' panel: their names rendered, then it slides in, holds while the rows flip, and
// slides out.
enum class PopupRowPhase : int { Rendering, SlidingIn, Holding, SlidingOut };

namespace PopupPanel {
// Where the panel stands; indexes its position and depth tables.
enum Position : int { Upper, Higher };
}  // namespace PopupPanel

class CMessageWindow {
public:
    static constexpr int kRingSlots = 4;
    static constexpr int kHistoryLines = 200;
    static constexpr int kHistoryShown = 10;
    static constexpr int kMaxPopupRows = 8;
    static constexpr int kWindWarnings = 3;
    static constexpr int kScrollFrames = 8;
    static constexpr int kHideFrames = 120;
    static constexpr int kPromptAutoFrames = 30;

    CMessageWindow();
    ~CMessageWindow();
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    void Reset(bool newRun, bool second);

    // ---- The line ring and the window (MessageWindowLog.cpp)
    int BeginLine();
    static int NextSlot(int slot) { return slot == kRingSlots - 1 ? 0 : slot + 1; }
    void ClearHighlight(int slot);
    void HighlightItem(int slot, const ItemData& item, int start);
    void SetHighlight(int slot, int colour, int start, int length);
    void PrintLine(int slot, const WCHAR* format, std::initializer_list<FormatValue> values = {});
    void PrintLineNoHistory(int slot, const WCHAR* format, std::initializer_list<FormatValue> values = {});
    void CommitLines(int count);
    void Update();
    void Draw();
    void Hide();
    bool IsScrolling() const { return pendingCount > 0; }
    void ReleaseHold() { hold = false; }
    // The colour of an item colour class; white (no highlight) for class 0 and for unknown classes.
    static DWORD ColourOfClass(int colourClass);

    // ---- The history window (MessageWindowHistory.cpp)
    void PrepareHistory();
    void DrawHistory(int first);

    // ---- Events of play (MessageWindowEvents.cpp, MessageWindowBattle.cpp). A kind out of range
    // writes nothing.
    void ShowHeroineEvent(HeroineEventKind kind, int a, int b);
    // Heroine event HeroineFixedText with its line.
    void ShowFixedText(FixedText text);
    void ShowItemEvent(ItemEventKind kind, const ItemData* item);
    void ShowItemPairEvent(ItemPairEventKind kind, const ItemData* first, const ItemData* second);
    void ShowChargeEvent(ChargeEventKind kind, const ItemData* item, int n);
    void ShowThrowEvent(ThrowEventKind kind, const ItemData* item, const EnemyData* enemy);
    void ShowBattleEvent(BattleEventKind kind, const EnemyData* first, const EnemyData* second, int value, bool emphasis);
    // The kind is an IdentifiedLineKind; any other kind queues nothing.
    void QueueIdentified(int kind, const ItemData* item);
    void FlushIdentified();
    // The enemy's name as the heroine can tell it, else "？？？？".
    static const WCHAR* GetEnemyName(const EnemyData* enemy);

    // ---- Popup rows (MessageWindowPopupRows.cpp)
    void AddPopupRow(int rowKind, int value, bool higher);
    void ClearPopupRows();
    void UpdatePopupRows();
    void DrawPopupRows();
    bool RenderRowTexture(int row, int set);
    void ReleasePopupTextures();
    void RestorePopupTextures();

    // ---- The yes/no prompt (MessageWindowPrompt.cpp)
    void OpenPrompt(YesNo defaultChoice);
    bool UpdatePrompt(YesNo* answer);
    void ClosePrompt() { promptOpen = false; }
    void DrawPrompt();

    // ---- The result and the floor title card (MessageWindowResult.cpp, MessageWindowResultSheet.cpp,
    // MessageWindowFloorCard.cpp)
    void MakeResult(EndCause cause, int detail);
    EndCause GetEndCause();
    int ComputeScore(EndCause cause);
    static void FormatNumber(WCHAR* field, int units, int value, int* length);
    void DrawScoreRecord(const ScoreRecord& record, DWORD colour);
    static DWORD ModulateColour(DWORD base, DWORD tint);
    void SetFloorLabel(int floor);
    void DrawFloorCard();
    const ScoreRecord& RunRecord() const { return runRecord; }

    // ---- The record
    CTexture* skin = nullptr;       // kWindowSkinEntry
    CTexture* lowHpSkin = nullptr;  // kLowHpWindowSkinEntry
    CTexture* scrollbar = nullptr;  // kScrollbarEntry
    IDirect3DTexture9* rowTextures[2][kMaxPopupRows] = {};
    IDirect3DSurface9* rowSurfaces[2][kMaxPopupRows] = {};
    SpriteVertex windowQuads[3][4] = {};  // left cap, middle, right cap
    SpriteVertex scratchQuad[4] = {};
    FlatVertex cardQuad[4] = {};
    MessageLine ring[kRingSlots] = {};
    MessageLine identifiedLine = {};
    MessageLine history[kHistoryLines] = {};
    ScoreRecord runRecord = {};
    float knobV[3][4] = {};  // top cap, middle, bottom cap
    float slideX = 0.0f;
    float panelHeight = 0.0f;
    float knobLength = 0.0f;
    float knobStep = 0.0f;
    int rowWidth[2][kMaxPopupRows] = {};  // in characters
    int rowKind[kMaxPopupRows] = {};
    int rowValue[kMaxPopupRows] = {};
    int frameCounter = 0;  // scroll frames, then hide frames
    int shownCount = 0;
    int firstSlot = 0;
    int pendingCount = 0;
    int identifiedCount = 0;
    int rowCount = 0;
    int holdCounter = 0;
    PopupRowPhase rowPhase = PopupRowPhase::Rendering;
    int madeCount[2] = {};
    PopupPanel::Position panelPosition = PopupPanel::Upper;
    int historyCount = 0;
    int historyWrite = 0;
    int historyStart = 0;
    YesNo promptChoice = YesNo::Yes;
    int floorLabelLength = 0;
    int promptFrame = 0;
    WCHAR floorLabel[4] = {};
    BYTE rowMade[2][kMaxPopupRows] = {};
    BYTE windWarningShown[kWindWarnings] = {};
    bool newPage = false;  // fresh: the next lines replace the window's content without scrolling
    bool rowsActive = false;
    bool hasScrollbar = false;
    bool promptOpen = false;
    bool hold = false;
    bool floorCardShown = false;

private:
    struct EventLine;
    struct EventPlan;

    void PrintInto(int slot, const WCHAR* format, const FormatValue* values, int count, bool toHistory);
    void AppendHistory(const MessageLine& line);
    void DrawLine(const MessageLine& line, float x, float y, float depth, float clipTop, float clipBottom);
    void DrawWindow();
    void DrawKnob(int first);
    bool SkipsLines() const;
    void WriteEvent(const EventPlan& plan);
    void ReleaseRowTexture(int set, int row);
    void FillResultTexts();
    void FillEquipment();
};
