// The entries of the data pack as the builder's parts make them, by entry number. Every part of
// the data (the art, and the tables, dungeons and sounds) adds its entries here; the registry then
// writes the pack with the pack writer. Numbers nobody filled are written as empty entries.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Image.h"

class CEntryRegistry {
public:
    // keepPictures: remember every texture's picture (for the contact sheet).
    explicit CEntryRegistry(bool keepPictures = false) : m_keepPictures(keepPictures) {}

    struct Entry {
        std::vector<std::uint8_t> bytes;
        bool partial = false;  // partially scrambled (textures, sounds, the demo replay)
    };

    // False when the number is negative or already taken (the first entry stays).
    bool AddEntry(int number, std::vector<std::uint8_t> bytes, bool partial);
    // A texture: the picture as PNG, partially scrambled; kept when asked.
    bool AddTexture(int number, const CImage& image);

    bool Has(int number) const;
    // One past the highest number added.
    int EntryCount() const;
    const std::map<int, Entry>& Entries() const { return m_entries; }
    const std::map<int, CImage>& Textures() const { return m_textures; }

    // With a modes path also the entries' scrambling modes, which the pack writer needs to rewrite the pack.
    bool WritePack(const std::string& path, const std::string& modesPath = {}) const;

private:
    const bool m_keepPictures;
    mutable std::mutex m_mutex;
    std::map<int, Entry> m_entries;
    std::map<int, CImage> m_textures;
};
