#include "heroine/Scroll.h"

CScroll::CScroll() = default;
CScroll::~CScroll() = default;
