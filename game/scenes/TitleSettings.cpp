// The title's sound settings (the music and sound-effect volumes) and the play information (the
// total play time, dungeon attempts and turns).
#include <algorithm>
#include <cstdio>
#include <string>

#include "Vemo.h"
#include "frame/Config.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "scenes/Title.h"
#include "scenes/TitleSupport.h"

using namespace title;

namespace {

// An unsigned number right-aligned in ten characters; an empty text when it cannot be formatted.
void FormatCount(WCHAR (&text)[11], DWORD value)
{
    // The largest DWORD, 4294967295, has exactly ten digits, so the padded result is ten
    // characters for every value: 42 becomes eight spaces and "42". Any other length means that
    // formatting failed.
    char digits[16];
    const int length = std::snprintf(digits, sizeof(digits), "%10u", static_cast<unsigned>(value));
    text[0] = 0;
    if (length != 10) {
        return;
    }
    // Runs to length inclusive to copy the ending zero too, which fills all eleven units.
    for (int i = 0; i <= length; ++i) {
        text[i] = static_cast<WCHAR>(digits[i]);
    }
}

// The question and the scale of a volume gauge, with the cursor over the value.
void DrawGauge(float left, float right, float textX, const WCHAR* question, int value)
{
    Frame(left, 172.0f, right, 240.0f, kFrontFrameDepth, kWhite);
    Text(textX, 192.0f, kFrontTextDepth, kWhite, question);
    Frame(106.0f, 240.0f, 534.0f, 308.0f, kFrontFrameDepth, kWhite);
    g_pMenuWindow->DrawVolumeGauge(136.0f, 260.0f, kFrontTextDepth);
    // The gauge steps are 34 units apart, so value 3 puts the cursor at 120 + 102 = 222.
    Cursor(120.0f + 34.0f * static_cast<float>(value), 260.0f, kFrontTextDepth, true, kWhite);
}

}  // namespace

void CTitle::SetSettingsScreen(SettingsScreen screen)
{
    settingsScreen = screen;
    g_pMenuWindow->ResetRepeat();
}

// Takes the value from the configuration each time a gauge opens, so a change that was cancelled
// earlier does not come back.
void CTitle::OpenGauge(SettingsScreen screen)
{
    SetSettingsScreen(screen);
    if (screen == SettingsScreen::MusicGauge) {
        // The stored volume may lie outside the gauge. Clamping turns -1 into 0 and keeps the
        // cursor on the scale.
        musicValue = std::clamp(g_config.BGMVol, 0, kVolumeSteps - 1);
    } else {
        soundValue = std::clamp(g_config.SoundVol, 0, kVolumeSteps - 1);
    }
}

// The gauges edit a working copy. Moving the cursor changes just that copy, and the players
// receive the value on decide.
void CTitle::UpdateSettings()
{
    switch (settingsScreen) {
    case SettingsScreen::Choose:
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            Enter(TitleMenu);
        } else if (Pressed(KeyDecide)) {
            Sound(SoundDecide);
            g_pMenuWindow->ResetRepeat();
            OpenGauge(settingsCursor == VolumeRow::Music ? SettingsScreen::MusicGauge : SettingsScreen::SoundGauge);
        } else {
            const int step = g_pMenuWindow->ReadVerticalRepeat();
            const int row = CMenuWindow::WrapCursor(static_cast<int>(settingsCursor), step, 2, true);
            settingsCursor = static_cast<VolumeRow>(row);
        }
        break;
    case SettingsScreen::MusicGauge:
    case SettingsScreen::SoundGauge: {
        // A reference, so both gauges share the code below and the movement is written straight
        // back to the member it belongs to.
        int& value = settingsScreen == SettingsScreen::MusicGauge ? musicValue : soundValue;
        if (Pressed(KeyCancel)) {
            Sound(SoundCancel);
            // Nothing has to be restored on cancel, since SetVolume has not been called.
            SetSettingsScreen(SettingsScreen::Choose);
        } else if (Pressed(KeyDecide)) {
            if (settingsScreen == SettingsScreen::MusicGauge) {
                g_pPlayBGM->SetVolume(value);
            } else {
                g_pPlaySE->SetVolume(value);
            }
            SetSettingsScreen(SettingsScreen::Choose);
            // Played after SetVolume, so a new effect volume has been handed over before the
            // confirming sound is requested.
            Sound(SoundDecide);
        } else {
            // Wraps at both ends: one step to the right from kVolumeSteps - 1 leads to 0.
            value = CMenuWindow::WrapCursor(value, g_pMenuWindow->ReadHorizontalRepeat(), kVolumeSteps, true);
        }
        break;
    }
    default:
        break;
    }
}

