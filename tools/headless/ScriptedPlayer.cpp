/*
 * Plays a dungeon by reading the game's state and answering with keys. Each pass of
 * PlayScriptedRun looks at the heroine's action state, takes keys from ChooseCommand or
 * ChooseMenuKey, and hands them to RunFrameWithKeys, which puts them in the fake input's script
 * and runs a frame. A FloorPlan carries what is done and what is still wanted from pass to pass
 * and starts afresh on each floor. Movement rests on StepToward, a breadth-first search, and on
 * Go, which turns a direction into keys.
 */
#include "headless/ScriptedPlayer.h"

#include <algorithm>
#include <array>
#include <deque>

#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "headless/HeadlessGame.h"

namespace {

// Indexed by direction, starting at up and going round by way of left: 0 is up, 2 left, 4 down, 6
// right, and the odd ones are diagonals that hold two bits. Go uses the same index for
// kDirectionDx and kDirectionDy, so the orders must agree.
constexpr int kDirectionBits[8] = {1, 1 | 4, 4, 2 | 4, 2, 2 | 8, 8, 1 | 8};
constexpr int kOrthogonal[4] = {0, 2, 4, 6};
constexpr int kMaxPickUps = 8;
constexpr int kMenuPresses = 6;
constexpr int kReleaseFrames = 4;
// From command 301 on a floor, items are ignored and she heads for the menu and the stairs.
constexpr int kFloorCommandBudget = 300;

using Keys = std::pair<int, int>;  // action keys, directions

// What the player still wants on the current floor.
struct FloorPlan {
    int floor = 0;
    int lastFloor = 0;  // the floor she gives up on
    bool attacked = false;
    bool menuUsed = false;
    int pickUps = 0;
    int commands = 0;
    bool inMenu = false;
    std::vector<Keys> menuScript;  // the keys for the next menu the player opens
    std::size_t menuStep = 0;
    int menuWait = 0;
};

// The item menu: the inventory, its first item's first command (equipping or taking off the
// weapon) and whatever that asks.
std::vector<Keys> ItemMenuScript()
{
    return std::vector<Keys>(5, Keys{kKeyAttack, 0});
}

Keys OpenMenu(FloorPlan& plan, std::vector<Keys> script)
{
    // The script is stored now but played later, once the menu state is reached and ChooseMenuKey
    // is called.
    plan.menuScript = std::move(script);
    return {kKeyMenu, 0};
}

// The keys for the command state: one command a call.
Keys ChooseCommand(FloorPlan& plan)
{
    ++plan.commands;
    if (!plan.attacked) {
        plan.attacked = true;
        return {kKeyAttack, 0};
    }
    const bool overBudget = plan.commands > kFloorCommandBudget;
    if (!overBudget && plan.pickUps < kMaxPickUps) {
        const int step = StepToward([](int x, int y) { return g_pItem->GetFloorItem(x, y) != nullptr; });
        if (step >= 0) {
            ++plan.pickUps;
            return Go(step);
        }
    }
    if (!plan.menuUsed) {
        plan.menuUsed = true;
        return OpenMenu(plan, ItemMenuScript());
    }
    if (g_pMap->floorNumber >= plan.lastFloor) {
        return OpenMenu(plan, GiveUpScript());
    }
    // StepToward never accepts the cell she stands on, so on the stairs themselves it gives -1.
    // The fallback then cycles through directions 0, 2, 4 and 6 with the command count: command 7
    // gives 7 % 4 * 2 = 6.
    const int step = StepToward([](int x, int y) { return x == g_pMap->stairsX && y == g_pMap->stairsY; });
    return Go(step >= 0 ? step : plan.commands % 4 * 2);
}

// In a menu: the planned script, one key every other frame, then back out. A menu that opened by
// itself (the stairs underfoot) takes its first entry, going down, except on the last floor, where
// the run ends by giving up.
Keys ChooseMenuKey(FloorPlan& plan)
{
    if (!plan.inMenu) {
        plan.inMenu = true;
        plan.menuStep = 0;
        plan.menuWait = 0;
        // An empty script means that no OpenMenu call led here, so the menu opened by itself.
        if (plan.menuScript.empty()) {
            const bool lastFloor = g_pMap->floorNumber >= plan.lastFloor;
            plan.menuScript = {{lastFloor ? kKeyCancel : kKeyAttack, 0}};
        }
    }
    if (plan.menuStep < plan.menuScript.size()) {
        return plan.menuScript[plan.menuStep++];
    }
    // With the script used up, only every sixth call presses cancel; the calls between press
    // nothing and give the menu time to react.
    return {++plan.menuWait % kMenuPresses == 0 ? kKeyCancel : 0, 0};
}

}  // namespace

bool IsPeacefulAt(int x, int y)
{
    EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    return enemy != nullptr && g_pEnemy->HasTrait(enemy, TraitPeaceful);
}

