// The popup rows: a panel that slides in when kinds become identified by their effect, each row
// flipping from the name the player knew to the identified name. Each name is rendered once into a
// render-target texture of its own, which a device reset loses and which is rebuilt after it.
#include <cmath>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"

namespace {

// Runs a panel through the phases Rendering, SlidingIn, Holding and SlidingOut. AddPopupRow
// collects rows, UpdatePopupRows moves the phases on and renders at most one name per call, and
// DrawPopupRows works out slide and flip from rowPhase, slideX and holdCounter. In arrays indexed
// by set, 0 is the name the player knew and 1 the identified one. madeCount tells how many
// textures of a set were attempted, rowMade which of them succeeded.
constexpr float kPanelWidth = 312.0f;
constexpr float kSlideStep = 8.0f;
constexpr float kPanelTop[2] = {40.0f, 12.0f};
constexpr float kPanelDepth[2] = {0.15234375f, 0.068359375f};
constexpr float kRowDepth[2] = {0.1484375f, 0.0683441f};
constexpr int kRowCategory[5] = {ItemBracelet, ItemAmulet, ItemGrass, ItemStaff, ItemScroll};
constexpr DWORD kSetColour[2] = {0xFFFFFF40, 0xFFFFFFFF};
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr float kPi = 3.14159265358979f;

int RowCategory(int rowKind)
{
    return rowKind >= 0 && rowKind < 5 ? kRowCategory[rowKind] : ItemGrass;
}

// The name the player knew (set 0: the name given to the kind, else its appearance this run) or the
// identified name (set 1).
ItemText RowName(int rowKind, int value, int set)
{
    const int category = RowCategory(rowKind);
    if (set == 1) {
        return CItem::GetKindRealName(category, value);
    }
    int* length = nullptr;
    const WCHAR* userName = g_pItem->GetUserNameSlot(category, value, &length);
    return *length != 0 ? ItemText{userName, *length} : g_pItem->GetShuffledAppearance(category, value);
}

}  // namespace

// Rows added before the first update share one panel, whose position the first row decides. Once
// UpdatePopupRows has set rowsActive, a new row discards the running panel and starts another.
// Rows beyond kMaxPopupRows are dropped.
void CMessageWindow::AddPopupRow(int kindOfRow, int value, bool higher)
{
    if (g_pCharacter->skipAnimation) {
        return;
    }
    if (rowCount > 0 && rowsActive) {
        ClearPopupRows();
    }
    if (rowCount >= kMaxPopupRows) {
        return;
    }
    if (rowCount == 0) {
        panelPosition = higher ? PopupPanel::Higher : PopupPanel::Upper;
    }
    holdCounter = 0;
    rowPhase = PopupRowPhase::Rendering;
    madeCount[0] = madeCount[1] = 0;
    rowMade[0][rowCount] = rowMade[1][rowCount] = 0;
    rowKind[rowCount] = kindOfRow;
    rowValue[rowCount] = value;
    ++rowCount;
    // One row gives 68 and each further row adds 32, so three give 132.
    panelHeight = static_cast<float>((rowCount - 1) * 32 + 68);
}

void CMessageWindow::ClearPopupRows()
{
    rowCount = 0;
    holdCounter = 0;
    rowPhase = PopupRowPhase::Rendering;
    madeCount[0] = madeCount[1] = 0;
    slideX = -kPanelWidth;
    rowsActive = false;
    ReleasePopupTextures();
}

void CMessageWindow::UpdatePopupRows()
{
    rowsActive = true;
    switch (rowPhase) {
    case PopupRowPhase::Rendering:
        // With three rows, three updates render and the fourth changes the phase, so the panel
        // does not slide in before each known name has been tried.
        if (madeCount[0] < rowCount) {
            rowMade[0][madeCount[0]] = RenderRowTexture(madeCount[0], 0) ? 1 : 0;
            ++madeCount[0];
        } else {
            rowPhase = PopupRowPhase::SlidingIn;
            slideX = -kPanelWidth;
        }
        break;
    case PopupRowPhase::SlidingIn:
        slideX += kSlideStep;
        if (slideX >= 0.0f) {
            slideX = 0.0f;
            holdCounter = 0;
            rowPhase = PopupRowPhase::Holding;
        } else if (madeCount[1] < rowCount) {
            // The slide takes 312 / 8 = 39 updates. The first 38 can each render one identified
            // name; the last only starts the hold.
            rowMade[1][madeCount[1]] = RenderRowTexture(madeCount[1], 1) ? 1 : 0;
            ++madeCount[1];
        }
        break;
    case PopupRowPhase::Holding:
        // The last row finishes its flip at holdCounter 20 * (rowCount - 1) + 50, which leaves 88
        // more updates to read it: with three rows, 90 and 178.
        if (++holdCounter >= rowCount * 20 + 118) {
            rowPhase = PopupRowPhase::SlidingOut;
        }
        break;
    case PopupRowPhase::SlidingOut:
        slideX -= kSlideStep;
        if (slideX <= -kPanelWidth) {
            ClearPopupRows();
        }
        break;
    }
}

void CMessageWindow::ReleaseRowTexture(int set, int row)
{
    if (rowSurfaces[set][row] != nullptr) {
        rowSurfaces[set][row]->Release();
        rowSurfaces[set][row] = nullptr;
    }
    if (rowTextures[set][row] != nullptr) {
        rowTextures[set][row]->Release();
        rowTextures[set][row] = nullptr;
    }
}

