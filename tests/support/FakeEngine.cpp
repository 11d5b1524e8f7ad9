#include "support/FakeEngine.h"

#include "frame/Globals.h"

void FakeError::Report(const char* file, int, int code, const char*, ...)
{
    reports.push_back(ReportEntry{file != nullptr ? file : "", code});
    if (m_errorFlag != nullptr) {
        *m_errorFlag = true;
    }
}

void FakeOggVorbis::UpdateFade()
{
    ++fadeUpdates;
    if (fadeStepsLeft > 0) {
        --fadeStepsLeft;
    }
}

void FakeSoundStatic::UpdateFades()
{
    ++fadeUpdates;
    if (fadeStepsLeft > 0) {
        --fadeStepsLeft;
    }
}

void FakeKeyInput::Update()
{
    m_before = m_now;
    m_now = static_cast<std::size_t>(updates) < script.size() ? script[static_cast<std::size_t>(updates)] : Held{};
    ++updates;
    if (onUpdate) {
        onUpdate(updates);
    }
}

namespace {

HRESULT TakeNext(std::vector<HRESULT>& results)
{
    if (results.empty()) {
        return D3D_OK;
    }
    const HRESULT next = results.front();
    results.erase(results.begin());
    return next;
}

}  // namespace

HRESULT FakeDevice::TestCooperativeLevel()
{
    ++cooperativeTests;
    return TakeNext(cooperativeLevels);
}

HRESULT FakeDevice::Present(const RECT*, const RECT*, HWND, const RGNDATA*)
{
    ++presents;
    return TakeNext(presentResults);
}

HRESULT FakeDevice::Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR colour, float, DWORD)
{
    clears.push_back(colour);
    return D3D_OK;
}

HRESULT FakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    renderStates[static_cast<int>(state)] = value;
    return D3D_OK;
}

HRESULT FakeDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    *value = renderStates[static_cast<int>(state)];
    return D3D_OK;
}

FakeEngine::FakeEngine()
{
    g_hasError = false;
    error.Initialize(&g_hasError, nullptr);
    g_pError = &error;
    g_pOggVorbis = &music;
    g_pSoundStatic = &sounds;
    g_pKeyInput = &keys;
    g_pDevice = &device;
}

FakeEngine::~FakeEngine()
{
    g_pError = nullptr;
    g_pOggVorbis = nullptr;
    g_pSoundStatic = nullptr;
    g_pKeyInput = nullptr;
    g_pDevice = nullptr;
    g_hasError = false;
}
