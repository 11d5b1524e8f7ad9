#include "headless/FakeEngine.h"

#include <map>
#include <string>
#include <utility>

#include "common/FloorData.h"
#include "common/ZeroFilled.h"
#include "frame/Globals.h"
#include "frame/Initialize.h"
#include "frame/ItemTables.h"
#include "frame/Random.h"
#include "platform/gdi.h"

void FakeError::Report(const char* file, int, Vemo::ErrorCode code, const char*, ...)
{
    // A null file name is stored as empty text, because a std::string must not be built from a
    // null pointer.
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
    // The index is the count before it is raised, so the first update plays script[0]. Past the
    // end no keys are held: with two entries, the third update gives an empty Held. The callback
    // sees the raised count, 1 on the first update.
    m_now = static_cast<std::size_t>(updates) < script.size() ? script[static_cast<std::size_t>(updates)] : Held{};
    ++updates;
    if (onUpdate) {
        onUpdate(updates);
    }
}

namespace {

HRESULT TakeNext(std::vector<HRESULT>& results)
{
    // Scripted results are used up from the front, one per call; an empty list means success, so a
    // test lists just the calls up to its last failure.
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

template <class T>
void ReleaseAndClear(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Decoding the pack's pictures into textures is most of a headless game's start-up, and every game
// of a test program opens the same built pack. Textures are made in the managed pool on the software
// device and hold no link to the device that made them, so the first texture made for an entry is
// kept for the program's lifetime and handed, with a new reference, to every later game.
class TextureKeepingPack final : public Vemo::CFilePack {
public:
    explicit TextureKeepingPack(Vemo::CFilePack* pack) : m_pack(pack) {}

    bool Initialize(unsigned packCount) override { return m_pack->Initialize(packCount); }
    bool OpenPack(const char* path, int pack) override
    {
        // Kept textures are keyed by pack and entry without the path, so opening another file
        // under the same pack number must drop them first, or the old file's pictures would be
        // handed out.
        if (Kept().paths[pack] != path) {
            ForgetPack(pack);
            Kept().paths[pack] = path;
        }
        return m_pack->OpenPack(path, pack);
    }
    bool LoadTexture(IDirect3DTexture9** texture, int pack, int entry) override
    {
        // A reference into the map, so a successful load fills the store itself. An entry whose
        // slot is still null is tried again on the next call.
        IDirect3DTexture9*& kept = Kept().textures[{pack, entry}];
        if (kept == nullptr && m_pack->LoadTexture(&kept, pack, entry)) {
            kept->AddRef();
        }
        if (kept == nullptr) {
            *texture = nullptr;
            return false;
        }
        kept->AddRef();
        *texture = kept;
        return true;
    }
    void ReleaseTexture(IDirect3DTexture9* texture) override { m_pack->ReleaseTexture(texture); }
    void* LoadData(int pack, int entry, int* byteSize, bool partial, void* previous) override
    {
        return m_pack->LoadData(pack, entry, byteSize, partial, previous);
    }
    void FreeData(void* buffer) override { m_pack->FreeData(buffer); }
    void Release() override
    {
        // The wrapper owns the inner pack and deletes itself after releasing it, so it must be
        // created with new and not be used afterwards. The kept textures stay.
        m_pack->Release();
        delete this;
    }

private:
    struct Store {
        std::map<int, std::string> paths;
        std::map<std::pair<int, int>, IDirect3DTexture9*> textures;
    };

    // Never destroyed: the kept textures outlive every game of the program.
    static Store& Kept()
    {
        static Store* store = new Store;
        return *store;
    }

    static void ForgetPack(int pack)
    {
        auto& textures = Kept().textures;
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->first.first == pack) {
                if (it->second != nullptr) {
                    it->second->Release();
                }
                // erase returns the next iterator; advancing the erased one would be invalid.
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    Vemo::CFilePack* m_pack;
};

// Clears a global only while it still holds what this engine put there.
template <class T>
void ClearIfOwn(T*& global, T* own)
{
    if (global == own) {
        global = nullptr;
    }
}

}  // namespace

GameDataFiles GameDataFiles::OfBuiltGame()
{
    const std::string data = std::string(QUILL_GAME_DIR) + "/Data";
    return GameDataFiles{data + "/Pack.dat", data + "/ume-tgc5.ttf"};
}

FakeEngine::FakeEngine(EngineDevice drawing, const GameDataFiles& data) : m_data(data)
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
    // The software device is made even when the fake one is asked for, since pack textures are
    // created on it. If it can't be made, drawing falls back to the fake device.
    g_pDevice = drawing == EngineDevice::Software && m_softwareDevice != nullptr ? m_softwareDevice : &device;
    OpenGameData();
    m_random = new CRandom();
    // Fixed seeds start every engine with the same random state.
    m_random->Seed(1, 2);
    m_random->SeedCosmetic(3);
    g_pRandom = m_random;
    m_floorData = CreateZeroFilled<CFloorData>();
    g_pFloorData = m_floorData;
}

// Floor data and random numbers go first, then the engine objects, while the device and error
// globals are still set. Those last globals are nulled without an ownership check.
FakeEngine::~FakeEngine()
{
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
    // On failure m_graphic stays set, and ReleaseEngineObjects releases it later.
    if (m_graphic == nullptr || FAILED(m_graphic->Initialize(1, 640, 480, true, 0, false))) {
        return;
    }
    m_graphic->GetDevice(&m_softwareDevice, nullptr);
}

void FakeEngine::OpenGameData()
{
    Vemo::CFilePack* pack = CreateFilePack();
    m_pack = pack != nullptr ? new TextureKeepingPack(pack) : nullptr;
    g_pFilePack = m_pack;
    // Stops at the first step that fails; g_pFilePack stays set, but no item tables or text
    // textures are loaded.
    if (m_pack == nullptr || !m_pack->Initialize(1) || !m_pack->OpenPack(m_data.pack.c_str(), 0)) {
        return;
    }
    m_itemTablesLoaded = LoadItemTables(m_pack);
    CreateTextTextures();
}

void FakeEngine::CreateTextTextures()
{
    m_fontAdded = AddFontResourceExA(m_data.font.c_str(), FR_PRIVATE, nullptr) != 0;
    // Cleared beforehand so that, if only some textures get made, m_texts holds nothing left from
    // earlier and the partial set can be released.
    g_pTextShadow = g_pTextEdge = g_pTextLarge = nullptr;
    const bool made = CInitialize::MakeTextTextures(reinterpret_cast<void*>(&CreateTextTexture), m_fontAdded);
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
        // The global is compared before the release, which nulls m_texts[i] and would leave
        // nothing to match.
        ClearIfOwn(*globals[i], m_texts[i]);
        ReleaseAndClear(m_texts[i]);
    }
}

void FakeEngine::ReleaseEngineObjects()
{
    ReleaseTextTextures();
    if (m_fontAdded) {
        RemoveFontResourceExA(m_data.font.c_str(), FR_PRIVATE, nullptr);
    }
    // Takes the pack, so it must run before the pack is released.
    FreeItemTables(m_pack);
    ClearIfOwn(g_pFilePack, m_pack);
    ReleaseAndClear(m_pack);
    // Only forgotten, not released: the pointer came from m_graphic, which goes last.
    m_softwareDevice = nullptr;
    ReleaseAndClear(m_graphic);
}
