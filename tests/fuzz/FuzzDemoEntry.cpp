// The demo the title plays when left alone: the fuzzer's bytes are the data pack's demo entry,
// stored in a pack file as the data builder stores it (scrambled partially), opened in a second
// pack slot and handed to the title through the game's pack object; an accepted demo is played.
#include <string>

#include "FuzzGame.h"
#include "FuzzInputFile.h"
#include "FuzzReplayPlaying.h"
#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "packwriter/PackWriter.h"
#include "scenes/Replay.h"
#include "scenes/Title.h"

namespace {

constexpr int kDemoSlot = 1;
constexpr int kDemoFrames = 120;

// The game's pack, except that the demo entry of the game's slot is read from the demo slot.
class DemoEntryPack final : public Vemo::CFilePack {
public:
    explicit DemoEntryPack(Vemo::CFilePack* game) : m_game(game) {}

    bool Initialize(unsigned packCount) override { return m_game->Initialize(packCount); }
    bool OpenPack(const char* path, int pack) override { return m_game->OpenPack(path, pack); }
    bool LoadTexture(IDirect3DTexture9** texture, int pack, int entry) override
    {
        return m_game->LoadTexture(texture, pack, entry);
    }
    void ReleaseTexture(IDirect3DTexture9* texture) override { m_game->ReleaseTexture(texture); }
    void* LoadData(int pack, int entry, int* byteSize, bool partial, void* previous) override
    {
        const bool demo = pack == 0 && entry == kDemoReplayEntry;
        return m_game->LoadData(demo ? kDemoSlot : pack, entry, byteSize, partial, previous);
    }
    void FreeData(void* buffer) override { m_game->FreeData(buffer); }
    void Release() override {}

private:
    Vemo::CFilePack* m_game;
};

// The game's pack in slot 0 again and a slot for the demo packs; false when the pack is missing.
bool OpenDemoSlot()
{
    static const bool opened = g_pFilePack->Initialize(kDemoSlot + 1) &&
                               g_pFilePack->OpenPack((std::string(QUILL_GAME_DIR) + "/Data/Pack.dat").c_str(), 0);
    return opened;
}

bool WriteDemoPack(const std::uint8_t* data, std::size_t size, const std::string& path)
{
    CPackWriter writer;
    for (int entry = 0; entry < kDemoReplayEntry; ++entry) {
        writer.Add({}, PackScrambleMode::Whole);
    }
    writer.Add(std::vector<std::uint8_t>(data, data + size), PackScrambleMode::Partial);
    return writer.Write(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BeginGameInput();
    const std::string path = (FuzzFolder() / "Demo.dat").string();
    if (!OpenDemoSlot() || !WriteDemoPack(data, size, path) || !g_pFilePack->OpenPack(path.c_str(), kDemoSlot)) {
        return 0;
    }
    Vemo::CFilePack* const game = g_pFilePack;
    DemoEntryPack demoPack(game);
    g_pFilePack = &demoPack;
    const bool started = g_pTitle->StartPackDemo();
    g_pFilePack = game;
    if (started) {
        g_gameMode = GAMEMODE_REPLAY;
        RunGameFrames(kDemoFrames, 0);
        g_pReplay->StopPlayback();
    }
    return 0;
}
