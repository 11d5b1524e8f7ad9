// The title menu, the demo it plays when left alone, and the resume of a suspended run.
#include <cstdint>
#include <string>
#include <vector>

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/Random.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/Title.h"
#include "scenes/TitleSupport.h"

using namespace title;

namespace {

// The values double as line numbers on screen: DrawMenu puts the cursor at 100 plus kLineHeight
// times the row, so the order here has to match the order of the drawn texts. Row 1 is drawn at
// 132 and row 3 at 196, 32 units per row.
enum MenuRow : int { RowDungeons, RowResume, RowHighScores, RowReplays, RowSettings, RowInformation, RowQuit };
constexpr int kMenuRows = 7;
// The quit fade gains 8 of opacity a frame and is fully black after 32 frames, so closing at frame
// 48 leaves 16 black frames first.
constexpr int kQuitFrame = 48;

constexpr const WCHAR* kDemoPattern = u"SaveData\\Replay\\Demo\\*.rilorpl";
constexpr const WCHAR* kDemoFolder = u"SaveData\\Replay\\Demo\\";

// Tests keys that are held, not newly pressed, so keeping a key down also holds off the demo.
bool AnyKeyHeld()
{
    return g_pKeyInput->GetPressedDirections() != 0 || g_pKeyInput->GetPressedMask(kActionKeyCount) != 0;
}

}  // namespace

// Advances the menu by one frame. FadeIn leads to Choose, and Choose to Demo, Resume or Quit;
// these three share menuFrames as their fade counter, so every change of step sets it back to
// zero.
void CTitle::UpdateMenu()
{
    switch (menuSubState) {
    case MenuStep::FadeIn:
        if (++menuFrames >= kFadeInFrames) {
            menuSubState = MenuStep::Choose;
            menuFrames = 0;
            idleFrames = 0;
            g_pMenuWindow->ResetRepeat();
        }
        break;
    case MenuStep::Choose: {
        // While a load failure is being handled, the menu takes no input and the idle count stays
        // at zero, so the demo cannot start over the notice.
        if (UpdateLoadFailure()) {
            idleFrames = 0;
            break;
        }
        if (Pressed(KeyDecide)) {
            idleFrames = 0;
            g_pMenuWindow->ResetRepeat();
            switch (menuCursor) {
            case RowDungeons: Sound(SoundDecide); SwitchState(TitleDungeonSelect); break;
            case RowResume:
                // This break leaves just the inner switch. The step is still Choose, so the check
                // below it starts no fade and the music plays on.
                if (!suspendSaveExists) {
                    Sound(SoundRefused);
                    break;
                }
                Sound(SoundDecide);
                menuSubState = MenuStep::Resume;
                break;
            case RowHighScores: Sound(SoundDecide); SwitchState(TitleHighScores); break;
            case RowReplays:
                if (!replaysExist) {
                    Sound(SoundRefused);
                    break;
                }
                Sound(SoundDecide);
                SwitchState(TitleReplays);
                break;
            case RowSettings: Sound(SoundDecide); SwitchState(TitleSettings); break;
            case RowInformation: Sound(SoundDecide); SwitchState(TitleInformation); break;
            default: Sound(SoundDecide); menuSubState = MenuStep::Quit; break;
            }
            // Resume and Quit stay in this scene while the screen darkens, so their counter and
            // the music fade start here. The other accepted rows have already called SwitchState.
            if (menuSubState == MenuStep::Resume || menuSubState == MenuStep::Quit) {
                menuFrames = 0;
                g_pPlayBGM->FadeOut(kMusicFadeMs);
            }
            break;
        }
        idleFrames = AnyKeyHeld() ? 0 : idleFrames + 1;
        if (idleFrames < kIdleFramesBeforeDemo) {
            menuCursor = CMenuWindow::WrapCursor(menuCursor, g_pMenuWindow->ReadVerticalRepeat(), kMenuRows, true);
        } else {
            menuSubState = MenuStep::Demo;
            menuFrames = 0;
            idleFrames = 0;
            g_pPlayBGM->FadeOut(kMusicFadeMs);
        }
        break;
    }
    case MenuStep::Demo:
        // Compared with == and not >=, so the start is tried once, on the frame the fade ends,
        // even if the counter runs on.
        if (++menuFrames == kFadeOutFrames) {
            if (StartDemo()) {
                g_gameMode = GAMEMODE_REPLAY;
            } else {
                Reset(true);
                ShowLoadFailure();
            }
        }
        break;
    case MenuStep::Resume:
        if (++menuFrames == kFadeOutFrames) {
            if (Resume()) {
                g_gameMode = GAMEMODE_DUNGEON;
                resumedRun = true;
            } else {
                Reset(true);
                ShowLoadFailure();
            }
        }
        break;
    case MenuStep::Quit:
        // With >= the close request is repeated each frame for as long as updates keep coming.
        if (++menuFrames >= kQuitFrame) {
            CMenuWindow::RequestClose();
        }
        break;
    default:
        break;
    }
}

