// A small scripted player for the headless game. On each floor she strikes once, collects up to
// eight items (striking what stands in her way), uses the item menu and takes the stairs; on the
// floor she is told to stop on she gives up. Her keys follow only from what the game shows, so a
// run played from the same seeds and dungeon is the same every time.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/types.h"

class HeadlessGame;

// The keys a scripted player presses: action-key bits and direction bits.
constexpr int kKeyAttack = 1 << 0;  // also the menus' decide key
constexpr int kKeyCancel = 1 << 1;
constexpr int kKeyMenu = 1 << 2;
constexpr int kKeyTurn = 1 << 3;
constexpr int kKeyShoot = 1 << 5;
constexpr int kUp = 1;
constexpr int kDown = 2;

struct ScriptedRunPlan {
    int giveUpFloor = 0;  // she gives up on this floor, or on the dungeon's last floor when 0
    int frameLimit = 0;
    std::function<void()> beforeFrame;  // called before every frame of the run
};

// Starts a run of the dungeon image and plays it until the result sequence opens, an error is
// reported or the frame limit is reached. False when the run could not start.
bool PlayScriptedRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, const ScriptedRunPlan& plan);

// Feeds the keys of the next frame and runs it.
void RunFrameWithKeys(HeadlessGame& game, int keys, int directions);

// Pieces of the scripted player, for players of other floors.
// Whether a peaceful enemy (a shopkeeper) stands on the cell.
bool IsPeacefulAt(int x, int y);
// The first 4-way step from the heroine toward the nearest cell that `wanted` accepts (walking round
// water and shopkeepers); -1 when none.
int StepToward(const std::function<bool(int, int)>& wanted);
// The keys (action keys, directions) of a step in the direction; when an enemy stands there, a turn
// toward it (the direction with the turn key held, which takes no turn) and then a blow.
std::pair<int, int> Go(int direction);
// The menu keys, after the menu key, that give up the run in the other menu.
std::vector<std::pair<int, int>> GiveUpScript();
