// The view keys of the command state (the minimap-only view with its direction guide, the look view)
// and the opening of the command menu and the feet menu.
#include "heroine/Character.h"

#include "Vemo.h"
#include "frame/ActionKey.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"

namespace {

constexpr DWORD kAllDirections = 0xFF;
constexpr DWORD kDiagonals = 0xAA;  // directions 1, 3, 5, 7
constexpr int kBlinkPeriod = 80;
constexpr int kBlinkFirst = 40;
constexpr int kBlinkStill = 39;
constexpr float kGoldPanelHiddenX = 640.0f;
constexpr float kGoldPanelShownX = 514.0f;

bool Held(int key)
{
    return g_pKeyInput->IsPressed(key);
}

}  // namespace

bool CCharacter::HandleViewKeys()
{
    if (Held(KeyMapView)) {
        lookView = 0;
        turnMode = 0;
        const bool first = !mapView;
        if (first) {
            mapViewTraps = 0;
        }
        ReadMapViewDirections();
        if (first) {
            mapViewBlink = kBlinkFirst;
        } else {
            mapViewBlink = mapViewMask != 0 ? (mapViewBlink + 1) % kBlinkPeriod : kBlinkStill;
        }
        mapView = 1;
        attackHeldAccepted = menuHeldAccepted = stepHeldAccepted = 0;
        mapViewForce = Held(KeyForce);
        return true;
    }
    mapView = 0;
    if (Held(KeyLookView)) {
        lookView = 1;
        attackHeldAccepted = menuHeldAccepted = stepHeldAccepted = 0;
        hidesEnemies = Held(KeyForce);
        return true;
    }
    lookView = 0;
    return false;
}

// The directions whose guide lines the minimap-only view draws, chosen by the keys held with it.
void CCharacter::ReadMapViewDirections()
{
    if (Held(KeyTurn)) {
        mapViewMask = kAllDirections;
    } else if (Held(KeyTread)) {
        mapViewMask = kAllDirections;
        mapViewTraps = 1;
    } else if (Held(KeyCancel)) {
        mapViewMask = 1u << (facing & 7);
    } else if (Held(KeyDiagonal)) {
        mapViewMask = kDiagonals;
    } else {
        mapViewMask = 0;
    }
}

void CCharacter::ResetMapView()
{
    mapView = 0;
    mapViewForce = 0;
}

void CCharacter::ResetLookView()
{
    lookView = 0;
    hidesEnemies = 0;
}

void CCharacter::CloseMapView()
{
    if (inShop && !thief) {
        goldPanelState = GoldPanelState::Shown;
        goldPanelX = kGoldPanelShownX;
    } else {
        goldPanelState = GoldPanelState::Hidden;
        goldPanelX = kGoldPanelHiddenX;
    }
    g_pMessageWindow->ClearPopupRows();
    mapView = 0;
    lookView = 0;
}

// Opening the menu starts no new turn: the arrows equipped in it ride on the next command.
void CCharacter::OpenMenu(bool withSound)
{
    if (withSound) {
        g_pPlaySE->Play(SoundMenuOpenClose, true);
    }
    turnMode = 0;
    diagonalHeld = 0;
    diagonalHoldFrames = 0;
    attackHeldAccepted = menuHeldAccepted = stepHeldAccepted = 0;
    CloseMapView();
    g_pMessageWindow->Hide();
    cancelPressed = 1;
    actionState = StateMenu;
    g_pMenuWindow->Open(MenuMain, false);
}

void CCharacter::OpenFeetMenu(int what)
{
    actionState = StateMenu;
    g_pMenuWindow->Open(MenuMain, false);  // the situation under her, taken by the main menu
    g_pMenuWindow->OpenFeetMenu(what != 0);
}
