/*
 * Draws menu windows from a state set up by hand and checks the pixels. A test opens a window with
 * OpenFrom or menu.Open, sometimes changes its fields directly, and calls Shoot, which renders,
 * saves a picture and counts bright pixels in a rectangle. ExpectGolden and the grey counts then
 * look at the screen as last drawn, so they have to follow the Shoot they belong to. SetUp fixes
 * the floor, volumes and play settings so that the pictures come out the same on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "MenuInfoWorld.h"
#include "Vemo.h"
#include "frame/Config.h"
#include "frame/GameMain.h"
#include "frame/KeyboardInput.h"
#include "frame/Map.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "platform/d3d9.h"
#include "presentation/MessageWindow.h"
#include "scenes/GlobalStats.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "support/BackBufferPixel.h"
#include "support/GoldenScreen.h"

namespace {

// Screenshots of each window kind over a generated floor, kept beside the build for a person to look
// at; each checks that the window drew bright text where it stands, and the screens of each kind are
// compared with their golden pictures.
class MenuInfoScreenshotTest : public MenuInfoTest {
protected:
    void SetUp() override
    {
        // Goes past MenuInfoTest::SetUp to its base, because this fixture starts its own generated
        // floor below.
        TempFolderTest::SetUp();
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
        // The arguments are constants so that the same floor lies behind the windows each time; a
        // different floor would no longer match the golden pictures.
        world.StartOnGeneratedFloor(20261217, 11);
        // The volumes and play settings other tests of the program left would show in the pictures.
        const ConfigFileRecord defaults;
        g_config.BGMVol = defaults.bgmVol;
        g_config.SoundVol = defaults.soundVol;
        std::copy(std::begin(kDefaultPlaySettings), std::end(kDefaultPlaySettings), g_pScore->playSettings);
        g_pMessageWindow->Hide();
        // The menu is opened without a key press, so the heroine's state has to be set to match
        // it.
        g_pCharacter->actionState = StateMenu;
        menu.Open(MenuMain, false);
    }

    void TearDown() override
    {
        g_pReplay->playingBack = false;
        // TearDown also runs after a skipped SetUp, when there may be no heroine.
        if (g_pCharacter != nullptr) {
            g_pCharacter->actionState = StateCommand;
        }
        MenuInfoTest::TearDown();
    }

    // Shoots the screen; the number of bright (white or yellow) pixels inside the rectangle.
    int Shoot(const char* name, int left, int top, int right, int bottom)
    {
        // Renders without updating the menu, so fields that a test has set by hand are drawn
        // exactly as they stand.
        g_pGameMain->Render();
        EXPECT_TRUE(world.Floor().Game().SaveScreenshot((m_folder / name).string().c_str()));
        IDirect3DSurface9* backBuffer = nullptr;
        // Hands out a reference to the surface, which the Release below gives back after the
        // unlock.
        g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        D3DLOCKED_RECT locked{};
        backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        int count = 0;
        // Looks at every second pixel both ways, about a quarter of the area. The thresholds in
        // the tests are counts of these samples: a rectangle of 520 by 260 has 33,800 of them.
        for (int y = top; y < bottom; y += 2) {
            // Rows are found through Pitch, since a locked surface's rows may be longer than its
            // visible width.
            const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                             static_cast<std::ptrdiff_t>(y) * locked.Pitch);
            for (int x = left; x < right; x += 2) {
                const DWORD p = row[x];
                // Tests green and red and ignores blue, so yellow 0xFFFF00 counts like white,
                // while the grey 0x686868 of a window behind does not.
                count += (p >> 8 & 0xFF) > 0xC0 && (p >> 16 & 0xFF) > 0xC0;
            }
        }
        backBuffer->UnlockRect();
        backBuffer->Release();
        return count;
    }

    // Compares what is on the screen at this moment, not the saved file, so nothing else may be
    // drawn between Shoot and this call.
    static void ExpectGolden(const std::string& name) { EXPECT_TRUE(ScreenMatchesGolden("menus/" + name)); }

    // The other menu lies greyed behind: its texts left of the window in front are grey, not white.
    static void ExpectOtherMenuBehind()
    {
        // 0x686868 is the colour of greyed text. More than 20 pixels are asked for, so a few stray
        // ones do not pass for a visible menu.
        EXPECT_GT(CountBackBufferColour(78, 100, 106, 290, 0x686868), 20);
    }

    const std::filesystem::path m_folder = ScreenshotFolder();
};

TEST_F(MenuInfoScreenshotTest, NamingByGridAndByKeyboard)
{
    g_pCharacter->items[0] = HeroineTestWorld::MakeKnownItem(ItemGrass, 3);
    g_pCharacter->itemCount = 1;
    g_pScore->playSettings[PlaySetting::NameEntry] = static_cast<BYTE>(NameEntryMode::KanaGrid);
    OpenFrom(MenuItemCommands, MenuNaming);
    // Fills in a typed name directly. The length and the caret have to agree with the two
    // characters written.
    menu.naming.name[0] = u'く';
    menu.naming.name[1] = u'さ';
    menu.naming.length = 2;
    menu.naming.caret = 2;
    menu.naming.row = 3;
    menu.naming.column = 6;
    EXPECT_GT(Shoot("menu-naming-grid.png", 60, 160, 580, 420), 400);
    ExpectGolden("menu-naming-grid.png");
    // Settings 1 and 2 are the two keyboard modes, romaji and kana; the same key is sent to both.
    for (int setting : {1, 2}) {
        g_pScore->playSettings[PlaySetting::NameEntry] = static_cast<BYTE>(setting);
        OpenFrom(MenuItemCommands, MenuNaming);
        g_keyDownTable[static_cast<unsigned char>('K')] = 1;  // romaji waits for its vowel; kana keys type at once
        // The key table alone is not enough: the arrival flag goes with it, and Update then takes
        // the key in before the picture is drawn.
        g_keyArrived = true;
        g_pKeyboardInput->Update();
        const std::string name = "menu-naming-keyboard-" + std::to_string(setting) + ".png";
        // The small rectangle covers just the place of the pending box, so any bright pixel there
        // means that the box is shown.
        const int romajiBox = Shoot(name.c_str(), 262, 280, 300, 300);
        EXPECT_EQ(romajiBox > 0, setting == 1);  // only romaji shows its pending box
        // Ends the keyboard entry, so the K of the romaji pass is not carried into the kana pass.
        g_pKeyboardInput->End();
    }
}

TEST_F(MenuInfoScreenshotTest, DescriptionsCandidatesAndTraps)
{
    ItemData shield = HeroineTestWorld::MakeKnownItem(ItemShield, 2);
    // Adds to the seals the shield already has, giving the ability page one doubled and one plain
    // ability to show.
    shield.seals |= 1u << 3 | 1u << 1;
    shield.doubledSeals = 1u << 3;
    g_pCharacter->items[0] = shield;
    g_pCharacter->itemCount = 1;
    OpenFrom(MenuItemCommands, MenuDescription);
    EXPECT_GT(Shoot("menu-description.png", 60, 90, 580, 300), 200);
    ExpectGolden("menu-description.png");
    menu.description.page = 1;
    EXPECT_GT(Shoot("menu-description-abilities.png", 80, 96, 500, 170), 100);

    g_pCharacter->items[0] = HeroineTestWorld::MakeKnownItem(ItemStaff, 4);
    // The staff is made as a known item, so its kind is marked unknown again before the candidate
    // window lists guesses for it.
    g_pItem->known[IdentRowStaff][4] = 0;
    OpenFrom(MenuItemCommands, MenuCandidates);
    EXPECT_GT(Shoot("menu-candidates.png", 190, 96, 460, 420), 200);
    ExpectGolden("menu-candidates.png");

    // Set before opening, as the description takes its trap from this field. No trap has to lie on
    // the floor.
    menu.trapKind = 23;
    OpenFrom(MenuFeet, MenuTrapDescription);
    EXPECT_GT(Shoot("menu-trap-description.png", 60, 90, 580, 300), 200);
    ExpectGolden("menu-trap-description.png");
}

TEST_F(MenuInfoScreenshotTest, TheFeetMenuOnEachKindOfGround)
{
    const struct {
        const char* name;
        int setUp;
    } grounds[] = {{"menu-feet-nothing.png", 0}, {"menu-feet-stairs.png", 1}, {"menu-feet-trap.png", 2},
                   {"menu-feet-mimic.png", 3}};
    // Declared outside the loop because the menu is given a pointer to it, which has to stay valid
    // while the window is drawn.
    MimicEntry mimic{0, 0, 0, ItemStaff};
    for (const auto& ground : grounds) {
        menu.Open(MenuMain, false);
        // Each round clears the floor item and sets the trap and mimic fields anew, so the ground
        // of one round cannot show up in the next.
        menu.floorItem = menu.handledFloorItem = nullptr;
        menu.trapKind = ground.setUp == 2 ? 9 : 0;
        menu.mimicUnderfoot = ground.setUp == 3 ? &mimic : nullptr;
        if (ground.setUp == 1) {
            g_pMap->stairsX = g_pCharacter->cellX;
            g_pMap->stairsY = g_pCharacter->cellY;
        } else if (g_pMap->stairsX == g_pCharacter->cellX && g_pMap->stairsY == g_pCharacter->cellY) {
            // The stairs round leaves the stairs under her, so later rounds move them away;
            // otherwise the trap or mimic would share its cell with them.
            g_pMap->stairsX = 0;
        }
        menu.Open(MenuFeet, false);
        EXPECT_GT(Shoot(ground.name, 60, 90, 560, 140), 50) << ground.name;
        ExpectGolden(ground.name);
    }
}

TEST_F(MenuInfoScreenshotTest, ConditionsAndTheirTexts)
{
    g_pCharacter->defenseWeakening = 3;
    // Together with the weakened defence this makes three entries, so cursor 2 below is the last
    // of them, condition 12.
    g_pCharacter->conditions = 1u << 10 | 1u << 12;
    g_pCharacter->conditionTurns[10] = 4;
    g_pCharacter->conditionTurns[12] = 30;
    OpenFrom(MenuOther, MenuConditions);
    EXPECT_GT(Shoot("menu-conditions.png", 130, 96, 510, 200), 200);
    menu.conditionList.cursor = 2;
    menu.Open(MenuConditionTexts, false);
    EXPECT_GT(Shoot("menu-condition-text.png", 130, 180, 510, 300), 100);
    ExpectGolden("menu-condition-text.png");
}

TEST_F(MenuInfoScreenshotTest, GiveUpSuspendAndTheNotice)
{
    OpenFrom(MenuOther, MenuGiveUp);
    EXPECT_GT(Shoot("menu-give-up.png", 110, 110, 530, 370), 300);
    ExpectOtherMenuBehind();
    OpenFrom(MenuOther, MenuSuspend);
    EXPECT_GT(Shoot("menu-suspend.png", 140, 130, 500, 350), 300);
    ExpectOtherMenuBehind();
    OpenFrom(MenuSuspend, MenuSuspended);
    EXPECT_GT(Shoot("menu-suspend-failed.png", 84, 210, 556, 270), 100);
    // Shoots again to the same file, this time counting a strip left of the notice. White text
    // there would mean that a window behind was drawn in its active colours.
    EXPECT_EQ(Shoot("menu-suspend-failed.png", 50, 90, 78, 300), 0);  // nothing white behind
    ExpectOtherMenuBehind();
    // The flag is read while drawing, so the open notice changes to its success form without being
    // reopened.
    menu.confirm.suspendSaved = 1;
    EXPECT_GT(Shoot("menu-suspended.png", 110, 194, 530, 286), 100);
    ExpectGolden("menu-suspended.png");
}

TEST_F(MenuInfoScreenshotTest, SettingsVolumesAndEveryChoice)
{
    OpenFrom(MenuOther, MenuSettings);
    EXPECT_GT(Shoot("menu-settings.png", 50, 90, 220, 270), 150);
    EXPECT_EQ(CountBackBufferColour(48, 80, 220, 308, 0x686868), 0);  // nothing of the other menu under it
    menu.Open(MenuMusicVolume, false);
    EXPECT_GT(Shoot("menu-music-volume.png", 110, 176, 530, 304), 200);
    // Makes the settings window the current one again without opening it, so that the sound volume
    // opens over it and not over the music volume.
    menu.SetKind(MenuSettings);
    menu.Open(MenuSoundVolume, false);
    // The count is ignored here, hence the tiny rectangle; the call still draws the window and
    // checks that the picture was saved.
    Shoot("menu-sound-volume.png", 0, 0, 1, 1);
    const MenuWindowKind kinds[] = {MenuSettingChoice0, MenuSettingChoice1, MenuSettingChoice2,
                         MenuSettingChoice3, MenuSettingChoice4, MenuSettingChoice5};
    for (int i = 0; i < 6; ++i) {
        // Choices 0 to 2 are drawn as in normal play, and 3 to 5, which belong to the playback
        // settings, with playback on.
        g_pReplay->playingBack = i >= 3;
        OpenFrom(MenuReplay, MenuSettings);
        menu.Open(kinds[i], false);
        const std::string name = "menu-setting-choice-" + std::to_string(i) + ".png";
        EXPECT_GT(Shoot(name.c_str(), 80, 110, 560, 370), 200) << i;
    }
}

// Each window is drawn over its caller as its layout says: the settings window stands where the
// other menu or the replay menu stood and hides it; the confirmations and the volume and choice
// windows show their caller greyed behind them.
TEST_F(MenuInfoScreenshotTest, EachWindowShowsItsCallerGreyedBehindOrNotAtAll)
{
    struct Case {
        const char* name;
        MenuWindowKind from;
        MenuWindowKind kind;
        bool playingBack;
        int left, top, right, bottom;  // where the caller's grey rows would show
        bool callerShown;
    };
    const Case cases[] = {
        {"settings from the other menu", MenuOther, MenuSettings, false, 48, 80, 220, 308, false},
        {"settings from the replay menu", MenuReplay, MenuSettings, true, 48, 80, 276, 308, false},
        {"conditions from the other menu", MenuOther, MenuConditions, false, 48, 80, 122, 308, false},
        {"give up", MenuOther, MenuGiveUp, false, 78, 100, 106, 290, true},
        {"suspend", MenuOther, MenuSuspend, false, 78, 100, 106, 290, true},
        {"music volume", MenuSettings, MenuMusicVolume, false, 78, 100, 106, 270, true},
        {"a play-setting choice", MenuSettings, MenuSettingChoice0, false, 78, 100, 106, 140, true},
        {"the replay's minimap choice", MenuReplay, MenuReplayMinimap, true, 78, 100, 106, 140, true},
        {"the auto-stop turn", MenuReplay, MenuAutoStop, true, 78, 100, 94, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before OpenFrom, because the windows look different during playback.
        g_pReplay->playingBack = c.playingBack;
        OpenFrom(c.from, c.kind);
        // The number is the row's position in the table: the settings from the other menu give 0,
        // giving up gives 3. Inserting or moving a row renames the pictures of those after it, and
        // their golden pictures have to follow.
        const std::string name = std::string("menu-layering-") + std::to_string(&c - cases) + ".png";
        // The call is made for its drawing: both the golden comparison and the grey count below
        // read the screen it leaves.
        Shoot(name.c_str(), 0, 0, 1, 1);
        ExpectGolden(name);
        const int grey = CountBackBufferColour(c.left, c.top, c.right, c.bottom, 0x686868);
        if (c.callerShown) {
            EXPECT_GT(grey, 20);
        } else {
            EXPECT_EQ(grey, 0);
        }
    }
}

TEST_F(MenuInfoScreenshotTest, TheReplayMenus)
{
    g_pReplay->playingBack = true;
    // A fixed command count keeps the numbers in the auto-stop window the same from run to run.
    g_pReplay->CurrentRecord().commandCount = 321;
    OpenFrom(MenuMain, MenuReplay);
    EXPECT_GT(Shoot("menu-replay.png", 50, 90, 276, 300), 150);
    ExpectGolden("menu-replay.png");
    menu.Open(MenuReplayMinimap, false);
    EXPECT_GT(Shoot("menu-replay-minimap.png", 70, 144, 570, 336), 200);
    // Steps back to the replay menu without opening it anew, so the next window again has the
    // replay menu as its caller.
    menu.SetKind(MenuReplay);
    menu.Open(MenuEndPlayback, false);
    EXPECT_GT(Shoot("menu-replay-end.png", 84, 144, 556, 336), 200);
    menu.SetKind(MenuReplay);
    menu.Open(MenuAutoStop, false);
    menu.autoStop.digit = 2;
    EXPECT_GT(Shoot("menu-auto-stop.png", 100, 124, 540, 356), 200);
    // The quad still holds the marker from the last drawing, so this has to follow Shoot. Digits
    // are 14 pixels apart, which puts digit 2 at 236 + 28 - 0.5 = 263.5; the half pixel is the
    // usual Direct3D 9 shift that lines texels up with pixels.
    EXPECT_EQ(menu.quad[0].x, 236.0f + 14.0f * 2 - 0.5f);  // the digit marker under the third digit
    EXPECT_EQ(menu.quad[0].y, 296.5f);
}

}  // namespace
