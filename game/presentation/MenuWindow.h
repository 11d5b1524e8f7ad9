// The in-game menu: one window kind at a time, opened by the heroine's menu key (or the replay's
// paused menu), and the window-drawing and key-repeat helpers that prompts and screens share.
#pragma once

#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "heroine/ItemData.h"
#include "heroine/Trap.h"
#include <climits>

#include "platform/d3d9_fwd.h"
#include "platform/types.h"
#include "presentation/MenuAction.h"
#include "presentation/MenuInfoState.h"
#include "presentation/MenuWindowKind.h"
#include "presentation/PageArrow.h"
#include "presentation/YesNo.h"

class CTexture;
struct MimicEntry;

class CMenuWindow {
public:
    static constexpr int kRepeatDelay = 40;
    static constexpr int kRepeatInterval = 6;
    static constexpr int kBlinkFrames = 60;
    static constexpr int kIconCount = 11;

    CMenuWindow();
    ~CMenuWindow();
    CMenuWindow(const CMenuWindow&) = delete;
    CMenuWindow& operator=(const CMenuWindow&) = delete;

    void Initialize();

    // ---- Opening, the frame's input and drawing (MenuWindow.cpp)
    void Open(int kind, bool flag);
    void SetKind(int kind);
    void Update(MenuAction& action);
    void Draw();
    void RefreshFeetState();

    // Windows whose contents belong to the menus still to come.
    void OpenFeetMenu(bool goldShown);
    bool CanUseItem(const ItemData* item, bool refresh, bool isFloorItem);
    void CompleteName(WCHAR* name, int& length, bool updateCaret);
    void ListUnknownNames(int* list, int* count, int row, int kind);

    // ---- Drawing helpers (MenuWindowDraw.cpp)
    void DrawFrame(float left, float top, float right, float bottom, float depth, D3DCOLOR colour);
    void DrawCursor(float x, float y, float depth, int frame, D3DCOLOR colour);
    void DrawPageArrows(PageArrow type, float x, float y, float depth0, float depth1, float depth2, int phase);
    void DrawItemIcon(int category, int kind, float x, float y, float depth);

    // ---- Key repeat, cursors and tabs (MenuWindowInput.cpp)
    // The arrow a repeat follows; one field for up and down, one for left and right.
    enum class HeldArrow : int { None, UpOrLeft, DownOrRight };
    int ReadVerticalRepeat();
    int ReadHorizontalRepeat();
    static int ReadPageKeys();
    static int WrapCursor(int cursor, int step, int count, bool sound);
    YesNo MoveYesNoCursor(YesNo cursor);
    static int ClampCursor(int cursor, int step, int count, bool sound);
    bool SwitchTab(int& row, int& tab, int tabCount, const int (&rowCounts)[3], const BYTE (&tabsPresent)[3],
                   bool sound);
    void ResetRepeat();
    void ResetBlink() { blink = 0; }
    void AdvanceBlink() { blink = (blink + 1) % kBlinkFrames; }
    static void SetActionSlot(MenuAction& action, int row, int tab);
    static void SetActionTarget(MenuAction& action, int row, int tab);

    // Inventory, item commands and the other menu
    // A list of up to three pages of ten rows (the carried items and the item underfoot).
    struct TabList {
        int row = 0;
        int tab = 0;
        int tabCount = 0;
        BYTE present[3] = {};
        int rowCounts[3] = {};
        PageArrow arrowTypes[3] = {};
    };
    // (MenuWindowInventory.cpp: the inventory pages, the item rows and the side panels)
    void PrepareInventory();
    void UpdateInventory(MenuAction& action);
    void DrawInventory(int cursorFrame, bool pageArrows, bool hideUsesPanel);
    void DrawItemPanels(const ItemData& item, bool feetTab, bool hideUsesPanel);
    ItemData* GetListItem(int tab, int row, bool anyItem);
    bool RowHoldsItem(int tab, int row) const;
    void MoveInList(TabList& list);
    // Each tab points on while a later tab exists, and back otherwise (the first tab alone: no arrow).
    static void SetTabArrows(TabList& list);
    void DrawItemRows(float x, float y, float rowDepth, float markDepth, int tab, int count, bool throughIndexList,
                      bool showPrices);
    void DrawPriceBox(float left, float top, float right, float bottom, float depth, D3DCOLOR colour);
    void DrawPricePanel(const ItemData& item);
    void DrawEquipmentPanel(const ItemData& item);
    void DrawUsesPanel(const ItemData& item, int placement);
    // (MenuWindowCommands.cpp: the rules, the command list and the second item of a swap)
    bool IsMovable(const ItemData* item, bool waterCheck) const;
    bool AnyItemMovable() const;
    bool TrapUsableUnderfoot() const;
    int GetThrowCommand(D3DCOLOR& colour, const ItemData* item, bool isFloorItem) const;
    bool GetPutCommand(D3DCOLOR& colour, const ItemData* item) const;
    bool GetSwapCommand(D3DCOLOR& colour, const ItemData* item) const;
    void BuildCommandList(int tab, int row);
    void UpdateCommands(MenuAction& action);
    void RunItemCommand(MenuAction& action, int tab, int row, int entry);
    void DrawCommands(int cursor);
    void PrepareSwapTarget();
    void UpdateSwapTarget(MenuAction& action);
    void DrawSwapTarget();
    // Both choices of a second item ("どれと", "どれに") list inventory slots through swapList.
    static void BuildIndexTabs(TabList& list, int count, bool feetTab);
    void DrawIndexListWindow(const WCHAR* label, const TabList& list);
    // (MenuWindowScrollTarget.cpp: the item a scroll is read on)
    void PrepareScrollTarget();
    void UpdateScrollTarget(MenuAction& action);
    void DrawScrollTarget();
    // (MenuWindowOther.cpp: the other menu, the message history and the digit marker)
    void UpdateOther(MenuAction& action);
    void DrawOtherMenu(bool active);
    void UpdateHistory(MenuAction& action);
    void DrawDigitMarker(float x, float y, float depth);

