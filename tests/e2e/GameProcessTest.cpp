// The built game program on its real data, run headless in a folder of its own (where it writes
// its settings, play list and logs), ended by the quit requests a player's system sends it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/ConfigFile.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGameDir = QUILL_GAME_DIR;
constexpr auto kStartLimit = 60s;  // generous: the sanitiser build starts slowly
constexpr auto kExitLimit = 60s;
constexpr auto kPlayTime = 2s;     // start-up takes a fraction of this; a frame is due every 16 ms

// The game's folder as its players have it: the data and icons of the build, and a music folder
// of the build's tracks without a play list, so that the game writes its own at exit.
void LayOutGameFolder()
{
    fs::create_directory_symlink(kGameDir / "Data", "Data");
    fs::create_directory_symlink(kGameDir / "icons", "icons");
    fs::create_directory("BGM");
    for (const fs::directory_entry& track : fs::directory_iterator(kGameDir / "BGM")) {
        if (track.path().extension() == ".ogg") {
            fs::create_symlink(track.path(), fs::path("BGM") / track.path().filename());
        }
    }
}

// A settings file without a window position and with music volume 3: the one written at exit
// keeps the volume and adds the position of the window the game centred.
void WriteSettingsWithoutPosition()
{
    ConfigFileRecord settings;
    settings.bgmVol = 3;
    ASSERT_TRUE(WriteConfigFile(kConfigFilePath, SerializeConfigFile(settings)));
}

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The test's environment with a headless display and sound, and the folder of the game's
// single-instance lock moved into the game's folder, so that a game running elsewhere on this
// machine does not keep this one from starting.
std::vector<std::string> GameEnvironment()
{
    const std::vector<std::string> settings = {
        "SDL_VIDEODRIVER=offscreen",
        "SDL_AUDIODRIVER=dummy",
        "XDG_RUNTIME_DIR=" + fs::current_path().string(),
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& setting : settings) {
            replaced = replaced || setting.rfind(name, 0) == 0;
        }
        if (!replaced) {
            environment.push_back(variable);
        }
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

class GameProcess {
public:
    // Starts the game in the current folder with the signals at their defaults (a test runner may
    // ignore SIGINT, and an ignored signal stays ignored across exec); its output goes to a file.
    GameProcess()
    {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const std::string program = (kGameDir / "Quillmoor").string();
        char* arguments[] = {const_cast<char*>("Quillmoor"), nullptr};
        std::vector<std::string> environment = GameEnvironment();
        std::vector<char*> variables;
        for (std::string& variable : environment) {
            variables.push_back(variable.data());
        }
        variables.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, &attributes, arguments, variables.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }

    ~GameProcess()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_pid > 0; }

    // SDL turns SIGINT and SIGTERM into its quit event once its handlers are in; before that, the
    // signals would simply kill the program.
    bool WaitForQuitHandlers()
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (std::chrono::steady_clock::now() < deadline && !HasEnded()) {
            if (Catches(SIGINT) && Catches(SIGTERM)) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    void Send(int signal) { kill(m_pid, signal); }

    // The program's exit code, or -1 when it was killed by a signal or did not end in time.
    int WaitForExit()
    {
        const auto deadline = std::chrono::steady_clock::now() + kExitLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (HasEnded()) {
                return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

private:
    bool HasEnded()
    {
        if (!m_ended && waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_ended = true;
        }
        return m_ended;
    }

    // The signals the program handles, from the "SigCgt" mask of its status.
    bool Catches(int signal) const
    {
        std::istringstream status(ReadText("/proc/" + std::to_string(m_pid) + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0) {
                const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
                return (mask >> (signal - 1) & 1) != 0;
            }
        }
        return false;
    }

    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};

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
        std::this_thread::sleep_for(kPlayTime);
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
