// The built game program on its real data, run headless in a folder of its own (where it writes
// its settings, play list and logs), ended by the quit requests a player's system sends it.
#include <signal.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "common/ConfigFile.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class GameProcessTest : public TempFolderTest {};

// Every quit request ends the game cleanly: exit code 0, the settings file and the play list
// written at exit, nothing reported to the error logs, and (in the sanitiser build) no report of
// undefined behaviour.
//
// SDL turns SIGINT and SIGTERM into its quit event, which the platform layer hands the game's
// window procedure as WM_CLOSE: the game then takes its window-close path (WM_CLOSE, DestroyWindow,
// WM_DESTROY, the quit message). A click on the close button reaches the same WM_CLOSE through
// SDL's window close event; the headless display has no window manager to click, so the test
// quits with the interrupt (Ctrl+C) and with the termination request a session sends at logout.
TEST_F(GameProcessTest, EveryQuitRequestEndsTheGameCleanlyAndSavesItsSettings)
{
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {
        {"interrupt", SIGINT},
        {"termination request", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Folder() / std::to_string(c.signal);
        fs::create_directory(folder);
        fs::current_path(folder);
        LayOutGameFolder();
        WriteSettingsWithoutPosition();

        GameProcess game;
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitForQuitHandlers()) << ReadText("output.txt");
        ASSERT_TRUE(game.WaitForWindow()) << ReadText("output.txt");
        game.Send(c.signal);
        EXPECT_EQ(game.WaitForExit(), 0) << ReadText("output.txt");
        EXPECT_EQ(ReadText("output.txt").find("runtime error"), std::string::npos) << ReadText("output.txt");

        ConfigFileRecord settings;
        ASSERT_TRUE(ParseConfigFile(ReadText("SaveData/Config.cfg"), settings));
        EXPECT_TRUE(settings.xPos.has_value() && settings.yPos.has_value());
        EXPECT_EQ(settings.bgmVol, 3);
        EXPECT_TRUE(fs::exists("BGM/PlayList.txt"));
        for (const char* log : {"ErrorLog.txt", "ExeErrorLog.txt", "DLLErrorLog.txt"}) {
            EXPECT_FALSE(fs::exists(log)) << log << ": " << ReadText(log);
        }
        fs::current_path(Folder());
    }
}

}  // namespace
