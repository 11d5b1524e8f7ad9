#include "frame/MiniMap.h"

CMiniMap::CMiniMap() = default;
CMiniMap::~CMiniMap() = default;

void CMiniMap::Draw(bool) {}
void CMiniMap::DrawGuideLines() {}
void CMiniMap::Refresh(int, int, int, int, bool, bool) {}
void CMiniMap::UpdateEdges(int, int, int, int) {}
void CMiniMap::ClearQueue() {}
void CMiniMap::MarkCell(int, int) {}
void CMiniMap::Flush() {}
