/*
 * Builds a small dungeon arranged to bring about particular encounters and plays it by fixed
 * rules, logging what was seen. Floors 1 and 2 hold an arrow shooter and an item thief; floor 3
 * has a shop, where the run buys, sells, talks and gives up. MakeEncounterDungeon returns the
 * image that PlayEncounterRun starts from. On each pass of its loop the state of the game is
 * observed, a due suspension is carried out, and one key press is chosen from the heroine's state
 * and a Plan. The Plan remembers what has been done on the current floor and starts afresh on the
 * next.
 */
#include "EncounterRun.h"

#include <algorithm>
#include <cstring>

#include "Vemo.h"
#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "common/MonsterActions.h"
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
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "headless/HeadlessGame.h"

namespace {

constexpr int kMonsterFloors = 2;
constexpr int kShopFloor = 3;
constexpr int kMoneyTopRange = 7;
constexpr int kSpawnWeightLevel = 5;
constexpr int kFewEnemies = 1;  // 4 to 8
constexpr int kAlways = 100;
constexpr int kSometimes = 25;
// Past this many commands on a monster floor she stops fighting and collecting and makes for the
// stairs; in the shop she stops walking toward the shopkeeper.
constexpr int kFloorCommandBudget = 250;
constexpr int kMaxPickUps = 4;
constexpr int kMaxShots = 1;
constexpr int kShotRange = 8;
constexpr int kReleaseFrames = 4;
constexpr int kMenuPresses = 6;
// Item scripts reach a row by pressing down from the top and do not change tabs, so only the first
// ten slots are used.
constexpr int kInventoryTabRows = 10;

using Keys = std::pair<int, int>;

// The first kind of the dungeon whose special action is `action`, weakened so that she survives
// its blows and kills it with a few of hers, and made to try its action whenever she is in sight,
// and with the chance given when she is in reach (else it strikes).
int PrepareKind(CFloorData& dungeon, int action, int chanceInReach)
{
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        EnemyParam& param = dungeon.enemyParams[kind];
        // The kind that marks an empty slot is passed over even if its action matches, since a
        // floor could not be given it as a monster.
        if (param.specialAction != action || kind == kEmptyEnemySlotKind) {
            continue;
        }
        param.hitPoints = 12;
        param.attack = 4;
        param.defence = 0;
        param.specialUses = 0;
        param.specialHpHigh = 100;
        param.specialHpLow = 0;
        param.specialChanceInReach = chanceInReach;
        param.specialChanceInSight = kAlways;
        // Woken by being placed, by her entering the room and by her standing next to it, so the
        // encounter does not wait on a sleeping monster.
        param.wakeOnPlacement = param.wakeOnRoomEntry = param.wakeWhenAdjacent = kAlways;
        return kind;
    }
    // No kind has the action; MakeEncounterDungeon then returns an empty image.
    return -1;
}

// Empties every slot and its weight, so that a floor has just the kinds put in afterwards.
void ClearEnemySlots(FloorSettings& floor)
{
    std::fill(std::begin(floor.enemyKinds), std::end(floor.enemyKinds), kEmptyEnemySlotKind);
    std::fill(std::begin(floor.enemyWeightLevels), std::end(floor.enemyWeightLevels), 0);
}

// What the player is about on the current floor.
struct Plan {
    // Starts at 0, which differs from the first floor's number, so the first pass of the loop
    // already sets up a fresh plan.
    int floor = 0;
    int commands = 0;
    int pickUps = 0;
    int shots = 0;
    bool arrowsEquipped = false;
    bool bought = false;
    bool sold = false;
    bool talked = false;
    bool inMenu = false;
    // Filled by OpenMenu before the menu is open, played one key at a time by ChooseMenuKey, and
    // emptied in PlayEncounterRun when a state outside commands and menus follows. An empty script
    // on entering a menu means that the menu opened by itself.
    std::vector<Keys> menuScript;
    std::size_t menuStep = 0;
    int menuWait = 0;
};

