// Events, threads and private heaps for the engine's audio threads.
//
// Events and threads are handles that can be waited on. A manual-reset event stays signalled until
// it is reset; an auto-reset event is consumed by the one wait that returns it. A thread's handle
// becomes signalled when its start function returns, and stays valid until CloseHandle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// The name is not supported: named events are refused (null), as are unknown handles elsewhere.
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);

// The last error of the calling thread, as the calls below leave it.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
DWORD GetLastError();
void SetLastError(DWORD error);

// A named mutex shared by the processes of this user, held until its handle is closed or the
// process ends: the single-instance test of the dialog programs. When another handle already
// holds the name, the handle still comes back and the last error is ERROR_ALREADY_EXISTS; else it
// is ERROR_SUCCESS. Unnamed mutexes are not served (null); initial ownership is ignored, and
// waiting on the handle returns at once.
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);
BOOL ResetEvent(HANDLE event);
BOOL CloseHandle(HANDLE handle);

// WAIT_OBJECT_0 when the handle is signalled (consuming an auto-reset event), WAIT_TIMEOUT after
// timeoutMs (0 polls, INFINITE never times out), WAIT_FAILED for an unknown handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

// Waits until any of the handles is signalled (waitAll must be FALSE): returns WAIT_OBJECT_0 + the
// lowest signalled index, and only that handle is consumed when it is an auto-reset event.
// WAIT_FAILED for a count of 0 or above MAXIMUM_WAIT_OBJECTS, an unknown handle or waitAll.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

// Starts start(argument) on a new thread; the result is the thread's handle (close it with
// CloseHandle), 0 when no thread could be started. security and stackSize are ignored; initFlag
// must be 0 (threads are never created suspended). threadId, when given, receives a nonzero id.
using ThreadStartRoutine = unsigned (*)(void* argument);
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine start, void* argument,
                              unsigned initFlag, unsigned* threadId);

// Private heaps: every block a heap hands out is freed at once by HeapDestroy.
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008u;
HANDLE HeapCreate(DWORD options, std::size_t initialBytes, std::size_t maximumBytes);
void* HeapAlloc(HANDLE heap, DWORD flags, std::size_t bytes);
// FALSE when the block does not belong to the heap; a null block is refused as well.
BOOL HeapFree(HANDLE heap, DWORD flags, void* block);
BOOL HeapDestroy(HANDLE heap);
