/*
 * Checks the text form of the game's settings, the rules for a playable record and the writing of
 * the file. One default text serves as the reference: tests replace single values in it, parse the
 * result into a record and look at the fields or at the playability verdict. Parsing and
 * playability are separate stages, so a volume of 11 parses but is not playable. The write tests
 * run in a temporary folder and use paths relative to it.
 */
#include "common/ConfigFile.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// 36 lines ending in CR LF, each value starting at column 9. Tests address lines by 0-based index:
// 0 and 1 are the position, 2 to 7 the flags, 8 and 9 the volumes, 10 to 20 the numbered keys, 21
// to 24 the directions, 25 to 35 the buttons.
const std::string kDefaultText =
    "XPos     0\r\n"
    "YPos     0\r\n"
    "Keyboard 1\r\n"
    "Joystick 0\r\n"
    "AP_BGM   1\r\n"
    "AP_Sound 0\r\n"
    "Window   1\r\n"
    "ShowWarn 1\r\n"
    "BGMVol   10\r\n"
    "SoundVol 10\r\n"
    "Key0     44\r\n"
    "Key1     45\r\n"
    "Key2     46\r\n"
    "Key3     47\r\n"
    "Key4     30\r\n"
    "Key5     31\r\n"
    "Key6     32\r\n"
    "Key7     33\r\n"
    "Key8     16\r\n"
    "Key9     17\r\n"
    "Key10    57\r\n"
    "KeyU     200\r\n"
    "KeyD     208\r\n"
    "KeyL     203\r\n"
    "KeyR     205\r\n"
    "Joy0     0\r\n"
    "Joy1     1\r\n"
    "Joy2     2\r\n"
    "Joy3     3\r\n"
    "Joy4     4\r\n"
    "Joy5     5\r\n"
    "Joy6     6\r\n"
    "Joy7     7\r\n"
    "Joy8     8\r\n"
    "Joy9     9\r\n"
    "Joy10    10\r\n";

// Only the position is set; the other fields keep the record's own defaults, which must match the
// reference text.
ConfigFileRecord DefaultsAtOrigin()
{
    ConfigFileRecord record;
    record.xPos = 0;
    record.yPos = 0;
    return record;
}

// The text with the value of one line (0-based) replaced.
std::string WithValue(int line, const std::string& value)
{
    std::string text = kDefaultText;
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        // Steps over one CR LF per line, so after the loop start is the first character of the
        // wanted line.
        start = text.find("\r\n", start) + 2;
    }
    // The name and its padding take nine characters, as in "XPos" plus five spaces. A new column
    // width in the reference text must be followed here.
    const std::size_t valueStart = start + 9;
    text.replace(valueStart, text.find("\r\n", start) - valueStart, value);
    return text;
}

bool SameRecord(const ConfigFileRecord& a, const ConfigFileRecord& b)
{
    // The positions are compared separately because a record with one coordinate missing is
    // written with None on both lines, which would hide a difference in the other.
    return SerializeConfigFile(a) == SerializeConfigFile(b) && a.xPos == b.xPos && a.yPos == b.yPos;
}


}  // namespace

TEST(ConfigFileTest, DefaultsSerialiseByteForByte)
{
    EXPECT_EQ(SerializeConfigFile(DefaultsAtOrigin()), kDefaultText);
}

TEST(ConfigFileTest, MissingPositionWritesNoneOnBothLines)
{
    ConfigFileRecord yUnset = DefaultsAtOrigin();
    yUnset.xPos = 100;
    yUnset.yPos.reset();
    ConfigFileRecord xUnset = DefaultsAtOrigin();
    xUnset.xPos.reset();
    for (const ConfigFileRecord& record : {yUnset, xUnset}) {
        // Each of the two lines is 15 characters long with its CR LF, so 30 characters cover both.
        EXPECT_EQ(SerializeConfigFile(record).substr(0, 30), "XPos     None\r\nYPos     None\r\n");
    }
}

TEST(ConfigFileTest, WrittenRecordReadsBack)
{
    // The values set here differ from the defaults, so a field that was not written or not read
    // back shows up in the comparison.
    ConfigFileRecord written;
    written.xPos = -120;
    written.yPos = 3000;
    written.keyboard = false;
    written.joystick = true;
    written.apBgm = false;
    written.apSound = true;
    written.window = false;
    written.showWarn = false;
    written.bgmVol = 0;
    written.soundVol = 7;
    for (int i = 0; i < kBoundKeyCount; ++i) {
        written.keys[i] = 237 - i;
    }
    for (int i = 0; i < kBoundButtonCount; ++i) {
        written.buttons[i] = 255 - 3 * i;
    }
    ConfigFileRecord read = DefaultsAtOrigin();
    ASSERT_TRUE(ParseConfigFile(SerializeConfigFile(written), read));
    EXPECT_TRUE(SameRecord(read, written));
}