bool IsHostileAt(int x, int y)
{
    const EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    return enemy != nullptr && !IsPeacefulAt(x, y);
}

// The first slot, from the top, whose item passes the test, or -1. The result is also the number
// of presses down that ItemCommandScript needs to reach it.
int FindSlot(bool (*wanted)(const ItemData&))
{
    const CCharacter& h = *g_pCharacter;
    for (int i = 0; i < h.itemCount && i < kInventoryTabRows; ++i) {
        if (wanted(h.items[i])) {
            return i;
        }
    }
    return -1;
}

bool IsLooseArrows(const ItemData& item) { return item.category == ItemArrows && !item.equipped; }
bool IsRiceBall(const ItemData& item) { return item.category == ItemRiceBall; }

// The inventory's row `slot`, then its command `command` (counted from the top of its list).
std::vector<Keys> ItemCommandScript(int slot, int command)
{
    // Slot 1 with command 2 gives attack, down, attack, down, down, attack: the first press enters
    // the inventory, the second chooses the item and the last chooses its command.
    std::vector<Keys> script{{kKeyAttack, 0}};
    script.insert(script.end(), static_cast<std::size_t>(slot), Keys{0, kDown});
    script.push_back({kKeyAttack, 0});
    script.insert(script.end(), static_cast<std::size_t>(command), Keys{0, kDown});
    script.push_back({kKeyAttack, 0});
    return script;
}

// Returns the key that opens the menu and leaves the script in the plan, to be played once her
// state has become the menu.
Keys OpenMenu(Plan& plan, std::vector<Keys> script)
{
    plan.menuScript = std::move(script);
    return {kKeyMenu, 0};
}

// The direction of an enemy in a straight, open line from her, within reach of an arrow; -1 when none.
int EnemyInLine()
{
    const CCharacter& h = *g_pCharacter;
    // Directions are tried in order and the first with a target wins, even if another has a nearer
    // one.
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        int x = h.cellX;
        int y = h.cellY;
        for (int distance = 1; distance <= kShotRange; ++distance) {
            StepCell(x, y, direction);
            if (!g_pMap->IsWalkable(x, y)) {
                break;
            }
            if (g_pEnemy->GetEnemyAt(x, y) != nullptr) {
                // A monster at distance 1 is left to AdjacentMonster. Any enemy ends the line, so
                // a peaceful one or one next to her hides whatever stands behind it.
                if (distance >= 2 && IsHostileAt(x, y)) {
                    return direction;
                }
                break;
            }
        }
    }
    return -1;
}

// A blow at a monster next to her, facing it; -1 when none stands there.
int AdjacentMonster()
{
    const CCharacter& h = *g_pCharacter;
    for (int direction = 0; direction < kDirectionCount; ++direction) {
        if (IsHostileAt(h.cellX + kDirectionDx[direction], h.cellY + kDirectionDy[direction])) {
            return direction;
        }
    }
    return -1;
}

Keys Face(int direction, int keys)
{
    g_pCharacter->facing = direction;  // the command records the facing it is made in
    return {keys, 0};
}

Keys ToStairs(const Plan& plan)
{
    const int step = StepToward([](int x, int y) { return x == g_pMap->stairsX && y == g_pMap->stairsY; });
    // With no way to the stairs she tries directions 0, 2, 4 and 6 in turn: the fifth command
    // gives 5 % 4 * 2 = 2. The changing direction keeps her from pushing at the same wall for
    // good.
    return Go(step >= 0 ? step : plan.commands % 4 * 2);
}

