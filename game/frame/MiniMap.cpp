#include "frame/MiniMap.h"

CMiniMap::CMiniMap() = default;
CMiniMap::~CMiniMap() = default;

void CMiniMap::Draw(bool) {}
void CMiniMap::DrawGuideLines() {}
