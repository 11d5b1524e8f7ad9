// The chevrons that say a window has another page, and which way they point.
#pragma once

enum class PageArrow : int { None, Left, Right };

// The last page points back, every other page points on.
constexpr PageArrow PageArrowFor(int page, int pageCount)
{
    return page == pageCount - 1 ? PageArrow::Left : PageArrow::Right;
}
