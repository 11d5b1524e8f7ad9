// The pixels of a surface: zero-filled memory taken from the system, so that pages no pixel was ever
// written to cost nothing resident (a texture's transparent bands, the mipmap levels nothing reads).
// Large stores released are kept for reuse by the next ones of their size.
#pragma once

#include <cstddef>
#include <cstdint>

class CPixelStore {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit CPixelStore(std::size_t count);
    ~CPixelStore();
    CPixelStore(const CPixelStore&) = delete;
    CPixelStore& operator=(const CPixelStore&) = delete;

    std::uint32_t* data() { return m_pixels; }
    const std::uint32_t* data() const { return m_pixels; }

private:
    std::uint32_t* m_pixels = nullptr;
    std::size_t m_bytes = 0;
    bool m_mapped = false;
};
