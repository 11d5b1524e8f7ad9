// The window frame, the cursor, the page arrows and the item icons that the menu windows, the
// prompts and the screens draw.
#include <algorithm>

#include "frame/Globals.h"
#include "frame/Texture.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"

namespace {

// Width and height in pixels of each corner piece. The edges and the middle take what is left, so
// a frame needs at least 24 pixels each way or its inner lines cross.
constexpr float kCorner = 12.0f;

}  // namespace

void CMenuWindow::DrawFrame(float left, float top, float right, float bottom, float depth, D3DCOLOR colour)
{
    const float xs[4] = {left, left + kCorner, right - kCorner, right};
    const float ys[4] = {top, top + kCorner, bottom - kCorner, bottom};
    IDirect3DTexture9* texture = g_pMessageWindow->skin->GetTexture();
    for (int piece = 0; piece < 9; ++piece) {
        // Pieces run down the columns: piece 5 is column 1, row 2, the bottom edge. frameU and
        // frameV have to be in that same order.
        const int column = piece / 3;
        const int row = piece % 3;
        SetSpriteQuad(quad, {xs[column], ys[row], xs[column + 1], ys[row + 1]}, depth, colour, frameU[piece],
                      frameV[piece]);
        DrawSpriteQuad(texture, quad);
    }
}

void CMenuWindow::DrawCursor(float x, float y, float depth, int frame, D3DCOLOR colour)
{
    // A frame number outside 0 and 1 shows the nearer of the two images.
    const int shown = std::clamp(frame, 0, 1);
    SetSpriteQuad(quad, {x, y, x + 16.0f, y + 28.0f}, depth, colour, cursorU[shown], cursorV[shown]);
    DrawSpriteQuad(cursorTexture->GetTexture(), quad);
}

// Three chevrons that appear one after another and fade, sweeping the way the arrow points.
void CMenuWindow::DrawPageArrows(PageArrow type, float x, float y, float depth0, float depth1, float depth2, int phase)
{
    if (type != PageArrow::Left && type != PageArrow::Right) {
        return;
    }
    const float depths[3] = {depth0, depth1, depth2};
    // Pointing left, the image is mirrored.
    const float mirroredU[4] = {arrowU[1], arrowU[0], arrowU[3], arrowU[2]};
    const float(&u)[4] = type == PageArrow::Left ? mirroredU : arrowU;
    for (int i = 0; i < 3; ++i) {
        // Each chevron starts 10 phases after the one before and lasts 40. At phase 25 their ages
        // are 25, 15 and 5; from phase 60 on nothing is drawn.
        const int d = phase - 10 * i;
        if (d < 0 || d >= 40) {
            continue;
        }
        // Opaque up to age 24, then 16 less per step: 239 at 25, down to 15 at 39. Age 40 would
        // wrap round to 255, so the range check above has to stay.
        const DWORD alpha = d <= 24 ? 255u : static_cast<DWORD>((255 - 16 * (d - 24)) & 0xFF);
        // For a left arrow the places are reversed: the first chevron stands at x + 16 and the
        // last at x.
        const float left = x + 8.0f * static_cast<float>(type == PageArrow::Right ? i : 2 - i);
        SetSpriteQuad(quad, {left, y, left + 16.0f, y + 28.0f}, depths[i], alpha << 24 | 0x00FFFFFF, u,
                      arrowV);
        DrawSpriteQuad(arrowTexture->GetTexture(), quad);
    }
}

void CMenuWindow::DrawItemIcon(int category, int kind, float x, float y, float depth)
{
    // Trap objects take the trap image whatever their category; for the rest only the category
    // picks the image.
    const bool trapObject = CItem::IsTrapObject(category, kind);
    const int icon = std::clamp(category, 0, kIconCount - 1);
    const float(&u)[4] = trapObject ? trapIconU : iconU[icon];
    const float(&v)[4] = trapObject ? trapIconV : iconV[icon];
    SetSpriteQuad(quad, {x, y, x + 28.0f, y + 28.0f}, depth, 0xFFFFFFFF, u, v);
    DrawSpriteQuad(g_pItem->sheet != nullptr ? g_pItem->sheet->GetTexture() : nullptr, quad);
}