Keys Go(int direction)
{
    const CCharacter& h = *g_pCharacter;
    // An occupied cell takes two calls: the first turns her toward the enemy, and the next finds
    // her facing it and strikes.
    if (g_pEnemy->GetEnemyAt(h.cellX + kDirectionDx[direction], h.cellY + kDirectionDy[direction]) != nullptr) {
        return h.facing == direction ? Keys{kKeyAttack, 0} : Keys{kKeyTurn, kDirectionBits[direction]};
    }
    return {0, kDirectionBits[direction]};
}

// Each cell in the array holds the direction of the first step on the way to it, -1 for the start
// and -2 for cells not reached yet. Cells leave the queue in order of distance, so the first
// accepted one is a nearest one. Other enemies do not block the way, since Go strikes them.
int StepToward(const std::function<bool(int, int)>& wanted)
{
    const CCharacter& h = *g_pCharacter;
    std::array<int, kMapWidth * kMapHeight> first;
    first.fill(-2);
    std::deque<std::pair<int, int>> open{{h.cellX, h.cellY}};
    first[h.cellX * kMapHeight + h.cellY] = -1;
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        if ((x != h.cellX || y != h.cellY) && wanted(x, y)) {
            return first[x * kMapHeight + y];
        }
        for (const int direction : kOrthogonal) {
            const int nx = x + kDirectionDx[direction];
            const int ny = y + kDirectionDy[direction];
            // The bounds tests must stay in front, as they guard the array index and the map calls
            // behind them.
            if (nx < 0 || ny < 0 || nx >= kMapWidth || ny >= kMapHeight || first[nx * kMapHeight + ny] != -2 ||
                !g_pMap->IsWalkable(nx, ny) || g_pMap->IsWater(nx, ny) || IsPeacefulAt(nx, ny)) {
                continue;
            }
            // Neighbours of the start record their own direction and later cells inherit it: a
            // cell reached by going 2 and then 0 holds 2. Marking a cell as it is queued keeps it
            // from being queued twice.
            first[nx * kMapHeight + ny] = first[x * kMapHeight + y] == -1 ? direction : first[x * kMapHeight + y];
            open.emplace_back(nx, ny);
        }
    }
    return -1;
}

std::vector<std::pair<int, int>> GiveUpScript()
{
    // Ten presses that depend on the order of the menu entries: two down and decide, four down and
    // decide, then up and decide with the turn key held.
    std::vector<Keys> script{{0, kDown}, {0, kDown}, {kKeyAttack, 0}};
    script.insert(script.end(), 4, Keys{0, kDown});
    script.insert(script.end(), {{kKeyAttack, 0}, {0, kUp}, {kKeyAttack | kKeyTurn, 0}});
    return script;
}

void RunFrameWithKeys(HeadlessGame& game, int keys, int directions)
{
    FakeKeyInput& input = game.engine.keys;
    // The next Update reads the entry whose index is the number of updates so far. After 12
    // updates the script is resized to 13 and entry 12 is set; any entries planned beyond it are
    // dropped.
    input.script.resize(static_cast<std::size_t>(input.updates) + 1);
    input.script[static_cast<std::size_t>(input.updates)] = {keys, directions};
    game.RunFrames(1);
}

bool PlayScriptedRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, const ScriptedRunPlan& runPlan)
{
    if (!g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), 0, false)) {
        return false;
    }
    g_gameMode = GAMEMODE_DUNGEON;
    const int floorCount = g_pFloorData->basic.floorCount;
    // Zero means the last floor, and a larger number than the dungeon has is cut to it: 99 in a
    // dungeon of 20 floors gives 20.
    const int lastFloor = runPlan.giveUpFloor > 0 ? std::min(runPlan.giveUpFloor, floorCount) : floorCount;
    FloorPlan plan;
    for (int frame = 0; frame < runPlan.frameLimit && !g_hasError; ++frame) {
        const CCharacter& h = *g_pCharacter;
        if (runPlan.beforeFrame) {
            runPlan.beforeFrame();
        }
        if (h.actionState == StateResult) {
            break;
        }
        if (plan.floor != g_pMap->floorNumber) {
            plan = FloorPlan{};
            plan.floor = g_pMap->floorNumber;
            plan.lastFloor = lastFloor;
        }
        Keys keys{0, 0};
        if (h.actionState == StateCommand) {
            keys = ChooseCommand(plan);
        } else if (h.actionState == StateMenu) {
            keys = ChooseMenuKey(plan);
        } else if (plan.inMenu) {
            // Clearing the script lets the next menu that opens by itself be recognised. The
            // inMenu test matters: a script just stored by OpenMenu must survive the frames before
            // its menu appears.
            plan.inMenu = false;
            plan.menuScript.clear();
        }
        RunFrameWithKeys(game, keys.first, keys.second);
        // A key is pressed for one frame; the next frames let it go (a menu window takes a few to open).
        for (int rest = 0; rest < kReleaseFrames && (keys.first != 0 || keys.second != 0); ++rest) {
            // A key counts as triggered only if it was up the frame before, so without these
            // frames the five equal presses of ItemMenuScript would register as one.
            RunFrameWithKeys(game, 0, 0);
        }
    }
    // True says only that the run started; after an error or at the frame limit it is true as
    // well.
    return true;
}
