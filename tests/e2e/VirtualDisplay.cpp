/*
 * Runs an Xvfb server for as long as the object lives and drives it with command-line tools. The
 * constructor starts the server, learns its display number through a pipe and then tries xdotool;
 * the name stays empty if either is lacking. Key, click, focus and layout calls go through Run,
 * which waits for the tool and takes only exit status 0 as success. Spawn does not wait, so
 * whoever calls it directly has to reap the process.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr int kStartMs = 10000;
constexpr auto kWindowLimit = 30s;
constexpr auto kWindowPoll = 100ms;

// The texts as the null-ended array that exec takes; valid while the texts are.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts a program found on the PATH with its output thrown away; its process, or -1.
pid_t SpawnQuietly(std::vector<std::string> arguments, char** environment)
{
    std::vector<char*> argv = Pointers(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // Depending on the C library, a missing program fails here or only later as exit status 127,
    // which Run counts as a failure too.
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return spawned ? pid : -1;
}

// The display number the server writes to the pipe once it accepts clients.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    // The time limit applies to each byte, not to the whole number. "99" and a newline give "99";
    // a server that exits first closes the pipe, and the read of 0 bytes ends the loop.
    while (poll(&ready, 1, kStartMs) == 1 && read(fd, &c, 1) == 1 && c != '\n') {
        number += c;
    }
    return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const char* screen)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child drops only the reading end; the writing end stays open across exec under the same
    // number that -displayfd names.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Without -noreset the server would start afresh, its keyboard layout too, whenever its last
    // client left, as between two programs of a test.
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                          screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv = Pointers(arguments);
    const bool spawned = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the writing end, a server that died early would never show as end of
    // file, and the reader would sit out its time limit.
    close(fds[1]);
    const std::string number = spawned ? ReadDisplayNumber(fds[0]) : std::string();
    close(fds[0]);
    if (!spawned) {
        // The id is unspecified after a failed spawn, and the destructor signals any positive one.
        m_server = -1;
        return;
    }
    // The key tool must be there too, else the display is of no use.
    m_name = number.empty() ? std::string() : ":" + number;
    // The name has to be set before this, as the tool gets its DISPLAY from it. Clearing it leaves
    // the server running until the destructor.
    if (!RunTool({"version"})) {
        m_name.clear();
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
}

bool VirtualDisplay::FocusWindowOf(pid_t process) const
{
    const auto deadline = std::chrono::steady_clock::now() + kWindowLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // The search fails while the process has no visible window, so a program still starting up
        // is simply tried again.
        if (RunTool({"search", "--onlyvisible", "--pid", std::to_string(process), "windowfocus"})) {
            return true;
        }
        std::this_thread::sleep_for(kWindowPoll);
    }
    return false;
}

bool VirtualDisplay::Tap(const std::string& key) const
{
    return RunTool({"key", key});
}

bool VirtualDisplay::Click(int x, int y) const
{
    // With --sync the tool waits for the pointer to move before it clicks.
    return RunTool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

bool VirtualDisplay::SetKeyboardLayout(const std::string& layout) const
{
    return Started() && Run({"setxkbmap", "-display", m_name, "-layout", layout});
}

pid_t VirtualDisplay::Spawn(const std::vector<std::string>& arguments) const
{
    if (!Started()) {
        return -1;
    }
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An inherited DISPLAY is dropped, since a lookup usually takes the first of two entries.
        // Only a match at the start counts, so WAYLAND_DISPLAY is kept.
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back("DISPLAY=" + m_name);
    return SpawnQuietly(arguments, Pointers(variables).data());
}

bool VirtualDisplay::RunTool(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), "xdotool");
    return Run(arguments);
}

bool VirtualDisplay::Run(const std::vector<std::string>& arguments) const
{
    const pid_t program = Spawn(arguments);
    int status = 0;
    // The id is tested first because waitpid(-1) would wait for any child, such as the server. A
    // tool ended by a signal counts as failed.
    return program > 0 && waitpid(program, &status, 0) == program && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