// The order of the tests is the order of priority: strike a neighbour, equip arrows, shoot, go for
// items, then the stairs. The budget switches off the blows and the collecting, while arrows are
// held back by their own limits, so a floor cannot keep her for ever by offering more to do.
Keys MonsterFloorCommand(Plan& plan)
{
    const bool overBudget = plan.commands > kFloorCommandBudget;
    if (const int direction = AdjacentMonster(); direction >= 0 && !overBudget) {
        return Face(direction, kKeyAttack);
    }
    if (!plan.arrowsEquipped) {
        if (const int slot = FindSlot(IsLooseArrows); slot >= 0) {
            // Set when the menu is asked for, not when the arrows are on, so it is tried once a
            // floor.
            plan.arrowsEquipped = true;
            return OpenMenu(plan, ItemCommandScript(slot, 0));  // 装備
        }
    }
    if (plan.arrowsEquipped && plan.shots < kMaxShots) {
        const int direction = EnemyInLine();
        // While kMaxShots is 1, a shot allowed at all is the first one, and the line test merely
        // picks its direction. With a higher limit the later shots would wait for a monster in
        // line.
        if (direction >= 0 || plan.shots == 0) {  // the first arrow flies at once, at a monster or not
            ++plan.shots;
            return Face(direction >= 0 ? direction : g_pCharacter->facing, kKeyShoot);
        }
    }
    if (!overBudget && plan.pickUps < kMaxPickUps && g_pCharacter->itemCount < kInventoryTabRows - 1) {
        const int step = StepToward([](int x, int y) { return g_pItem->GetFloorItem(x, y) != nullptr; });
        if (step >= 0) {
            // Counts commands spent walking toward items, not items taken: something six cells
            // away is approached four times and then left. The item count is kept below nine
            // beforehand, so what she gains stays within the rows FindSlot looks at.
            ++plan.pickUps;
            return Go(step);
        }
    }
    return ToStairs(plan);
}

// In the shop: take one of its goods, put her rice ball down for sale, talk to the shopkeeper from
// inside (the sale and the payment prompts are answered yes), then give up.
Keys ShopFloorCommand(Plan& plan)
{
    const CCharacter& h = *g_pCharacter;
    if (!plan.bought) {
        const int step = StepToward([](int x, int y) {
            const ItemData* item = g_pItem->GetFloorItem(x, y);
            return item != nullptr && item->unpaid && g_pMap->IsInShop(x, y);
        });
        // Walks on until a debt shows that goods were taken; ChooseMenuKey does the taking when
        // the menu opens underfoot. With no goods in reach she moves on without a purchase.
        if (step >= 0 && h.debt == 0) {
            return Go(step);
        }
        plan.bought = true;
    }
    if (!plan.sold) {
        plan.sold = true;
        const int slot = FindSlot(IsRiceBall);
        // The sale is tried once, because the flag is already set. It needs a debt and a bare cell
        // under her to put the rice ball on.
        if (slot >= 0 && h.debt > 0 && g_pItem->GetFloorItem(h.cellX, h.cellY) == nullptr) {
            return OpenMenu(plan, ItemCommandScript(slot, 2));  // 食べる, 投げる, 置く
        }
    }
    if (!plan.talked) {
        for (int direction = 0; direction < kDirectionCount; ++direction) {
            if (g_pMap->IsInShop(h.cellX, h.cellY) &&
                IsPeacefulAt(h.cellX + kDirectionDx[direction], h.cellY + kDirectionDy[direction])) {
                plan.talked = true;
                return Face(direction, kKeyAttack);
            }
        }
        // Looks for a cell of the shop next to the shopkeeper that has no item on it, since goods
        // underfoot would open their own menu instead.
        const int step = StepToward([](int x, int y) {
            if (!g_pMap->IsInShop(x, y) || g_pItem->GetFloorItem(x, y) != nullptr) {
                return false;
            }
            for (int direction = 0; direction < kDirectionCount; ++direction) {
                if (IsPeacefulAt(x + kDirectionDx[direction], y + kDirectionDy[direction])) {
                    return true;
                }
            }
            return false;
        });
        if (step >= 0 && plan.commands < kFloorCommandBudget) {
            return Go(step);
        }
        // No such cell can be reached, or the budget is spent: the talk is skipped so that giving
        // up below still ends the run.
        plan.talked = true;
    }
    return OpenMenu(plan, GiveUpScript());
}

