// The game's side of the test: a run of a custom dungeon file started as the game starts one, and
// what its first floors hold. Kept apart from the editor's headers, whose item tables are declared
// differently from the game's.
#pragma once

#include <string>
#include <vector>

struct SeenEnemy {
    int kind;
    int maxHp;
    int attack;
};

// An item made from one of the floor's sets.
struct SeenItem {
    int category;
    int kind;
    bool fromShopSet;  // else from the item set
};

struct PlayedFloor {
    int number = 0;
    std::vector<SeenEnemy> enemies;  // the acting list, in order
    std::vector<SeenItem> items;
    std::vector<int> trapKinds;  // of every trap cell
};

struct PlayedRun {
    bool started = false;
    std::u16string dungeonName;
    int floorCount = 0;
    std::vector<PlayedFloor> floors;
    std::vector<int> errorCodes;  // reported by the game
};

// Starts a run of the file on floor 1 and goes down floor by floor to floor `floors`.
PlayedRun PlayFirstFloors(const std::u16string& path, int floors);
