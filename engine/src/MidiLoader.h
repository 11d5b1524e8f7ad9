// The loader thread of a song slot: parses the slot's open file into its event list.
#pragma once

// Argument: the MidiSong. Closes the file when done; a malformed file marks the slot failed.
unsigned MidiLoaderThread(void* song);
