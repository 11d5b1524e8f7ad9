// The built game program run as its players run it: in a folder of its own laid out like the
// game folder, with a headless display and sound unless told otherwise, its output in a file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

struct ConfigFileRecord;

extern const std::filesystem::path kGameDir;

// Links the build's data, icons and music into the current folder (without a play list, so that
// the game writes its own at exit).
void LayOutGameFolder();

// A settings file without a window position and with music volume 3.
void WriteSettingsWithoutPosition();
void WriteSettings(const ConfigFileRecord& settings);

std::string ReadText(const std::filesystem::path& path);

class GameProcess {
public:
    // Starts the game (or another program of the game folder) in the current folder with the
    // signals at their defaults (a test runner may ignore SIGINT, and an ignored signal stays
    // ignored across exec); its output goes to "output.txt". `environment` adds variables or
    // replaces those of the headless default.
    explicit GameProcess(const std::vector<std::string>& environment = {}, const std::string& program = "Quillmoor");
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // SDL turns SIGINT and SIGTERM into its quit event once its handlers are in; before that, the
    // signals would simply kill the program.
    bool WaitForQuitHandlers();

    // The program keeps its window's single-instance lock file open while the window exists; false
    // when no window came in time.
    bool WaitForWindow();

    void Send(int signal);

    // The program's exit code, or -1 when it was killed by a signal or did not end in time.
    int WaitForExit();

    bool HasEnded();

private:
    // The signals the program handles, from the "SigCgt" mask of its status.
    bool Catches(int signal) const;

    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};
