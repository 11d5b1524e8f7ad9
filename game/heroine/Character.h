// The heroine: her record, her turn state machine and her drawing.
#pragma once

#include "platform/types.h"

class CCharacter {
public:
    CCharacter();
    ~CCharacter();

    void Initialize();
    void Update();
    void UpdateGoldPanel();
    void ToggleMiniMap();

    void DrawIdleOverlay();
    void DrawStatusLine();
    void DrawMiniMapMarker(bool fullView);
    void DrawFade();
    void DrawResultPrompt();
    // The result screen is drawn on black, without the floor behind it.
    bool IsResultBackdrop();

    // Drawing through the draw sort and on the minimap. GetDrawPose adds the pose's offsets to the
    // position and the depth line and may change the alpha and the on-top flag.
    int GetDrawPose(float* x, float* y, float* depthLine, int* alpha, bool* onTop);
    void SetSpriteQuad(int kind, float x, float y, float depth, int alpha);
    void DrawConditionOverlay(float x, float y, float depth);
    bool IsMiniMapOn();
    void GetMiniMapPos(float* x, float* y);

    // Floor start
    void StartFloor(bool newRun, bool fromReplay);
    void BeginFloorEntry(bool resumed);
    void PlaceAtFloorStart();
    void RefreshSight();
    void OnSingleRoomFloor();

    int cellX = 0;
    int cellY = 0;
    int startCellX = 0;  // where the floor creation put her
    int startCellY = 0;
    DWORD conditions = 0;  // Condition bits
    BYTE revealsTraps = 0;
    BYTE startedInMonsterHouse = 0;
    int actionState = 0;  // HeroineActionState
    int floorEntryPhase = 0;
    bool resultShowsFloor = false;
    bool fadeActive = false;
    float pixelX = 0.0f;  // world pixels
    float pixelY = 0.0f;
    BYTE inFront = 0;  // sorted 128 pixels further forward
    bool spriteShown = true;
    bool hidesEnemies = false;  // the view keys hide the enemies
    bool actionIsStep = false;  // mid-step: the minimap answers from its snapshot
    int mapViewBlink = 0;       // 0..79
    DWORD mapViewMask = 0;      // direction bits of the minimap-only view's guide lines
    bool mapViewShortGuide = false;
};
