/*
 * Drives start-up into three early failures: no engine library, a library without the needed
 * exports, and a game that is already running. At that stage g_pError does not exist, so the tests
 * look for ExeErrorLog.txt in the current folder, which is the test's temporary one.
 */
#include "frame/Initialize.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/Globals.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/TempFolder.h"

namespace {

LRESULT QuietWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Single-instance locks live in the test's own folder, so that a game running elsewhere on the
// machine does not count as a second instance.
class InitializeTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        // Copied at once, because setenv may invalidate the pointer that getenv returned. The
        // separate flag tells a variable that was set but empty from one that was not set, so that
        // TearDown can restore either.
        m_previousRuntimeDir = previous != nullptr ? previous : "";
        m_hadRuntimeDir = previous != nullptr;
        setenv("XDG_RUNTIME_DIR", Folder().c_str(), 1);
    }

    void TearDown() override
    {
        if (m_hadRuntimeDir) {
            setenv("XDG_RUNTIME_DIR", m_previousRuntimeDir.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        TempFolderTest::TearDown();
    }

private:
    std::string m_previousRuntimeDir;
    bool m_hadRuntimeDir = false;
};

TEST_F(InitializeTest, AMissingEngineLibraryIsWrittenToTheEarlyLog)
{
    CInitialize startUp;
    EXPECT_FALSE(startUp.Init(nullptr, SW_SHOWNORMAL));
    // The line number after the matched text is left out, so that edits to the start-up code do
    // not break the test.
    EXPECT_NE(ReadFile("ExeErrorLog.txt").find("File : Initialize\r\nLine : "), std::string::npos);
    EXPECT_EQ(g_pError, nullptr);
}

TEST_F(InitializeTest, AnEngineWithoutItsExportsStopsStartUpSilently)
{
    std::filesystem::create_directory("Data");
    std::filesystem::copy_file(QUILL_ENGINE_STUB, "Data/Vemo.so");
    CInitialize startUp;
    EXPECT_FALSE(startUp.Init(nullptr, SW_SHOWNORMAL));
    EXPECT_FALSE(std::filesystem::exists("ExeErrorLog.txt"));
    EXPECT_EQ(g_pError, nullptr);
}

TEST_F(InitializeTest, ASecondInstanceIsRefusedThroughTheEarlyLog)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = QuietWindowProcedure;
    windowClass.lpszClassName = "QuillmoorClass";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    // Stands in for the running game by its class name and title. The title is converted to
    // Shift-JIS because the ANSI window functions take bytes in the game's code page.
    HWND first = CreateWindowExA(0, "QuillmoorClass", Utf8ToSjis("リロの幻想迷路").c_str(), 0, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    CInitialize startUp;
    EXPECT_FALSE(startUp.Init(nullptr, SW_SHOWNORMAL));
    EXPECT_NE(ReadFile("ExeErrorLog.txt").find("File : Initialize\r\n"), std::string::npos);
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    DestroyWindow(first);
    UnregisterClassA("QuillmoorClass", nullptr);
}

}  // namespace
