/*
 * Checks that an error log is started afresh by its first successful entry and appended to by
 * later ones, with an empty line between entries. Each test uses one writer in a temporary folder
 * and compares the whole file.
 */
#include "common/ErrorLogWriter.h"

#include "support/TempFolder.h"

namespace {

using ErrorLogWriterTest = TempFolderTest;

TEST_F(ErrorLogWriterTest, FirstEntryTruncatesAnOldLogAndLaterEntriesFollowAnEmptyLine)
{
    WriteFile("Early.txt", "left by an earlier run\r\n");
    CErrorLogWriter log("Early.txt");
    log.Write("Initialize", 120);
    EXPECT_EQ(ReadFile("Early.txt"), "File : Initialize\r\nLine : 120\r\n");
    log.Write("WinMain", 7);
    EXPECT_EQ(ReadFile("Early.txt"), "File : Initialize\r\nLine : 120\r\n\r\nFile : WinMain\r\nLine : 7\r\n");
}

TEST_F(ErrorLogWriterTest, UnwritableLogFailsSilentlyAndTheNextWritableEntryStartsTheFile)
{
    CErrorLogWriter log("missing-folder/Early.txt");
    log.Write("Initialize", 1);
    EXPECT_FALSE(std::filesystem::exists("missing-folder/Early.txt"));
    // The same writer goes on after the failure: the failed entry leaves neither text nor a
    // leading empty line.
    std::filesystem::create_directory("missing-folder");
    log.Write("Initialize", 2);
    EXPECT_EQ(ReadFile("missing-folder/Early.txt"), "File : Initialize\r\nLine : 2\r\n");
}

}  // namespace
