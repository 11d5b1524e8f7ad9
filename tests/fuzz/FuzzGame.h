// The headless game the game-side targets drive: made once per process, with the built data pack.
#pragma once

#include <cstddef>
#include <cstdint>

class HeadlessGame;

HeadlessGame& FuzzGame();

// Starts a run on the dungeon image as the title screen does and, when the image is taken, goes
// down to its last floor as well, so both floors built use the definition's fields.
void PlayDungeonImage(const std::uint8_t* image, std::size_t size);
