// The in-game menu windows and the window-drawing helpers shared by prompts and screens.
#pragma once

#include "frame/RecordsFwd.h"
#include "platform/types.h"
#include "presentation/MenuAction.h"

class CKeyboardInput;

class CMenuWindow {
public:
    CMenuWindow();
    ~CMenuWindow();

    void Initialize();

    void Open(int kind, int from);
    void OpenFeetMenu(int what);
    void Update(MenuAction& action);
    void Draw();

    bool CanUseItem(const ItemData* item, bool refresh, bool isFloorItem);
    void CompleteName(WCHAR* name, int& length, bool updateCaret);
    void ListUnknownNames(int* list, int* count, int row, int kind);

    // Drawing and input helpers
    void DrawFrame(float left, float top, float right, float bottom, float depth, D3DCOLOR colour);
    void DrawCursor(float x, float y, float depth, int frame, D3DCOLOR colour);
    int ReadVerticalRepeat();
    void ResetRepeat();
    int WrapCursor(int cursor, int step, int count, bool sound);

    bool showsGold = false;  // the open menu shows the gold
};
