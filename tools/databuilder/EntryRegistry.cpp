/*
 * Gathers finished entries from the builder's parts in a map sorted by number, then writes them in
 * order as one pack without gaps. Textures are encoded first and then go in through AddEntry like
 * everything else. One mutex guards both maps in these methods.
 */
#include "EntryRegistry.h"

#include "PngEncoder.h"
#include "packwriter/PackWriter.h"

bool CEntryRegistry::AddEntry(int number, std::vector<std::uint8_t> bytes, bool partial)
{
    std::lock_guard lock(m_mutex);
    if (number < 0 || m_entries.count(number) != 0) {
        return false;
    }
    m_entries[number] = Entry{std::move(bytes), partial};
    return true;
}

bool CEntryRegistry::AddTexture(int number, const CImage& image)
{
    // Encoding happens before any lock is taken, so threads can encode pictures at the same time.
    // AddEntry locks for itself, and the mutex is not recursive.
    std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty() || !AddEntry(number, std::move(png), true)) {
        return false;
    }
    if (m_keepPictures) {
        std::lock_guard lock(m_mutex);
        m_textures[number] = image;
    }
    return true;
}

bool CEntryRegistry::Has(int number) const
{
    std::lock_guard lock(m_mutex);
    return m_entries.count(number) != 0;
}

int CEntryRegistry::EntryCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.empty() ? 0 : m_entries.rbegin()->first + 1;
}

bool CEntryRegistry::WritePack(const std::string& path, const std::string& modesPath) const
{
    std::lock_guard lock(m_mutex);
    CPackWriter writer;
    // Repeats EntryCount instead of calling it, because the mutex is already held here.
    const int count = m_entries.empty() ? 0 : m_entries.rbegin()->first + 1;
    for (int number = 0; number < count; ++number) {
        const auto found = m_entries.find(number);
        // An empty entry keeps later numbers in place: with 0 and 2 filled, three entries are
        // written.
        if (found == m_entries.end()) {
            writer.Add({}, PackScrambleMode::Whole);
        } else {
            writer.Add(found->second.bytes, found->second.partial ? PackScrambleMode::Partial : PackScrambleMode::Whole);
        }
    }
    // The modes are written only after the pack itself succeeded.
    return writer.Write(path) && (modesPath.empty() || WritePackScrambleModes(modesPath, writer.Modes()));
}
