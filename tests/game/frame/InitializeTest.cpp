#include "frame/Initialize.h"

#include <filesystem>

#include "frame/Globals.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/TempFolder.h"

namespace {

LRESULT QuietWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

using InitializeTest = TempFolderTest;

TEST_F(InitializeTest, AMissingEngineLibraryIsWrittenToTheEarlyLog)
{
    CInitialize startUp;
    EXPECT_FALSE(startUp.Init(nullptr, SW_SHOWNORMAL));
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
    HWND first = CreateWindowExA(0, "QuillmoorClass", Utf8ToSjis("リロの幻想迷路").c_str(), 0, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    CInitialize startUp;
    EXPECT_FALSE(startUp.Init(nullptr, SW_SHOWNORMAL));
    EXPECT_NE(ReadFile("ExeErrorLog.txt").find("File : Initialize\r\n"), std::string::npos);
    DestroyWindow(first);
    UnregisterClassA("QuillmoorClass", nullptr);
}

}  // namespace
