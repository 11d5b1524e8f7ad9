#include "support/ScriptedRun.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <deque>
#include <functional>

#include "Vemo.h"
#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MessageWindow.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "support/HeadlessGame.h"

namespace {

constexpr int kKeyAttack = 1 << 0;
constexpr int kKeyMenu = 1 << 2;
constexpr int kKeyCancel = 1 << 1;
constexpr int kKeyTurn = 1 << 3;
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kDirectionBits[8] = {1, 1 | 4, 4, 2 | 4, 2, 2 | 8, 8, 1 | 8};
constexpr int kOrthogonal[4] = {0, 2, 4, 6};
constexpr int kMaxPickUps = 8;
constexpr int kMenuPresses = 6;
constexpr int kReleaseFrames = 4;
constexpr int kFloorCommandBudget = 300;
constexpr int kBuiltInDungeonEntry = 3;
constexpr int kMoneyTopRange = 7;
constexpr DWORD kItemSeed = 0x5EED17E5;

using Keys = std::pair<int, int>;  // action keys, directions

// What the player still wants on the current floor.
struct FloorPlan {
    int floor = 0;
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
    if (g_pMap->floorNumber >= g_pFloorData->basic.floorCount) {
        return OpenMenu(plan, GiveUpScript());
    }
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
        if (plan.menuScript.empty()) {
            const bool lastFloor = g_pMap->floorNumber >= g_pFloorData->basic.floorCount;
            plan.menuScript = {{lastFloor ? kKeyCancel : kKeyAttack, 0}};
        }
    }
    if (plan.menuStep < plan.menuScript.size()) {
        return plan.menuScript[plan.menuStep++];
    }
    return {++plan.menuWait % kMenuPresses == 0 ? kKeyCancel : 0, 0};
}

void Append(std::vector<int>& out, std::initializer_list<int> values)
{
    out.insert(out.end(), values);
}

}  // namespace

bool IsPeacefulAt(int x, int y)
{
    EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    return enemy != nullptr && g_pEnemy->HasTrait(enemy, TraitPeaceful);
}

std::pair<int, int> Go(int direction)
{
    CCharacter& h = *g_pCharacter;
    if (g_pEnemy->GetEnemyAt(h.cellX + kDirectionDx[direction], h.cellY + kDirectionDy[direction]) != nullptr) {
        h.facing = direction;  // the blow records the facing it is made in
        return {kKeyAttack, 0};
    }
    return {0, kDirectionBits[direction]};
}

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
            if (nx < 0 || ny < 0 || nx >= kMapWidth || ny >= kMapHeight || first[nx * kMapHeight + ny] != -2 ||
                !g_pMap->IsWalkable(nx, ny) || g_pMap->IsWater(nx, ny) || IsPeacefulAt(nx, ny)) {
                continue;
            }
            first[nx * kMapHeight + ny] = first[x * kMapHeight + y] == -1 ? direction : first[x * kMapHeight + y];
            open.emplace_back(nx, ny);
        }
    }
    return -1;
}

std::vector<std::pair<int, int>> GiveUpScript()
{
    std::vector<Keys> script{{0, kDown}, {0, kDown}, {kKeyAttack, 0}};
    script.insert(script.end(), 4, Keys{0, kDown});
    script.insert(script.end(), {{kKeyAttack, 0}, {0, kUp}, {kKeyAttack | kKeyTurn, 0}});
    return script;
}

void RebuildFloorFromSeed(DWORD seed, int floor)
{
    CPlayDungeon& run = *g_pPlayDungeon;
    const bool newRun = floor == 1;
    run.seed0 = seed;
    run.seed1 = static_cast<DWORD>(floor);
    run.musicSeed = seed ^ static_cast<DWORD>(floor);
    g_pRandom->Seed(run.seed0, run.seed1);  // whatever the reset draws, it draws alike
    if (newRun) {
        g_pItem->StartRun(true, kItemSeed);
    }
    run.ResetAll(newRun, false);
    run.BuildSeededFloor(newRun);
}

bool RebuildNewFloorFromSeed(std::optional<DWORD> seed, int& builtFloor)
{
    if (g_pMap->floorNumber == builtFloor) {
        return false;
    }
    builtFloor = g_pMap->floorNumber;
    if (seed) {
        RebuildFloorFromSeed(*seed, builtFloor);
    }
    return true;
}

void RunFrameWithKeys(HeadlessGame& game, int keys, int directions)
{
    FakeKeyInput& input = game.engine.keys;
    input.script.resize(static_cast<std::size_t>(input.updates) + 1);
    input.script[static_cast<std::size_t>(input.updates)] = {keys, directions};
    game.RunFrames(1);
}

