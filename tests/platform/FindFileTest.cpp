// Folder listings: matching patterns without regard to case, in one case-insensitive order.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/text.h"
#include "support/TempFolder.h"

namespace {

// Runs the Win32-style folder search against real files and compares the names, their order, and
// the attributes and sizes in the records. List drives a whole search from first match to close
// and returns UTF-8 names, while Touch makes files of a chosen size. Tests that need a record's
// other fields or the failure handle call the search functions directly. Files are made with
// relative forward-slash paths and searched with relative backslash patterns, so both must resolve
// against the same working directory.
class FindFileTest : public TempFolderTest {
protected:
    static std::vector<std::string> List(const char16_t* pattern)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW(pattern, &found);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        // The first call has already filled the record, so its name is stored before the next one
        // is asked for; testing first would lose that match.
        do {
            names.push_back(Utf16ToUtf8(found.cFileName));
        } while (FindNextFileW(find, &found));
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    static void Touch(const std::string& path, std::size_t bytes = 0)
    {
        // The temporary stream closes at the end of the statement, so the full size is on disk
        // before a search reads it.
        std::ofstream(path) << std::string(bytes, 'x');
    }
};

TEST_F(FindFileTest, NamesMatchWhateverTheirCaseAndComeInOneCaseInsensitiveOrder)
{
    std::filesystem::create_directories("SaveData/Replay/Demo");
    for (const char* name : {"b.rilorpl", "A.RILORPL", "c.rilorpl", "a.rilorpl", "星.rilorpl", "x.rilorplx",
                             "notes.txt", "B_10.rilorpl"}) {
        Touch(std::string("SaveData/Replay/") + name);
    }
    // "x.rilorplx" is left out because a pattern must match to the end of the name. "b.rilorpl"
    // precedes "B_10.rilorpl" since '.' sorts before '_' once case is ignored.
    const std::vector<std::string> expected = {"A.RILORPL", "a.rilorpl", "b.rilorpl", "B_10.rilorpl", "c.rilorpl",
                                               "星.rilorpl"};
    EXPECT_EQ(List(u"SaveData\\Replay\\*.rilorpl"), expected);
    // A question mark takes exactly one character: A, a, b, c and 星 make five, with 星 counting
    // once although it is three bytes in UTF-8. "B_10" is too long.
    EXPECT_EQ(List(u"SaveData\\Replay\\?.RilorPL").size(), 5u);
    EXPECT_EQ(List(u"SaveData\\Replay\\*"), (std::vector<std::string>{"A.RILORPL", "a.rilorpl", "b.rilorpl",
                                                                      "B_10.rilorpl", "c.rilorpl", "Demo",
                                                                      "notes.txt", "x.rilorplx", "星.rilorpl"}));
}

TEST_F(FindFileTest, TheRecordCarriesAttributesAndSize)
{
    // A folder whose name fits the pattern is listed like a file, and sorts after "Cave.rilomap".
    std::filesystem::create_directories("Dungeon/Sub.rilomap");
    Touch("Dungeon/Cave.rilomap", 1234);
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(u"Dungeon\\*.rilomap", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(found.cFileName), u"Cave.rilomap");
    EXPECT_EQ(found.nFileSizeLow, 1234u);
    EXPECT_EQ(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(FindNextFileW(find, &found));
    EXPECT_NE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(FindNextFileW(find, &found));
    FindClose(find);
}

TEST_F(FindFileTest, NothingToListGivesTheInvalidHandle)
{
    std::filesystem::create_directories("Empty");
    WIN32_FIND_DATAW found{};
    // A missing folder, a folder without a match and an empty folder all end the same way, so List
    // can treat them alike.
    for (const char16_t* pattern : {u"Missing\\*.rilorpl", u"Empty\\*.rilorpl", u"Empty\\*"}) {
        SCOPED_TRACE(Utf16ToUtf8(pattern));
        EXPECT_EQ(FindFirstFileW(pattern, &found), INVALID_HANDLE_VALUE);
    }
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

}  // namespace