    // Naming, descriptions, the feet menu, conditions, settings, replay menus, give-up and suspend
    // Naming (MenuWindowNaming.cpp)
    void PrepareNaming();
    void UpdateNaming(MenuAction& action);
    void DrawNaming();
    void PressGridCell();
    void MoveGridCursor();
    void DeleteLastCharacter();
    void CommitName();
    void DrawCaret(float x, float y);
    static WCHAR ToggleVoicing(WCHAR c);
    static bool TakesFurtherMark(WCHAR c);
    // Descriptions, candidates and the trap description (MenuWindowDescription.cpp)
    ItemData* ItemAt(int row, int tab);
    ItemData* UnderfootSubject();
    ItemData* SubjectOfCaller();
    void PrepareDescription();
    void UpdateDescription(MenuAction& action);
    void DrawDescription();
    void DrawDescriptionFirstPage();
    void DrawAbilityPage();
    // The second page's rows: the names of the abilities, in display order, strong when doubled.
    int ListAbilityNames(const WCHAR** names, int capacity) const;
    void PrepareCandidates();
    void UpdateCandidates(MenuAction& action);
    void DrawCandidates();
    void UpdateTrapDescription(MenuAction& action);
    void DrawTrapDescription(int trap);
    // The feet menu (MenuWindowFeet.cpp)
    void PrepareFeetMenu(bool direct);
    void UpdateFeetMenu(MenuAction& action);
    void UpdateStairs(MenuAction& action);
    void ThrowFromFeet(MenuAction& action);
    void DrawFeetMenu();
    void DrawFeetItem();
    void DrawFeetMimicLine();
    void DrawStairsIcon(float x, float y, float depth);
    // Conditions (MenuWindowConditions.cpp)
    void PrepareConditionList();
    void AddConditionEntry(int id, int turns);
    void UpdateConditionList(MenuAction& action);
    void DrawConditionList(bool active);
    void UpdateConditionText(MenuAction& action);
    void DrawConditionText();
    // Settings (MenuWindowSettings.cpp)
    void PrepareSettingWindow(int windowKind);
    void UpdateSettings(MenuAction& action);
    void DrawSettings(bool active);
    void UpdateMusicVolume(MenuAction& action);
    void DrawMusicVolume();
    void UpdateSoundVolume(MenuAction& action);
    void DrawSoundVolume();
    void DrawVolumeGauge(float x, float y, float depth);
    void UpdatePlaySettingChoice(MenuAction& action, int windowKind, int* value, int count);
    void DrawPlaySettingChoice(int value);
    // The replay menus (MenuWindowReplay.cpp)
    void UpdateReplayMenu(MenuAction& action);
    void DrawReplayMenu(bool active);
    void UpdateReplayChoice(MenuAction& action, int windowKind, int* value, int count);
    void DrawReplayChoice(int value);
    void PrepareAutoStop();
    void UpdateAutoStop(MenuAction& action);
    void DrawAutoStop();
    void UpdateAutoStopText();
    static int DigitWeight(int digit);
    // Give-up and suspend (MenuWindowSuspend.cpp)
    void UpdateGiveUp(MenuAction& action);
    void DrawGiveUp();
    void UpdateSuspend(MenuAction& action);
    void DrawSuspend();
    void UpdateSuspendedNotice(MenuAction& action);
    void DrawSuspendedNotice();
    static void RequestClose();
    // Shared by these windows: the menu key closes, the cancel key goes back; true when one was used.
    bool ReadCloseKeys(MenuAction& action, int backKind);
    void DrawLabel(float x, float y, float depth, D3DCOLOR colour, const WCHAR* text, float lineHeight = 0);
    float DrawTextRun(float x, float y, float depth, D3DCOLOR colour, const WCHAR* text, int count);
    void DrawMenuTextSpaced(float x, float y, float depth, const WCHAR* text, int count, float lineHeight,
                            float minimumAdvance);

