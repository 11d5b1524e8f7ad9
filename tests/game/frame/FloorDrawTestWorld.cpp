/*
 * Brings up a real engine library, a data pack and the game's global objects, so that dungeon
 * floors can be built, looked at, drawn and read back as pixels. The constructor starts the
 * engine, then opens or writes a pack, then makes the game object, because each stage uses the one
 * before. A caller normally goes from StartRun to ViewFrom to Render, and then to ReadBackBuffer
 * or SaveScreenshot. Nearly all state passes through the g_ globals, so two of these objects
 * cannot live side by side.
 */
#include "FloorDrawTestWorld.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "FloorDrawTestArt.h"
#include "common/EffectFiles.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "common/ZeroFilled.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "frame/PlaySE.h"
#include "frame/Random.h"
#include "scenes/Score.h"
#include "packwriter/PackWriter.h"
#include "platform/d3dx9.h"
#include "platform/library.h"

namespace {

constexpr int kLastEntry = kHeroineRaiseSheetEntry;  // the last texture of the pack
constexpr DWORD kClearColour = 0xFF212121;
constexpr char kTestPackPath[] = "TestPack.dat";

// Turns a failed step into an exception, so that no later step runs on a null or half-made object.
void Require(bool condition, const char* what)
{
    if (!condition) {
        throw std::runtime_error(what);
    }
}

std::string BuiltPackPath()
{
    return std::string(QUILL_GAME_DIR) + "/Data/Pack.dat";
}

// Copies the entry so that the pack's own buffer can be freed before returning. A failed load
// gives an empty vector, which callers cannot tell from an entry of no bytes; a negative size
// counts as zero.
std::vector<BYTE> LoadEntry(Vemo::CFilePack* pack, int entry)
{
    int size = 0;
    void* data = pack->LoadData(0, entry, &size, false, nullptr);
    if (data == nullptr) {
        return {};
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    std::vector<BYTE> copy(bytes, bytes + std::max(size, 0));
    pack->FreeData(data);
    return copy;
}

// The terminating zero is left out, so an entry holds just the characters of the text.
std::vector<BYTE> TextBytes(const char* text)
{
    return std::vector<BYTE>(text, text + std::strlen(text));
}

}  // namespace

// Creating the folder is harmless when it already exists; a failure to create it throws.
std::string ScreenshotFolder()
{
    const std::string folder = std::string(QUILL_GAME_DIR) + "/../tests/screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

FloorDrawTestWorld::FloorDrawTestWorld(Pack pack)
{
    // The engine comes first: OpenPack needs the pack object, and also the device when it has to
    // encode test textures.
    StartEngine();
    OpenPack(pack);
    m_random = new CRandom();
    g_pRandom = m_random;
    m_floorData = CreateZeroFilled<CFloorData>();
    g_pFloorData = m_floorData;
    g_pTextLarge = &m_largeText;
    g_pPlayBGM = CreateZeroFilled<CPlayBGM>();
    g_pPlaySE = CreateZeroFilled<CPlaySE>();
    // Made last, because its parts load their sheets from the open pack while they are
    // constructed. It also publishes the parts, such as g_pMap and g_pCharacter, that StartRun and
    // ViewFrom use.
    g_pGameMain = CreateZeroFilled<CGameMain>();
    g_gameMode = GAMEMODE_DUNGEON;
}

FloorDrawTestWorld::~FloorDrawTestWorld()
{
    // Tear-down runs roughly backwards: the game object goes before the sound, floor data and
    // random objects that it reaches through globals. The library is unloaded last, since the code
    // of the pack and graphic objects lives in it.
    DestroyZeroFilled(g_pGameMain);
    g_pGameMain = nullptr;
    DestroyZeroFilled(g_pPlaySE);
    g_pPlaySE = nullptr;
    DestroyZeroFilled(g_pPlayBGM);
    g_pPlayBGM = nullptr;
    g_curFloorSettings = nullptr;
    g_curItemSet = nullptr;
    g_curShopSet = nullptr;
    g_curSingleKindShopSet = nullptr;
    g_curTrapSet = nullptr;
    g_pTextLarge = nullptr;
    DestroyZeroFilled(m_floorData);
    g_pFloorData = nullptr;
    delete m_random;
    g_pRandom = nullptr;
    if (m_filePack != nullptr) {
        m_filePack->Release();
    }
    g_pFilePack = nullptr;
    if (m_graphic != nullptr) {
        m_graphic->Release();
    }
    g_pDevice = nullptr;
    if (m_library != nullptr) {
        FreeLibrary(m_library);
    }
}

void FloorDrawTestWorld::StartEngine()
{
    m_library = LoadLibraryA(QUILL_GAME_DIR "/Data/Vemo.dll");
    Require(m_library != nullptr, "the engine library cannot be loaded");
    const auto setAppData = GetProcAddressAs<Vemo::SetVemoAppDataFn>(m_library, "SetVemoAppData");
    const auto createGraphic = GetProcAddressAs<Vemo::CreateGraphicFn>(m_library, "CreateGraphic");
    const auto createFilePack = GetProcAddressAs<Vemo::CreateFilePackFn>(m_library, "CreateFilePack");
    Require(setAppData != nullptr && createGraphic != nullptr && createFilePack != nullptr, "engine exports missing");
    // Gives the engine the addresses of the game's vertex format and texture caches, so that both
    // sides share the same two variables. BeginScene resets them through the same globals.
    setAppData(nullptr, nullptr, &g_currentFVF, &g_currentTexture);
    m_graphic = createGraphic();
    Require(m_graphic != nullptr && SUCCEEDED(m_graphic->Initialize(1, kScreenWidth, kScreenHeight, true, 0, false)),
            "the graphics device cannot be made");
    IDirect3DDevice9* device = nullptr;
    m_graphic->GetDevice(&device, nullptr);
    Require(device != nullptr, "no device");
    g_pDevice = device;
    m_filePack = createFilePack();
    Require(m_filePack != nullptr && m_filePack->Initialize(1), "the data pack object cannot be made");
    g_pFilePack = m_filePack;
}

// Three outcomes are possible: the built pack as it is; test art with the built dungeons, when
// that pack exists but has no proper map sheet; or test art with generated dungeons. An empty path
// passed to WriteTestPack selects the last.
void FloorDrawTestWorld::OpenPack(Pack pack)
{
    const std::string built = BuiltPackPath();
    const bool builtExists = std::filesystem::exists(built);
    if (pack == Pack::Built && builtExists && BuiltPackHasMapSheet(built)) {
        m_builtArt = true;
        m_builtDungeons = true;
        Require(m_filePack->OpenPack(built.c_str(), 0), "the built pack cannot be opened");
        return;
    }
    WriteTestPack(kTestPackPath, pack == Pack::Built && builtExists ? built : std::string());
    // Opened only after writing is done, because WriteTestPack may have opened the built pack in
    // this same pack object.
    Require(m_filePack->OpenPack(kTestPackPath, 0), "the test pack cannot be opened");
}

// A texture that loads is not enough: it must also measure 512 by 256, the size the map's drawing
// reads from. Any failure gives false, which makes OpenPack fall back to test art.
bool FloorDrawTestWorld::BuiltPackHasMapSheet(const std::string& path)
{
    if (!m_filePack->OpenPack(path.c_str(), 0)) {
        return false;
    }
    IDirect3DTexture9* sheet = nullptr;
    if (!m_filePack->LoadTexture(&sheet, 0, kMapSheetEntry) || sheet == nullptr) {
        return false;
    }
    D3DSURFACE_DESC description{};
    const bool sized = SUCCEEDED(sheet->GetLevelDesc(0, &description)) && description.Width == 512 &&
                       description.Height == 256;
    m_filePack->ReleaseTexture(sheet);
    return sized;
}

// Entries 0..kLastEntry: the test map sheet, the effect files, the dungeons (the built ones when there is a
// built pack), and a small plain texture in every other entry, for the parts that load their sheets
// when the game object is made.
void FloorDrawTestWorld::WriteTestPack(const std::string& path, const std::string& builtPack)
{
    std::vector<std::vector<BYTE>> dungeons(kBuiltInDungeonCount);
    // A built pack that does not open falls back to generated dungeons. Once it is open, though, a
    // missing dungeon entry throws instead of being replaced, so the two sources never mix.
    const bool useBuilt = !builtPack.empty() && m_filePack->OpenPack(builtPack.c_str(), 0);
    for (int i = 0; i < kBuiltInDungeonCount; ++i) {
        dungeons[i] = useBuilt ? LoadEntry(m_filePack, kFirstDungeonEntry + i) : TestDungeonImage(i);
        Require(!dungeons[i].empty(), "a dungeon image is missing");
    }
    m_builtDungeons = useBuilt;
    const std::vector<BYTE> sheet = EncodePng(g_pDevice, PaintMapSheet());
    const std::vector<BYTE> plain = EncodePng(g_pDevice, Image{64, 64, std::vector<DWORD>(64 * 64, 0x80808080)});
    Require(!sheet.empty() && !plain.empty(), "the test textures cannot be encoded");
    CPackWriter writer;
    // Add takes no entry number, so a blob's place in the pack follows from the order of the
    // calls, and every number must add exactly one. With the dungeons at entries 3 to 6, entry 5
    // takes dungeons[2].
    for (int entry = 0; entry <= kLastEntry; ++entry) {
        if (entry >= kFirstDungeonEntry && entry < kFirstDungeonEntry + kBuiltInDungeonCount) {
            writer.Add(dungeons[entry - kFirstDungeonEntry], PackScrambleMode::Whole);
        } else if (entry == kFrozenTintEffectEntry) {
            writer.Add(TextBytes(kFrozenTintEffectFile), PackScrambleMode::Whole);
        } else if (entry == kSplashRevealEffectEntry) {
            writer.Add(TextBytes(kSplashRevealEffectFile), PackScrambleMode::Whole);
        } else if (entry == kMapSheetEntry) {
            writer.Add(sheet, PackScrambleMode::Partial);
        } else {
            writer.Add(plain, PackScrambleMode::Partial);
        }
    }
    Require(writer.Write(path), "the test pack cannot be written");
}

std::vector<BYTE> FloorDrawTestWorld::DungeonImage(int index) const
{
    return LoadEntry(m_filePack, kFirstDungeonEntry + index);
}

void FloorDrawTestWorld::StartRun(int dungeon, DWORD seed0, DWORD seed1)
{
    const std::vector<BYTE> image = DungeonImage(dungeon);
    Require(g_pPlayDungeon->Start(nullptr, image.data(), static_cast<DWORD>(image.size()), dungeon, false),
            "the run cannot start");
    BuildFloor(seed0, seed1);
}

// Seeding comes after the reset, directly before the floor is made, so random numbers drawn
// earlier cannot shift the sequence. The same seeds on the same floor therefore start CreateFloor
// from the same random state.
void FloorDrawTestWorld::BuildFloor(DWORD seed0, DWORD seed1)
{
    g_pPlayDungeon->ResetAll(true, false);
    g_pRandom->Seed(seed0, seed1);
    g_pMap->CreateFloor();
}

// Cells are 64 pixels wide, so cell 10 starts at pixel 640. SelectRoomAt has to run before
// GetCurrentRoomRect, which answers for the selected room. In a corridor at (10, 5) the sight is
// {9, 4, 12, 7}, the cell and its neighbours with the far edges exclusive; Refresh then covers {8,
// 3, 13, 8}, one cell more on each side.
void FloorDrawTestWorld::ViewFrom(int x, int y)
{
    CMap& map = *g_pMap;
    g_pCharacter->cellX = x;
    g_pCharacter->cellY = y;
    g_pCharacter->pixelX = static_cast<float>(x * 64);
    g_pCharacter->pixelY = static_cast<float>(y * 64);
    const bool inRoom = map.SelectRoomAt(x, y, false);
    map.SetCamera(g_pCharacter->pixelX, g_pCharacter->pixelY, g_pCharacter->pixelX, g_pCharacter->pixelY,
                  StandingLitMode(inRoom), 0.0f, x, y, 4, true, false);
    const CellRect sight = inRoom ? map.GetCurrentRoomRect() : CellRect{x - 1, y - 1, x + 2, y + 2};
    g_pMiniMap->Reveal(sight.x0, sight.y0, sight.x1, sight.y1);
    g_pMiniMap->Refresh(sight.x0 - 1, sight.y0 - 1, sight.x1 + 1, sight.y1 + 1, false, true);
}

// Searches the whole map inside its border for the floor cell outside any room with the smallest
// horizontal plus vertical distance from the start. From (10, 10), cell (12, 11) is at distance 3.
// On a tie the first cell found stays, which is the one with the lower x, then the lower y.
// Without a match x and y are left untouched.
bool FloorDrawTestWorld::FindCorridorCell(int& x, int& y)
{
    const int fromX = g_pCharacter->startCellX;
    const int fromY = g_pCharacter->startCellY;
    int best = -1;
    for (int cx = 1; cx < kMapWidth - 1; ++cx) {
        for (int cy = 1; cy < kMapHeight - 1; ++cy) {
            if (g_pMap->TileAt(cx, cy) != TileFloor || g_pMap->RoomIdAt(cx, cy) != CMap::kNoRoom) {
                continue;
            }
            const int distance = std::abs(cx - fromX) + std::abs(cy - fromY);
            if (best < 0 || distance < best) {
                best = distance;
                x = cx;
                y = cy;
            }
        }
    }
    return best >= 0;
}

void FloorDrawTestWorld::Render(bool withMiniMap)
{
    g_pScore->playSettings[PlaySetting::MiniMapInPlay] = withMiniMap ? 1 : 0;
    BeginScene();
    g_pGameMain->DrawDungeon(withMiniMap);
    EndScene();
}

void FloorDrawTestWorld::BeginScene()
{
    // No real vertex format has this value, so the first draw cannot mistake an old format for the
    // current one. The texture cache is likewise cleared together with the device's texture, to
    // keep the two in agreement.
    g_currentFVF = 0xFFFFFFFF;
    g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f, 0);
    Require(SUCCEEDED(g_pDevice->BeginScene()), "no scene");
    g_currentTexture = nullptr;
    g_pDevice->SetTexture(0, nullptr);
    g_pDevice->SetPixelShader(nullptr);
    g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void FloorDrawTestWorld::EndScene()
{
    g_pDevice->EndScene();
}

// Rows are stepped by Pitch, in bytes, because a surface row may be longer than 640 * 4 = 2560
// bytes. The top byte is masked off so that comparisons see colour only: the clear colour reads as
// 0x00212121. Pixel (3, 2) lands at index 2 * 640 + 3 = 1283. If the lock fails, the result is all
// zeros.
std::vector<DWORD> FloorDrawTestWorld::ReadBackBuffer() const
{
    std::vector<DWORD> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    IDirect3DSurface9* backBuffer = nullptr;
    Require(SUCCEEDED(g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)), "no back buffer");
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (int y = 0; y < kScreenHeight; ++y) {
            const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                              static_cast<std::ptrdiff_t>(y) * locked.Pitch);
            for (int x = 0; x < kScreenWidth; ++x) {
                pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = row[x] & 0x00FFFFFF;
            }
        }
        backBuffer->UnlockRect();
    }
    backBuffer->Release();
    return pixels;
}

// Reports failure by its result where ReadBackBuffer throws, and releases the surface whether or
// not the file was saved.
bool FloorDrawTestWorld::SaveScreenshot(const std::string& path) const
{
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        return false;
    }
    const bool saved = SUCCEEDED(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, backBuffer, nullptr, nullptr));
    backBuffer->Release();
    return saved;
}
