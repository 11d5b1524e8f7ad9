/*
 * Sets up the game's main object and its music and sound players on top of the fake engine, then
 * steps them with RunFrame. The engine member is built before the constructor body and destroyed
 * after the destructor body, so these objects exist only while the engine does.
 */
#include "headless/HeadlessGame.h"

#include "common/ZeroFilled.h"
#include "frame/FrameLoop.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

HeadlessGame::HeadlessGame(EngineDevice drawing, const GameDataFiles& data) : engine(drawing, data)
{
    g_isActive = true;
    g_isDeviceLost = false;
    g_pPlayBGM = CreateZeroFilled<CPlayBGM>();
    g_pPlaySE = CreateZeroFilled<CPlaySE>();
    g_pGameMain = CreateZeroFilled<CGameMain>();
}

HeadlessGame::~HeadlessGame()
{
    DestroyZeroFilled(g_pGameMain);
    g_pGameMain = nullptr;
    DestroyZeroFilled(g_pPlaySE);
    g_pPlaySE = nullptr;
    DestroyZeroFilled(g_pPlayBGM);
    g_pPlayBGM = nullptr;
}

int HeadlessGame::RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        // The frame that fails is counted too: if the third of ten fails, the result is 3.
        if (!RunFrame() || g_hasError) {
            return frame + 1;
        }
    }
    return count;
}

bool HeadlessGame::SaveScreenshot(const char* path)
{
    if (g_pDevice == &engine.device) {
        return false;
    }
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        return false;
    }
    const bool saved = SUCCEEDED(D3DXSaveSurfaceToFileA(path, D3DXIFF_PNG, backBuffer, nullptr, nullptr));
    backBuffer->Release();
    return saved;
}
