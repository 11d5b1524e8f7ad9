#pragma once

#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/DrawSortObject.h"
#include "frame/Dungeon.h"
#include "frame/KeyboardInput.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayDungeon.h"
#include "frame/Shader.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "heroine/Scroll.h"
#include "heroine/Trap.h"
#include "presentation/Effect.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"

// The one game object: every part of the game by value, set up once, updated and rendered once a
// frame by the game mode.
class CGameMain {
public:
    CGameMain();
    ~CGameMain();
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    void Frame();
    void Update();
    void Render();

    void DrawScene(bool minimapOnlyView);
    void DrawDungeon(bool drawMinimap);
    void DrawMinimapOnly();

    // Around a device reset.
    void ReleaseMessageWindow();
    void OnLostDevice();
    void OnResetDevice();
    void RestoreMessageWindow();

private:
    void PublishParts();
    void SetUpParts();
    void UpdateDungeonPlay();
    void ClearTargets(DWORD colour);

    // Clears the global pointers once every part is gone (it is destroyed last).
    struct PublishedParts {
        ~PublishedParts();
    } m_published;

    // Constructed in this order, destroyed in the reverse.
    CMap m_map;
    CCharacter m_character;
    CEnemy m_enemy;
    CDrawSortObject m_drawSort;
    CMessageWindow m_messageWindow;
    CMiniMap m_miniMap;
    CEffect m_effect;
    CMenuWindow m_menuWindow;
    CItem m_item;
    CKeyboardInput m_keyboardInput;
    CTrap m_trap;
    CShader m_shader;
    CScroll m_scroll;
    CEnemySec m_enemySec;
    CDungeon m_dungeon;
    CPlayDungeon m_playDungeon;
    CReplay m_replay;
    CInterruption m_interruption;
    CTitle m_title;
    CScore m_score;
};
