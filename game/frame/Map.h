// The floor map: the cell grids of the current floor with its rooms, shop, monster house, stairs and
// temporary tiles, the run's clock and seeds, the queries every part asks about cells, and the
// building of a new floor.
#pragma once

#include "frame/CellEntryFlags.h"
#include "frame/CellRect.h"
#include "frame/LitMode.h"
#include "frame/PlayClock.h"
#include "frame/SpriteVertex.h"
#include "frame/TileKind.h"
#include "platform/types.h"

class CTexture;
struct TrapCell;

// A shopkeeper's post at a shop door: the entrance is the first shop cell inside the door, the
// keeper stands beside it toward the room's centre, facing it.
struct ShopGuardPost {
    int keeperX;
    int keeperY;
    int keeperFacing;
    int entranceX;
    int entranceY;
    int entranceDirection;  // into the shop
};

// A heated or blocking tile that returns to its saved kind when its timer runs out.
struct TempTile {
    TempTile* next;
    TempTile* previous;
    int x;
    int y;
    int timer;
    BYTE savedKind;
};

struct InitialRoom {
    BYTE x0;
    BYTE y0;
    BYTE x1;
    BYTE y1;
};

struct PixelRect {
    float x0;
    float y0;
    float x1;
    float y1;
};

// What stopped a trace (CMap::TraceLine).
enum TraceStop : int {
    TraceLastStep = 0,  // the last step, or a step off the grid
    TraceWall = 1,
    TraceObstacle = 2,
    TraceHeroine = 3,
    TraceEnemy = 4,
};

// How PlaceTempTile treats the cell: it only tests, or places the tile and refreshes the minimap
// cell at once, or places it and queues the minimap cell.
enum TempTileMode { TempTileTest = 0, TempTilePlaceNow = 1, TempTilePlaceQueued = 2 };
// What PlaceTempTile did (or, testing, would do).
enum TempTileResult {
    TempTileRefused = 0,        // wall, obstacle, water or outside the grid
    TempTileBlocked = 1,        // an item, enemy or mimic, stairs, or a blocking tile for heated floor
    TempTilePlaced = 2,         // placed (or placeable)
    TempTileWaterDrained = 3,   // the water there was drained instead
};

// The steps of a dig through the walls ahead: breaking one wall in view at a time, waiting for the
// popups of the broken walls, then the closing frames before the dig ends.
enum class DigState : int {
    Closing = 0,
    Breaking = 1,
    AwaitingPopups = 2,
};

class CMap {
public:
    static constexpr int kMaxRooms = 16;
    static constexpr int kMaxGuardPosts = 4;
    static constexpr int kMaxEntrances = 128;
    static constexpr int kMaxTempTiles = 128;
    static constexpr int kFloorItemCap = 244;  // capped item queries fail with this many floor items
    static constexpr BYTE kNoRoom = 255;
    static constexpr int kRunClockHourCap = 9999;
    static constexpr int kTotalClockHourCap = 99999;

    CMap();
    ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Cell queries. A cell is occupied when the heroine or an enemy stands on it.
    bool CanEnter(int x, int y, CellEntryFlags flags) const;
    bool CanEnterSimple(int x, int y, bool wallAnswer) const;
    bool IsPassable(int x, int y, bool allowWater) const;
    bool IsWalkable(int x, int y) const;
    bool IsWalkableForDrop(int x, int y, bool capped) const;
    bool IsBlocking(int x, int y) const;
    bool IsOpenTile(int x, int y) const;
    bool IsWallLike(int x, int y) const;
    bool IsOpenForFlight(int x, int y, bool waterAnswer) const;
    bool IsWater(int x, int y) const;
    bool HasWater() const;
    bool CanHoldItem(int x, int y, bool capped) const;
    bool IsFreeFloor(int x, int y) const;
    bool IsFreeRoomFloor(int x, int y) const;
    bool IsGuardPostCell(int x, int y) const;
    bool IsInRoom(int x, int y) const;
    bool SelectRoomAt(int x, int y, bool queryOnly);
    // Room rectangles widened by the margin on all sides.
    CellRect GetCurrentRoomRect() const;
    CellRect GetRoomRect(int room) const;
    bool IsInShop(int x, int y) const;
    bool IsInMonsterHouse(int x, int y) const;
    bool IsMonsterHouseAsleep() const;
    int MonsterHouseTrack() const;
    bool IsInView(int x, int y) const;
    bool IsLit(int x, int y) const;
    bool IsNearLitArea(int x, int y) const;
    // 1 outside the interior or on a blocking tile; 0 for walls and obstacles unless wallsCount;
    // else 2 when occupied, 3 when free.
    int ClassifyCell(int x, int y, bool wallsCount) const;
    static int FifthRoundedUp(int n, bool keep);
    // The n-th cell (0..24) of the 5 x 5 block around (x, y), nearest first, turned by facing 0..3.
    static void GetNearCell(int& outX, int& outY, int x, int y, int n, int facing);
    bool FindItemCellNear(int& outX, int& outY, int x, int y, bool capped) const;
    // Steps from (x, y) until something of the trace kind's rules stops it; kind 0 goes at most 10
    // cells, the others 58.
    void TraceLine(int& outX, int& outY, int& outCode, int x, int y, int direction, int kind, bool passWalls,
                   bool passHeroine) const;

