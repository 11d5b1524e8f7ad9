// The General MIDI synthesiser behind the MIDI mapper.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MidiOutput.h"

// Null when no sound font of the list can be loaded or no audio device can be opened.
std::unique_ptr<PlatformMidiOut> OpenMidiSynth(const std::vector<std::string>& soundFonts);
