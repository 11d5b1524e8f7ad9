// The game program opens on its title and a player walks it with real key presses on a virtual
// display: the sound settings, the information, the dungeon select and the quit row, which ends
// the program; and a built-in dungeon started from the title. The in-process title tests walk
// every other path of the title.
#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameWalkTest.h"
#include "common/ConfigFile.h"

namespace {

class TitleWalkTest : public GameWalkTest {
protected:
    ::testing::AssertionResult StartGameWithMusicVolume3()
    {
        WriteSettingsWithoutPosition();
        return StartGame();
    }
};

// The default bindings: z decides, x cancels. The menu opens on its first row, as no suspend save
// exists.
TEST_F(TitleWalkTest, APlayerWalksTheTitleWithKeysAndQuitsFromItsMenu)
{
    ASSERT_TRUE(StartGameWithMusicVolume3());
    const std::vector<std::string> walk = {
        "Down", "Down", "Down", "Down", "z",  // settings
        "z", "Left", "z",                    // the music gauge from 3 down to 2, stored
        "x",                                 // back to the title menu, on the settings row
        "Down", "z", "z",                    // the information, and back
        "Up", "Up", "Up", "Up", "Up", "z",   // the dungeon select
        "x",                                 // back, on its row
        "Up", "z",                           // the quit row (the cursor wraps)
    };
    ASSERT_TRUE(m_screen->Press(walk)) << "a key was not taken";
    EXPECT_EQ(m_game->WaitForExit(), 0) << ReadText("output.txt");

    ConfigFileRecord settings;
    ASSERT_TRUE(ParseConfigFile(ReadText("SaveData/Config.cfg"), settings));
    EXPECT_EQ(settings.bgmVol, 2) << "the settings screen was not walked";
    ExpectNoErrorLogs();
}

// The run of the first built-in dungeon starts: the attempt it counts is in the statistics the
// game writes when it is closed during the run.
TEST_F(TitleWalkTest, TheFirstBuiltInDungeonStartsFromTheTitle)
{
    ASSERT_TRUE(StartGameWithMusicVolume3());
    ASSERT_TRUE(m_screen->Press({"z", "z"}));  // the dungeon select, its first dungeon
    ASSERT_TRUE(WaitForTheFloor()) << "the run's floor did not show";
    m_game->Send(SIGTERM);
    EXPECT_EQ(m_game->WaitForExit(), 0) << ReadText("output.txt");
    EXPECT_EQ(StoredAttempts(), 1u);
    ExpectNoErrorLogs();
}

}  // namespace
