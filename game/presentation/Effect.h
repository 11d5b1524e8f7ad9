// The visual effects: popups, flying objects, slides, condition overlays, scatter, splashes, sparkles.
#pragma once

#include "frame/RecordsFwd.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"
#include "presentation/PopupKind.h"

struct EffectPopup {
    PopupKind kind = PopupGrowingIcon;
    int cellX = 0;
    int cellY = 0;
};

class CEffect {
public:
    static constexpr int kPopupSlots = 6;

    CEffect();
    ~CEffect();

    void SetSheetUV();
    void Reset(bool newRun);
    void SetEnable(bool on);
    void Update();
    void Draw();

    // Popups
    void AddPopup(PopupKind kind, int value, int cellX, int cellY);
    void DrawPopupRise(int slot, float depth);

    // Flying objects and slides
    bool StartFlying(int type, int category, int fromX, int fromY, int toX, int toY, int direction, int flags,
                     int kind);
    bool MoveFlying();
    bool IsSortedFlying();
    void DrawSortedFlying(float depth);
    void StartSlide(int mode, EnemyData* enemy, int category, D3DCOLOR colour, int cellX, int cellY);
    bool MoveSlide();

    // Condition overlays
    void DrawCondition(float x, float y, float depth, DWORD conditionMask, int shownCount, bool dimmed);
    void ResetConditionPhase(DWORD conditionMask);

    // Scatter, splash and sparkles
    void StartScatter(int mode, int cellX, int cellY, int category, int kind);
    bool MoveScatter();
    void DrawScatter();
    void StartSplash(int type, int cellX, int cellY, float sizeA, float sizeB, int flag);
    bool MoveSplash();
    void DrawSplash();
    void StartSparkle(int mode, bool force);
    bool MoveSparkle();
    void DrawSparkle(float depth);

    unsigned animCounter = 0;
    float flyingX = 0.0f;  // world pixels
    float flyingY = 0.0f;
    int popupCount = 0;
    EffectPopup popups[kPopupSlots] = {};
    // The alternative obstacle and blocking-tile pieces that the floor map may draw from this sheet.
    IDirect3DTexture9* altPieceTexture = nullptr;
    float obstacleU[4] = {};
    float obstacleV[4] = {};
    float blockingU[4] = {};
    float blockingV[4] = {};
};
