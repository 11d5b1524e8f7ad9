// A private heap keeps a list of its blocks, so that destroying it frees them all. Each block
// starts with a header naming its heap; HeapFree refuses a block of another private heap.
#include "platform/sync.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

struct PrivateHeap;

// The alignment pads the header to a multiple of the strictest basic alignment, so the memory just
// after it suits any ordinary type. With 8-byte pointers and 16-byte alignment, 24 bytes become
// 32.
struct alignas(std::max_align_t) BlockHeader {
    PrivateHeap* heap;
    BlockHeader* previous;
    BlockHeader* next;
};

// The lock guards the list links; first is the newest block.
struct PrivateHeap {
    std::mutex lock;
    BlockHeader* first = nullptr;
};

// Reverses the header + 1 that HeapAlloc returns, so it must be given exactly such a pointer.
BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

// The caller holds the heap's lock. A block without a previous one is the head, so first is moved
// on instead.
void Unlink(PrivateHeap& heap, BlockHeader* header)
{
    (header->previous != nullptr ? header->previous->next : heap.first) = header->next;
    if (header->next != nullptr) {
        header->next->previous = header->previous;
    }
}

}  // namespace

HANDLE HeapCreate(DWORD, std::size_t, std::size_t)
{
    return new (std::nothrow) PrivateHeap;
}

void* HeapAlloc(HANDLE handle, DWORD flags, std::size_t bytes)
{
    // Refuses a size that would wrap once the header is added, which would make the block too
    // small.
    if (handle == nullptr || bytes > SIZE_MAX - sizeof(BlockHeader)) {
        return nullptr;
    }
    auto* heap = static_cast<PrivateHeap*>(handle);
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (header == nullptr) {
        return nullptr;
    }
    if ((flags & HEAP_ZERO_MEMORY) != 0) {
        std::memset(header + 1, 0, bytes);
    }
    // The block is still private until here, so zeroing it needs no lock.
    std::lock_guard guard(heap->lock);
    header->heap = heap;
    header->previous = nullptr;
    header->next = heap->first;
    if (heap->first != nullptr) {
        heap->first->previous = header;
    }
    heap->first = header;
    return header + 1;
}

BOOL HeapFree(HANDLE handle, DWORD, void* block)
{
    if (handle == nullptr || block == nullptr) {
        return FALSE;
    }
    auto* heap = static_cast<PrivateHeap*>(handle);
    BlockHeader* header = HeaderOf(block);
    std::lock_guard guard(heap->lock);
    if (header->heap != heap) {
        return FALSE;
    }
    Unlink(*heap, header);
    header->heap = nullptr;
    std::free(header);
    return TRUE;
}

// Takes no lock, since the lock is deleted with the heap: no other thread may be using the heap,
// and its blocks are invalid afterwards.
BOOL HeapDestroy(HANDLE handle)
{
    if (handle == nullptr) {
        return FALSE;
    }
    auto* heap = static_cast<PrivateHeap*>(handle);
    for (BlockHeader* header = heap->first; header != nullptr;) {
        // The link must be read before its header is freed.
        BlockHeader* next = header->next;
        std::free(header);
        header = next;
    }
    delete heap;
    return TRUE;
}
