/*
 * Defines the global pointers to the game's parts, fills them from the one game object and drives
 * that object through its frames. Construction publishes the parts, sets them up and picks the
 * first mode; after that, Frame runs Update and then Render. Both branch on g_gameMode, and
 * dungeon play and replay playback share DrawScene, which branches again on the character's action
 * state. The last four methods give up and rebuild device resources around a device reset.
 */
#include "frame/GameMain.h"

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "platform/d3d9.h"

CGameMain* g_pGameMain = nullptr;
CMap* g_pMap = nullptr;
CCharacter* g_pCharacter = nullptr;
CEnemy* g_pEnemy = nullptr;
CDrawSortObject* g_pDrawSort = nullptr;
CMessageWindow* g_pMessageWindow = nullptr;
CMiniMap* g_pMiniMap = nullptr;
CEffect* g_pEffect = nullptr;
CMenuWindow* g_pMenuWindow = nullptr;
CItem* g_pItem = nullptr;
CKeyboardInput* g_pKeyboardInput = nullptr;
CTrap* g_pTrap = nullptr;
CShader* g_pShader = nullptr;
CScroll* g_pScroll = nullptr;
CEnemySec* g_pEnemySec = nullptr;
CDungeon* g_pDungeon = nullptr;
CPlayDungeon* g_pPlayDungeon = nullptr;
CReplay* g_pReplay = nullptr;
CInterruption* g_pInterruption = nullptr;
CTitle* g_pTitle = nullptr;
CScore* g_pScore = nullptr;

int g_gameMode = GAMEMODE_DUNGEON;
// Advanced only at the end of Update, so it stands still while g_isActive is false.
int g_frameCount = 0;

namespace {

// Opaque dark grey: alpha 0xFF, then 0x21 (33 of 255) for red, green and blue alike.
constexpr DWORD kClearColour = 0xFF212121;
constexpr DWORD kBlack = 0xFF000000;

}  // namespace

// Also runs when the constructor throws, because m_published is complete by then. A part's
// destructor still finds the pointers filled, but the parts declared after it are already
// destroyed. g_pGameMain is not touched here.
CGameMain::PublishedParts::~PublishedParts()
{
    g_pMap = nullptr;
    g_pCharacter = nullptr;
    g_pEnemy = nullptr;
    g_pDrawSort = nullptr;
    g_pMessageWindow = nullptr;
    g_pMiniMap = nullptr;
    g_pEffect = nullptr;
    g_pMenuWindow = nullptr;
    g_pItem = nullptr;
    g_pKeyboardInput = nullptr;
    g_pTrap = nullptr;
    g_pShader = nullptr;
    g_pScroll = nullptr;
    g_pEnemySec = nullptr;
    g_pDungeon = nullptr;
    g_pPlayDungeon = nullptr;
    g_pReplay = nullptr;
    g_pInterruption = nullptr;
    g_pTitle = nullptr;
    g_pScore = nullptr;
}

// Needs g_pPlaySE, g_pPlayBGM and g_pError set beforehand, as they are used without a null test.
// The parts are published before their set-up because they reach each other through the globals.
// If the sounds fail to load, the error is reported, the mode stays GAMEMODE_DUNGEON and the title
// is not reset.
CGameMain::CGameMain()
{
    g_gameMode = GAMEMODE_DUNGEON;
    g_frameCount = 0;
    PublishParts();
    SetUpParts();
    if (g_pPlaySE->Load()) {
        g_gameMode = GAMEMODE_TITLE;
        m_title.Reset(true);
    } else {
        g_pError->Report("GameMain", __LINE__, Vemo::ErrorWaveLoad);
    }
}

CGameMain::~CGameMain() = default;

void CGameMain::PublishParts()
{
    g_pMap = &m_map;
    g_pCharacter = &m_character;
    g_pEnemy = &m_enemy;
    g_pDrawSort = &m_drawSort;
    g_pMessageWindow = &m_messageWindow;
    g_pMiniMap = &m_miniMap;
    g_pEffect = &m_effect;
    g_pMenuWindow = &m_menuWindow;
    g_pItem = &m_item;
    g_pKeyboardInput = &m_keyboardInput;
    g_pTrap = &m_trap;
    g_pShader = &m_shader;
    g_pScroll = &m_scroll;
    g_pEnemySec = &m_enemySec;
    g_pDungeon = &m_dungeon;
    g_pPlayDungeon = &m_playDungeon;
    g_pReplay = &m_replay;
    g_pInterruption = &m_interruption;
    g_pTitle = &m_title;
    g_pScore = &m_score;
}

void CGameMain::SetUpParts()
{
    // The call that rebuilds the pop-up textures after a device reset also makes them for the
    // first time here.
    RestoreMessageWindow();
    m_shader.Initialize();
    m_score.Load();
    m_character.Initialize();
    m_enemy.InitMotionTable();
    m_enemySec.InitSprites();
    m_effect.SetSheetUV();
    m_menuWindow.Initialize();
    m_trap.BuildTrapItems();
    m_replay.MakeFloorNumbers();
    g_pPlayBGM->ApplyVolume();
}

void CGameMain::Frame()
{
    // Inactivity stops the game's state, but the picture is still drawn and presented.
    if (g_isActive) {
        Update();
    }
    Render();
}

