// Stand-ins for the replay and suspend-save operations the title calls, until their own code is in:
// playback starts only check that a replay is there and looks like one, the suspend save never
// restores (its file is deleted, as every resume attempt does), and the shared drawing and paging
// work as the title expects.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Vemo.h"
#include "common/LittleEndian.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "frame/ScreenConstants.h"
#include "frame/SpriteVertex.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"

namespace {

constexpr DWORD kReplayMagic = 0x2D447F93;
// The lower limit applies to replays from disk and from memory alike. The upper one, 67108864
// bytes, is given to the file read alone.
constexpr std::uint64_t kSmallestReplay = 1650;
constexpr std::uint64_t kLargestReplay = 64u << 20;
constexpr const WCHAR* kBackupPath = u"SaveData\\RplBackUp.rilorpl";
constexpr const WCHAR* kSuspendSavePath = u"SaveData\\Interrupt.sav";
constexpr int kBackgroundSlot = 13;  // the heroine's sheet of texture 631
constexpr float kBackgroundDepth = 0.9101563f;

// The order of the tests matters: the null and size checks come first, so LoadLE32 has its four
// bytes to read.
bool LooksLikeReplay(const BYTE* bytes, std::size_t size)
{
    return bytes != nullptr && size >= kSmallestReplay && LoadLE32(bytes) == kReplayMagic;
}

}  // namespace

// A path takes precedence over bytes and size, which are then replaced by the file's contents.
// Both playback flags stay as they were when the replay is rejected.
bool CReplay::StartPlayback(const WCHAR* path, bool openFloorSelect, const BYTE* bytes, DWORD size, bool)
{
    // Declared outside the branch because bytes points into it until the check below is done.
    std::vector<BYTE> file;
    if (path != nullptr) {
        if (ReadWholeFile(SaveFilePath(path), kLargestReplay, file) != ReadResult::Read) {
            return false;
        }
        bytes = file.data();
        size = static_cast<DWORD>(file.size());
    }
    if (!LooksLikeReplay(bytes, size)) {
        return false;
    }
    playingBack = true;
    // Playback without floor selection counts as a demo; both demo starts of the title menu pass
    // false.
    demoPlayback = !openFloorSelect;
    return true;
}

// Deletes the replay, or moves it to the single backup path. File errors are collected in the
// error code and come back as false instead of being thrown.
bool CReplay::RemoveFile(const WCHAR* path, bool moveToBackup)
{
    std::error_code error;
    const std::string file = SaveFilePath(path);
    if (!std::filesystem::exists(file, error)) {
        return false;
    }
    if (!moveToBackup) {
        return std::filesystem::remove(file, error);
    }
    const std::string backup = SaveFilePath(kBackupPath);
    // The previous backup has to go before the rename. If it cannot be removed, the replay stays
    // where it is.
    if (std::filesystem::exists(backup, error) && !std::filesystem::remove(backup, error)) {
        return false;
    }
    std::filesystem::rename(file, backup, error);
    return !error;
}

bool CReplay::TurnPage(int& cursor, int& page, int count, int perPage, int step, bool sound)
{
    // Rounds up: 17 entries at 16 per page make two pages. For an empty list (0 - 1) / 16 is 0,
    // which gives one page, so the function returns without turning.
    const int pages = (count - 1) / perPage + 1;
    if (pages <= 1 || step == 0) {
        return false;
    }
    // Adding pages before the second remainder wraps backward steps too: from page 0 of 3, step -1
    // gives (-1 + 3) % 3 = 2.
    page = ((page + step) % pages + pages) % pages;
    // The last page may be shorter. With 20 entries at 16 per page, cursor 9 on page 1 would be
    // entry 25, so it moves to 19 % 16 = 3, the last entry.
    if (page * perPage + cursor >= count) {
        cursor = (count - 1) % perPage;
    }
    if (sound) {
        g_pPlaySE->Play(2, false);
    }
    return true;
}

// Covers the screen with black whose opacity is base + count * step, kept within 0 to 255 so that
// a counter running on past the end of a fade cannot wrap the alpha byte.
void CReplay::DrawFade(int count, int base, int step, float depth)
{
    const DWORD alpha = static_cast<DWORD>(std::clamp(base + count * step, 0, 255));
    // Direct3D 9 puts pixel centres on whole coordinates, so the edges are moved by half a pixel
    // to cover whole pixels.
    const float right = kScreenWidth - 0.5f;
    const float bottom = kScreenHeight - 0.5f;
    FlatVertex quad[4] = {{-0.5f, -0.5f, depth, 1.0f, alpha << 24},
                          {right, -0.5f, depth, 1.0f, alpha << 24},
                          {-0.5f, bottom, depth, 1.0f, alpha << 24},
                          {right, bottom, depth, 1.0f, alpha << 24}};
    // The quad has no texture. The cached pointer is cleared along with the device's, or a later
    // draw could take the old texture for still being bound.
    if (g_currentTexture != nullptr) {
        g_pDevice->SetTexture(0, nullptr);
        g_currentTexture = nullptr;
    }
    DrawFlatQuad(quad);
}

void CReplay::DrawTiledBackground()
{
    const CTexture* sheet = g_pCharacter->textures[kBackgroundSlot];
    if (sheet == nullptr) {
        return;
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Tiles alternate like a chessboard: where column + row is even, cell 8 is used, and
            // elsewhere cells 0 to 7 take turns. Row 1, column 2 gives 12 / 2 % 8 = 6.
            const int cell = (column + row) % 2 == 0 ? 8 : (10 * row + column) / 2 % 8;
            SpriteVertex quad[4];
            for (int corner = 0; corner < 4; ++corner) {
                // Bit 0 of the corner number selects the right edge and bit 1 the bottom edge,
                // giving the order top left, top right, bottom left, bottom right.
                quad[corner] = {static_cast<float>(64 * (column + (corner & 1))) - 0.5f,
                                static_cast<float>(64 * (row + (corner >> 1))) - 0.5f,
                                kBackgroundDepth,
                                1.0f,
                                0xFFFFFFFF,
                                g_pCharacter->tileU631[cell][corner],
                                g_pCharacter->tileV631[cell][corner]};
            }
            DrawSpriteQuad(sheet->GetTexture(), quad);
        }
    }
}

bool CInterruption::Load()
{
    // Receives the error of the removal, so a suspend save that is missing or locked raises no
    // exception.
    std::error_code ignored;
    std::filesystem::remove(SaveFilePath(kSuspendSavePath), ignored);
    return false;
}
