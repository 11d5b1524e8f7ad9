/*
 * Prepares a small dungeon, has the scripted player run through it and notes the game's state at
 * each floor end as plain numbers and bytes that can be compared. LoadStartingDungeon changes the
 * game's own dungeon definition, MakeTestDungeon narrows it further and writes it out as an image,
 * and PlayScriptedRun plays such an image with NoteFloorEnd as its callback.
 */
#include "support/ScriptedRun.h"

#include <cstring>

#include "Vemo.h"
#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "heroine/Item.h"

namespace {

constexpr int kMoneyTopRange = 7;

void Append(std::vector<int>& out, std::initializer_list<int> values)
{
    out.insert(out.end(), values);
}

}  // namespace

void NoteFloorEnd(std::vector<FloorEndState>& ends)
{
    const int state = g_pCharacter->actionState;
    // The ending states last for several frames, so a floor equal to the last noted one is
    // skipped: three frames on the stairs of floor 1 add one entry.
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
                           h.strength, h.maxStrength, h.exp, h.expToNext, h.gold, h.itemCount, h.floorTurns,
                           static_cast<int>(h.conditions), h.debt});
    // Every slot is written, not just the first itemCount, so a difference in an unused slot shows
    // up as well.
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
    // Drawing from a copy leaves the game's sequence where it was, so capturing does not change
    // the rest of the run. Four draws reveal generators that have drifted apart.
    CRandom copy = *g_pRandom;
    for (int i = 0; i < 4; ++i) {
        state.nextDraws.push_back(copy.Next16());
    }
    return state;
}

CFloorData* LoadStartingDungeon(int floors)
{
    int size = 0;
    void* data = g_pFilePack->LoadData(0, kFirstDungeonEntry, &size, false, nullptr);
    if (data == nullptr) {
        return nullptr;
    }
    const bool loaded = g_pFloorData->Load(data, static_cast<unsigned>(size));
    // Freed before the result is looked at, so that a failed load releases the data too.
    g_pFilePack->FreeData(data);
    if (!loaded) {
        return nullptr;
    }
    CFloorData& dungeon = *g_pFloorData;
    dungeon.basic.floorCount = floors;
    dungeon.basic.hasStartWeapon = dungeon.basic.hasStartShield = 1;
    dungeon.basic.autoSpawnTurns = 0;
    // Points at the game's global definition, not a copy; later changes through it change the
    // game.
    return &dungeon;
}

std::vector<BYTE> MakeTestDungeon(int floors)
{
    CFloorData* loaded = LoadStartingDungeon(floors);
    if (loaded == nullptr) {
        return {};
    }
    CFloorData& dungeon = *loaded;
    for (int floor = 1; floor <= floors; ++floor) {
        FloorSettings& settings = dungeon.floors[floor];
        settings.shopLevel = 0;
        settings.bigRoomLevel = 0;
        settings.monsterHouseLevel = 0;
        settings.itemCountLevel = 7;
        settings.enemyCountLevel = 0;
    }
    for (ItemSet* set : {&dungeon.itemSets[0], &dungeon.shopSets[0]}) {
        // With all weights cleared first, arrows are the sole entry in both sets. Money is then
        // added to the floor set alone.
        std::memset(set->weights, 0, sizeof set->weights);
        set->weights[ItemArrows][0] = 100;
    }
    dungeon.itemSets[0].weights[ItemMoneyOrTrap][kMoneyTopRange] = 20;
    // Number 1 goes with the sets at index 0 changed above. Every floor record gets it, including
    // those beyond `floors`.
    for (FloorSettings& settings : dungeon.floors) {
        settings.itemSetNumber = settings.shopSetNumber = 1;
    }
    std::vector<BYTE> image;
    BuildDungeonImage(dungeon, image);
    return image;
}

std::vector<FloorEndState> PlayScriptedRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, int frameLimit)
{
    std::vector<FloorEndState> ends;
    // The callback holds a reference to the local list, which outlives this call. A run cut off by
    // the frame limit returns fewer states than floors, which callers can check.
    PlayScriptedRun(game, dungeon, ScriptedRunPlan{0, frameLimit, [&ends] { NoteFloorEnd(ends); }});
    return ends;
}
