// Stand-ins for the engine objects, for driving the game without a device, a sound card or a
// keyboard. Each records what the game asked of it; the key input plays a script of key states.
// The game's tests and the build's demo recorder drive the game through them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Vemo.h"
#include "platform/d3d9.h"

class CRandom;
class CFloorData;

class FakeError : public Vemo::CError {
public:
    struct ReportEntry {
        std::string file;
        int code;
    };

    void Initialize(bool* errorFlag, bool*) override { m_errorFlag = errorFlag; }
    void Report(const char* file, int, Vemo::ErrorCode code, const char* = nullptr, ...) override;
    bool HasError() override { return m_errorFlag != nullptr && *m_errorFlag; }
    void ShowError() override { ++shownErrors; }
    void Warn(Vemo::WarningCode code, const char* = nullptr, ...) override { warnings.push_back(code); }
    void Release() override {}

    std::vector<ReportEntry> reports;  // every report, also those after the first
    std::vector<int> warnings;
    int shownErrors = 0;

private:
    bool* m_errorFlag = nullptr;
};

class FakeOggVorbis : public Vemo::COggVorbis {
public:
    HRESULT Initialize(unsigned, unsigned, bool, bool, unsigned, unsigned) override { return S_OK; }
    void UpdateFade() override;
    bool Load(int, const Vemo::OggLoadParams*, bool, bool) override { return true; }
    void SetLoopCount(int, int) override {}
    void Play(int) override {}
    void PlayOrResume(int) override {}
    void PlayWithFade(int, int, unsigned, bool) override {}
    HRESULT Fade(int, int, int, unsigned, bool) override { return S_OK; }
    void Stop(int) override {}
    HRESULT FadeOut(int, int, unsigned, bool) override { return S_OK; }
    void FadeOutAll(int, unsigned) override {}
    bool SetVolume(int, int) override { return true; }
    bool GetVolume(int, LONG*) override { return true; }
    LONG GetAttenuation(int) override { return 0; }
    double GetLengthMs(int) override { return 0.0; }
    unsigned Seek(int, double) override { return 0; }
    bool IsPlaying(int) override { return false; }
    bool IsFading(int) override { return fadeStepsLeft > 0; }
    bool IsAnyFading() override { return fadeStepsLeft > 0; }
    void RestoreLostBuffers() override { ++restores; }
    void PauseAll(bool resume) override { pauses.push_back(resume); }
    void GetLoopPoints(const char*, std::uint64_t*, std::uint64_t*) override {}
    void Release() override {}

    int fadeStepsLeft = 0;  // IsAnyFading while above 0; each UpdateFade takes one
    int fadeUpdates = 0;
    int restores = 0;
    std::vector<bool> pauses;
};

class FakeSoundStatic : public Vemo::CSoundStatic {
public:
    HRESULT Initialize(unsigned, int, unsigned, bool) override { return S_OK; }
    bool Load(int, int, bool, bool, bool) override { return true; }
    void UpdateFades() override;
    void Play(int sound) override { played.push_back(sound); }
    void Resume(int) override {}
    void FadeIn(int) override {}
    void Stop(int) override {}
    void FadeOut(int) override {}
    void FadeOutAll() override { ++fadeOutAlls; }
    bool SetVolume(int) override { return true; }
    bool GetVolume(int, LONG*) override { return true; }
    bool IsAnyFading() override { return fadeStepsLeft > 0; }
    void RestoreLostBuffers() override { ++restores; }
    void PauseAll(bool resume) override { pauses.push_back(resume); }
    void Release() override {}

    int fadeStepsLeft = 0;
    int fadeUpdates = 0;
    int fadeOutAlls = 0;
    int restores = 0;
    std::vector<int> played;
    std::vector<bool> pauses;
};

// Key input that reads its states from a script: frame n of the script holds the keys (bits of
// ActionKey) and directions (bit 0 up, 1 down, 2 left, 3 right) held during the n-th Update.
class FakeKeyInput : public Vemo::CKeyInput {
public:
    struct Held {
        int keys = 0;
        int directions = 0;
    };

    HRESULT Initialize(HINSTANCE, bool, bool, int, unsigned char, unsigned char, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, unsigned char, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, unsigned char, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, unsigned char, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, unsigned char, unsigned char,
                       unsigned char) override
    {
        return S_OK;
    }
    void Update() override;
    int GetTriggeredDirections() override { return m_now.directions & ~m_before.directions; }
    int GetPressedDirections() override { return m_now.directions; }
    int GetReleasedDirections() override { return m_before.directions & ~m_now.directions; }
    bool IsUpTriggered() override { return (GetTriggeredDirections() & 1) != 0; }
    bool IsUpPressed() override { return (GetPressedDirections() & 1) != 0; }
    bool IsUpReleased() override { return (GetReleasedDirections() & 1) != 0; }
    bool IsDownTriggered() override { return (GetTriggeredDirections() & 2) != 0; }
    bool IsDownPressed() override { return (GetPressedDirections() & 2) != 0; }
    bool IsDownReleased() override { return (GetReleasedDirections() & 2) != 0; }
    bool IsLeftTriggered() override { return (GetTriggeredDirections() & 4) != 0; }
    bool IsLeftPressed() override { return (GetPressedDirections() & 4) != 0; }
    bool IsLeftReleased() override { return (GetReleasedDirections() & 4) != 0; }
    bool IsRightTriggered() override { return (GetTriggeredDirections() & 8) != 0; }
    bool IsRightPressed() override { return (GetPressedDirections() & 8) != 0; }
    bool IsRightReleased() override { return (GetReleasedDirections() & 8) != 0; }
    bool IsTriggered(int key) override { return (GetTriggeredMask(12) >> (key & 0xFF) & 1) != 0; }
    bool IsPressed(int key) override { return (GetPressedMask(12) >> (key & 0xFF) & 1) != 0; }
    bool IsReleased(int key) override { return (GetReleasedMask(12) >> (key & 0xFF) & 1) != 0; }
    int GetTriggeredMask(int count) override { return Masked(m_now.keys & ~m_before.keys, count); }
    int GetPressedMask(int count) override { return Masked(m_now.keys, count); }
    int GetReleasedMask(int count) override { return Masked(m_before.keys & ~m_now.keys, count); }
    void SetAcquire(bool acquire) override { acquires.push_back(acquire); }
    HRESULT Reinitialize() override { return reinitializeResult; }
    void Release() override {}

