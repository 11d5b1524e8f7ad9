/*
 * Exercises events, waits, threads, private heaps and named mutexes through their Windows-style
 * calls. A wait with a zero timeout serves as a poll: it reports the state at once, and on an
 * auto-reset event it also takes the signal, so the order of the waits in a test matters. One test
 * starts a real thread and shares an event and a counter with it. Tests that need a set of events
 * let a small owner close them, and the others close their handles by hand.
 */
#include "platform/sync.h"

#include <atomic>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Closes its events at the end of a test.
struct Events {
    // Creates one event per flag, in list order: TRUE gives a manual-reset event, FALSE an
    // auto-reset one. They start unsignalled and have no name.
    explicit Events(std::initializer_list<BOOL> manualResets)
    {
        for (BOOL manual : manualResets) {
            handles.push_back(CreateEventA(nullptr, manual, FALSE, nullptr));
        }
    }
    ~Events()
    {
        for (HANDLE handle : handles) {
            CloseHandle(handle);
        }
    }
    HANDLE operator[](std::size_t i) const { return handles[i]; }

    std::vector<HANDLE> handles;
};

TEST(SyncTest, LowestSignalledIndexWinsAndOnlyItIsConsumed)
{
    Events events({FALSE, FALSE, FALSE});
    // Signalled in the reverse of their array order, so getting index 1 before index 2 shows that
    // position decides, not the time of signalling.
    SetEvent(events[2]);
    SetEvent(events[1]);

    EXPECT_EQ(WaitForMultipleObjects(3, events.handles.data(), FALSE, 0), WAIT_OBJECT_0 + 1);
    // Event 2 was not returned, so it is still signalled; event 1 was consumed.
    EXPECT_EQ(WaitForSingleObject(events[1], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(3, events.handles.data(), FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events.handles.data(), FALSE, 0), WAIT_TIMEOUT);
}

TEST(SyncTest, ManualResetEventStaysSignalledUntilReset)
{
    Events events({TRUE, FALSE});
    SetEvent(events[0]);
    SetEvent(events[1]);

    // Event 0 is manual-reset, so it wins both waits and hides event 1. Event 1 was never returned
    // and keeps its signal, which the wait after the reset then finds.
    EXPECT_EQ(WaitForMultipleObjects(2, events.handles.data(), FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, events.handles.data(), FALSE, 0), WAIT_OBJECT_0);
    ResetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, events.handles.data(), FALSE, 0), WAIT_OBJECT_0 + 1);
}

TEST(SyncTest, InitiallySignalledEventIsTakenAtOnce)
{
    HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(SyncTest, WaitTimesOutAfterItsLimit)
{
    Events events({FALSE});
    // Read before the wait starts, so the measured span covers the full 30 ms, and from a clock
    // that is never set back.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(events[0], 30), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
}

TEST(SyncTest, RefusedWaitsFail)
{
    Events events({FALSE});
    // Created signalled, so a wait that still reached the event after the close would succeed and
    // not pass for a failure.
    HANDLE closed = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    CloseHandle(closed);

    EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
    // A count of zero is refused, and so is waiting for all handles at once (TRUE), even with a
    // single handle.
    EXPECT_EQ(WaitForMultipleObjects(0, events.handles.data(), FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(1, events.handles.data(), TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(SetEvent(closed), FALSE);
    EXPECT_EQ(CloseHandle(closed), FALSE);
    // Events are refused when they have a name, while mutexes are refused when they have none.
    EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "named"), nullptr);
}

// Thread body that counts one successful wait on the shared event. The five-second limit lets the
// thread end even if the signal never comes, and the counter then stays 0.
unsigned WaitThenCount(void* argument)
{
    auto* shared = static_cast<std::pair<HANDLE, std::atomic<int>>*>(argument);
    if (WaitForSingleObject(shared->first, 5000) == WAIT_OBJECT_0) {
        ++shared->second;
    }
    return 0;
}

TEST(SyncTest, ThreadWokenByEventEndsAndItsHandleIsSignalled)
{
    // This lives on the test's stack and the thread reaches it through a pointer, so the thread
    // has to end before the test leaves this scope.
    std::pair<HANDLE, std::atomic<int>> shared{CreateEventA(nullptr, FALSE, FALSE, nullptr), 0};
    unsigned id = 0;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &WaitThenCount, &shared, 0, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);

    // The thread is still blocked on its event, so its handle must not be signalled yet.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    SetEvent(shared.first);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(shared.second.load(), 1);
    // An ended thread stays signalled.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);

    EXPECT_EQ(CloseHandle(thread), TRUE);
    CloseHandle(shared.first);
}

TEST(SyncTest, SuspendedThreadsAreRefused)
{
    // The return value 0 means that no thread was started, so WaitThenCount never gets to
    // dereference the null argument.
    EXPECT_EQ(_beginthreadex(nullptr, 0, &WaitThenCount, nullptr, 4, nullptr), 0u);
}

TEST(SyncTest, PrivateHeapHandsOutZeroedBlocksAndFreesOnlyItsOwn)
{
    HANDLE heap = HeapCreate(0, 4096, 0);
    HANDLE other = HeapCreate(0, 4096, 0);
    ASSERT_NE(heap, nullptr);

    auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 20));
    ASSERT_NE(block, nullptr);
    // The OR is zero only if both the first and the last of the 20 bytes are zero.
    EXPECT_EQ(block[0] | block[19], 0);
    std::memset(block, 0xAB, 20);

    // The refusal must leave the block intact, because its own heap still has to free it next.
    EXPECT_EQ(HeapFree(other, 0, block), FALSE);
    EXPECT_EQ(HeapFree(heap, 0, block), TRUE);
    EXPECT_EQ(HeapFree(heap, 0, nullptr), FALSE);

    // Blocks still held are freed with their heap (the leak checker of a sanitiser build sees it).
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(HeapAlloc(heap, 0, 64), nullptr);
    }
    EXPECT_EQ(HeapDestroy(heap), TRUE);
    EXPECT_EQ(HeapDestroy(other), TRUE);
}

TEST(SyncTest, NamedMutexTellsASecondHolderThatItExistsUntilClosed)
{
    const char* name = "QuillSyncTestMutex";
    // Sets a stale error first, so the ERROR_SUCCESS below proves that creating a new mutex clears
    // it.
    SetLastError(ERROR_ALREADY_EXISTS);
    HANDLE first = CreateMutexA(nullptr, FALSE, name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    HANDLE second = CreateMutexA(nullptr, FALSE, name);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(CloseHandle(second), TRUE);
    // Closing the later handle does not free the name.
    HANDLE third = CreateMutexA(nullptr, FALSE, name);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(third);

    // This was the last open handle to the name, so the next creation counts as new.
    EXPECT_EQ(CloseHandle(first), TRUE);
    HANDLE again = CreateMutexA(nullptr, FALSE, name);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, nullptr), nullptr);
}

}  // namespace
