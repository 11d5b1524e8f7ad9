#include "frame/PlayDungeon.h"

CPlayDungeon::CPlayDungeon() = default;
CPlayDungeon::~CPlayDungeon() = default;
