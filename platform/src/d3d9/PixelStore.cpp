#include "PixelStore.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

// Below this the pages would be mostly touched anyway; the heap serves them.
constexpr std::size_t kMappedBytes = 64 * 1024;

}  // namespace

CPixelStore::CPixelStore(std::size_t count) : m_bytes(count * sizeof(std::uint32_t))
{
    if (m_bytes >= kMappedBytes) {
        void* mapped = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        m_pixels = static_cast<std::uint32_t*>(mapped);
        m_mapped = true;
        return;
    }
    m_pixels = static_cast<std::uint32_t*>(std::calloc(count == 0 ? 1 : count, sizeof(std::uint32_t)));
    if (m_pixels == nullptr) {
        throw std::bad_alloc();
    }
}

CPixelStore::~CPixelStore()
{
    if (m_mapped) {
        munmap(m_pixels, m_bytes);
    } else {
        std::free(m_pixels);
    }
}
