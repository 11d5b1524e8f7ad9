// One copy of the game a desktop: copies on two displays of one machine both start, and a second
// copy on the same display stops at once and says so in one line on standard error.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "VirtualDisplay.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class SingleCopyTest : public TempFolderTest {
protected:
    // Starts the game in a folder of its own on that display; all copies share one lock folder,
    // as the programs of one user do.
    std::unique_ptr<GameProcess> StartGameOn(const VirtualDisplay& display, const std::string& folder)
    {
        fs::create_directory(Folder() / folder);
        fs::current_path(Folder() / folder);
        LayOutGameFolder();
        auto game = std::make_unique<GameProcess>(std::vector<std::string>{
            "SDL_VIDEODRIVER=x11", "DISPLAY=" + display.Name(), "XDG_RUNTIME_DIR=" + Folder().string()});
        fs::current_path(Folder());
        return game;
    }
};

TEST_F(SingleCopyTest, CopiesOnTwoDisplaysBothStartAndASecondOnOneDisplayStopsSayingSo)
{
    VirtualDisplay first;
    VirtualDisplay second;
    if (!first.Started() || !second.Started()) {
        GTEST_SKIP() << "Xvfb and xdotool are needed for the virtual displays";
    }
    ASSERT_NE(first.Name(), second.Name());

    const auto onFirst = StartGameOn(first, "first");
    ASSERT_TRUE(onFirst->Started());
    ASSERT_TRUE(onFirst->WaitForQuitHandlers()) << ReadText(Folder() / "first/output.txt");
    ASSERT_TRUE(first.FocusWindowOf(onFirst->Pid()));
    const auto onSecond = StartGameOn(second, "second");
    ASSERT_TRUE(onSecond->Started());
    EXPECT_TRUE(onSecond->WaitForQuitHandlers()) << ReadText(Folder() / "second/output.txt");
    EXPECT_TRUE(second.FocusWindowOf(onSecond->Pid()));

    const auto again = StartGameOn(first, "again");
    ASSERT_TRUE(again->Started());
    EXPECT_GE(again->WaitForExit(), 0) << "it did not end by itself";
    EXPECT_EQ(ReadText(Folder() / "again/output.txt"),
              "Quillmoor: another copy is already running on this display\n");
}

}  // namespace
