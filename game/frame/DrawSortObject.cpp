#include "frame/DrawSortObject.h"

CDrawSortObject::CDrawSortObject() = default;
CDrawSortObject::~CDrawSortObject() = default;

void CDrawSortObject::SetDrawList() {}
void CDrawSortObject::Draw() {}