void NoteFloorEnd(std::vector<FloorEndState>& ends)
{
    const int state = g_pCharacter->actionState;
    if ((state == StateStairs || state == StateResult) && (ends.empty() || ends.back().floor != g_pMap->floorNumber)) {
        ends.push_back(CaptureFloorEnd());
    }
}

FloorEndState CaptureFloorEnd()
{
    FloorEndState state;
    const CCharacter& h = *g_pCharacter;
    state.floor = g_pMap->floorNumber;
    Append(state.heroine, {h.cellX, h.cellY, h.facing, h.level, h.hp, h.maxHp, h.belly, h.maxBelly, h.hungerCounter,
                           h.strength, h.maxStrength, h.exp, h.gold, h.itemCount, h.floorTurns,
                           static_cast<int>(h.conditions), h.debt});
    state.inventory.resize(static_cast<std::size_t>(CCharacter::kMaxItems) * kItemDataSize);
    for (int i = 0; i < CCharacter::kMaxItems; ++i) {
        WriteItemData(h.items[i], state.inventory.data() + i * kItemDataSize);
    }
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        Append(state.enemies, {enemy->kind, enemy->x, enemy->y, enemy->hp});
    }
    for (const ItemData* item = g_pItem->FloorHead(); item != nullptr; item = item->next) {
        Append(state.items, {item->category, item->kind, item->cellX, item->cellY, item->count});
    }
    state.ident.resize(CItem::kSnapshotSize);
    g_pItem->WriteIdentSnapshot(state.ident.data());
    CRandom copy = *g_pRandom;
    for (int i = 0; i < 4; ++i) {
        state.nextDraws.push_back(copy.Next16());
    }
    return state;
}

std::vector<BYTE> MakeTestDungeon(int floors)
{
    int size = 0;
    void* data = g_pFilePack->LoadData(0, kBuiltInDungeonEntry, &size, false, nullptr);
    if (data == nullptr) {
        return {};
    }
    const bool loaded = g_pFloorData->Load(data, static_cast<unsigned>(size));
    g_pFilePack->FreeData(data);
    if (!loaded) {
        return {};
    }
    CFloorData& dungeon = *g_pFloorData;
    dungeon.basic.floorCount = floors;
    dungeon.basic.hasStartWeapon = dungeon.basic.hasStartShield = 1;
    dungeon.basic.autoSpawnTurns = 0;
    for (int floor = 1; floor <= floors; ++floor) {
        FloorSettings& settings = dungeon.floors[floor];
        settings.shopLevel = 0;  // no keeper guards a shop yet
        settings.bigRoomLevel = 0;
        settings.monsterHouseLevel = 0;
        settings.itemCountLevel = 7;
        settings.enemyCountLevel = 0;  // the enemies' own attacks are not finished yet: she would die
    }
    for (ItemSet* set : {&dungeon.itemSets[0], &dungeon.shopSets[0]}) {
        std::memset(set->weights, 0, sizeof set->weights);
        set->weights[ItemArrows][0] = 100;
    }
    dungeon.itemSets[0].weights[ItemMoneyOrTrap][kMoneyTopRange] = 20;
    for (FloorSettings& settings : dungeon.floors) {
        settings.itemSetNumber = settings.shopSetNumber = 1;
    }
    std::vector<BYTE> image;
    BuildDungeonImage(dungeon, image);
    return image;
}

std::vector<FloorEndState> PlayScriptedRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, int frameLimit,
                                           std::optional<DWORD> seed)
{
    std::vector<FloorEndState> ends;
    if (!g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), 0, false)) {
        return ends;
    }
    g_gameMode = GAMEMODE_DUNGEON;
    FloorPlan plan;
    int builtFloor = 0;
    for (int frame = 0; frame < frameLimit && !g_hasError; ++frame) {
        const CCharacter& h = *g_pCharacter;
        RebuildNewFloorFromSeed(seed, builtFloor);
        NoteFloorEnd(ends);
        if (h.actionState == StateResult) {
            break;
        }
        if (plan.floor != g_pMap->floorNumber) {
            plan = FloorPlan{};
            plan.floor = g_pMap->floorNumber;
        }
        Keys keys{0, 0};
        if (h.actionState == StateCommand) {
            keys = ChooseCommand(plan);
        } else if (h.actionState == StateMenu) {
            keys = ChooseMenuKey(plan);
        } else if (plan.inMenu) {
            plan.inMenu = false;
            plan.menuScript.clear();
        }
        RunFrameWithKeys(game, keys.first, keys.second);
        // A key is pressed for one frame; the next frames let it go (a menu window takes a few to open).
        for (int rest = 0; rest < kReleaseFrames && (keys.first != 0 || keys.second != 0); ++rest) {
            RunFrameWithKeys(game, 0, 0);
        }
    }
    return ends;
}
