/*
 * Hands each frame's update and drawing to the title screen that is current, and moves between
 * those screens. SwitchState opens a screen from its starting values, while Enter alone goes back
 * to one with its cursor and step as they were. A run or file that will not start raises a shared
 * notice through ShowLoadFailure; a screen that can show it asks UpdateLoadFailure before reading
 * its own keys.
 */
#include "scenes/Title.h"

#include <filesystem>
#include <system_error>

#include "Vemo.h"
#include "frame/Globals.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"
#include "scenes/TitleSupport.h"

using namespace title;

namespace {

constexpr const WCHAR* kSuspendSavePath = u"SaveData\\Interrupt.sav";
constexpr float kFailureFrame[4] = {108.0f, 206.0f, 532.0f, 274.0f};

}  // namespace

CTitle::CTitle() = default;

CTitle::~CTitle()
{
    delete[] dungeonList;
    delete[] scoreFileList;
}

void CTitle::Reset(bool withMusic)
{
    SwitchState(TitleMenu);
    if (withMusic) {
        RestartMusic();
    }
}

void CTitle::Enter(TitleState newState)
{
    state = newState;
    g_pMenuWindow->ResetRepeat();
    if (newState == TitleMenu) {
        std::error_code ignored;
        // The overload with an error_code does not throw, so a folder that cannot be read counts
        // as having no save.
        suspendSaveExists = std::filesystem::exists(SaveFilePath(kSuspendSavePath), ignored);
        replaysExist = HasReplays();
    }
}

void CTitle::SwitchState(TitleState newState)
{
    // Enter comes first because it looks for the suspend save, and the menu cursor's starting row
    // below depends on the answer: row 1 with a save, row 0 without.
    Enter(newState);
    switch (newState) {
    case TitleMenu:
        menuSubState = MenuStep::FadeIn;
        menuFrames = 0;
        idleFrames = 0;
        menuCursor = suspendSaveExists ? 1 : 0;
        break;
    case TitleDungeonSelect:
        EnterDungeonSelect();
        break;
    case TitleHighScores:
        EnterHighScores();
        break;
    case TitleReplays:
        EnterReplays();
        break;
    case TitleSettings:
        settingsCursor = VolumeRow::Music;
        settingsScreen = SettingsScreen::Choose;
        break;
    case TitleInformation:
        EnterInformation();
        break;
    default:
        break;
    }
}

void CTitle::Update()
{
    switch (state) {
    case TitleMenu: UpdateMenu(); break;
    case TitleDungeonSelect: UpdateDungeonSelect(); break;
    case TitleHighScores: UpdateHighScores(); break;
    case TitleReplays: UpdateReplays(); break;
    case TitleSettings: UpdateSettings(); break;
    case TitleInformation: UpdateInformation(); break;
    default: break;
    }
}

void CTitle::Draw()
{
    switch (state) {
    case TitleMenu: DrawMenu(); break;
    case TitleDungeonSelect: DrawDungeonSelect(); break;
    case TitleHighScores: DrawHighScores(); break;
    case TitleReplays: DrawReplays(); break;
    case TitleSettings: DrawSettings(); break;
    case TitleInformation: DrawInformation(); break;
    default: break;
    }
    DrawLoadFailure();
}

void CTitle::ReturnAfterRun()
{
    g_gameMode = GAMEMODE_TITLE;
    // A resumed run goes back to a freshly opened title menu. After any other run the state is
    // left alone, and the dungeon select fades in with its list and cursor as they were.
    if (resumedRun) {
        Reset(true);
        return;
    }
    g_pMenuWindow->ResetRepeat();
    selectSubState = SelectStep::FadeInAfterRun;
    selectFrames = 0;
    RestartMusic();
}

bool CTitle::HasReplays()
{
    WIN32_FIND_DATAW any;
    HANDLE find = FindFirstFileW(kReplayPattern, &any);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    return true;
}

int CTitle::CountDigits(int n)
{
    int digits = 1;
    // The limit outgrows an int: for 2147483647 it reaches 10000000000 as the count stops at 10.
    // For 1000 the limits 10, 100 and 1000 pass, which gives 4 digits; zero and negative numbers
    // give 1.
    for (long long limit = 10; digits < 10 && n >= limit; limit *= 10) {
        ++digits;
    }
    return digits;
}

void CTitle::UpdatePageText(WCHAR* text, int& displayedPage, int page, int digits)
{
    // displayedPage is 1-based, so a value of 0 cannot equal page + 1 and forces the text to be
    // rebuilt.
    if (page + 1 != displayedPage) {
        displayedPage = page + 1;
        CCharacter::FormatDigits(text, displayedPage, digits);
    }
}

// A dungeon, replay or suspend save chosen here that would not start leaves the game on the screen
// it was chosen from: the parts it had begun to fill are put back to rest, the refusal sounds and a
// notice says so until decide or cancel.
void CTitle::ShowLoadFailure()
{
    g_pReplay->StopPlayback();
    g_pPlayDungeon->ResetAll(true, false);
    g_gameMode = GAMEMODE_TITLE;
    loadFailed = true;
    Sound(SoundRefused);
}

bool CTitle::UpdateLoadFailure()
{
    if (!loadFailed) {
        return false;
    }
    if (Pressed(KeyDecide) || Pressed(KeyCancel)) {
        Sound(Pressed(KeyDecide) ? SoundDecide : SoundCancel);
        loadFailed = false;
        g_pMenuWindow->ResetRepeat();
    }
    // True also on the frame that closes the notice, so the same key press does not act on the
    // screen behind it.
    return true;
}

DWORD CTitle::ScreenColour() const
{
    return loadFailed ? kDimmed : kWhite;
}

void CTitle::DrawLoadFailure()
{
    if (!loadFailed) {
        return;
    }
    Frame(kFailureFrame[0], kFailureFrame[1], kFailureFrame[2], kFailureFrame[3], kFrontFrameDepth, kWhite);
    Text(138.0f, 226.0f, kFrontTextDepth, kWhite, u"データの読み込みに失敗しました");
}
