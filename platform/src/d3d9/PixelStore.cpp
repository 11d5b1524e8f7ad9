#include "PixelStore.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace {

// Below this the pages would be mostly touched anyway; the heap serves them.
constexpr std::size_t kMappedBytes = 64 * 1024;
// Released mappings kept for the next surfaces of their size (a device reset, a new game object),
// so that those do not fault their pages in again; at most this many bytes.
constexpr std::size_t kKeptBytes = std::size_t{512} << 20;

std::mutex g_keptMutex;
std::size_t g_keptTotal = 0;

// Never destroyed: surfaces may outlive any static object.
std::multimap<std::size_t, void*>& Kept()
{
    static auto* kept = new std::multimap<std::size_t, void*>();
    return *kept;
}

void* TakeKept(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(g_keptMutex);
    auto found = Kept().find(bytes);
    if (found == Kept().end()) {
        return nullptr;
    }
    void* mapping = found->second;
    Kept().erase(found);
    g_keptTotal -= bytes;
    return mapping;
}

bool Keep(void* mapping, std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_keptTotal + bytes > kKeptBytes) {
        return false;
    }
    Kept().emplace(bytes, mapping);
    g_keptTotal += bytes;
    return true;
}

}  // namespace

CPixelStore::CPixelStore(std::size_t count) : m_bytes(count * sizeof(std::uint32_t))
{
    if (m_bytes >= kMappedBytes) {
        m_mapped = true;
        if (void* kept = TakeKept(m_bytes)) {
            std::memset(kept, 0, m_bytes);
            m_pixels = static_cast<std::uint32_t*>(kept);
            return;
        }
        void* mapped = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        m_pixels = static_cast<std::uint32_t*>(mapped);
        return;
    }
    m_pixels = static_cast<std::uint32_t*>(std::calloc(count == 0 ? 1 : count, sizeof(std::uint32_t)));
    if (m_pixels == nullptr) {
        throw std::bad_alloc();
    }
}

CPixelStore::~CPixelStore()
{
    if (!m_mapped) {
        std::free(m_pixels);
    } else if (!Keep(m_pixels, m_bytes)) {
        munmap(m_pixels, m_bytes);
    }
}
