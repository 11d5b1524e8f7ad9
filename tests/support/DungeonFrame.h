// A rendered frame of the dungeon scene, read back for the screenshot tests.
#pragma once

#include <vector>

#include "frame/DrawSortObject.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "platform/d3d9.h"
#include "support/BackBufferPixel.h"

// Renders the dungeon scene, lets extra draw over it in a scene of its own and returns the whole
// screen as ReadScreen gives it.
template <typename Extra>
std::vector<DWORD> RenderDungeonFrame(Extra extra)
{
    g_pDrawSort->SetDrawList();
    g_pGameMain->Render();
    g_pDevice->BeginScene();
    extra();
    g_pDevice->EndScene();
    return ReadScreen();
}
