/*
 * Gathers the pack's content in one map keyed by entry number. Items are built first, then
 * dungeons, and a failing builder ends the work with its error text; the sound effects need no
 * table and come last.
 */
#include "content/ContentEntries.h"

#include "dungeons/DungeonBuilder.h"
#include "items/ItemTableBuilder.h"
#include "sound/SoundEffects.h"

std::string ContentTablesFolder()
{
    return QUILL_CONTENT_TABLES;
}

bool BuildContentEntries(const std::string& tablesFolder, ContentEntries& entries, std::string& error)
{
    CItemTableBuilder items(tablesFolder);
    if (!items.Build()) {
        error = items.Error();
        return false;
    }
    for (const auto& [number, bytes] : items.Entries()) {
        entries[number] = ContentEntry{bytes, false};
    }
    CDungeonBuilder dungeons(tablesFolder);
    if (!dungeons.Build()) {
        error = dungeons.Error();
        return false;
    }
    for (const auto& [number, bytes] : dungeons.Entries()) {
        entries[number] = ContentEntry{bytes, false};
    }
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        // The effect's index is its offset from the first sound entry, and the flag marks it as
        // partially scrambled.
        entries[kFirstSoundEffectEntry + effect] = ContentEntry{SoundEffectWave(effect), true};
    }
    return true;
}
