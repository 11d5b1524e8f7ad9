// The manager's construction and the record pool: textures, sprite cells, the 40 records, the reset
// at floor start, creation and removal.
#include "enemy/Enemy.h"

#include <new>

#include "Vemo.h"
#include "common/EnemySpriteLayout.h"
#include "common/PackEntries.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Random.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Item.h"

namespace {

// Owns the enemies' textures and a fixed set of records, which are allocated once and reused. A
// record waits on the free list until Create takes it, fills it and enters it in the live list and
// the grid; Remove takes it out of both and gives it back. The constructor loads the textures
// before it works out the sprite cells, because the cells are measured on them. Reset returns
// every record to the free list without releasing memory.
constexpr int kDotSide = 4;
constexpr int kDotCount = 3;

// A new texture, or the manager's failure: a report when the object cannot be made, a throw either way.
CTexture* LoadTextureOrThrow(int entry, int reportLine)
{
    CTexture* texture = new (std::nothrow) CTexture();
    if (texture == nullptr) {
        if (g_pError != nullptr) {
            g_pError->Report("Enemy", reportLine, Vemo::ErrorMemory);
        }
        throw 0;
    }
    if (!texture->Load(0, entry)) {
        // Nobody else holds the texture yet, so it has to be deleted here before the throw.
        delete texture;
        throw 0;
    }
    return texture;
}

}  // namespace

CEnemy::CEnemy()
{
    for (SpriteVertex& vertex : spriteQuad) {
        vertex.rhw = 1.0f;
    }
    // A destructor does not run for an object whose constructor throws, so whatever was loaded or
    // allocated up to then is released here. ReleaseAll deletes through every pointer, so those
    // not yet filled must be null.
    try {
        LoadTextures();
        FillSpriteCells();
        AllocatePool();
    } catch (...) {
        ReleaseAll();
        throw;
    }
    ResetPool();
}

CEnemy::~CEnemy()
{
    ReleaseAll();
}

void CEnemy::LoadTextures()
{
    for (int i = 0; i < kTextureCount; ++i) {
        textures[i] = LoadTextureOrThrow(kEnemyFirstTextureEntry + i, 225);
    }
    sheetTexture = LoadTextureOrThrow(kMiniMapDotsEntry, 241);
    for (int c = 0; c < kDotCount; ++c) {
        // Two dots to a row: dot 0 starts at (0, 0), dot 1 at (4, 0) and dot 2 at (0, 4).
        const float left = static_cast<float>(kDotSide * (c % 2));
        const float top = static_cast<float>(kDotSide * (c / 2));
        sheetTexture->SetRect(left, top, left + kDotSide, top + kDotSide, dotCellU[c], dotCellV[c]);
    }
}

void CEnemy::FillSpriteCells()
{
    // textureOffset moves from the layout's reference texture to the one that holds the cell, so a
    // layout can spread over several textures. Column 2, row 1 starts at twice the chip width and
    // one chip height.
    auto setCell = [this](int texture, const EnemySpriteCell& cell, float (&u)[4], float (&v)[4]) {
        const float left = static_cast<float>(kChipWidth * cell.column);
        const float top = static_cast<float>(kChipHeight * cell.row);
        textures[texture + cell.textureOffset]->SetRect(left, top, left + kChipWidth, top + kChipHeight, u, v);
    };
    for (int layout = 0; layout < kSmallLayoutCount; ++layout) {
        const int base = EnemySmallLayoutReferenceTexture(layout);
        for (int c = 0; c < kSmallCellCount; ++c) {
            setCell(base, EnemySmallCell(layout, c), smallCellU[layout][c], smallCellV[layout][c]);
        }
    }
    for (int layout = 0; layout < kBigLayoutCount; ++layout) {
        const int base = EnemyBigLayoutReferenceTexture(layout);
        for (int c = 0; c < kBigCellCount; ++c) {
            setCell(base, EnemyBigCell(layout, c), bigCellU[layout][c], bigCellV[layout][c]);
        }
    }
}

void CEnemy::AllocatePool()
{
    for (EnemyData*& record : pool) {
        record = new (std::nothrow) EnemyData();
        // The throw lands in the constructor's catch, which frees the records made so far.
        if (record == nullptr) {
            throw 0;
        }
    }
}

void CEnemy::ReleaseAll()
{
    listHead = listTail = freeHead = freeTail = nullptr;
    enemyCount = 0;
    peacefulCount = 0;
    // Taken by reference so that the null is stored in the pool itself; a second call then deletes
    // only null pointers, which does nothing.
    for (EnemyData*& record : pool) {
        delete record;
        record = nullptr;
    }
    delete sheetTexture;
    sheetTexture = nullptr;
    for (CTexture*& texture : textures) {
        delete texture;
        texture = nullptr;
    }
}

void CEnemy::Reset()
{
    // ResetPool does not touch the grid, so without this the cells would still point at records
    // that are now free.
    for (auto& column : grid) {
        for (EnemyData*& cell : column) {
            cell = nullptr;
        }
    }
    ResetPool();
    packRecordCount = 0;
}

