// The visual effects: popups at cells, the one flying object and the vertical slide, the condition
// marks over characters, the item scatter, the splash and the sparkles. They are cosmetic: nothing
// here changes the game's state or draws from the game generator.
#pragma once

#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"
#include "presentation/PopupKind.h"

class CTexture;

struct EffectPopup {
    int kind;  // PopupKind
    int value;
    int cellX;
    int cellY;
    int frame;
    BYTE active;
};

struct EffectScatterEntry {
    int cellX;
    int cellY;
    int category;
    int kind;
};

// Texture coordinates of one sheet cell for the four corners of a quad.
struct SheetCell {
    float u[4];
    float v[4];
};

// The kinds of flying object (see StartFlying).
enum FlightType : int {
    FlightStraight = 0,
    FlightHop = 1,
    FlightSpin = 2,
    FlightShot = 3,
    FlightPointer = 4,
    FlightFixedIcon = 5,
    FlightArc = 6,
};

class CEffect {
public:
    static constexpr int kPopupSlots = 6;
    static constexpr int kScatterEntries = 7;
    static constexpr int kConditionCells = 26;
    static constexpr int kSparkles = 4;
    static constexpr float kEffectDepth = 0.4921875f;

    enum TextureSlot {
        TexPopupIcons = 0,  // pack 624
        TexRoundRing,       // 534
        TexFlatRing,        // 535
        TexConditions,      // 16
        TexCondition17,     // 17
        TexSplash,          // 538: splash layers and cells lent to other parts
        TexSparkle,         // 546
        TexFalling,         // 625
        kTextureCount
    };

    CEffect();
    ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // The cells of sheets that other parts own (the map sheet, the heroine's sheet).
    void SetSheetUV();
    void Reset();
    void SetEnable(bool on);
    void Update();
    void Draw();

    // ---- Popups (EffectPopups.cpp)
    void AddPopup(int kind, int value, int cellX, int cellY);
    void DrawPopupRise(int slot, float depth);

    // ---- The flying object and the slide (EffectFlight.cpp, EffectSlide.cpp)
    // Each is off unless the caller names it.
    struct FlightFlags {
        bool offScreen = false;  // it flies past the target to the edge of the screen
        bool pathCheck = false;  // seen anywhere along its path, and a start in the dark moves into the light
        bool force = false;      // with offScreen: it always starts
        bool wallStop = false;   // a wall target stops it short of the wall
    };
    bool StartFlying(int type, int category, int fromX, int fromY, int toX, int toY, int direction, FlightFlags flags,
                     int kind);
    bool MoveFlying();
    bool IsSortedFlying() const;
    void DrawSortedFlying(float depth);
    bool IsShotPassing(float x, float y, int cellX, int cellY) const;
    bool IsItemPassing(float x, float y, int cellX, int cellY) const;
    void StartSlide(int mode, EnemyData* enemy, int category, D3DCOLOR colour, int cellX, int cellY);
    bool MoveSlide();

    // ---- Condition marks (EffectConditions.cpp)
    void DrawCondition(float x, float y, float depth, DWORD mask, int count, bool dimmed);
    void ResetConditionPhase(DWORD mask);
    // Corners of a quad turned by angle about (cx, cy): r the half-diagonal, h the corner angle.
    void SetRotatedQuad(SpriteVertex (&target)[4], float angle, float cx, float cy, float r, float h) const;

    // ---- Scatter, splash and sparkles (EffectScatter.cpp, EffectSplash.cpp, EffectSparkle.cpp)
    void StartScatter(int mode, int cellX, int cellY, int category, int kind);
    bool MoveScatter();
    void DrawScatter();
    void StartSplash(int mode, int cellX, int cellY, float offsetX, float offsetY, int type);
    bool MoveSplash();
    void DrawSplash();
    void StartSparkle(int mode, bool force);
    bool MoveSparkle();
    void DrawSparkle(float depth);

    // ---- Shared drawing (Effect.cpp)
    // True when the screen rectangle overlaps the lit rectangle and the screen (strictly).
    bool IsScreenRectLit(float x, float y, float w, float h) const;

    CTexture* textures[kTextureCount];
    EnemyData* slideEnemy;
    SpriteVertex quad[4];  // the scratch quad: top-left, top-right, bottom-left, bottom-right
    EffectPopup popups[kPopupSlots];
    EffectScatterEntry scatterEntries[kScatterEntries];

    SheetCell arrowCells[4];
    SheetCell conditionCells[kConditionCells];
    SheetCell popupIconCells[4];
    float shotU[4][4], shotV[2][4];
    float directionU[2][4], directionV[2][4];
    SheetCell splashLayers[3];
    // The obstacle and blocking-tile pieces that the floor map may draw from the splash sheet.
    float obstacleU[4], obstacleV[4];
    float blockingU[4], blockingV[4];
    SheetCell digitCells[5];
    float ringV[4];
    SheetCell texture17Cell;
    float risingU[4];
    SheetCell growingCell;
    float splitV[4];
    SheetCell sparkleCell;
    SheetCell arcCell;
    SheetCell menuMarkCell;
    SheetCell markCell;
    // The splash sheet, lent to the floor map and the heroine for their pieces from it.
    IDirect3DTexture9* altPieceTexture;

