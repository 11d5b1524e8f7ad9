#include "frame/Map.h"

CMap::CMap() = default;
CMap::~CMap() = default;

void CMap::UpdateWater() {}
void CMap::Draw() {}
void CMap::TickClocks() {}
bool CMap::CompareClock(const PlayClock&, const PlayClock&) { return false; }