void CEnemy::ResetPool()
{
    freeHead = freeTail = nullptr;
    // Overwrites both links of every record, whichever list it was on, so live enemies need no
    // unlinking first. The old contents stay until Create clears them.
    for (EnemyData* record : pool) {
        PushFreeRecord(record);
    }
    listHead = listTail = nullptr;
    enemyCount = 0;
    peacefulCount = 0;
    scapegoat = nullptr;
}

// Returns null when all records are in use. The record keeps its old next link, which Create wipes
// along with everything else.
EnemyData* CEnemy::PopFreeRecord()
{
    EnemyData* record = freeHead;
    if (record == nullptr) {
        return nullptr;
    }
    freeHead = record->next;
    if (freeHead == nullptr) {
        freeTail = nullptr;
    } else {
        freeHead->previous = nullptr;
    }
    return record;
}

// Added at the tail while PopFreeRecord takes from the head, so a removed record is the last of
// the free ones to be used again.
void CEnemy::PushFreeRecord(EnemyData* enemy)
{
    enemy->next = nullptr;
    enemy->previous = freeTail;
    if (freeTail != nullptr) {
        freeTail->next = enemy;
    } else {
        freeHead = enemy;
    }
    freeTail = enemy;
}

// Returns null for a cell off the grid or an exhausted pool, so callers must test the result. A
// kind out of range becomes kind 0 and is not refused.
EnemyData* CEnemy::Create(int kind, int x, int y, EnemyWakeMode wakeMode, CreateFlags flags)
{
    if (kind < 0 || kind >= kEnemyKindCount) {
        kind = 0;
    }
    // The grid is indexed with the cell: a cell off the grid makes no record.
    if (!IsInGrid(x, y)) {
        return nullptr;
    }
    EnemyData* enemy = PopFreeRecord();
    if (enemy == nullptr) {
        return nullptr;
    }
    *enemy = EnemyData{};
    int facing = flags.facing;
    if (!flags.facingGiven) {
        facing = g_pRandom->Range(0, kDirectionCount);
    } else if (facing < 0 || facing >= kDirectionCount) {
        facing = Direction::Up;
    }
    enemy->facing = facing;
    enemy->x = enemy->previousX = x;
    enemy->y = enemy->previousY = y;
    enemy->pixelX = enemy->stepStartX = static_cast<float>(kChipWidth * x);
    enemy->pixelY = enemy->stepStartY = static_cast<float>(kChipHeight * y);
    enemy->speedClass = speed_class::Normal;
    enemy->experience = kindParams[kind].experience;
    enemy->alpha = 255;
    enemy->shown = 1;
    if (wakeMode == WakeAsleep) {
        enemy->asleep = 1;
    } else if (wakeMode == WakeRolled || wakeMode == WakeRolledAtPlacement) {
        const int chance = GetWakeChance(kind, x, y);
        // The chance is the percentage that start awake. For 25 the limit is 16384: a roll at or
        // above it leaves the enemy asleep.
        enemy->asleep = g_pRandom->Next16() >= chance * 65536 / 100 ? 1 : 0;
    }
    if (IsDisguiserKind(kind)) {
        enemy->disguised = 1;
        enemy->disguiseKind = PickDisguiseKind(kind, flags.inMonsterHouse);
    }
    SetKind(enemy, kind);
    Insert(enemy);
    // Replaces whatever the cell held, so the cell has to be free of other enemies beforehand.
    grid[x][y] = enemy;
    if (flags.resetTargets) {
        // Runs once the position is set, since what the enemy sees depends on it, and asks for no
        // turn.
        ResetTargets(enemy, true, false);
    }
    return enemy;
}

// Null is also the normal result for a mimic kind, which is placed as an item and has no enemy
// record yet.
EnemyData* CEnemy::CreateOrMimic(int kind, int x, int y, EnemyWakeMode wakeMode, CreateFlags flags)
{
    if (IsMimicKind(kind)) {
        g_pItem->PlaceMimicNear(kind, x, y);
        return nullptr;
    }
    return Create(kind, x, y, wakeMode, flags);
}

// The memory is not freed, so a pointer kept after this call still leads to a record, which may
// later become a different enemy.
void CEnemy::Remove(EnemyData* enemy)
{
    enemy->hp = 0;
    LeavePack(enemy);
    // Another enemy may already be entered on this cell; its entry must survive.
    if (grid[enemy->x][enemy->y] == enemy) {
        grid[enemy->x][enemy->y] = nullptr;
    }
    --enemyCount;
    // Tests the trait as it is now, so the count stays right only if the trait has not changed
    // since the enemy was counted.
    if ((enemy->traits >> TraitPeaceful & 1) != 0) {
        --peacefulCount;
    }
    Unlink(enemy);
    PushFreeRecord(enemy);
    // Left until last, when the removed enemy is no longer in the live list.
    if (scapegoat == enemy) {
        ChooseScapegoat();
    }
}

EnemyData* CEnemy::GetEnemyAt(int x, int y)
{
    return IsInGrid(x, y) ? grid[x][y] : nullptr;
}

// hit is written only if there is an enemy, so callers must look at the returned pointer before
// they use it.
EnemyData* CEnemy::GetTargetAt(int x, int y, bool* hit)
{
    EnemyData* enemy = GetEnemyAt(x, y);
    if (enemy != nullptr) {
        *hit = g_pCharacter->RollHitOnEnemy(enemy);
    }
    return enemy;
}
