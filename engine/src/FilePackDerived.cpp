/*
 * Implements the pack interface on top of the pack directory functions and turns their error codes
 * into log lines. Both loaders read through ReadEntry, which yields an allocated buffer or null.
 * LoadTexture frees that buffer once the texture is made, while LoadData hands it to the caller.
 * The directory is not a member of the object, so Release has to destroy it separately.
 */
#include "FilePackDerived.h"

#include <algorithm>
#include <cstdlib>

#include "DllErrorLog.h"
#include "Factory.h"
#include "LibraryState.h"
#include "PackDirectory.h"
#include "Vemo.h"
#include "platform/d3dx9.h"

namespace {

constexpr const char* kSource = "FilePackDerived";

// Log lines of the failure sites.
constexpr int kLineOpenPackOpen = 714;
constexpr int kLineOpenPackCount = 719;
constexpr int kLineOpenPackAllocate = 729;
constexpr int kLineOpenPackOffsets = 738;
constexpr int kLineOpenPackSizes = 749;
constexpr int kLineOpenPackWordCounts = 759;
constexpr int kLineOpenPackEntryOutsideFile = 764;
constexpr int kLineTextureOpen = 809;
constexpr int kLineTextureSeek = 815;
constexpr int kLineTextureAllocate = 822;
constexpr int kLineTextureRead = 829;
constexpr int kLineTextureCreate = 854;
constexpr int kLineDataOpen = 892;
constexpr int kLineDataSeek = 898;
constexpr int kLineDataAllocate = 905;
constexpr int kLineDataRead = 912;

// Gives 0 when there is nothing to log, which covers success and codes without a line of their
// own.
int OpenFailureLine(PackOpenError error)
{
    switch (error) {
    case PackOpenError::Open: return kLineOpenPackOpen;
    case PackOpenError::Count: return kLineOpenPackCount;
    case PackOpenError::Allocate: return kLineOpenPackAllocate;
    case PackOpenError::Offsets: return kLineOpenPackOffsets;
    case PackOpenError::Sizes: return kLineOpenPackSizes;
    case PackOpenError::WordCounts: return kLineOpenPackWordCounts;
    case PackOpenError::EntryOutsideFile: return kLineOpenPackEntryOutsideFile;
    default: return 0;
    }
}

// Lets the two loaders share one reader and still log apart: a failed seek is logged as 815 for a
// texture and 898 for data. The initializers below are positional, so the field order matters.
struct ReadFailureLines {
    int open;
    int seek;
    int allocate;
    int read;
};

constexpr ReadFailureLines kTextureLines{kLineTextureOpen, kLineTextureSeek, kLineTextureAllocate, kLineTextureRead};
constexpr ReadFailureLines kDataLines{kLineDataOpen, kLineDataSeek, kLineDataAllocate, kLineDataRead};

// Reads an entry; a failure of a step is logged with the caller's line for that step. A missing
// slot or entry fails without a log line.
std::uint8_t* ReadEntry(int pack, int entry, bool partial, PackEntryInfo* info, const ReadFailureLines& lines)
{
    std::uint8_t* data = nullptr;
    switch (ReadPackEntry(pack, entry, partial, &data, info)) {
    case PackReadError::None: return data;
    case PackReadError::Open: WriteDllErrorLog(kSource, lines.open); break;
    case PackReadError::Seek: WriteDllErrorLog(kSource, lines.seek); break;
    case PackReadError::Allocate: WriteDllErrorLog(kSource, lines.allocate); break;
    case PackReadError::Read: WriteDllErrorLog(kSource, lines.read); break;
    case PackReadError::NoSuchEntry: break;
    }
    return nullptr;
}

struct ImageSize {
    UINT width = 0;
    UINT height = 0;
};

// PNG stores its numbers with the highest byte first: 00 00 02 80 gives 640. The bytes are widened
// before the shift, so a high first byte cannot run into the sign bit of an int.
std::uint32_t LoadBE32(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// The size in a PNG header, or 0 by 0 for anything else (the image loader then takes it from the
// data). Only bytes inside the entry are looked at.
ImageSize PngHeaderSize(const std::uint8_t* data, std::uint32_t byteSize)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::uint8_t kHeaderChunk[4] = {'I', 'H', 'D', 'R'};
    constexpr std::uint32_t kHeaderBytes = 24;
    // The length test must come first, because the comparisons do not check bounds. The 24 bytes
    // are the signature (8), the chunk length (4), the chunk type at 12, the width at 16 and the
    // height at 20.
    if (byteSize < kHeaderBytes || !std::equal(kSignature, kSignature + 8, data) ||
        !std::equal(kHeaderChunk, kHeaderChunk + 4, data + 12)) {
        return {};
    }
    return {LoadBE32(data + 16), LoadBE32(data + 20)};
}

}  // namespace

bool CFilePackDerived::Initialize(unsigned packCount)
{
    return CreatePackDirectory(packCount);
}

bool CFilePackDerived::OpenPack(const char* path, int pack)
{
    const PackOpenError error = OpenPackDirectory(path, pack);
    if (const int line = OpenFailureLine(error); line != 0) {
        WriteDllErrorLog(kSource, line);
    }
    return error == PackOpenError::None;
}

bool CFilePackDerived::LoadTexture(IDirect3DTexture9** texture, int pack, int entry)
{
    PackEntryInfo info;
    std::uint8_t* data = ReadEntry(pack, entry, true, &info, kTextureLines);
    if (data == nullptr) {
        return false;
    }
    const ImageSize size = PngHeaderSize(data, info.byteSize);
    // D3DX rounds a size of 0 up from the image to a power of two, so passing the header's size
    // lets a 640 by 480 picture keep it where the device allows. The managed pool lets the texture
    // survive a device reset.
    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        g_library.device, data, info.byteSize, size.width, size.height, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
        D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, texture);
    // Freed before the result is tested, so that success and failure both release it; the texture
    // does not need the source bytes any more.
    std::free(data);
    if (FAILED(result)) {
        WriteDllErrorLog(kSource, kLineTextureCreate);
        return false;
    }
    return true;
}

void CFilePackDerived::ReleaseTexture(IDirect3DTexture9* texture)
{
    if (texture != nullptr) {
        texture->Release();
    }
}

// The returned buffer belongs to the caller, who ends it with FreeData or by passing it as
// previous to a later call. On failure the result is null and byteSize is left unwritten.
void* CFilePackDerived::LoadData(int pack, int entry, int* byteSize, bool partial, void* previous)
{
    // Happens before the read, so the previous buffer is gone even when the new entry fails to
    // load. Null is accepted.
    FreeData(previous);
    PackEntryInfo info;
    std::uint8_t* data = ReadEntry(pack, entry, partial, &info, kDataLines);
    if (data != nullptr && byteSize != nullptr) {
        *byteSize = static_cast<int>(info.byteSize);
    }
    return data;
}

void CFilePackDerived::FreeData(void* buffer)
{
    std::free(buffer);
}

void CFilePackDerived::Release()
{
    DestroyPackDirectory();
    // Must come last, as the object no longer exists afterwards.
    DestroyZeroFilled(this);
}

VEMO_EXPORT Vemo::CFilePack* CreateFilePack()
{
    return CreateZeroFilled<CFilePackDerived>();
}
