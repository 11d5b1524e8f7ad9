/*
 * Offers sequential, read-only access to a file on top of stdio. The handle from mmioOpenA owns
 * the stream until mmioClose closes it and deletes the handle.
 */
#include <cstdio>
#include <new>

#include "platform/mmio.h"
#include "platform/path.h"

struct PlatformMmioFile {
    std::FILE* stream;
};

HMMIO mmioOpenA(const char* path, MMIOINFO* info, DWORD flags)
{
    if (path == nullptr || info != nullptr || flags != MMIO_READ) {
        return nullptr;
    }
    std::FILE* stream = std::fopen(PlatformPath(path).c_str(), "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    // The non-throwing new lets a failed allocation be seen here, so that the stream is closed and
    // null is returned.
    auto* file = new (std::nothrow) PlatformMmioFile{stream};
    if (file == nullptr) {
        std::fclose(stream);
    }
    return file;
}

LONG mmioRead(HMMIO file, char* buffer, LONG count)
{
    if (file == nullptr || buffer == nullptr || count < 0) {
        return -1;
    }
    const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(count), file->stream);
    // A short count at the end of the file is a normal result, down to 0; a stream error gives -1
    // even when some bytes arrived.
    if (read < static_cast<std::size_t>(count) && std::ferror(file->stream) != 0) {
        return -1;
    }
    return static_cast<LONG>(read);
}

MMRESULT mmioClose(HMMIO file, UINT)
{
    if (file == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    std::fclose(file->stream);
    delete file;
    return MMSYSERR_NOERROR;
}
