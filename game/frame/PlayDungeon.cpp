#include "frame/PlayDungeon.h"

const FloorSettings* g_curFloorSettings = nullptr;
const ItemSet* g_curItemSet = nullptr;
const ItemSet* g_curShopSet = nullptr;
const ItemSet* g_curSingleKindShopSet = nullptr;
const TrapSet* g_curTrapSet = nullptr;

CPlayDungeon::CPlayDungeon() = default;
CPlayDungeon::~CPlayDungeon() = default;
