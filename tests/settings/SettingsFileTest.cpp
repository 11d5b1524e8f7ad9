/*
 * Checks how the settings record is loaded from, saved to and reset against SaveData/Config.cfg,
 * without a dialog. Most cases build a file text from serialized defaults with a few lines
 * swapped, write it, load it and compare the record or the file saved again. Loading refuses bad
 * flags, volumes and coordinates, but passes odd keys, buttons and devices through for the
 * dialog's pages to deal with.
 */
#include "ConfigSettings.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

class SettingsFileTest : public TempFolderTest {
protected:
    // A settings file of default values with the given first lines in place of the defaults'.
    static std::string FileWith(const std::string& firstLines)
    {
        ConfigSettings defaults;
        defaults.xPos = 10;
        defaults.yPos = 20;
        const std::string text = SerializeConfigFile(defaults);
        std::size_t cut = 0;
        // Each newline in firstLines drops one line of the defaults: two lines for XPos and YPos
        // leave the rest from Keyboard on. Each given line must end in a newline, and there must
        // not be more than the defaults have, because find would then return npos and the + 1
        // would wrap the cut to 0.
        for (std::size_t lines = std::count(firstLines.begin(), firstLines.end(), '\n'); lines > 0; --lines) {
            cut = text.find('\n', cut) + 1;
        }
        return firstLines + text.substr(cut);
    }

    static void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directory("SaveData");
        WriteFile("SaveData/Config.cfg", text);
    }
};

TEST_F(SettingsFileTest, AnUnsetCoordinateUnsetsBothWhenSaved)
{
    // The largest int in the file counts as unset, just like None.
    for (const char* lines : {"XPos     None\r\nYPos     100\r\n", "XPos     2147483647\r\nYPos     100\r\n"}) {
        WriteSettings(FileWith(lines));
        ConfigSettings settings;
        ASSERT_TRUE(LoadConfig(settings)) << lines;
        SaveConfig(settings);
        // Two lines of 15 characters with their line ends, and 6 of the third to show that it
        // follows directly, make 36.
        EXPECT_EQ(ReadFile("SaveData/Config.cfg").substr(0, 36), "XPos     None\r\nYPos     None\r\nKeyboa") << lines;
    }
}

TEST_F(SettingsFileTest, UnreadableFlagsAndVolumesFailTheLoad)
{
    // Each text is valid up to its last given line, so that line is what fails: a flag of 2, a
    // volume of 11, a volume of -1, and a coordinate that is neither a number nor None.
    const char* bad[] = {
        "XPos     1\r\nYPos     2\r\nKeyboard 2\r\n",
        "XPos     1\r\nYPos     2\r\nKeyboard 1\r\nJoystick 0\r\nAP_BGM   1\r\nAP_Sound 0\r\nWindow   1\r\n"
        "ShowWarn 1\r\nBGMVol   11\r\n",
        "XPos     1\r\nYPos     2\r\nKeyboard 1\r\nJoystick 0\r\nAP_BGM   1\r\nAP_Sound 0\r\nWindow   1\r\n"
        "ShowWarn 1\r\nBGMVol   5\r\nSoundVol -1\r\n",
        "XPos     Nothing\r\n",
    };
    for (const char* lines : bad) {
        WriteSettings(FileWith(lines));
        ConfigSettings settings;
        // Differs from the default 10 and from the 5 in the third text. That text fails after its
        // BGMVol line, so values read before the failure must not reach the record either.
        settings.bgmVol = 7;
        EXPECT_FALSE(LoadConfig(settings)) << lines;
        EXPECT_EQ(settings.bgmVol, 7) << "left unchanged";
    }
    // A missing file fails the load as well.
    std::filesystem::remove("SaveData/Config.cfg");
    ConfigSettings settings;
    EXPECT_FALSE(LoadConfig(settings));
}

TEST_F(SettingsFileTest, KeysAndDevicesAreLeftToThePages)
{
    // Serializing does not correct these values, so the file really contains them.
    ConfigSettings odd;
    odd.keyboard = false;
    odd.joystick = false;
    odd.keys[3] = 59;  // F1 cannot be bound, and the game takes it all the same
    odd.keys[4] = odd.keys[5];
    odd.buttons[0] = 40;
    WriteSettings(SerializeConfigFile(odd));
    ConfigSettings settings;
    ASSERT_TRUE(LoadConfig(settings));
    EXPECT_FALSE(settings.keyboard || settings.joystick);
    EXPECT_EQ(settings.keys[3], 59);
    EXPECT_EQ(settings.keys[4], settings.keys[5]);
    EXPECT_EQ(settings.buttons[0], 40);
}

TEST_F(SettingsFileTest, DefaultsKeepOnlyThePosition)
{
    ConfigSettings settings;
    settings.xPos = 5;
    settings.yPos = 6;
    settings.showWarn = false;
    settings.bgmVol = 1;
    settings.keys[0] = 2;
    settings.buttons[0] = 30;
    SetDefaultConfig(settings);
    ConfigSettings expected;
    expected.xPos = 5;
    expected.yPos = 6;
    EXPECT_EQ(SerializeConfigFile(settings), SerializeConfigFile(expected));
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFile)
{
    // The text need not be valid settings, since the test is whether saving leaves it untouched.
    WriteSettings("the old file");
    // The temporary file cannot be made where a folder stands in its way.
    std::filesystem::create_directory("SaveData/Config.cfg.tmp");
    SaveConfig(ConfigSettings{});
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), "the old file");
}

TEST_F(SettingsFileTest, SavingMakesTheFolder)
{
    // No SaveData folder has been made in this test, so SaveConfig has to make it.
    ConfigSettings settings;
    SaveConfig(settings);
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), SerializeConfigFile(settings));
}

}  // namespace