void CTitle::DrawMenu()
{
    g_pReplay->DrawTiledBackground();
    const DWORD colour = ScreenColour();
    Frame(48.0f, 80.0f, 304.0f, 340.0f, kFrameDepth, colour);
    // The second and fourth lines of this block are left empty: the resume and replay rows are
    // drawn separately, because each can turn to the refused colour.
    Text(78.0f, 100.0f, kTextDepth, colour, u"ダンジョン選択\n\nハイスコア\n\n設定\n情報\nゲーム終了", -1, kLineHeight);
    Text(78.0f, 132.0f, kTextDepth, suspendSaveExists && !loadFailed ? colour : kRefused, u"中断から再開");
    Text(78.0f, 196.0f, kTextDepth, replaysExist && !loadFailed ? colour : kRefused, u"リプレイ");
    Cursor(62.0f, 100.0f + kLineHeight * static_cast<float>(menuCursor), kTextDepth, !loadFailed, colour);
    // Opacity follows menuFrames. At frame 10 the fade-in stands at 255 - 80 = 175 and a fade-out
    // at 80; DrawFade clamps both ends.
    if (menuSubState == MenuStep::FadeIn) {
        g_pReplay->DrawFade(menuFrames, 255, -8, kFadeDepth);
    } else if (menuSubState != MenuStep::Choose) {
        g_pReplay->DrawFade(menuFrames, 0, 8, kFadeDepth);
    }
}

// Picks one replay at random from the demo folder, or falls back to the one in the file pack when
// the folder has none.
bool CTitle::StartDemo()
{
    std::vector<std::u16string> names;
    HANDLE find = FindFirstFileW(kDemoPattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        // FindFirstFileW has already filled found with the first match, so the name is stored
        // before the next one is asked for.
        do {
            names.emplace_back(found.cFileName);
        } while (static_cast<int>(names.size()) < kMaxDemoFiles && FindNextFileW(find, &found));
        FindClose(find);
    }
    if (names.empty()) {
        return StartPackDemo();
    }
    // Scales a random number below 32768 to an index below the number of names: 16384 with five
    // names gives 81920 / 32768 = 2. The product is taken in 64 bits so that it cannot overflow.
    const auto pick = static_cast<std::uint64_t>(g_pRandom->NextCosmetic()) * names.size() / 32768u;
    if (!JoinPath(path, CPlayDungeon::kPathUnits, kDemoFolder, names[pick].c_str())) {
        return false;
    }
    return g_pReplay->StartPlayback(path, false, nullptr, 0, false);
}

// The loaded image belongs to this function and is freed on both paths, so StartPlayback must be
// finished with the bytes when it returns.
bool CTitle::StartPackDemo()
{
    int size = 0;
    void* image = g_pFilePack->LoadData(0, kDemoReplayEntry, &size, true, nullptr);
    if (image == nullptr || size <= 0) {
        g_pFilePack->FreeData(image);
        return false;
    }
    const bool started =
        g_pReplay->StartPlayback(nullptr, false, static_cast<const BYTE*>(image), static_cast<DWORD>(size), true);
    g_pFilePack->FreeData(image);
    return started;
}

// Playback is stopped before the load is tried, and the character begins its floor entry only
// after a load that succeeded.
bool CTitle::Resume()
{
    g_pReplay->StopPlayback();
    if (!g_pInterruption->Load()) {
        return false;
    }
    g_pCharacter->BeginFloorEntry(true);
    return true;
}