Keys ChooseCommand(Plan& plan)
{
    // Counted before the choice, so the first command on a floor is number 1 in the budget and in
    // ToStairs.
    ++plan.commands;
    return g_pMap->floorNumber == kShopFloor ? ShopFloorCommand(plan) : MonsterFloorCommand(plan);
}

// In a menu: the planned script, then back out. A menu that opened by itself (the stairs or a shop's
// goods underfoot) takes its first entry, going down or picking the goods up, except on the stairs of
// the shop floor, where the run ends by giving up.
Keys ChooseMenuKey(Plan& plan)
{
    if (!plan.inMenu) {
        plan.inMenu = true;
        plan.menuStep = 0;
        plan.menuWait = 0;
        if (plan.menuScript.empty()) {
            const CCharacter& h = *g_pCharacter;
            const bool onItem = g_pItem->GetFloorItem(h.cellX, h.cellY) != nullptr;
            // On the shop floor with no item underfoot the menu must be that of the stairs, so it
            // is cancelled. With an item there, or on another floor, the first entry is taken.
            plan.menuScript = {{onItem || g_pMap->floorNumber != kShopFloor ? kKeyAttack : kKeyCancel, 0}};
        }
    }
    if (plan.menuStep < plan.menuScript.size()) {
        return plan.menuScript[plan.menuStep++];
    }
    // Once the script is spent, five calls give no key and the sixth gives cancel, and so on until
    // the menus are closed.
    return {++plan.menuWait % kMenuPresses == 0 ? kKeyCancel : 0, 0};
}

// Suspends and resumes the run when it has reached the next suspension; false when that fails.
bool SuspendWhenDue(EncounterLog& log, const std::vector<Suspension>& suspensions)
{
    if (log.resumed >= static_cast<int>(suspensions.size()) || g_pCharacter->actionState != StateCommand) {
        return true;
    }
    // The number of resumptions so far is also the index of the next suspension, so the list must
    // be in the order of play. One whose exact floor and command never come up holds back those
    // after it.
    const Suspension& due = suspensions[static_cast<std::size_t>(log.resumed)];
    if (g_pMap->floorNumber != due.floor || g_pReplay->CurrentRecord().commandCount != due.command) {
        return true;
    }
    if (!g_pInterruption->Save()) {
        return false;
    }
    g_pPlayDungeon->ResetAll(true, false);  // the title lies between the two
    if (!g_pInterruption->Load()) {
        return false;
    }
    // Read after loading, so the log has the seeds the resumed run goes on with.
    log.resumeSeeds.push_back({g_pRandom->GetSeed(0), g_pRandom->GetSeed(1)});
    ++log.resumed;
    return true;
}

// Each flag stays set once it has been seen. What it looks for may last only a few frames, so this
// is called on the release frames as well as before each key. A blow has to have done damage and a
// theft has to have left the thief carrying an item to count.
void Observe(EncounterLog& log)
{
    const CCharacter& h = *g_pCharacter;
    for (const EnemyData* enemy = g_pEnemy->listHead; enemy != nullptr; enemy = enemy->next) {
        log.arrowShotAtHer = log.arrowShotAtHer || enemy->actionState == EnemyShooting;
        log.itemStolen = log.itemStolen || (enemy->stoleThisPhase != 0 && enemy->carriesItem != 0);
        log.heroineStruck = log.heroineStruck || (enemy->actionState == EnemyAttacking && enemy->lastBlowDamage > 0);
    }
    log.shopGreeted = log.shopGreeted || (h.inShop != 0 && g_pMap->floorNumber == kShopFloor);
}

}  // namespace