    // Changes of the floor.
    void SetTile(int x, int y, BYTE kind);
    void MarkRoomFloor(int x, int y);
    // Room floor marked as walked becomes plain room floor again.
    void UnmarkRoomFloor(int x, int y);
    void BreakWalls(int x0, int y0, int x1, int y1, bool popups);
    void DrainWaterCell(int x, int y);
    void DrainWater();
    void MakeBigRoom();
    void MakeSingleRoom();
    void WallsToWater();
    void ScatterTraps(int x0, int y0, int x1, int y1, int lo, int hi);

    // Temporary tiles.
    TempTileResult PlaceTempTile(int x, int y, bool blocking, int turns, TempTileMode mode, bool drainWater);
    void AppendTempTile(const TempTile& entry);
    void TickTempTiles(int n);
    void RestoreExpiredTempTiles();
    void RestoreTempTileAt(int x, int y);

    // Digging through walls, driven once a frame by the heroine's digging action.
    void StartDig(int x, int y, int direction);
    // True once the dig has ended.
    bool StepDig();

    // Edge and land masks of the wall and water cells of the rectangle (clamped to the grid).
    void Autotile(int x0, int y0, int x1, int y1);
    void AddRoom(int x0, int y0, int x1, int y1);
    void ClearRooms();
    void UpdateRoomPixelRects();

    void ResetFloorState(bool newRun, bool playback);

    // The floor's room, shop, house and water flags and counts back to none.

    void ClearFloorFlags();
    // Builds a new floor of the current floor settings with the game generator.
    void CreateFloor();

    // Advances the run clock and the total play clock by one frame.
    void TickClocks();
    static void AdvanceClock(PlayClock& clock, int hourCap);
    // Whether clock a is not shorter than clock b.
    static bool CompareClock(const PlayClock& a, const PlayClock& b);

    // Drawing, camera and lit area (screen pixels; lit rectangle 0 or 1).
    void Draw();
    void DrawTile(const TrapCell& trap, int x, int y, BYTE kind, BYTE mask, float depth, bool alternativePieces,
                  bool skipBase, float trapDepth);
    // Draws the scratch quad, its texture coordinates already set, over a pixel rectangle: lit inside
    // the lit area, darkColour outside it (0: not drawn there).
    void DrawQuad(IDirect3DBaseTexture9* texture, float x0, float y0, float x1, float y1, float depth, DWORD colour,
                  DWORD darkColour);
    // Draws a quad that overlaps a lit rectangle, cut along its edges.
    void DrawQuadLit(IDirect3DBaseTexture9* texture, const SpriteVertex (&sprite)[4], float x0, float y0, float x1,
                     float y1, int rect, DWORD litColour, DWORD darkColour);
    void UpdateWater();
    void UpdateWaterRect(bool force);
    void SetCamera(float px, float py, float cellPixelX, float cellPixelY, LitMode mode, float factor, int cx, int cy,
                   int direction, bool setLitCells, bool stepping);
    void SetLitArea(int ax, int ay, int bx, int by, LitMode mode);
    void SetLitRects(int ax, int ay, int bx, int by);
    void UpdateVisibleRange();

    BYTE TileAt(int x, int y) const { return tileKinds[CellIndex(x, y)]; }
    BYTE RoomIdAt(int x, int y) const { return roomIds[CellIndex(x, y)]; }

