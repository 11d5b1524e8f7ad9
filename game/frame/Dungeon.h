// The floor layout generator: splits the interior into areas, puts a room (or a one-cell point) in
// each, joins them by corridors along the split lines, and draws the water layout. Every draw comes
// from the game generator in a fixed order, so the same seeds give the same floor.
#pragma once

#include "frame/LayoutRecords.h"
#include "frame/TileKind.h"

#include <cstdint>

class CDungeon {
public:
    CDungeon();

    // A new layout into the floor grid and the area records; on any dead end the fixed four-room
    // layout instead. Never fails to its caller.
    void CreateLayout();
    // Zeroes the layout records and the floor grid (not the water layout or the split depth).
    void ClearLayout();
    // The fallback: four rooms joined by four straight corridors, without doors, neighbours or
    // segments, and without a draw.
    void CreateFixedLayout();

    // A new water layout of lakes and channels into the water grid.
    void CreateWaterway();
    // Turns every wall of the given tile grid that lies under water into water.
    void SetWaterway(BYTE* tileKinds) const;

    DungeonPartition partitions[kLayoutMaxPartitions];
    DungeonJunction junctions[kLayoutMaxJunctions];
    DungeonArea areas[kLayoutMaxAreas];
    DungeonCorridor segments[kLayoutMaxSegments];
    DungeonLake lakes[kLayoutMaxLakes];
    int order[kLayoutMaxAreas];  // areas by ascending size while rooms are placed
    int scratch[kLayoutMaxAreas];
    int partitionCount;
    int junctionCount;
    int areaCount;
    int minSplitDepth;
    int roomCount;
    int segmentCount;
    int lakeCount;
    BYTE floorGrid[kMapCells];  // 1 floor, 0 wall
    BYTE waterGrid[kMapCells];  // 1 water

private:
    // Thrown when the generation hits a limit or a dead end; CreateLayout then builds the fixed
    // layout, so no partial layout survives.
    struct DeadEnd {};

    struct Point {
        int x;
        int y;
    };
    struct Door {
        int x;
        int y;
        int side;
    };
    // Where a corridor search is heading: door B on its line, the point where it meets the line,
    // and the rectangle the turning points must lie in.
    struct RouteGoal {
        Door door;
        int line;
        Point target;
        int rectX0, rectY0, rectX1, rectY1;
    };

    // Areas and rooms
    void Split(int x0, int y0, int x1, int y1, int depth, bool vertical);
    bool DecideSplit(int length, int depth);
    int DrawSplitOffset(int freedom);
    void AddPartition(int x0, int y0, int x1, int y1, int pos, bool vertical);
    void AddJunction(int x, int y, int partition, int direction);
    void AddArea(int x0, int y0, int x1, int y1);
    void LinkAreas(int a, int b, int side);
    void FindSidePartitions();
    void ListJunctions();
    void PlaceRooms();
    void SortAreasBySize(int lo, int hi);
    void MergeAreasBySize(int lo, int mid, int hi);
    static int RoomSize(int length);
    static int RoomOffset(int slack);
    void DrawRooms();

    // Doors, corridors and connectivity
    void ConnectAreas();
    void Connect(int a, int b, int side, int keepSideChance);
    bool IsConnected(int a, int b) const;
    Door MakeDoor(int area, int wantedSide, int keepSideChance);
    Point PlaceDoor(int area, int side, int q0, int q1);
    bool HasDoor(int area, int x, int y, int side) const;
    Point ProjectToPartition(const Door& door, int line) const;
    bool Route(Point from, int legSide, int line, bool startIsDoor, const RouteGoal& goal, int depth);
    bool CanGo(const DungeonJunction& junction, int direction, int line, const RouteGoal& goal) const;
    bool CanTurn(const DungeonJunction& junction, int line, const RouteGoal& goal) const;
    void AddCorridor(Point u, Point v, int uSide, int line, bool uIsDoor, bool vIsDoor, int vSide, Point meeting);
    void AddSegment(Point from, Point to, int side, int line, bool startIsDoor, bool endIsDoor);
    void ConnectAll();
    int MarkReachable(int area, std::uint32_t& marks) const;
    void AddLoops();
    int PathLength(int from, int to) const;
    int SearchPath(int pos, int target, int sum, std::uint32_t& marks, int& best) const;
    void DrawCorridors();
    void DrawCorridor(const DungeonCorridor& segment);
    void AddMeanders();
    void MeanderSegment(const DungeonCorridor& segment);
    void MeanderFromDoor(Point door, Point goal, int firstDirection);
    void Meander(Point from, Point goal, int direction, int nextDirection, int kind);

    // Water
    Point RandomWaterPoint(Point from);
    void DrawLake(DungeonLake& lake, int lakes);
    void DrawChannel(Point from, Point to);

    // Grid fills, inclusive of both ends; nothing when from lies beyond to.
    static void FillColumn(BYTE* grid, int x, int fromY, int toY, BYTE value);
    static void FillRow(BYTE* grid, int y, int fromX, int toX, BYTE value);
};
