/*
 * Keeps one process-wide table of pack directories and loads single entries from the pack files.
 * CreatePackDirectory has to come first, since it makes the slots; OpenPackDirectory then fills a
 * slot from a file, and the lookups work from that slot's arrays. A directory is parsed and
 * checked in a local record that reaches the table only after the last check passed. Reading an
 * entry opens the pack file anew, so concurrent readers share the table but no file position.
 */
#include "PackDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/LittleEndian.h"
#include "common/PackScramble.h"
#include "platform/path.h"

namespace {

// The three arrays run in parallel: index i in each describes the same entry. The opened flag
// tells an empty slot from an opened pack that has no entries.
struct PackRecord {
    bool opened = false;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> byteSizes;
    std::vector<std::uint32_t> wordCounts;
    std::string path;
};

// Made by CreatePackDirectory and freed by DestroyPackDirectory, never by static destruction: the
// host releases the file pack whenever it ends, possibly after this library's statics are gone.
std::vector<PackRecord>* g_packs = nullptr;

// Zero without a directory, so a range check against it also covers the null table.
std::size_t SlotCount()
{
    return g_packs != nullptr ? g_packs->size() : 0;
}

// Owns the FILE handle; copying is deleted because two copies would close it twice. The other
// methods pass m_file on unchecked, so IsOpen must be true before they are called.
class File {
public:
    explicit File(const char* path) : m_file(std::fopen(PlatformPath(path).c_str(), "rb")) {}
    ~File()
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return m_file != nullptr; }

    bool Size(std::uint64_t* size) const
    {
        // fstat gives the size without moving the read position, so the entry count can be read
        // next from the start.
        struct stat status;
        if (fstat(fileno(m_file), &status) != 0) {
            return false;
        }
        *size = static_cast<std::uint64_t>(status.st_size);
        return true;
    }

    bool Seek(std::uint32_t offset) { return fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0; }

    // A short read counts as a failure. A request for zero bytes succeeds, which lets an empty
    // entry load.
    bool Read(void* buffer, std::size_t bytes) { return std::fread(buffer, 1, bytes, m_file) == bytes; }

    // Reads count little-endian words; false when the file holds fewer.
    bool ReadWords(std::vector<std::uint32_t>& words)
    {
        // The caller sizes the vector beforehand; its length is the number of words to read.
        std::vector<std::uint8_t> bytes(words.size() * 4);
        if (!Read(bytes.data(), bytes.size())) {
            return false;
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            words[i] = LoadLE32(&bytes[i * 4]);
        }
        return true;
    }

private:
    std::FILE* m_file;
};

// The pointer leads into the table, so it must not be kept once the directory is destroyed or made
// again.
const PackRecord* OpenedRecord(int pack)
{
    if (pack < 0 || static_cast<std::size_t>(pack) >= SlotCount() || !(*g_packs)[pack].opened) {
        return nullptr;
    }
    return &(*g_packs)[pack];
}

// The file starts with a 4-byte count, followed by three arrays of one 4-byte word per entry,
// hence 12 bytes for each entry.
constexpr std::uint64_t kCountBytes = 4;
constexpr std::uint64_t kDirectoryBytesPerEntry = 12;

// The directory comes from a file: every entry must lie inside it and agree with itself.
bool EntriesLieInside(const PackRecord& record, std::uint64_t fileSize)
{
    for (std::size_t i = 0; i < record.offsets.size(); ++i) {
        const std::uint64_t words = record.wordCounts[i];
        // Worked in 64 bits, so that adding 3 to a size near the 32-bit limit cannot wrap. A byte
        // size of 10 needs (10 + 3) / 4 = 3 words; at offset 100 that entry fits only a file of at
        // least 112 bytes.
        const bool consistent = words == (static_cast<std::uint64_t>(record.byteSizes[i]) + 3) / 4;
        if (!consistent || record.offsets[i] + words * 4 > fileSize) {
            return false;
        }
    }
    return true;
}

// Reads one directory array and unscrambles it; false when the file is short.
bool ReadDirectoryArray(File& file, std::vector<std::uint32_t>& words)
{
    if (!file.ReadWords(words)) {
        return false;
    }
    UnscrambleDirectory(words.data(), words.size());
    return true;
}