    std::vector<Held> script;  // consumed one entry per Update; nothing held after its end
    int updates = 0;
    std::vector<bool> acquires;
    HRESULT reinitializeResult = S_OK;
    std::function<void(int update)> onUpdate;  // called after each Update with its number (from 1)

private:
    static int Masked(int keys, int count) { return keys & ((1 << count) - 1); }

    Held m_before;
    Held m_now;
};

// A device that draws nothing; its cooperative level and present results are set by the test.
class FakeDevice : public IDirect3DDevice9 {
public:
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS9*) override { return D3D_OK; }
    HRESULT Reset(D3DPRESENT_PARAMETERS*) override { return D3D_OK; }
    HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override;
    HRESULT GetBackBuffer(UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9**) override { return D3DERR_INVALIDCALL; }
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9**, HANDLE*) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL, IDirect3DSurface9**,
                                      HANDLE*) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT CreateOffscreenPlainSurface(UINT, UINT, D3DFORMAT, D3DPOOL, IDirect3DSurface9**, HANDLE*) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetRenderTarget(DWORD, IDirect3DSurface9*) override { return D3D_OK; }
    HRESULT GetRenderTarget(DWORD, IDirect3DSurface9**) override { return D3DERR_INVALIDCALL; }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9*) override { return D3D_OK; }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9**) override { return D3DERR_INVALIDCALL; }
    HRESULT GetFrontBufferData(UINT, IDirect3DSurface9*) override { return D3DERR_INVALIDCALL; }
    HRESULT BeginScene() override { ++scenes; return D3D_OK; }
    HRESULT EndScene() override { return D3D_OK; }
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR colour, float, DWORD) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD, IDirect3DBaseTexture9*) override { return D3D_OK; }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return D3D_OK; }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) override { return D3D_OK; }
    HRESULT SetFVF(DWORD) override { return D3D_OK; }
    HRESULT SetPixelShader(IDirect3DPixelShader9*) override { return D3D_OK; }

    std::vector<HRESULT> cooperativeLevels;  // answered in turn; D3D_OK once used up
    std::vector<HRESULT> presentResults;     // answered in turn; D3D_OK once used up
    std::vector<D3DCOLOR> clears;
    std::map<int, DWORD> renderStates;
    int cooperativeTests = 0;
    int presents = 0;
    int scenes = 0;
};

// The built game data a headless game opens: the data pack and the font of the text textures.
struct GameDataFiles {
    std::string pack;
    std::string font;

    // Those of this build's game folder.
    static GameDataFiles OfBuiltGame();
};

// Which device the game draws on: the stand-in that draws nothing (its results scripted by the
// test), or the engine's software device, whose back buffer a test can read.
enum class EngineDevice { Fake, Software };

// Puts the stand-ins into the game's engine globals for the lifetime of the object and takes them
// out again afterwards. Beside them it opens the built game data as start-up does: the data pack
// with its item tables, the engine's software device (textures are always made on it), the three
// text textures, the random generators and the dungeon definition.
class FakeEngine {
public:
    explicit FakeEngine(EngineDevice drawing = EngineDevice::Fake,
                        const GameDataFiles& data = GameDataFiles::OfBuiltGame());
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    // The built data pack was found and its item tables read.
    bool HasGameData() const { return m_itemTablesLoaded; }
    // The engine's graphics object of the software device, for driving the game's device reset.
    Vemo::CGraphic* Graphic() const { return m_graphic; }

    FakeError error;
    FakeOggVorbis music;
    FakeSoundStatic sounds;
    FakeKeyInput keys;
    FakeDevice device;

private:
    void CreateSoftwareDevice();
    void OpenGameData();
    void CreateTextTextures();
    void ReleaseTextTextures();
    void ReleaseEngineObjects();

    const GameDataFiles m_data;
    // Owned here whatever a test later puts into the globals.
    Vemo::CGraphic* m_graphic = nullptr;
    Vemo::CFilePack* m_pack = nullptr;
    CRandom* m_random = nullptr;
    CFloorData* m_floorData = nullptr;
    Vemo::CTextTexture* m_texts[3] = {};  // shadow, edge, large
    IDirect3DDevice9* m_softwareDevice = nullptr;
    bool m_itemTablesLoaded = false;
    bool m_fontAdded = false;
    BYTE m_keyDownTable[256] = {};
};
