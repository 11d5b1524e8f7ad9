// One music stream: its looping buffer, its file and decoder, and what the host and the stream's
// thread tell each other. The host changes the load fields only while the thread is idle (after
// readyEvent) and before it sets a command; the fields either side may touch at any time are atomic.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "SoundDevice.h"
#include "platform/dsound.h"

// Wake events of the stream thread: the end, the stop, and the four position notifications at the
// start of quarters 1, 2, 3 and 0.
enum OggWake : int {
    kWakeEnd = 0,
    kWakeStop = 1,
    kWakeQuarter1 = 2,
    kWakeQuarter2 = 3,
    kWakeQuarter3 = 4,
    kWakeQuarter0 = 5,
    kWakeCount = 6,
};

enum OggCommand : int {
    kCommandEnd = 0,
    kCommandPlay = 1,
    kCommandResume = 2,
    kCommandSeek = 3,
    kCommandLoad = 4,
    kCommandCount = 5,
};

constexpr int kOggMaxLoopSegments = 2;
constexpr unsigned kOggDecodeBytes = 4096;
constexpr unsigned kOggPathBytes = 260;
constexpr int kNoEndNotify = -1;

struct OggStream {
    IDirectSoundBuffer8* buffer;
    vorbis_info info;
    std::FILE* file;
    OggVorbis_File decoder;
    FadeState fade;
    std::uint64_t loopStart[kOggMaxLoopSegments];
    std::uint64_t loopEnd[kOggMaxLoopSegments];
    std::uint64_t startSample;
    double seekMs;
    double volumeFactor;
    HANDLE thread;
    HANDLE readyEvent;  // manual reset, created set: the thread is idle and waits for a command
    HANDLE ackEvent;    // manual reset: the thread has taken a command
    HANDLE wakeEvents[kWakeCount];
    HANDLE commandEvents[kCommandCount];
    int lastWake;
    std::atomic<int> expectedNotify;  // also read by PauseAll
    int endNotify;                    // kNoEndNotify when no end is pending
    DWORD writeOffset;
    DWORD carryBytes;
    DWORD filledBytes;
    DWORD carryOffset;
    std::atomic<int> loopCount;  // INT_MAX: for ever
    int levelAttenuation;
    std::atomic<int> scaledAttenuation;
    int level;
    char path[kOggPathBytes];
    BYTE decodeBuffer[kOggDecodeBytes];
    signed char loopSegmentCount;
    std::atomic<signed char> loopSegment;
    std::atomic<bool> armed;
    bool started;
    bool silenceOnce;
    std::atomic<bool> threadEnded;
    bool playing;
    bool wasPlaying;
    bool decoderOpen;
    bool fresh;
    bool hasLoopEnd;
    bool prepareAfterStop;
    bool prefillOnOpen;
    bool prepared;
    bool seeked;
    // Every quarter the thread has written; tests mix in step with it.
    std::atomic<unsigned> quartersWritten;
};

// Settings of every music stream of the library, written by COggVorbis::Initialize.
struct OggStreamSettings {
    unsigned streamBufferBytes = 0x40000;
    unsigned quarterBytes = 0x10000;
    unsigned streamSampleRate = 0;
    bool stopOnLostSync = true;
};

extern OggStreamSettings g_oggStreamSettings;
