/*
 * Runs the built game as a child process for the end-to-end tests and watches it from outside. The
 * helpers first fill the current folder with links and settings. The constructor then spawns the
 * program there with a merged environment, and the wait methods poll /proc and the child's exit
 * state until a deadline. The pid, the exit status and the ended flag are shared by these methods,
 * and HasEnded alone updates the last two, so an exit is noticed whichever wait is running.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/ConfigFile.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGameDir = QUILL_GAME_DIR;

namespace {

constexpr auto kStartLimit = 60s;  // generous: the sanitiser build starts slowly
constexpr auto kExitLimit = 60s;

// The test's environment with a headless display and sound, and the folder of the game's
// single-instance lock moved into the game's folder, so that a game running elsewhere on this
// machine does not keep this one from starting; then the caller's variables over these.
std::vector<std::string> GameEnvironment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> settings = {
        "SDL_VIDEODRIVER=offscreen",
        "SDL_AUDIODRIVER=dummy",
        "XDG_RUNTIME_DIR=" + fs::current_path().string(),
    };
    settings.insert(settings.end(), overrides.begin(), overrides.end());
    // The name keeps its equals sign: "DISPLAY=:5" gives "DISPLAY=".
    const auto nameOf = [](const std::string& variable) { return variable.substr(0, variable.find('=') + 1); };
    const auto setLater = [&](std::size_t after, const std::string& name) {
        for (std::size_t i = after; i < settings.size(); ++i) {
            if (nameOf(settings[i]) == name) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> environment;
    // An inherited variable is dropped when any setting has its name, so the child never sees both
    // values.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!setLater(0, nameOf(*entry))) {
            environment.emplace_back(*entry);
        }
    }
    // Among the settings the last of a name wins: a caller's "SDL_VIDEODRIVER=x11" stands after
    // the "offscreen" default, which is therefore left out.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (!setLater(i + 1, nameOf(settings[i]))) {
            environment.push_back(settings[i]);
        }
    }
    return environment;
}

}  // namespace

// The game's folder as its players have it: the data and icons of the build, and a music folder
// of the build's tracks without a play list, so that the game writes its own at exit.
void LayOutGameFolder()
{
    // Creating a link throws if the name is taken, so each run needs a fresh folder.
    fs::create_directory_symlink(kGameDir / "Data", "Data");
    fs::create_directory_symlink(kGameDir / "icons", "icons");
    // A real folder holding links to the tracks, so that a play list written into it stays out of
    // the build.
    fs::create_directory("BGM");
    for (const fs::directory_entry& track : fs::directory_iterator(kGameDir / "BGM")) {
        if (track.path().extension() == ".ogg") {
            fs::create_symlink(track.path(), fs::path("BGM") / track.path().filename());
        }
    }
}

// The one written at exit keeps the volume and adds the position of the window the game centred.
void WriteSettingsWithoutPosition()
{
    ConfigFileRecord settings;
    settings.bgmVol = 3;
    WriteSettings(settings);
}

void WriteSettings(const ConfigFileRecord& settings)
{
    // A failed assertion leaves only this function; the caller runs on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(WriteConfigFile(kConfigFilePath, SerializeConfigFile(settings)));
}

// A file that can't be opened reads as empty text, so this can be used in failure messages and on
// a process that has gone.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

GameProcess::GameProcess(const std::vector<std::string>& environmentOverrides, const std::string& programName)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // The mask is taken while the set is still empty, so the child starts with no signal blocked;
    // the two added next are only for the reset to defaults.
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const std::string program = (kGameDir / programName).string();
    char* arguments[] = {const_cast<char*>(programName.c_str()), nullptr};
    // Must outlive the spawn call, as the pointers collected below lead into its strings.
    std::vector<std::string> environment = GameEnvironment(environmentOverrides);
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

// Once the child has been reaped its pid may belong to another process, so only one not yet reaped
// is killed.
GameProcess::~GameProcess()
{
    if (m_pid > 0 && !m_ended) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool GameProcess::WaitForQuitHandlers()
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

bool GameProcess::WaitForWindow()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    const fs::path descriptors = "/proc/" + std::to_string(m_pid) + "/fd";
    while (std::chrono::steady_clock::now() < deadline && !HasEnded()) {
        std::error_code error;
        for (const fs::directory_entry& descriptor : fs::directory_iterator(descriptors, error)) {
            if (fs::read_symlink(descriptor.path(), error).filename().string().rfind("quill-window-", 0) == 0) {
                return true;
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Needs a started game: to kill, a pid of -1 means every process the caller may signal.
void GameProcess::Send(int signal)
{
    kill(m_pid, signal);
}

int GameProcess::WaitForExit()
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

// The child can be reaped only once, so the first success keeps the status and later calls answer
// from the flag.
bool GameProcess::HasEnded()
{
    if (!m_ended && waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_ended = true;
    }
    return m_ended;
}

bool GameProcess::Catches(int signal) const
{
    std::istringstream status(ReadText("/proc/" + std::to_string(m_pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
            // Signal n is bit n - 1: SIGINT (2) is bit 1 and SIGTERM (15) bit 14, so a mask of
            // 4002 in hex has both.
            return (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}