// Direct3D 9 cannot reset the device while D3DPOOL_DEFAULT textures exist, so this has to come
// before a reset. madeCount is kept, which tells RestorePopupTextures what to rebuild, and the
// cleared rowMade keeps DrawPopupRows off the released textures.
void CMessageWindow::ReleasePopupTextures()
{
    for (int set = 0; set < 2; ++set) {
        for (int row = 0; row < kMaxPopupRows; ++row) {
            rowMade[set][row] = 0;
            ReleaseRowTexture(set, row);
        }
    }
}

void CMessageWindow::RestorePopupTextures()
{
    for (int set = 0; set < 2; ++set) {
        for (int row = 0; row < madeCount[set] && row < rowCount; ++row) {
            rowMade[set][row] = RenderRowTexture(row, set) ? 1 : 0;
        }
    }
}

// The line the error log gives for a row name that cannot be drawn; it is part of the log's wording,
// not this file's line.
constexpr int kRowTextErrorLine = 1716;

// Must run outside a scene, since BeginScene fails inside an open one. On false the caller stores
// 0 in rowMade and DrawPopupRows leaves the row out. Once GetBackBuffer has succeeded, every exit
// restores the back buffer as the target and releases the reference it took.
bool CMessageWindow::RenderRowTexture(int row, int set)
{
    ReleaseRowTexture(set, row);
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        return false;
    }
    const ItemText name = RowName(rowKind[row], rowValue[row], set);
    rowWidth[set][row] = name.text != nullptr ? name.length : 0;
    IDirect3DTexture9*& texture = rowTextures[set][row];
    IDirect3DSurface9*& surface = rowSurfaces[set][row];
    // The steps stop at the first failure, so an empty name creates nothing. A texture left by a
    // later failure stays in rowTextures until ReleaseRowTexture frees it.
    const bool targetSet =
        rowWidth[set][row] > 0 &&
        SUCCEEDED(g_pDevice->CreateTexture(static_cast<UINT>(rowWidth[set][row] * 32), 32, 1, D3DUSAGE_RENDERTARGET,
                                           D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr)) &&
        SUCCEEDED(texture->GetSurfaceLevel(0, &surface)) && SUCCEEDED(g_pDevice->SetRenderTarget(0, surface)) &&
        SUCCEEDED(g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0)) &&
        SUCCEEDED(g_pDevice->BeginScene());
    if (!targetSet) {
        g_pDevice->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
        return false;
    }
    // Keeps the remembered texture in step with the SetTexture call below, which goes directly to
    // the device.
    g_currentTexture = nullptr;
    g_currentFVF = 0xFFFFFFFF;
    g_pDevice->SetTexture(0, nullptr);
    g_pDevice->SetPixelShader(nullptr);
    // The glyphs' alpha is copied, not blended with the cleared target.
    g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    if (!g_pTextShadow->DrawText(0.0f, 1.0f, 0.0f, kSetColour[set], name.text, nullptr, name.length, 0.0f, 65536.0f,
                                 -1024.0f, 65536.0f, 0)) {
        g_pDevice->EndScene();
        g_pDevice->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
        ReportAndThrow("MessageWindow", kRowTextErrorLine, Vemo::ErrorMemory);
    }
    g_pDevice->EndScene();
    g_pDevice->SetRenderTarget(0, backBuffer);
    backBuffer->Release();
    return true;
}

void CMessageWindow::DrawPopupRows()
{
    if (rowPhase == PopupRowPhase::Rendering || slideX <= -kPanelWidth) {
        return;
    }
    const float top = kPanelTop[panelPosition];
    g_pMenuWindow->DrawFrame(slideX, top, slideX + kPanelWidth, top + panelHeight, kPanelDepth[panelPosition], kWhite);
    const float depth = kRowDepth[panelPosition];
    for (int i = 0; i < rowCount; ++i) {
        // Rows flip 20 updates apart. Row i starts to shrink at holdCounter 19 + 20 * i, changes
        // to the identified name at 34 + 20 * i and has its full height again from 50 + 20 * i.
        const int t = holdCounter - 20 * i + 20;
        const bool flipped = rowPhase == PopupRowPhase::SlidingOut || (rowPhase == PopupRowPhase::Holding && t >= 54);
        const int set = flipped ? 1 : 0;
        if (!rowMade[set][i]) {
            continue;
        }
        const float rowY = top + 20.0f + 32.0f * static_cast<float>(i);
        g_pMenuWindow->DrawItemIcon(RowCategory(rowKind[i]), 0, slideX + 30.0f, rowY, depth);
        int height = 32;
        if (rowPhase == PopupRowPhase::Holding && t > 38 && t < 70) {
            // k rises to 16 at t = 54, where the cosine reaches 0 and the name is skipped for one
            // update, then falls again. At t = 42, k = 4 gives a height of 29, raised to 30 so
            // that the margin (32 - 30) / 2 is a whole pixel.
            const int k = t < 54 ? t - 38 : 16 - (t - 54);
            height = static_cast<int>(32.0f * std::cos(kPi * static_cast<float>(k) / 32.0f));
            height += height & 1;
        }
        const float left = slideX + 58.0f;
        const float right = left + static_cast<float>(rowWidth[set][i] * 32);
        if (right <= 0.0f || height <= 0) {
            continue;
        }
        // The 1 subtracted here cancels the y of 1 at which RenderRowTexture draws the text.
        const float nameTop = rowY - 1.0f + static_cast<float>(32 - height) / 2.0f;
        SetSpriteQuad(scratchQuad, {left, nameTop, right, nameTop + static_cast<float>(height)}, depth, kWhite,
                      kWholeTextureU, kWholeTextureV);
        DrawSpriteQuad(rowTextures[set][i], scratchQuad);
    }
}
