// The records of the floor layout generator: split lines, the points where they meet, the areas
// with their rooms and doors, corridor segments and lakes.
#pragma once

constexpr int kLayoutMaxPartitions = 32;
constexpr int kLayoutMaxJunctions = 64;
constexpr int kLayoutMaxAreas = 32;
constexpr int kLayoutMaxLinks = 32;  // neighbours, connections and doors of one area
constexpr int kLayoutMaxSegments = 256;
constexpr int kLayoutMaxRooms = 16;
constexpr int kLayoutMaxLakes = 3;

// One split line, one cell thick.
struct DungeonPartition {
    int junctions[kLayoutMaxJunctions];  // junctions on the line
    int x0, y0, x1, y1;                  // the line's rectangle
    int junctionCount;
    bool vertical;
};

// A point where lines end or meet; only the directions 0, 2, 4 and 6 are used.
struct DungeonJunction {
    int partition[8];  // per direction, the line that leaves the point that way
    int x, y;
    bool open[8];
};

// A leaf rectangle of the split with its room (or one-cell point) and doors.
struct DungeonArea {
    int neighbour[kLayoutMaxLinks];
    int neighbourSide[kLayoutMaxLinks];
    int connected[kLayoutMaxLinks];
    int sidePartition[8];  // per side, the line running along it
    int doorX[kLayoutMaxLinks], doorY[kLayoutMaxLinks], doorSide[kLayoutMaxLinks];
    int neighbourCount, connectedCount;
    int x0, y0, x1, y1, width, height, size;
    int roomX0, roomY0, roomX1, roomY1, roomWidth, roomHeight;
    int doorCount;
    int centreX, centreY;
    bool hasRoom;
    bool hasSide[8];
};

// One corridor segment; side is the direction of its first leg (a door's side when it starts at one).
struct DungeonCorridor {
    int x0, y0;
    int x1, y1;
    int side;
    int partition;
    bool startIsDoor;
    bool endIsDoor;
};

struct DungeonLake {
    int x0, y0, x1, y1;
    int width, height;
    int centreX, centreY;
    int limit;  // the scaled squared radius
};
