// The heroine: her record, her turn state machine and her drawing.
#pragma once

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

    int actionState = 0;  // HeroineActionState
    int floorEntryPhase = 0;
    bool resultShowsFloor = false;
    bool fadeActive = false;
};
