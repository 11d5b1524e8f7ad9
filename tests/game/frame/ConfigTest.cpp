/*
 * Checks how the settings record gets its defaults, reads SaveData/Config.cfg and writes it back.
 * The path is relative and the tests count on starting without that file, which is why they run in
 * the temporary folder fixture. SettingsText builds a file whose volumes, keys and switches mostly
 * differ from the defaults, so a field that Load skips shows up. Destroying a record can itself
 * write the file, depending on saveAtExit, so the scopes in the last tests are part of what they
 * check.
 */
#include "frame/Config.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

void WriteSettingsFile(const std::string& text)
{
    fs::create_directory("SaveData");
    // Binary mode keeps each \r\n as written. The stream is a temporary, so the file is closed and
    // complete when the statement ends, before a Load can open it.
    std::ofstream("SaveData/Config.cfg", std::ios::binary) << text;
}

// The settings file lines with the given values for XPos and YPos and otherwise defaults.
std::string SettingsText(const std::string& x, const std::string& y, const std::string& keyboard = "1",
                         const std::string& joystick = "0")
{
    // Names are padded so that each value starts in the tenth column.
    std::string text = "XPos     " + x + "\r\nYPos     " + y + "\r\nKeyboard " + keyboard + "\r\nJoystick " +
                       joystick + "\r\nAP_BGM   0\r\nAP_Sound 1\r\nWindow   0\r\nShowWarn 0\r\nBGMVol   3\r\n"
                       "SoundVol 4\r\n";
    const int keys[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 72, 80, 75, 77};
    const char* keyNames[] = {"Key0 ", "Key1 ", "Key2 ", "Key3 ", "Key4 ", "Key5 ", "Key6 ", "Key7 ",
                              "Key8 ", "Key9 ", "Key10", "KeyU ", "KeyD ", "KeyL ", "KeyR "};
    for (int i = 0; i < 15; ++i) {
        text += std::string(keyNames[i]) + "    " + std::to_string(keys[i]) + "\r\n";
    }
    for (int i = 0; i < 11; ++i) {
        // A one-digit button gets an extra space to keep the column: "Joy3 " and "Joy10" are both
        // five characters. The values fall from 20 for button 0 to 10 for button 10.
        text += std::string(i < 10 ? "Joy" + std::to_string(i) + " " : "Joy10") + "    " +
                std::to_string(20 - i) + "\r\n";
    }
    return text;
}

// Leaves out saveAtExit, because SetDefault does not touch it and the callers expect different
// values.
void ExpectDefaults(const CConfig& config)
{
    const int keys[] = {44, 45, 46, 47, 30, 31, 32, 33, 16, 17, 57, 200, 208, 203, 205};
    EXPECT_EQ(config.XPos, 0);
    EXPECT_EQ(config.YPos, 0);
    EXPECT_EQ(config.BGMVol, 10);
    EXPECT_EQ(config.SoundVol, 10);
    for (int i = 0; i < kBoundKeyCount; ++i) {
        EXPECT_EQ(config.Key[i], keys[i]) << i;
    }
    for (int i = 0; i < kBoundButtonCount; ++i) {
        EXPECT_EQ(config.Joy[i], i) << i;
    }
    EXPECT_EQ(config.Window, 1);
    EXPECT_TRUE(config.Keyboard);
    EXPECT_FALSE(config.Joystick);
    EXPECT_TRUE(config.AP_BGM);
    EXPECT_FALSE(config.AP_Sound);
    EXPECT_TRUE(config.ShowWarn);
    EXPECT_FALSE(config.positionRead);
}

using ConfigTest = TempFolderTest;

}  // namespace

TEST_F(ConfigTest, ConstructionGivesDefaults)
{
    CConfig config;
    ExpectDefaults(config);
    EXPECT_FALSE(config.saveAtExit);
}

TEST_F(ConfigTest, LoadReadsEveryField)
{
    WriteSettingsFile(SettingsText("-8", "1200"));
    CConfig config;
    ASSERT_TRUE(config.Load());
    // A negative position is valid and has to keep its sign.
    EXPECT_EQ(config.XPos, -8);
    EXPECT_EQ(config.YPos, 1200);
    EXPECT_TRUE(config.positionRead);
    EXPECT_FALSE(config.AP_BGM);
    EXPECT_TRUE(config.AP_Sound);
    EXPECT_EQ(config.Window, 0);
    EXPECT_FALSE(config.ShowWarn);
    EXPECT_EQ(config.BGMVol, 3);
    EXPECT_EQ(config.SoundVol, 4);
    EXPECT_EQ(config.Key[0], 2);
    EXPECT_EQ(config.Key[10], 12);
    EXPECT_EQ(config.Key[14], 77);
    EXPECT_EQ(config.Joy[0], 20);
    EXPECT_EQ(config.Joy[10], 10);
}

