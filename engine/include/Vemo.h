// The engine library's public face: nine interfaces, their factories and SetVemoAppData.
// Hosts load the library by name and use nothing but these.
#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"
#include "vemo/CError.h"
#include "vemo/CFilePack.h"
#include "vemo/CGraphic.h"
#include "vemo/CKeyInput.h"
#include "vemo/CMidi.h"
#include "vemo/COggVorbis.h"
#include "vemo/CSound.h"
#include "vemo/CSoundStatic.h"
#include "vemo/CTextTexture.h"

#define VEMO_EXPORT extern "C" __attribute__((visibility("default")))

VEMO_EXPORT Vemo::CError* CreateError();
VEMO_EXPORT Vemo::CFilePack* CreateFilePack();
VEMO_EXPORT Vemo::CGraphic* CreateGraphic();
VEMO_EXPORT Vemo::CKeyInput* CreateKeyInput();
VEMO_EXPORT Vemo::CMidi* CreateMidi();
VEMO_EXPORT Vemo::COggVorbis* CreateOggVorbis();
VEMO_EXPORT Vemo::CSound* CreateSound();
VEMO_EXPORT Vemo::CSoundStatic* CreateSoundStatic();
VEMO_EXPORT Vemo::CTextTexture* CreateTextTexture();
VEMO_EXPORT void SetVemoAppData(HWND window, void* reserved, DWORD* currentFVF, IDirect3DBaseTexture9** currentTexture);

// The types of the exports, for binding them with GetProcAddress.
namespace Vemo {
using CreateErrorFn = CError* (*)();
using CreateFilePackFn = CFilePack* (*)();
using CreateGraphicFn = CGraphic* (*)();
using CreateKeyInputFn = CKeyInput* (*)();
using CreateMidiFn = CMidi* (*)();
using CreateOggVorbisFn = COggVorbis* (*)();
using CreateSoundFn = CSound* (*)();
using CreateSoundStaticFn = CSoundStatic* (*)();
using CreateTextTextureFn = CTextTexture* (*)();
using SetVemoAppDataFn = void (*)(HWND, void*, DWORD*, IDirect3DBaseTexture9**);
}  // namespace Vemo