void CGameMain::UpdateDungeonPlay()
{
    m_map.UpdateWater();
    m_character.Update();
    // Tested after the character's update, so a frame that enters the menu already holds the
    // effects and the gold panel still. The message window runs in both branches.
    if (m_character.actionState != StateMenu) {
        m_effect.Update();
        m_messageWindow.Update();
        m_character.UpdateGoldPanel();
    } else {
        m_messageWindow.Update();
    }
    // Comes after the updates above, since DrawDungeon later draws from m_drawSort.
    m_drawSort.SetDrawList();
}

void CGameMain::Update()
{
    g_pPlaySE->BeginFrame();
    g_pPlayBGM->Update();
    switch (g_gameMode) {
    case GAMEMODE_DUNGEON:
        UpdateDungeonPlay();
        break;
    case GAMEMODE_REPLAY:
        m_replay.Update();
        break;
    case GAMEMODE_TITLE:
        m_title.Update();
        break;
    default:
        break;
    }
    ++g_frameCount;
    m_map.TickClocks();
    // Deferred sounds wait until the mode's update is over, so requests made anywhere in it are
    // included.
    g_pPlaySE->PlayDeferred();
    g_pPlaySE->NextFrame();
}

void CGameMain::ClearTargets(DWORD colour)
{
    g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
}

void CGameMain::Render()
{
    // All bits set is no usable vertex format, so the record matches none until one is set again.
    g_currentFVF = 0xFFFFFFFF;
    const bool minimapOnlyView = m_replay.IsMinimapOnlyView();
    // The || binds tighter than the ?:, so either condition alone gives black.
    ClearTargets(minimapOnlyView || m_character.IsResultBackdrop() ? kBlack : kClearColour);
    if (SUCCEEDED(g_pDevice->BeginScene())) {
        // Cleared together with stage 0, to keep the record in step with the device.
        g_currentTexture = nullptr;
        g_pDevice->SetTexture(0, nullptr);
        g_pDevice->SetTexture(1, nullptr);
        g_pDevice->SetPixelShader(nullptr);
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        switch (g_gameMode) {
        case GAMEMODE_DUNGEON:
            DrawScene(minimapOnlyView);
            break;
        case GAMEMODE_REPLAY:
            if (m_replay.IsPlaybackScreen()) {
                DrawScene(minimapOnlyView);
            } else {
                m_replay.DrawSelectScreen();
            }
            break;
        case GAMEMODE_TITLE:
            m_title.Draw();
            break;
        default:
            break;
        }
        g_pDevice->EndScene();
    }
    // Reached even when BeginScene failed, because this result is what reveals a lost device.
    const HRESULT presented = g_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (presented == D3DERR_DRIVERINTERNALERROR) {
        g_pError->Report("GameMain", __LINE__, Vemo::ErrorDriver);
    } else if (presented == D3DERR_DEVICELOST) {
        g_isDeviceLost = true;
        ClearTargets(kBlack);
    }
}

void CGameMain::DrawScene(bool minimapOnlyView)
{
    switch (m_character.actionState) {
    case StateFloorEntry:
        if (minimapOnlyView) {
            DrawMinimapOnly();
        } else {
            // The dungeon shows beneath the card only in the fading-out phase; in other phases the
            // card stands alone.
            if (m_character.floorEntryPhase == FloorEntryPhase::CardFadingOut) {
                DrawDungeon(m_replay.ShowMinimapOverlay(0));
            }
            m_messageWindow.DrawFloorCard();
        }
        break;
    case StateResult:
        if (m_character.resultShowsFloor) {
            DrawDungeon(m_replay.ShowMinimapOverlay(1));
        }
        m_character.DrawResultPrompt();
        break;
    default:
        if (minimapOnlyView) {
            DrawMinimapOnly();
        } else {
            DrawDungeon(m_replay.ShowMinimapOverlay(0));
        }
        break;
    }
    // Drawn last, after whichever view was chosen above.
    m_replay.DrawOverlay();
}

void CGameMain::DrawDungeon(bool drawMinimap)
{
    m_map.Draw();
    m_item.Draw();
    m_effect.DrawScatter();
    m_drawSort.Draw();
    m_character.DrawIdleOverlay();
    m_effect.Draw();
    // With the menu open, the early return skips the minimap and the fade whatever drawMinimap
    // says, and the messages are drawn without asking ShowMessageLog.
    if (m_character.actionState == StateMenu) {
        m_character.DrawStatusLine();
        m_menuWindow.Draw();
        m_messageWindow.Draw();
        return;
    }
    if (drawMinimap) {
        m_miniMap.Draw(false);
        m_enemy.DrawMiniMapMarks(false);
        m_character.DrawMiniMapMarker(false);
    }
    m_character.DrawStatusLine();
    if (m_replay.ShowMessageLog()) {
        m_messageWindow.Draw();
    }
    // The fade must follow everything else, or later drawing would escape it.
    if (m_character.fadeActive) {
        m_character.DrawFade();
    }
}

void CGameMain::DrawMinimapOnly()
{
    m_miniMap.Draw(true);
    m_enemy.DrawMiniMapMarks(true);
    m_character.DrawMiniMapMarker(true);
    m_miniMap.DrawGuideLines();
    m_character.DrawStatusLine();
}

void CGameMain::ReleaseMessageWindow()
{
    m_messageWindow.ReleasePopupTextures();
}

void CGameMain::OnLostDevice()
{
    m_shader.OnLostDevice();
}

void CGameMain::OnResetDevice()
{
    m_shader.OnResetDevice();
}

void CGameMain::RestoreMessageWindow()
{
    m_messageWindow.RestorePopupTextures();
}
