/*
 * Stands in for the engine behind the game's global pointers: fakes that count and record calls,
 * next to a real software device, file pack, text textures, random generator and floor data. The
 * constructor publishes these objects and the destructor takes them down again. Results of the
 * fake device and held keys can be scripted in advance by a test.
 */
#include "support/FakeEngine.h"

#include <string>

#include "common/FloorData.h"
#include "common/ZeroFilled.h"
#include "frame/Globals.h"
#include "frame/Initialize.h"
#include "frame/ItemTables.h"
#include "frame/Random.h"
#include "platform/gdi.h"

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
    // The count of earlier calls picks the entry: the first call takes script[0], and with two
    // entries the third call has no key held.
    m_now = static_cast<std::size_t>(updates) < script.size() ? script[static_cast<std::size_t>(updates)] : Held{};
    ++updates;
    // Runs after the new keys are in place and gets the count including this call, so 1 the first
    // time.
    if (onUpdate) {
        onUpdate(updates);
    }
}

namespace {

// Hands out the scripted results in order, one per call, and D3D_OK once they are used up.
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

namespace {

const std::string kGameDir = QUILL_GAME_DIR;

// Clearing the pointer makes a second call harmless, which matters because text textures released
// after a failed creation are visited again at teardown.
template <class T>
void ReleaseAndClear(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Clears a global only while it still holds what this engine put there.
template <class T>
void ClearIfOwn(T*& global, T* own)
{
    if (global == own) {
        global = nullptr;
    }
}

}  // namespace

FakeEngine::FakeEngine(EngineDevice drawing)
{
    g_hasError = false;
    error.Initialize(&g_hasError, nullptr);
    g_pError = &error;
    g_pOggVorbis = &music;
    g_pSoundStatic = &sounds;
    g_pKeyInput = &keys;
    g_keyDownTable = m_keyDownTable;
    SetVemoAppData(nullptr, &g_nowMs, &g_currentFVF, &g_currentTexture);
    CreateSoftwareDevice();
    // If the software device could not be made, the fake takes its place even when Software was
    // asked for.
    g_pDevice = drawing == EngineDevice::Software && m_softwareDevice != nullptr ? m_softwareDevice : &device;
    OpenGameData();
    m_random = new CRandom();
    // Fixed seeds give each test the same random sequence from the start.
    m_random->Seed(1, 2);
    m_random->SeedCosmetic(3);
    g_pRandom = m_random;
    m_floorData = CreateZeroFilled<CFloorData>();
    g_pFloorData = m_floorData;
}

FakeEngine::~FakeEngine()
{
    // The global is cleared before the object is destroyed, and left alone if a test has put its
    // own there.
    ClearIfOwn(g_pFloorData, m_floorData);
    DestroyZeroFilled(m_floorData);
    ClearIfOwn(g_pRandom, m_random);
    delete m_random;
    ReleaseEngineObjects();
    g_pError = nullptr;
    g_pOggVorbis = nullptr;
    g_pSoundStatic = nullptr;
    g_pKeyInput = nullptr;
    g_pDevice = nullptr;
    g_keyDownTable = nullptr;
    g_hasError = false;
}

void FakeEngine::CreateSoftwareDevice()
{
    m_graphic = CreateGraphic();
    if (m_graphic == nullptr || FAILED(m_graphic->Initialize(1, 640, 480, true, 0, false))) {
        return;
    }
    m_graphic->GetDevice(&m_softwareDevice, nullptr);
}

void FakeEngine::OpenGameData()
{
    m_pack = CreateFilePack();
    g_pFilePack = m_pack;
    // On failure the pack stays published and owned, but item tables and text textures are not
    // made.
    if (m_pack == nullptr || !m_pack->Initialize(1) || !m_pack->OpenPack((kGameDir + "/Data/Pack.dat").c_str(), 0)) {
        return;
    }
    m_itemTablesLoaded = LoadItemTables(m_pack);
    CreateTextTextures();
}

void FakeEngine::CreateTextTextures()
{
    m_fontAdded = AddFontResourceExA((kGameDir + "/Data/ume-tgc5.ttf").c_str(), FR_PRIVATE, nullptr) != 0;
    // Emptied first, so that whatever the globals hold after the call was made by it.
    g_pTextShadow = g_pTextEdge = g_pTextLarge = nullptr;
    const bool made = CInitialize::MakeTextTextures(reinterpret_cast<void*>(&CreateTextTexture), m_fontAdded);
    // Recorded before the result is checked, so that a partly made set can be released as well.
    m_texts[0] = g_pTextShadow;
    m_texts[1] = g_pTextEdge;
    m_texts[2] = g_pTextLarge;
    if (!made) {
        ReleaseTextTextures();
    }
}

void FakeEngine::ReleaseTextTextures()
{
    Vemo::CTextTexture** globals[3] = {&g_pTextShadow, &g_pTextEdge, &g_pTextLarge};
    for (int i = 0; i < 3; ++i) {
        ClearIfOwn(*globals[i], m_texts[i]);
        ReleaseAndClear(m_texts[i]);
    }
}

void FakeEngine::ReleaseEngineObjects()
{
    // Order matters: the textures go before the graphic object, and the item tables are freed
    // while the pack they are freed through still exists.
    ReleaseTextTextures();
    if (m_fontAdded) {
        RemoveFontResourceExA((kGameDir + "/Data/ume-tgc5.ttf").c_str(), FR_PRIVATE, nullptr);
    }
    FreeItemTables(m_pack);
    ClearIfOwn(g_pFilePack, m_pack);
    ReleaseAndClear(m_pack);
    // Nulled without a Release; the graphic object it came from is released next.
    m_softwareDevice = nullptr;
    ReleaseAndClear(m_graphic);
}
