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

constexpr float kCorner = 12.0f;

}  // namespace

void CMenuWindow::DrawFrame(float left, float top, float right, float bottom, float depth, D3DCOLOR colour)
{
    const float xs[4] = {left, left + kCorner, right - kCorner, right};
    const float ys[4] = {top, top + kCorner, bottom - kCorner, bottom};
    IDirect3DTexture9* texture = g_pMessageWindow->skin->GetTexture();
    for (int piece = 0; piece < 9; ++piece) {
        const int column = piece / 3;
        const int row = piece % 3;
        for (int corner = 0; corner < 4; ++corner) {
            SpriteVertex& vertex = quad[corner];
            vertex.x = xs[column + (corner & 1)] - 0.5f;
            vertex.y = ys[row + (corner >> 1)] - 0.5f;
            vertex.z = depth;
            vertex.colour = colour;
            vertex.u = frameU[piece][corner];
            vertex.v = frameV[piece][corner];
        }
        DrawSpriteQuad(texture, quad);
    }
}

void CMenuWindow::DrawCursor(float x, float y, float depth, int frame, D3DCOLOR colour)
{
    const int shown = std::clamp(frame, 0, 1);
    for (int corner = 0; corner < 4; ++corner) {
        SpriteVertex& vertex = quad[corner];
        vertex.x = x + ((corner & 1) != 0 ? 16.0f : 0.0f) - 0.5f;
        vertex.y = y + ((corner >> 1) != 0 ? 28.0f : 0.0f) - 0.5f;
        vertex.z = depth;
        vertex.colour = colour;
        vertex.u = cursorU[shown][corner];
        vertex.v = cursorV[shown][corner];
    }
    DrawSpriteQuad(cursorTexture->GetTexture(), quad);
}

// Three chevrons that appear one after another and fade, sweeping the way the arrow points.
void CMenuWindow::DrawPageArrows(PageArrow type, float x, float y, float depth0, float depth1, float depth2, int phase)
{
    if (type != PageArrow::Left && type != PageArrow::Right) {
        return;
    }
    const float depths[3] = {depth0, depth1, depth2};
    for (int i = 0; i < 3; ++i) {
        const int d = phase - 10 * i;
        if (d < 0 || d >= 40) {
            continue;
        }
        const DWORD alpha = d <= 24 ? 255u : static_cast<DWORD>((255 - 16 * (d - 24)) & 0xFF);
        const float left = x + 8.0f * static_cast<float>(type == PageArrow::Right ? i : 2 - i);
        for (int corner = 0; corner < 4; ++corner) {
            SpriteVertex& vertex = quad[corner];
            vertex.x = left + ((corner & 1) != 0 ? 16.0f : 0.0f) - 0.5f;
            vertex.y = y + ((corner >> 1) != 0 ? 28.0f : 0.0f) - 0.5f;
            vertex.z = depths[i];
            vertex.colour = alpha << 24 | 0x00FFFFFF;
            // Pointing left, the image is mirrored.
            vertex.u = arrowU[type == PageArrow::Left ? corner ^ 1 : corner];
            vertex.v = arrowV[corner];
        }
        DrawSpriteQuad(arrowTexture->GetTexture(), quad);
    }
}

void CMenuWindow::DrawItemIcon(int category, int kind, float x, float y, float depth)
{
    const bool trapObject = CItem::IsTrapObject(category, kind);
    const int icon = std::clamp(category, 0, kIconCount - 1);
    const float(&u)[4] = trapObject ? trapIconU : iconU[icon];
    const float(&v)[4] = trapObject ? trapIconV : iconV[icon];
    for (int corner = 0; corner < 4; ++corner) {
        SpriteVertex& vertex = quad[corner];
        vertex.x = x + ((corner & 1) != 0 ? 28.0f : 0.0f) - 0.5f;
        vertex.y = y + ((corner >> 1) != 0 ? 28.0f : 0.0f) - 0.5f;
        vertex.z = depth;
        vertex.colour = 0xFFFFFFFF;
        vertex.u = u[corner];
        vertex.v = v[corner];
    }
    DrawSpriteQuad(g_pItem->sheet != nullptr ? g_pItem->sheet->GetTexture() : nullptr, quad);
}