// The reads follow the order of the data in the file and must not be rearranged. After a failure
// the record may be partly filled, so the caller has to discard it.
PackOpenError ReadDirectory(const char* path, PackRecord& record)
{
    File file(path);
    std::uint64_t fileSize = 0;
    if (!file.IsOpen() || !file.Size(&fileSize)) {
        return PackOpenError::Open;
    }
    std::uint8_t countBytes[4];
    if (!file.Read(countBytes, sizeof countBytes)) {
        return PackOpenError::Count;
    }
    const std::uint32_t count = UnscrambleEntryCount(LoadLE32(countBytes));
    // Checked before the arrays are sized, so a damaged count cannot demand a huge allocation. A
    // file of 40 bytes has room for (40 - 4) / 12 = 3 entries at most.
    if (count > (fileSize - kCountBytes) / kDirectoryBytesPerEntry) {
        return PackOpenError::Offsets;
    }
    try {
        record.offsets.resize(count);
        record.byteSizes.resize(count);
        record.wordCounts.resize(count);
        record.path = path;
    } catch (const std::bad_alloc&) {
        return PackOpenError::Allocate;
    }
    if (!ReadDirectoryArray(file, record.offsets)) {
        return PackOpenError::Offsets;
    }
    if (!ReadDirectoryArray(file, record.byteSizes)) {
        return PackOpenError::Sizes;
    }
    if (!ReadDirectoryArray(file, record.wordCounts)) {
        return PackOpenError::WordCounts;
    }
    if (!EntriesLieInside(record, fileSize)) {
        return PackOpenError::EntryOutsideFile;
    }
    record.opened = true;
    return PackOpenError::None;
}

}  // namespace

bool CreatePackDirectory(unsigned packCount)
{
    // Any earlier table goes first, and with it the strings that PackEntryInfo paths point to.
    DestroyPackDirectory();
    g_packs = new (std::nothrow) std::vector<PackRecord>();
    if (g_packs == nullptr) {
        return false;
    }
    // The nothrow new covers just the vector object; sizing it allocates separately and can throw.
    try {
        g_packs->resize(packCount);
    } catch (const std::bad_alloc&) {
        DestroyPackDirectory();
        return false;
    }
    return true;
}

void DestroyPackDirectory()
{
    delete g_packs;
    // Clearing the pointer makes SlotCount zero, so later lookups fail cleanly and a second call
    // does nothing.
    g_packs = nullptr;
}

PackOpenError OpenPackDirectory(const char* path, int pack)
{
    if (pack < 0 || static_cast<std::size_t>(pack) >= SlotCount()) {
        return PackOpenError::NoSuchSlot;
    }
    PackRecord record;
    // A null path is replaced because a std::string must not be assigned from a null pointer.
    const PackOpenError error = ReadDirectory(path != nullptr ? path : "", record);
    if (error == PackOpenError::None) {
        (*g_packs)[pack] = std::move(record);
    }
    return error;
}

unsigned PackEntryCount(int pack)
{
    const PackRecord* record = OpenedRecord(pack);
    return record != nullptr ? static_cast<unsigned>(record->offsets.size()) : 0;
}

// info must not be null and stays untouched on failure. Its path is not a copy but points to the
// string in the slot.
bool FindPackEntry(int pack, int entry, PackEntryInfo* info)
{
    const PackRecord* record = OpenedRecord(pack);
    if (record == nullptr || entry < 0 || static_cast<std::size_t>(entry) >= record->offsets.size()) {
        return false;
    }
    info->path = record->path.c_str();
    info->offset = record->offsets[entry];
    info->byteSize = record->byteSizes[entry];
    info->wordCount = record->wordCounts[entry];
    return true;
}

PackReadError ReadPackEntry(int pack, int entry, bool partial, std::uint8_t** data, PackEntryInfo* info)
{
    *data = nullptr;
    PackEntryInfo found;
    if (!FindPackEntry(pack, entry, &found)) {
        return PackReadError::NoSuchEntry;
    }
    // Filled before the file is opened, so the caller has the entry's details even when a later
    // step fails.
    if (info != nullptr) {
        *info = found;
    }
    File file(found.path);
    if (!file.IsOpen()) {
        return PackReadError::Open;
    }
    if (!file.Seek(found.offset)) {
        return PackReadError::Seek;
    }
    // The stored length counts, not byteSize: an entry of 10 bytes occupies 3 words, so 12 bytes
    // are read and unscrambled.
    const std::size_t bytes = static_cast<std::size_t>(found.wordCount) * 4;
    // An empty entry still gets a buffer of its own, so that success is never a null pointer.
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(bytes != 0 ? bytes : 1));
    if (buffer == nullptr) {
        return PackReadError::Allocate;
    }
    if (!file.Read(buffer, bytes)) {
        // The caller has not received the buffer yet, so it has to be freed here.
        std::free(buffer);
        return PackReadError::Read;
    }
    UnscrambleEntry(buffer, bytes, found.offset, partial);
    *data = buffer;
    return PackReadError::None;
}
