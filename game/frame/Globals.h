// The game's global pointers and flags. Every part reaches every other part through these; each is
// set once by its owner and cleared when its object is destroyed.
#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

namespace Vemo {
class CError;
class CFilePack;
class CGraphic;
class CKeyInput;
class COggVorbis;
class CSoundStatic;
class CTextTexture;
}  // namespace Vemo

class CGameMain;
class CMap;
class CCharacter;
class CEnemy;
class CDrawSortObject;
class CMessageWindow;
class CMiniMap;
class CEffect;
class CMenuWindow;
class CItem;
class CKeyboardInput;
class CTrap;
class CShader;
class CScroll;
class CEnemySec;
class CDungeon;
class CPlayDungeon;
class CReplay;
class CInterruption;
class CTitle;
class CScore;
class CPlayBGM;
class CPlaySE;
class CRandom;
class CFloorData;

// The game object and its 20 parts (published by the game object's constructor).
extern CGameMain* g_pGameMain;
extern CMap* g_pMap;
extern CCharacter* g_pCharacter;
extern CEnemy* g_pEnemy;
extern CDrawSortObject* g_pDrawSort;
extern CMessageWindow* g_pMessageWindow;
extern CMiniMap* g_pMiniMap;
extern CEffect* g_pEffect;
extern CMenuWindow* g_pMenuWindow;
extern CItem* g_pItem;
extern CKeyboardInput* g_pKeyboardInput;
extern CTrap* g_pTrap;
extern CShader* g_pShader;
extern CScroll* g_pScroll;
extern CEnemySec* g_pEnemySec;
extern CDungeon* g_pDungeon;
extern CPlayDungeon* g_pPlayDungeon;
extern CReplay* g_pReplay;
extern CInterruption* g_pInterruption;
extern CTitle* g_pTitle;
extern CScore* g_pScore;

// The players, made by the entry.
extern CPlayBGM* g_pPlayBGM;
extern CPlaySE* g_pPlaySE;

// Made by start-up.
extern CRandom* g_pRandom;
extern CFloorData* g_pFloorData;
extern Vemo::CError* g_pError;
extern Vemo::CGraphic* g_pGraphic;
extern IDirect3DDevice9* g_pDevice;  // owned by the engine; never released by the game
extern Vemo::CFilePack* g_pFilePack;
extern Vemo::CKeyInput* g_pKeyInput;
extern Vemo::COggVorbis* g_pOggVorbis;
extern Vemo::CSoundStatic* g_pSoundStatic;
extern Vemo::CTextTexture* g_pTextShadow;  // 28 px with shadow
extern Vemo::CTextTexture* g_pTextEdge;    // 28 px with edge
extern Vemo::CTextTexture* g_pTextLarge;   // 64 px

// Window and frame state shared by the entry, the game object and name entry.
extern bool g_isActive;
extern bool g_isDeviceLost;
extern bool g_hasError;
extern DWORD g_nowMs;
extern BYTE* g_keyDownTable;  // 256 key-down marks for name entry
extern bool g_keyArrived;
extern bool g_kanaEntryActive;

enum GameMode : int {
    GAMEMODE_DUNGEON = 0,
    GAMEMODE_REPLAY = 1,
    GAMEMODE_TITLE = 2,
};
extern int g_gameMode;
extern int g_frameCount;

// The vertex format and stage-0 texture believed set on the device; the engine updates them too.
extern DWORD g_currentFVF;
extern IDirect3DBaseTexture9* g_currentTexture;
