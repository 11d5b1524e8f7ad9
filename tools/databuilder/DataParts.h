// The parts of the data pack. Each art part lists its textures as jobs (entry number and a
// drawing function), so that they can be drawn side by side; the other parts add their entries
// straight to the registry. A new part adds its function here and its call to BuildAllData.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EntryRegistry.h"
#include "Image.h"
#include "common/PackEntries.h"

struct TextureJob {
    int entry;
    std::function<CImage()> draw;
};
using TextureJobs = std::vector<TextureJob>;

void AddHeroineTextures(TextureJobs& jobs);
void AddEnemyTextures(TextureJobs& jobs);
void AddMapTextures(TextureJobs& jobs);
void AddTrapTextures(TextureJobs& jobs);
void AddInterfaceTextures(TextureJobs& jobs);
void AddEffectTextures(TextureJobs& jobs);
// Entries 7 and 9: the descriptions of the two pixel-shader effects.
bool AddEffectFiles(CEntryRegistry& registry);

// The art half of the pack: every texture and the two effect files.
bool BuildArt(CEntryRegistry& registry, int threads);
// Builds every entry of the pack into the registry, drawing on up to `threads` threads.
bool BuildAllData(CEntryRegistry& registry, int threads);

// The icons of the game, the dungeon editor and the settings program, as PNG files in a folder.
bool WriteProgramIcons(const std::string& folder);
