// Writes a dungeon definition as a stored dungeon image, for the dungeon editor and the data
// builder; the game reads the image back with CFloorData::Load.
#pragma once

#include "common/FloorData.h"

#include <vector>

// The header of the image that CFloorData::Pack has built inside the definition.
DungeonFileHeader PackedDungeonHeader(const CFloorData& data);

// Packs the definition (CFloorData::Pack) and lays out the whole image: header, then the packed
// payload. False, with the image emptied, when packing fails.
bool BuildDungeonImage(CFloorData& data, std::vector<BYTE>& image);
