#include "frame/Dungeon.h"

CDungeon::CDungeon() = default;
CDungeon::~CDungeon() = default;
