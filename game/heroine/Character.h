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

    // Floor start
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
};