    float flyingX, flyingY;  // world pixels
    float targetX, targetY;
    float startX, startY;
    float slideX, slideY;  // screen pixels
    float spinAngle;       // radians
    float splashOffsetX, splashOffsetY;
    float arcHeight;
    D3DCOLOR slideColour;
    unsigned int animCounter;  // the condition marks' shared animation counter
    int sparkleColumns[kSparkles];
    int popupCount;
    int flightType, flightCategory, flightKind, flightDirection, flightFrame;
    int slideCategory;
    int scatterMode, scatterFrame;
    int splashMode, splashFrame, splashCellX, splashCellY, splashType;
    int sparkleMode, sparkleFrame;
    int arcDuration;
    int scatterCount;
    int flightStartCellX, flightStartCellY;
    int slideMode;
    BYTE flyingActive, offScreenFlight, enabled, scatterActive, splashActive, splashOnWater, sparkleActive;
    BYTE bothEndsLit, scatterByUpdate;

private:
    struct ConditionFrame;

    void LoadTextures();
    void SetOwnSheetUV();
    IDirect3DBaseTexture9* TextureOf(int slot) const;
    static bool IsAnimationSkipped();
    float CameraX() const;
    float CameraY() const;

    // The scratch quad over a pixel rectangle (0.5 off for texel alignment).
    void SetQuadRect(float x0, float y0, float x1, float y1, float depth, D3DCOLOR colour);
    void SetQuadUV(const float (&u)[4], const float (&v)[4]);
    void SetQuadUV(const SheetCell& cell) { SetQuadUV(cell.u, cell.v); }
    void MirrorQuadU();
    void FlipQuadV();
    void DrawQuad(IDirect3DBaseTexture9* texture);
    // The quad over the rectangle, drawn only where it meets the lit rectangle.
    void DrawQuadInLight(IDirect3DBaseTexture9* texture, int left, int top, int right, int bottom, float depth,
                         D3DCOLOR colour);
    // The quad drawn whole inside the lit rectangle, cut to it across its edge, not at all outside.
    void DrawClippedToLight(IDirect3DBaseTexture9* texture, float x, float y, float w, float h, D3DCOLOR colour);
    // A white square at a world position, as DrawClippedToLight.
    void DrawSpriteInLight(IDirect3DBaseTexture9* texture, float worldX, float worldY, float size, float depth);
    // Sets the quad's texture coordinates to the icon of an item (a trap carried as an item shows
    // its trap); the sheet to draw with, or null.
    IDirect3DBaseTexture9* SetItemIcon(int category, int kind);

    // Popups
    void UpdatePopups();
    void DrawPopups();
    void DrawGrowingIcon(float x, float y, int icon, int frame);
    void DrawRings(float x, float y, int frame);
    void DrawFlippingSprite(float x, float y, int frame);
    void DrawOpenClose(float x, float y, int frame);
    void DrawMimicIcons(int frame);
    void DrawFallingSprite(float x, float y, int frame);

    // Flights
    bool IsFlightVisible(int fromX, int fromY, int toX, int toY, int direction, bool offScreen, bool pathCheck,
                         bool force);
    void SetFlightTarget(int toX, int toY, bool offScreen, bool wallStop);
    void MoveStartIntoLight();
    void SetUpArc(int toX, int toY);
    void PlaceOnArc();
    bool MoveStraight();
    bool MoveHop();
    bool MoveSpin();
    bool MoveArc();
    bool IsTargetReached() const;
    bool OverlapsLitCells(float x, float y) const;
    bool IsOnFlightLine(int cellX, int cellY) const;
    bool IsPassing(float x, float y, int cellX, int cellY, int typeA, int typeB) const;
    void DrawFlying();
    void SetArrowCell(const SheetCell& cell);
    void DrawSpin();
    void DrawSlide();

    // Condition marks
    void DrawConditionLayer(const ConditionFrame& c, int layer, const SheetCell& cell, float x0, float y0, float x1,
                            float y1, int alpha, bool mirrored);
    void DrawConditionLayer(const ConditionFrame& c, int layer, const SheetCell& cell, int box, int alpha,
                            bool mirrored);
    void DrawConditionTinted(const ConditionFrame& c, int layer, const SheetCell& cell, float x0, float y0, float x1,
                             float y1, D3DCOLOR colour, bool mirrored, IDirect3DBaseTexture9* texture);
    void DrawConditionRotated(const ConditionFrame& c, const SheetCell& cell, float angle, float cx, float cy,
                              float r, float h);
    void DrawConditionPart(const ConditionFrame& c, int layer, float left, float top, float right, float bottom,
                           float x0, float y0, bool mirrored, int alpha);
    void DrawAttackUp(const ConditionFrame& c);
    void DrawDefenceUp(const ConditionFrame& c);
    void DrawInvulnerable(const ConditionFrame& c);
    void DrawDecline(const ConditionFrame& c);
    void DrawMiss(const ConditionFrame& c);
    void DrawConfused(const ConditionFrame& c);
    void DrawBlind(const ConditionFrame& c);
    void DrawSealed(const ConditionFrame& c);
    void DrawRampage(const ConditionFrame& c);
    void DrawParalysed(const ConditionFrame& c);
    void DrawAsleep(const ConditionFrame& c);
    void DrawFragile(const ConditionFrame& c);
    void DrawSlowed(const ConditionFrame& c);
    void DrawUnrecognisable(const ConditionFrame& c);
    void DrawFeetBound(const ConditionFrame& c);
    void DrawScapegoat(const ConditionFrame& c);
    void DrawFrozen(const ConditionFrame& c);

    // Splash
    void DrawSplashLayer(int layer, float x, float y, float depth, D3DCOLOR colour, bool throughShader, float first,
                         float second);
    void RedrawCellsInFront();
};
