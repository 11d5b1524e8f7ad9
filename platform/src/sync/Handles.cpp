// Events and threads share one lock and one condition: every change of a signal wakes every
// waiter, which then looks at its own handles. The audio threads wait rarely, so this stays cheap.
#include "platform/sync.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "../core/InstanceLock.h"

namespace {

struct Waitable {
    bool manualReset;  // threads are manual reset: they stay signalled once ended
    bool signalled;
    int lockFile = -1;  // a named mutex: the lock file it holds, when it got the name first
};

thread_local DWORD t_lastError = ERROR_SUCCESS;

// Named mutexes keep the dialog programs to one copy a desktop; those show through Qt, whose
// platform variable tells a headless run.
constexpr const char* kMutexDriverVariable = "QT_QPA_PLATFORM";

struct HandleTable {
    std::mutex lock;
    std::condition_variable changed;
    std::unordered_map<HANDLE, std::shared_ptr<Waitable>> live;
    unsigned nextThreadId = 1;
};

// Never destroyed: threads that outlive main may still signal their handles at exit.
HandleTable& Table()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

HANDLE Register(HandleTable& table, std::shared_ptr<Waitable> object)
{
    HANDLE handle = object.get();
    table.live.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<Waitable> Find(HandleTable& table, HANDLE handle)
{
    const auto found = table.live.find(handle);
    return found == table.live.end() ? nullptr : found->second;
}

BOOL ChangeSignal(HANDLE event, bool signalled)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const std::shared_ptr<Waitable> object = Find(table, event);
    if (object == nullptr) {
        return FALSE;
    }
    object->signalled = signalled;
    if (signalled) {
        table.changed.notify_all();
    }
    return TRUE;
}

// The lowest signalled index, consuming it when it resets itself; count when none is signalled.
DWORD TakeFirstSignalled(const std::shared_ptr<Waitable>* objects, DWORD count)
{
    for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->signalled) {
            if (!objects[i]->manualReset) {
                objects[i]->signalled = false;
            }
            return i;
        }
    }
    return count;
}

}  // namespace

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    if (name != nullptr) {
        return nullptr;
    }
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    return Register(table, std::make_shared<Waitable>(Waitable{manualReset != FALSE, initialState != FALSE}));
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

HANDLE CreateMutexA(void*, BOOL, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    auto mutex = std::make_shared<Waitable>(Waitable{true, true});
    mutex->lockFile = TakeInstanceLock("mutex", name, kMutexDriverVariable);
    const bool taken = mutex->lockFile >= 0;
    if (!taken && !IsInstanceLockedElsewhere("mutex", name, kMutexDriverVariable)) {
        return nullptr;  // the lock file cannot be made
    }
    SetLastError(taken ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    return Register(table, std::move(mutex));
}

BOOL SetEvent(HANDLE event)
{
    return ChangeSignal(event, true);
}

BOOL ResetEvent(HANDLE event)
{
    return ChangeSignal(event, false);
}

BOOL CloseHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const std::shared_ptr<Waitable> object = Find(table, handle);
    if (object == nullptr) {
        return FALSE;
    }
    if (object->lockFile >= 0) {
        close(object->lockFile);
        object->lockFile = -1;
    }
    table.live.erase(handle);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs)
{
    return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr || waitAll != FALSE) {
        return WAIT_FAILED;
    }
    HandleTable& table = Table();
    std::unique_lock guard(table.lock);
    // Held for the whole wait, so that a handle closed meanwhile cannot vanish under it.
    std::array<std::shared_ptr<Waitable>, MAXIMUM_WAIT_OBJECTS> objects;
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = Find(table, handles[i]);
        if (objects[i] == nullptr) {
            return WAIT_FAILED;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const DWORD index = TakeFirstSignalled(objects.data(), count);
        if (index < count) {
            return WAIT_OBJECT_0 + index;
        }
        if (timeoutMs == INFINITE) {
            table.changed.wait(guard);
        } else if (timeoutMs == 0 || table.changed.wait_until(guard, deadline) == std::cv_status::timeout) {
            const DWORD last = TakeFirstSignalled(objects.data(), count);
            return last < count ? WAIT_OBJECT_0 + last : WAIT_TIMEOUT;
        }
    }
}

std::uintptr_t _beginthreadex(void*, unsigned, ThreadStartRoutine start, void* argument, unsigned initFlag,
                              unsigned* threadId)
{
    if (start == nullptr || initFlag != 0) {
        return 0;
    }
    HandleTable& table = Table();
    auto finished = std::make_shared<Waitable>(Waitable{true, false});
    HANDLE handle = nullptr;
    {
        std::lock_guard guard(table.lock);
        handle = Register(table, finished);
        if (threadId != nullptr) {
            *threadId = table.nextThreadId++;
        }
    }
    try {
        std::thread([start, argument, finished]() {
            start(argument);
            HandleTable& owner = Table();
            std::lock_guard guard(owner.lock);
            finished->signalled = true;
            owner.changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        CloseHandle(handle);
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(handle);
}