    // ---- The record
    SpriteVertex quad[4] = {};
    float frameU[9][4] = {};
    float frameV[9][4] = {};
    float iconU[kIconCount][4] = {};
    float iconV[kIconCount][4] = {};
    float trapIconU[4] = {};
    float trapIconV[4] = {};
    float stairsU[4] = {};
    float stairsV[4] = {};
    float markU[3][4] = {};  // equipped, tried, read
    float markV[3][4] = {};
    float cursorU[2][4] = {};
    float cursorV[2][4] = {};
    float arrowU[4] = {};
    float arrowV[4] = {};
    CTexture* cursorTexture = nullptr;  // kCursorEntry
    CTexture* arrowTexture = nullptr;   // kPageArrowEntry
    int kind = MenuMain;
    int callerKind = MenuMain;
    int verticalCounter = 0;
    HeldArrow verticalHeld = HeldArrow::None;
    int horizontalCounter = 0;
    HeldArrow horizontalHeld = HeldArrow::None;
    int blink = 0;

    // The situation when the main menu opened.
    ItemData* handledFloorItem = nullptr;  // the item underfoot when it can be handled
    ItemData* floorItem = nullptr;         // the item underfoot in any case
    MimicEntry* mimicUnderfoot = nullptr;
    TrapCell trapCell = {};  // the trap layer's cell under her
    ItemData trapItem = {};
    int trapKind = 0;
    int strengthTextCache = 0;
    BYTE shopLayout = 0;
    BYTE weaponCursed = 0, shieldCursed = 0, braceletCursed = 0;
    BYTE floorRefusesItem = 0;
    BYTE floorFull = 0;
    BYTE openedFromMainMenu = 0;  // the heroine's status line reads it while the menu is open
    BYTE notWalkable = 0;
    BYTE placedTrap = 0;
    BYTE notFreeFloor = 0;
    BYTE inWater = 0;
    BYTE feetMenuDirect = 0;  // the heroine's arrival opened the feet menu, not the main menu

    // Per window: cursors and the kind a window goes back to.
    int mainCursor = 0;
    int historyFirst = 0;
    int historyPositions = 0;
    int returnKind[MenuWindowKindCount] = {};

    // Inventory, item commands and the other menu
    static constexpr int kMaxCommands = 15;
    TabList inventory;
    TabList swapTarget;
    TabList scrollTarget;
    int swapList[20] = {};  // inventory slots that kind 4 or kind 12 offers
    int swapCount = 0;
    int commandIds[kMaxCommands] = {};
    D3DCOLOR commandColours[kMaxCommands] = {};
    int commandCount = 0;
    int commandCursor = 0;
    float commandRect[4] = {};  // left, top, right, bottom
    int scrollRow = 0;  // the scroll whose target is being chosen
    int scrollTab = 0;
    BYTE anyItemMovable = 0;
    WCHAR strengthText[5] = {};
    int strengthTextLength = 0;
    int usesBoundsCache[2] = {INT_MIN, INT_MIN};
    WCHAR usesTexts[2][12] = {};
    int usesTextLengths[2] = {};
    FlatVertex priceBoxQuad[4] = {};
    int otherCursor = 0;

    // Naming, descriptions, the feet menu, conditions, settings, replay menus, give-up and suspend
    NamingState naming;
    DescriptionState description;
    CandidateState candidates;
    FeetState feet;
    ConditionListState conditionList;
    SettingsState settings;
    ReplayMenuState replayMenu;
    AutoStopState autoStop;
    ConfirmState confirm;
    FlatVertex caretQuad[4] = {};

private:
    void TakeSnapshot();
    void UpdateMain(MenuAction& action);
    void DrawMain();
    void DrawStatusPanel();
    void DrawMenuText(float x, float y, float depth, D3DCOLOR colour, const WCHAR* text, int count, float lineHeight);
};
