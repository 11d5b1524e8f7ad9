/*
 * Runs openbox on the given display for the object's lifetime; destruction sends SIGTERM and reaps
 * it.
 */
#include "WindowManager.h"

#include <signal.h>
#include <sys/wait.h>

#include "VirtualDisplay.h"

WindowManager::WindowManager(const VirtualDisplay& display) : m_pid(display.Spawn({"openbox"})) {}

WindowManager::~WindowManager()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