std::vector<BYTE> MakeEncounterDungeon()
{
    CFloorData* loaded = LoadStartingDungeon(kEncounterFloors);
    if (loaded == nullptr) {
        return {};
    }
    CFloorData& dungeon = *loaded;
    const int archer = PrepareKind(dungeon, SpecialArrow, 0);
    const int thief = PrepareKind(dungeon, SpecialStealItem, kSometimes);
    if (archer < 0 || thief < 0) {
        return {};
    }
    // All floors are stripped first, and the loops and lines below add back what each one needs;
    // the order matters, as this would wipe out monsters and shop set earlier.
    for (FloorSettings& floor : dungeon.floors) {
        floor.bigRoomLevel = floor.monsterHouseLevel = 0;
        floor.waterLevel = floor.allWaterLevel = 0;
        floor.specialEnemy = floor.specialEnemyLevel = 0;
        floor.singleKindShopLevel = 0;
        // Set number 1 is the entry at index 0 in the arrays filled below.
        floor.itemSetNumber = floor.shopSetNumber = floor.trapSetNumber = 1;
        floor.itemCountLevel = 5;
        ClearEnemySlots(floor);
        floor.enemyCountLevel = 0;
        floor.shopLevel = 0;
    }
    for (int n = 1; n <= kMonsterFloors; ++n) {
        FloorSettings& floor = dungeon.floors[n];
        floor.enemyKinds[0] = archer;
        floor.enemyKinds[1] = thief;
        floor.enemyWeightLevels[0] = floor.enemyWeightLevels[1] = kSpawnWeightLevel;
        floor.enemyCountLevel = kFewEnemies;
    }
    dungeon.floors[kShopFloor].shopLevel = 7;  // always
    for (ItemSet* set : {&dungeon.itemSets[0], &dungeon.shopSets[0]}) {
        std::memset(set->weights, 0, sizeof set->weights);
        set->weights[ItemArrows][0] = 100;
    }
    // Has to follow the clearing above. The floors get money beside the arrows, while the shop's
    // set is left with arrows alone.
    dungeon.itemSets[0].weights[ItemMoneyOrTrap][kMoneyTopRange] = 40;
    std::fill(std::begin(dungeon.trapSets[0].levels), std::end(dungeon.trapSets[0].levels), 0);
    dungeon.trapSets[0].countLevel = 0;
    std::vector<BYTE> image;
    BuildDungeonImage(dungeon, image);
    return image;
}

EncounterLog PlayEncounterRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, int frameLimit,
                              const std::vector<Suspension>& suspensions)
{
    EncounterLog log;
    // A dungeon that does not start, such as the empty image returned on failure, gives an empty
    // log.
    if (!g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), 0, false)) {
        return log;
    }
    g_gameMode = GAMEMODE_DUNGEON;
    Plan plan;
    for (int frame = 0; frame < frameLimit && !g_hasError; ++frame) {
        const CCharacter& h = *g_pCharacter;
        if (g_pMap->floorNumber != plan.floor) {
            plan = Plan{};
            plan.floor = g_pMap->floorNumber;
        }
        Observe(log);
        NoteFloorEnd(log.ends);
        // Observed and noted first, so the frame that shows the result is still logged. A failed
        // suspension also ends the run and leaves log.resumed short of the list's length.
        if (h.actionState == StateResult || !SuspendWhenDue(log, suspensions)) {
            break;
        }
        Keys keys{0, 0};
        if (h.actionState == StateCommand) {
            keys = ChooseCommand(plan);
        } else if (h.actionState == StateMenu) {
            keys = ChooseMenuKey(plan);
        } else if (h.actionState == StateShopkeeper && g_pMessageWindow->promptOpen) {
            keys = {kKeyAttack, 0};  // yes
        } else if (plan.inMenu) {
            plan.inMenu = false;
            plan.menuScript.clear();
        }
        RunFrameWithKeys(game, keys.first, keys.second);
        // A press is followed by four frames without keys, so that two presses of down in a row
        // count as two. These frames do not count toward frameLimit: a pass with a key runs five
        // frames, one without runs a single frame.
        for (int rest = 0; rest < kReleaseFrames && (keys.first != 0 || keys.second != 0); ++rest) {
            RunFrameWithKeys(game, 0, 0);
            Observe(log);
        }
    }
    return log;
}
