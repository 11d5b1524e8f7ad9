// The per-user registry store and the creation times it keeps for files.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/filetime.h"
#include "platform/registry.h"
#include "support/TempFolder.h"

namespace {

// Points XDG_CONFIG_HOME into the temporary folder, so the tests work on a store of their own and
// not on the user's. The base SetUp has to run first, because UseConfig builds its path from
// Folder().
class RegistryTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The text is copied into a string because the pointer from getenv may stop being valid
        // once UseConfig calls setenv.
        if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
            m_previous = previous;
        }
        UseConfig("user");
    }

    void TearDown() override
    {
        setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
        // An empty m_previous stands for both an unset and an empty variable, and either way the
        // variable ends up unset.
        if (m_previous.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        }
        TempFolderTest::TearDown();
    }

    // Each name acts as a separate user. A switch takes effect in the middle of a test, so the
    // store must look at the variable again and not keep the first path it saw.
    void UseConfig(const char* name) const
    {
        setenv("XDG_CONFIG_HOME", (Folder() / name).c_str(), 1);
    }

    // Opens the key, reads "Value" and closes the key again. On entry size is the capacity of
    // data, and on return it is the value's length. If the key cannot be opened, that error is
    // returned and type and size stay as they were.
    static LONG Query(const WCHAR* subKey, DWORD& type, BYTE* data, DWORD& size)
    {
        HKEY key = nullptr;
        const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, subKey, KEY_ALL_ACCESS, &key);
        if (opened != ERROR_SUCCESS) {
            return opened;
        }
        const LONG result = RegQueryValueExW(key, u"Value", &type, data, &size);
        RegCloseKey(key);
        return result;
    }

private:
    std::string m_previous;
};

TEST_F(RegistryTest, AValueKeepsItsTypeAndBytesForItsUserUntilItsKeyIsDeleted)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const BYTE data[4] = {1, 2, 3, 4};
    ASSERT_EQ(RegSetValueExW(key, u"Value", REG_DWORD, data, sizeof data), ERROR_SUCCESS);
    RegCloseKey(key);

    DWORD type = 0;
    BYTE read[4] = {};
    // Two bytes are too few for the four stored, so the read fails, yet size still comes back as 4
    // to tell the caller what to allocate.
    DWORD size = 2;
    EXPECT_EQ(Query(u"Software\\Test", type, read, size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    size = sizeof read;
    ASSERT_EQ(Query(u"Software\\Test", type, read, size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // Built as strings from iterator pairs, since comparing the arrays themselves would compare
    // addresses.
    EXPECT_EQ(std::string(read, read + 4), std::string(data, data + 4));

    UseConfig("other");
    EXPECT_EQ(Query(u"Software\\Test", type, read, size), ERROR_FILE_NOT_FOUND);
    UseConfig("user");
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Test"), ERROR_SUCCESS);
    EXPECT_EQ(Query(u"Software\\Test", type, read, size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Test"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, KeyPathsThatLeaveTheStoreAreRefused)
{
    // In turn: a parent step at the start, parent steps after a valid name, an empty part between
    // two backslashes, a slash that the host would take as a separator, and an empty path.
    for (const WCHAR* subKey : {u"..\\Outside", u"Software\\..\\..", u"Software\\\\Empty", u"a/b", u""}) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subKey, KEY_ALL_ACCESS, &key), ERROR_INVALID_PARAMETER)
            << std::filesystem::path(std::u16string(subKey)).string();
        EXPECT_EQ(key, nullptr);
    }
    // Looks at the disk as well as the error code, because a refused path must not leave a folder
    // behind.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "user" / "Quillmoor" / "Outside"));
}

TEST_F(RegistryTest, ACreationTimeStaysWithItsFileAndNotWithACopy)
{
    const int fd = ::open("a.sav", O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The two halves differ and neither is zero, so a swapped or dropped half would show up below.
    const FILETIME stamped{0x12345678, 0x01D00000};
    ASSERT_TRUE(SetFileCreationTime(fd, &stamped));
    ::close(fd);
    std::filesystem::copy_file("a.sav", "b.sav");

    FILETIME original{};
    FILETIME copied{};
    // Fresh descriptors: the time has to come from what was stored for the file, not from the
    // descriptor closed above.
    const int again = ::open("a.sav", O_RDONLY);
    const int copy = ::open("b.sav", O_RDONLY);
    ASSERT_TRUE(GetFileCreationTime(again, &original));
    ASSERT_TRUE(GetFileCreationTime(copy, &copied));
    ::close(again);
    ::close(copy);
    EXPECT_EQ(original.dwLowDateTime, stamped.dwLowDateTime);
    EXPECT_EQ(original.dwHighDateTime, stamped.dwHighDateTime);
    // Only a match in both halves would mean the time was copied, so one equal half alone does not
    // fail the test.
    EXPECT_FALSE(copied.dwLowDateTime == stamped.dwLowDateTime && copied.dwHighDateTime == stamped.dwHighDateTime);
}

// The store forgets a creation time when the file's last name is deleted: a later file given the
// freed inode must not inherit it. A file still reachable by another name keeps it.
TEST_F(RegistryTest, ADeletedFileTakesItsCreationTimeWithItUnlessAnotherNameKeepsIt)
{
    const FILETIME stamped{0x12345678, 0x01D00000};
    // A failing ASSERT in here leaves only the lambda, not the test.
    const auto stamp = [&](const char* name) {
        const int fd = ::open(name, O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SetFileCreationTime(fd, &stamped));
        ::close(fd);
    };
    const std::filesystem::path times = Folder() / "user" / "Quillmoor" / "CreationTimes";
    stamp("a.sav");
    // Shows that the stamp was stored in this folder. Without this, the emptiness check after the
    // deletion could pass with nothing ever written.
    ASSERT_FALSE(std::filesystem::is_empty(times));
    EXPECT_TRUE(DeleteFileW(u"a.sav"));
    EXPECT_FALSE(std::filesystem::exists("a.sav"));
    EXPECT_TRUE(std::filesystem::is_empty(times));
    EXPECT_FALSE(DeleteFileW(u"a.sav"));

    stamp("b.sav");
    // Both names now lead to one inode, so deleting b.sav lowers its link count from 2 to 1 and
    // the time must stay.
    std::filesystem::create_hard_link("b.sav", "c.sav");
    EXPECT_TRUE(DeleteFileW(u"b.sav"));
    const int linked = ::open("c.sav", O_RDONLY);
    FILETIME kept{};
    ASSERT_TRUE(GetFileCreationTime(linked, &kept));
    ::close(linked);
    EXPECT_EQ(kept.dwLowDateTime, stamped.dwLowDateTime);
    EXPECT_EQ(kept.dwHighDateTime, stamped.dwHighDateTime);
}

}  // namespace