void CTitle::DrawSettings()
{
    g_pReplay->DrawTiledBackground();
    // While a gauge is open, the menu behind it is dimmed and its cursor inactive, but the cursor
    // still marks the row being changed.
    const bool choosing = settingsScreen == SettingsScreen::Choose;
    const DWORD colour = choosing ? kWhite : kDimmed;
    Frame(48.0f, 80.0f, 206.0f, 180.0f, kFrameDepth, colour);
    Text(78.0f, 100.0f, kTextDepth, colour, u"BGM音量");
    Text(78.0f, 132.0f, kTextDepth, colour, u"SE音量");
    Cursor(62.0f, 100.0f + kLineHeight * static_cast<float>(settingsCursor), kTextDepth, choosing, colour);
    if (settingsScreen == SettingsScreen::MusicGauge) {
        DrawGauge(115.0f, 525.0f, 145.0f, u"BGMの音量を選んでください", musicValue);
    } else if (settingsScreen == SettingsScreen::SoundGauge) {
        DrawGauge(122.0f, 518.0f, 152.0f, u"SEの音量を選んでください", soundValue);
    }
}

// Attempts and turns are formatted once on entry, while the clock texts are refreshed again by
// each draw.
void CTitle::EnterInformation()
{
    attemptsText[0] = turnsText[0] = hoursText[0] = minutesText[0] = secondsText[0] = 0;
    shownHours = shownMinutes = shownSeconds = 0;
    // Forced because the shown values were just set to zero: a clock part that is also zero would
    // count as unchanged and leave its text empty.
    UpdateClockTexts(true);
    FormatCount(attemptsText, g_pScore->attempts);
    FormatCount(turnsText, g_pScore->turns);
}

// Formats again only the parts that differ from what is shown, so on most frames at most the
// seconds are rewritten.
void CTitle::UpdateClockTexts(bool force)
{
    struct Part {
        int value;
        // A reference to the CTitle member, so the loop updates the remembered value even though
        // the table itself is const.
        int& shown;
        WCHAR* text;
        int digits;
    };
    const PlayClock& clock = g_pScore->totalPlayClock;
    const Part parts[] = {{clock.hours, shownHours, hoursText, 5},
                          {clock.minutes, shownMinutes, minutesText, 2},
                          {clock.seconds, shownSeconds, secondsText, 2}};
    for (const Part& part : parts) {
        if (force || part.value != part.shown) {
            part.shown = part.value;
            CCharacter::FormatDigits(part.text, part.value, part.digits);
        }
    }
}

void CTitle::UpdateInformation()
{
    if (Pressed(KeyDecide) || Pressed(KeyCancel)) {
        Sound(Pressed(KeyDecide) ? SoundDecide : SoundCancel);
        Enter(TitleMenu);
    }
}

void CTitle::DrawInformation()
{
    g_pReplay->DrawTiledBackground();
    Frame(38.0f, 174.0f, 602.0f, 306.0f, kFrameDepth, kWhite);
    Text(68.0f, 194.0f, kTextDepth, kWhite, u"プレイ時間\nダンジョン挑戦回数\n総ターン数", -1, kLineHeight);
    // Comes before the tests below, which decide by the shown values which parts appear.
    UpdateClockTexts(false);
    // Leading zero parts are left out. Five seconds shows seconds alone, while two hours and five
    // seconds also shows the zero minutes between them.
    if (shownHours != 0) {
        Text(334.0f, 194.0f, kTextDepth, kWhite, hoursText, 5);
        Text(404.0f, 194.0f, kTextDepth, kWhite, u"時間");
    }
    if (shownHours != 0 || shownMinutes != 0) {
        Text(460.0f, 194.0f, kTextDepth, kWhite, minutesText, 2);
        Text(488.0f, 194.0f, kTextDepth, kWhite, u"分");
    }
    Text(516.0f, 194.0f, kTextDepth, kWhite, secondsText, 2);
    Text(544.0f, 194.0f, kTextDepth, kWhite, u"秒");
    // Ten characters end where the unit text begins, and the padding keeps the last digit there. A
    // count that could not be formatted is empty and draws nothing.
    Text(404.0f, 226.0f, kTextDepth, kWhite, attemptsText, Units(attemptsText, 10));
    Text(544.0f, 226.0f, kTextDepth, kWhite, u"回");
    Text(348.0f, 258.0f, kTextDepth, kWhite, turnsText, Units(turnsText, 10));
    Text(488.0f, 258.0f, kTextDepth, kWhite, u"ターン");
}