TEST_F(ConfigTest, NoneForEitherCoordinateLeavesPositionUnread)
{
    for (const auto& [x, y] : {std::pair{"None", "None"}, std::pair{"None", "40"}, std::pair{"40", "None"}}) {
        WriteSettingsFile(SettingsText(x, y));
        CConfig config;
        // A value that is neither the default nor in the file, so the check shows that None stores
        // 0 rather than leaving the old number.
        config.XPos = 77;
        ASSERT_TRUE(config.Load()) << x << " " << y;
        EXPECT_FALSE(config.positionRead);
        // The coordinate given as a number is still stored, even though the position as a whole
        // counts as unread.
        EXPECT_EQ(config.XPos, std::string(x) == "None" ? 0 : 40);
        EXPECT_EQ(config.YPos, std::string(y) == "None" ? 0 : 40);
    }
}

TEST_F(ConfigTest, MissingOrInvalidFileLeavesRecordForDefaults)
{
    CConfig config;
    EXPECT_FALSE(config.Load());  // no file
    ExpectDefaults(config);

    struct Case {
        const char* name;
        std::string text;
    };
    // Each text has one defect. The first ten lines take 120 characters and the key lines that
    // follow 12 each, so cutting at 200 ends inside the Key6 line, before its value.
    const Case cases[] = {
        {"both devices off", SettingsText("1", "2", "0", "0")},
        {"keyboard flag 2", SettingsText("1", "2", "2")},
        {"truncated", SettingsText("1", "2").substr(0, 200)},
    };
    for (const Case& c : cases) {
        WriteSettingsFile(c.text);
        CConfig invalid;
        EXPECT_FALSE(invalid.Load()) << c.name;
        // A refused file may already have filled some fields, so the defaults are asked for before
        // comparing.
        invalid.SetDefault();
        ExpectDefaults(invalid);
    }
}

TEST_F(ConfigTest, SaveWritesTheFileThatLoadReads)
{
    CConfig written;
    written.XPos = 321;
    written.YPos = -5;
    written.Window = 0;
    written.Joystick = true;
    written.BGMVol = 0;
    written.Key[3] = 99;
    written.Joy[10] = 200;
    written.Save();
    const std::string text = ReadFile("SaveData/Config.cfg");
    const std::string head = "XPos     321\r\nYPos     -5\r\nKeyboard 1\r\nJoystick 1\r\n";
    const std::string tail = "Joy9     9\r\nJoy10    200\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The line breaks on both sides make this match a whole line, not a part of a longer name or
    // value.
    EXPECT_NE(text.find("\r\nWindow   0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nKey3     99\r\n"), std::string::npos);

    CConfig read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.XPos, 321);
    EXPECT_EQ(read.YPos, -5);
    // Nothing set this flag on the written record; it comes from the numbers in the file.
    EXPECT_TRUE(read.positionRead);
    EXPECT_EQ(read.Window, 0);
    EXPECT_TRUE(read.Joystick);
    EXPECT_EQ(read.BGMVol, 0);
    EXPECT_EQ(read.Key[3], 99);
    EXPECT_EQ(read.Joy[10], 200);
}

TEST_F(ConfigTest, PositionIsAlwaysWrittenAsNumbers)
{
    WriteSettingsFile(SettingsText("None", "None"));
    CConfig config;
    ASSERT_TRUE(config.Load());
    config.Save();
    // Two lines of 12 characters each. A later Load will therefore find a position, 0 and 0, where
    // the file used to say None.
    EXPECT_EQ(ReadFile("SaveData/Config.cfg").substr(0, 24), "XPos     0\r\nYPos     0\r\n");
}

TEST_F(ConfigTest, SetDefaultKeepsSaveAtExit)
{
    CConfig config;
    config.saveAtExit = true;
    config.BGMVol = 2;
    config.positionRead = true;
    config.SetDefault();
    ExpectDefaults(config);
    EXPECT_TRUE(config.saveAtExit);
    // Switched off again so that the destructor does not write the file at the end of the test.
    config.saveAtExit = false;
}

TEST_F(ConfigTest, DestructionSavesOnlyAfterCompletedStartUp)
{
    {
        // The block ends the record's life, so the destructor has run before the file is looked
        // for.
        CConfig incomplete;
        incomplete.SoundVol = 1;
    }
    EXPECT_FALSE(fs::exists("SaveData/Config.cfg"));
    {
        CConfig completed;
        completed.SoundVol = 1;
        completed.saveAtExit = true;
    }
    CConfig read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.SoundVol, 1);
}

// The program writes the settings when it ends, before the engine goes; the record's destruction
// afterwards writes nothing more.
TEST_F(ConfigTest, SaveAtExitWritesOnce)
{
    {
        CConfig config;
        config.saveAtExit = true;
        config.SaveAtExit();
        EXPECT_TRUE(fs::exists("SaveData/Config.cfg"));
        // With the first file removed, a second write by the destructor would show as a new one.
        fs::remove("SaveData/Config.cfg");
    }
    EXPECT_FALSE(fs::exists("SaveData/Config.cfg"));
}
