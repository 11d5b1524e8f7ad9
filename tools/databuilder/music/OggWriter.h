// Encodes stereo samples as an Ogg Vorbis file image with libvorbisenc: variable bit rate at a
// chosen quality, the given comments ("LOOPSTART=..." and the like) and a fixed stream serial
// number, so the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct OggComment {
    std::string tag;
    std::string value;
};

// left and right hold the same number of samples in -1..1. False when the encoder refuses the
// settings.
bool EncodeOggVorbis(const std::vector<float>& left, const std::vector<float>& right, unsigned sampleRate,
                     float quality, const std::vector<OggComment>& comments, int serial,
                     std::vector<std::uint8_t>& image);
