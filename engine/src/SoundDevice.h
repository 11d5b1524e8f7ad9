// The one DirectSound device that the music streams, the sound effects and the wave streams share,
// with what they share besides it: the silent keep-alive buffer, the volume levels and the fades.
#pragma once

#include "platform/dsound.h"
#include "platform/types.h"

struct SoundDevice {
    IDirectSound8* device;
    int userCount;                          // live audio objects, initialised or not
    IDirectSoundBuffer8* keepAliveBuffer;   // silent looping buffer for software mixing
    IDirectSoundBuffer* primaryBuffer;      // made with the device and kept; its format is never set
    IDirectSound* legacyDevice;             // held until the device goes; nothing uses it
};

// Library-wide; every audio object's constructor adds a user, its Release removes it.
extern SoundDevice g_soundDevice;

// Each audio object counts as a user from its construction on.
void AddSoundDeviceUser();
// Creates the device once (S_OK at once when it exists); the first step of every audio Initialize.
HRESULT CreateSoundDevice();
// Creates and starts the keep-alive buffer once; S_OK at once when it exists.
HRESULT CreateKeepAliveBuffer();
// Sets every byte of the buffer's first locked region (the whole buffer) to value.
HRESULT FillSoundBuffer(IDirectSoundBuffer8* buffer, BYTE value);
// Removes one user; the last one waits 200 ms and releases the device and its buffers.
void ReleaseSoundDevice();

// Attenuation in hundredths of a decibel of each volume level 0..10: 2000 × log10(L / 10) rounded,
// silence for 0.
inline constexpr int VolumeLevelTable[11] = {-10000, -2000, -1398, -1046, -796, -602, -444, -310, -194, -92, 0};
constexpr int kVolumeLevelCount = 11;
constexpr unsigned kFadeStepMs = 17;

// 10^(attenuation / 2000).
double AmplitudeOfAttenuation(int attenuation);
// 2000 × log10(amplitude) as −(log10(1 / amplitude) × 2000) truncated toward zero; no quieter than
// DSBVOLUME_MIN (also for an amplitude of 0). An amplitude above 1 gives an attenuation above
// DSBVOLUME_MAX, which only a buffer's volume may not take (see BufferVolume).
int AttenuationOfAmplitude(double amplitude);
// An attenuation as a buffer takes it: clamped to DSBVOLUME_MIN..DSBVOLUME_MAX.
LONG BufferVolume(int attenuation);

enum FadeMode : int {
    FADE_NONE = 0,
    FADE_TO_LEVEL = 1,
    FADE_OUT_AND_STOP = 2,
};

// A fade linear in amplitude, one step per call of its owner's fade update.
struct FadeState {
    double startAmplitude;
    double endAmplitude;   // exactly 0.00001 for a fade-out
    double amplitudeSpan;  // endAmplitude - startAmplitude
    int step;
    int steps;
    int fromAttenuation;
    int toAttenuation;
    int mode;
};

// Sets both ends of a fade, their amplitudes and span, the step reached and the mode. A fade-out
// (FADE_OUT_AND_STOP, to DSBVOLUME_MIN) gets the end amplitude 0.00001.
void BeginFade(FadeState& fade, int fromAttenuation, int toAttenuation, int steps, int step, int mode);

struct FadeStepResult {
    LONG attenuation;  // the volume to set on the buffer
    bool finished;    // the fade ended with this step (mode is now FADE_NONE)
    bool stop;        // it was a fade-out: the owner stops the sound
};

// One step of a running fade: step + 1; before the last step the amplitude in between, else the
// target, and the fade ends. The volume is always one a buffer takes.
FadeStepResult StepFade(FadeState& fade);