TEST(ConfigFileTest, OnlyTheOrderOfWordsCounts)
{
    // Keys of any content, values on joined or split lines, trailing text after the 36th value.
    std::string text;
    // The ten leading values, then 26 counted from 1: keys get 1 to 11, the four directions 12 to
    // 15 and the buttons 16 to 26. That makes the 36 values a file needs.
    const int values[] = {5, 6, 1, 1, 0, 1, 0, 0, 3, 4};
    for (int v : values) {
        text += "anything " + std::to_string(v) + "   ";
    }
    for (int i = 0; i < kBoundKeyCount + 4 + kBoundButtonCount; ++i) {
        text += "k\n\t" + std::to_string(i + 1) + "\n";
    }
    text += "extra words 99 after the end";
    ConfigFileRecord read;
    ASSERT_TRUE(ParseConfigFile(text, read));
    EXPECT_EQ(read.xPos, 5);
    EXPECT_EQ(read.yPos, 6);
    EXPECT_TRUE(read.joystick);
    EXPECT_FALSE(read.apBgm);
    EXPECT_EQ(read.bgmVol, 3);
    EXPECT_EQ(read.keys[0], 1);
    EXPECT_EQ(read.buttons[10], 26);
}

TEST(ConfigFileTest, NoneLeavesEitherCoordinateUnset)
{
    ConfigFileRecord read;
    ASSERT_TRUE(ParseConfigFile(WithValue(0, "None"), read));
    EXPECT_FALSE(read.xPos.has_value());
    EXPECT_EQ(read.yPos, 0);
    // The record is reused on purpose: xPos was unset by the first parse and must be set again by
    // this one.
    ASSERT_TRUE(ParseConfigFile(WithValue(1, "None"), read));
    EXPECT_EQ(read.xPos, 0);
    EXPECT_FALSE(read.yPos.has_value());
}

TEST(ConfigFileTest, UnreadableValuesAreRefusedAndLeaveRecordAlone)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text breaks one thing. Cutting at "Joy10" drops the last name and value, and
    // 99999999999 exceeds the 2147483647 a 32-bit int can hold.
    const Case cases[] = {
        {"empty file", ""},
        {"truncated after 35 values", kDefaultText.substr(0, kDefaultText.rfind("Joy10"))},
        {"position word other than None", WithValue(0, "none")},
        {"position missing at the end", "XPos"},
        {"flag of 2", WithValue(2, "2")},
        {"flag not a number", WithValue(4, "yes")},
        {"Window of 2", WithValue(6, "2")},
        {"volume not a number", WithValue(8, "loud")},
        {"key not a number", WithValue(12, "Z")},
        {"button number too large for int", WithValue(35, "99999999999")},
    };
    for (const Case& c : cases) {
        ConfigFileRecord record;
        record.bgmVol = 3;
        EXPECT_FALSE(ParseConfigFile(c.text, record)) << c.name;
        EXPECT_EQ(record.bgmVol, 3) << c.name;
    }
}

TEST(ConfigFileTest, GameChecksEachRule)
{
    struct Case {
        const char* name;
        std::string text;
        bool playable;
    };
    const Case cases[] = {
        {"defaults", kDefaultText, true},
        {"both devices off", WithValue(2, "0"), false},
        {"both devices on", WithValue(3, "1"), true},
        {"music volume 11", WithValue(8, "11"), false},
        {"sound volume -1", WithValue(9, "-1"), false},
        {"key code 237", WithValue(10, "237"), true},
        {"key code 238", WithValue(10, "238"), false},
        {"negative key code", WithValue(24, "-5"), false},
        {"two equal key codes", WithValue(21, "44"), false},
        {"button 255", WithValue(25, "255"), true},
        {"button 256", WithValue(25, "256"), false},
        {"two equal buttons", WithValue(35, "0"), false},
    };
    for (const Case& c : cases) {
        ConfigFileRecord record;
        ASSERT_TRUE(ParseConfigFile(c.text, record)) << c.name;
        EXPECT_EQ(IsPlayableConfig(record), c.playable) << c.name;
    }
    // The mirror of the defaults: one enabled device is enough, whichever it is.
    ConfigFileRecord keyboardOff;
    ASSERT_TRUE(ParseConfigFile(WithValue(3, "1"), keyboardOff));
    keyboardOff.keyboard = false;
    EXPECT_TRUE(IsPlayableConfig(keyboardOff));
}

using ConfigFileWriteTest = TempFolderTest;

TEST_F(ConfigFileWriteTest, CreatesSaveDataAndReplacesOldFile)
{
    ASSERT_TRUE(WriteConfigFile(kConfigFilePath, "first"));
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), "first");
    ASSERT_TRUE(WriteConfigFile(kConfigFilePath, kDefaultText));
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), kDefaultText);
    EXPECT_FALSE(fs::exists("SaveData/Config.cfg.tmp"));
}

TEST_F(ConfigFileWriteTest, FailedWriteKeepsOldFile)
{
    ASSERT_TRUE(WriteConfigFile(kConfigFilePath, kDefaultText));

    // Let the file system refuse every byte past the 64th, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteConfigFile(kConfigFilePath, SerializeConfigFile(ConfigFileRecord{}));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler belong to the whole process, so both are put back before the results are
    // checked.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile("SaveData/Config.cfg"), kDefaultText);
    // The half-written temporary file must be gone as well, not just the old file intact.
    EXPECT_FALSE(fs::exists("SaveData/Config.cfg.tmp"));
}

TEST_F(ConfigFileWriteTest, UnwritableFolderGivesUpSilently)
{
    // "SaveData" is a plain file: the folder can be neither used nor made.
    std::ofstream("SaveData") << "not a folder";
    EXPECT_FALSE(WriteConfigFile(kConfigFilePath, kDefaultText));
    EXPECT_EQ(ReadFile("SaveData"), "not a folder");
}