    SpriteVertex quad[4];  // the scratch quad of the map's drawing
    ShopGuardPost guardPosts[kMaxGuardPosts];
    PlayClock runClock;
    float cameraX, cameraY;              // the world pixel at the screen's top-left corner
    float screenOffsetX, screenOffsetY;  // the screen position of the first visible cell
    CTexture* tileSheet;  // kMapSheetEntry; other parts borrow it for map-sheet pieces
    TempTile* tempTileHead;
    TempTile* tempTileTail;
    // Texture coordinates of the sheet's pieces for the four corners of a quad.
    float wallEdgeU[12][4], waterEdgeU[12][4], wallEdgeV[12][4], waterEdgeV[12][4];
    float tileU[8][4], tileV[4];
    float waterU[4], waterV[4];
    float stairsU[4], stairsV[4];
    PixelRect roomPixelRects[kMaxRooms];  // rooms widened by the margin, in world pixels
    PixelRect litRects[2];                // screen pixels
    PixelRect slideStart;                 // world pixels
    PixelRect slideEnd;
    float waterOriginX, waterOriginY;  // sheet pixels
    float snappedCameraX, snappedCameraY;
    PixelRect corridorRects[2];  // world pixels
    unsigned int waterCounter;
    DWORD runSeeds[2];  // the game generator's seed words of the run's first floor
    CellRect rooms[kMaxRooms];
    CellRect litCells;
    CellRect shopRect;
    CellRect houseRect;
    int entranceX[kMaxEntrances];
    int entranceY[kMaxEntrances];
    CellRect visibleCells;  // x1 and y1 exclusive
    int roomCount;
    int roomMargin;
    int currentRoom;
    int litRectCount;
    int initialRoomCount;
    int stairsX, stairsY;
    int guardPostCount;
    DigState digState;
    int digCounter, digX, digY, digDirection;
    int floorNumber;
    int shopRoom;
    int houseRoom;
    int entranceCount;
    int themedHouseKind;
    int tempTileCount;
    BYTE tileKinds[kMapCells];
    BYTE edgeMasks[kMapCells];
    BYTE landMasks[kMapCells];
    BYTE roomIds[kMapCells];
    InitialRoom initialRooms[kMaxRooms];  // the room list as the floor was built
    bool hasWater;
    bool isBigRoom;
    bool wallsBecameWater;
    bool hasShop;
    bool isSingleKindShop;
    bool hasMonsterHouse;
    bool monsterHouseWoken;
    bool isThemedMonsterHouse;
    bool hasSpecialEnemy;

private:
    // Rooms with their cell counts for weighted picks of a cell.
    struct RoomCells {
        CellRect rects[kMaxRooms];
        int weights[kMaxRooms];
        int count;
        int total;
    };
    struct PickedCell {
        int x;
        int y;
        int index;
    };

    bool IsOccupied(int x, int y) const;
    bool HasItem(int x, int y) const;
    bool HasTrap(int x, int y) const;
    bool HasMimic(int x, int y) const;
    bool IsFloorItemCapReached() const;
    bool IsInInitialRoom(int x, int y) const;
    bool IsHeroineBlind() const;
    void SetKind(int x, int y, BYTE kind) { tileKinds[CellIndex(x, y)] = kind; }
    BYTE ComputeMask(int x, int y, bool landOnly) const;
    void RefreshMiniMapCell(int x, int y);
    void RefreshMiniMapRect(int x0, int y0, int x1, int y1);

    void SetUpDrawing();
    void SetPieceCoords();
    void SetQuadTexCoords(const float (&u)[4], const float (&v)[4]);
    IDirect3DBaseTexture9* SetBasePiece(const TrapCell* trap, BYTE kind, bool explored, bool alternativePieces);
    void DrawEdges(bool wall, BYTE mask, float sx, float sy, float depth);
    // During a diagonal step the lit cell is clipped to the corridor rectangles named here.
    struct CellLitFlags {
        bool useFirst = false;
        bool useSecond = false;
        bool stepping = false;
    };
    void SetCellLit(float cellPixelX, float cellPixelY, int direction, int slot, CellLitFlags flags);
    bool IsInsideLit(int rect, float x0, float y0, float x1, float y1) const;
    bool OverlapsLit(int rect, float x0, float y0, float x1, float y1) const;

    void AddTempTile(int x, int y, int timer, BYTE savedKind);
    void UnlinkTempTile(TempTile* entry);
    void FreeTempTiles();
    void RestoreOldestTempTile();

    bool IsDiggable(int x, int y) const;
    void DigStep(bool advance);
    void DigRest();

    // Floor creation
    void ClearFloor();
    void MakeWholeFloorOneRoom();
    void BuildLayout();
    void AddWater();
    void ListRoomEntrances();
    bool IsRoomEntrance(int x, int y) const;
    void PlaceShop();
    void RemoveDuplicatePost();
    int FindRoomIndex(const CellRect& rect) const;
    void CopyInitialRooms();
    RoomCells CollectRoomCells(bool skipShop, bool skipHouse, int margin) const;
    static PickedCell PickRoomCell(const RoomCells& rooms, int r);
    void PlaceStartAndStairs();
    void PlaceObstacles();
    void PlaceMonsterHouse();
    bool PickThemedHouse();
    void FillMonsterHouse();
    void FindPassableNear(int& x, int& y, const CellRect& rect) const;
    void Populate();
    void PlaceEnemy(const RoomCells& rooms, int kind);
};
