/*
 * Creates the shared DirectSound device on demand, counts its users and takes it down when the
 * last one leaves. A user registers first, then asks for the device, and may then ask for the
 * keep-alive buffer, which needs the device to exist. The rest is fade arithmetic without any
 * device access: BeginFade turns two attenuations into amplitudes, and StepFade walks between them
 * and converts back to the attenuation its caller sets on a buffer. The device pointers and the
 * user count live in g_soundDevice and are changed without locking.
 */
#include "SoundDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "LibraryState.h"
#include "platform/time.h"

SoundDevice g_soundDevice;

namespace {

constexpr DWORD kKeepAliveBytes = 0x40000;
constexpr DWORD kReleasePauseMs = 200;
// Corresponds to DSBVOLUME_MIN: log10(1 / 0.00001) × 2000 = 10000, hence an attenuation of -10000.
constexpr double kFadeOutEndAmplitude = 0.00001;

template <class Interface>
void ReleaseAndClear(Interface*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Priority first; a refused priority level falls back to the normal one without compacting.
HRESULT SetCooperation(IDirectSound8* device)
{
    if (device->SetCooperativeLevel(g_library.window, DSSCL_PRIORITY) != S_OK) {
        return device->SetCooperativeLevel(g_library.window, DSSCL_NORMAL);
    }
    // DirectSound allows Compact only at priority level or above, so the fallback path must not
    // reach it.
    return device->Compact();
}

HRESULT CreatePrimaryBuffer(IDirectSound8* device)
{
    // Size and format stay zero, as DirectSound requires when a primary buffer is created.
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    return device->CreateSoundBuffer(&description, &g_soundDevice.primaryBuffer, nullptr);
}

}  // namespace

void AddSoundDeviceUser()
{
    ++g_soundDevice.userCount;
}

HRESULT CreateSoundDevice()
{
    if (g_soundDevice.device != nullptr) {
        return S_OK;
    }
    HRESULT result = DirectSoundCreate8(nullptr, &g_soundDevice.device, nullptr);
    if (FAILED(result)) {
        g_soundDevice.device = nullptr;
        return result;
    }
    result = g_soundDevice.device->QueryInterface(IID_IDirectSound, reinterpret_cast<void**>(&g_soundDevice.legacyDevice));
    if (FAILED(result)) {
        return result;
    }
    result = SetCooperation(g_soundDevice.device);
    if (FAILED(result)) {
        return result;
    }
    return CreatePrimaryBuffer(g_soundDevice.device);
}

HRESULT CreateKeepAliveBuffer()
{
    if (g_soundDevice.keepAliveBuffer != nullptr) {
        return S_OK;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;

    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY |
                          DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
    description.dwBufferBytes = kKeepAliveBytes;
    description.lpwfxFormat = &format;
    description.guid3DAlgorithm = GUID_NULL;

    IDirectSoundBuffer* first = nullptr;
    HRESULT result = g_soundDevice.device->CreateSoundBuffer(&description, &first, nullptr);
    if (FAILED(result)) {
        return result;
    }
    result = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&g_soundDevice.keepAliveBuffer));
    // The query took its own reference, so the first interface is given up whether or not the
    // query succeeded.
    first->Release();
    if (FAILED(result)) {
        g_soundDevice.keepAliveBuffer = nullptr;
        return result;
    }
    // Zero bytes are silence in signed 16-bit PCM; 8-bit samples would need 0x80 instead.
    result = FillSoundBuffer(g_soundDevice.keepAliveBuffer, 0);
    if (SUCCEEDED(result)) {
        result = g_soundDevice.keepAliveBuffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    return result;
}

HRESULT FillSoundBuffer(IDirectSoundBuffer8* buffer, BYTE value)
{
    void* region = nullptr;
    DWORD regionBytes = 0;
    // Locking the whole buffer from offset 0 cannot wrap around, which is why no second region is
    // requested.
    HRESULT result = buffer->Lock(0, 0, &region, &regionBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    if (FAILED(result)) {
        return result;
    }
    std::fill_n(static_cast<BYTE*>(region), regionBytes, value);
    return buffer->Unlock(region, regionBytes, nullptr, 0);
}

void ReleaseSoundDevice()
{
    // The test sees the count before the decrement: with three users it reads 3, leaves 2 and
    // returns. Only the step from 1 to 0 goes on to the teardown.
    if (g_soundDevice.userCount-- != 1) {
        return;
    }
    Sleep(kReleasePauseMs);
    if (g_soundDevice.keepAliveBuffer != nullptr) {
        g_soundDevice.keepAliveBuffer->Stop();
        ReleaseAndClear(g_soundDevice.keepAliveBuffer);
    }
    ReleaseAndClear(g_soundDevice.primaryBuffer);
    // This pointer came from QueryInterface on the device and holds a reference of its own, so the
    // device object lasts until both pointers are released.
    ReleaseAndClear(g_soundDevice.legacyDevice);
    ReleaseAndClear(g_soundDevice.device);
}

double AmplitudeOfAttenuation(int attenuation)
{
    return std::pow(10.0, attenuation / 2000.0);
}

int AttenuationOfAmplitude(double amplitude)
{
    // An amplitude of 0.5 gives log10(2) × 2000 = 602.06, truncated to -602, the table's value for
    // level 5.
    const double attenuation = std::trunc(-(std::log10(1.0 / amplitude) * 2000.0));
    if (!(attenuation > DSBVOLUME_MIN)) {  // also an amplitude of 0 (−inf) and NaN
        return DSBVOLUME_MIN;
    }
    // Only an infinite amplitude reaches past int; every finite double stays far below.
    return static_cast<int>(std::min(attenuation, static_cast<double>(INT_MAX)));
}

LONG BufferVolume(int attenuation)
{
    return std::clamp<LONG>(attenuation, DSBVOLUME_MIN, DSBVOLUME_MAX);
}

void BeginFade(FadeState& fade, int fromAttenuation, int toAttenuation, int steps, int step, int mode)
{
    fade.fromAttenuation = fromAttenuation;
    fade.toAttenuation = toAttenuation;
    fade.startAmplitude = AmplitudeOfAttenuation(fromAttenuation);
    fade.endAmplitude = mode == FADE_OUT_AND_STOP ? kFadeOutEndAmplitude : AmplitudeOfAttenuation(toAttenuation);
    fade.amplitudeSpan = fade.endAmplitude - fade.startAmplitude;
    fade.steps = steps;
    fade.step = step;
    fade.mode = mode;
}

FadeStepResult StepFade(FadeState& fade)
{
    ++fade.step;
    // With 8 steps from -10000 to 0, the fourth call computes 0.00001 + 4/8 × 0.99999, about 0.5,
    // and returns -602. With 0 steps the first call already ends the fade at its target, so the
    // division never sees a zero.
    if (fade.step < fade.steps) {
        const double amplitude =
            fade.startAmplitude + static_cast<double>(fade.step) / static_cast<double>(fade.steps) * fade.amplitudeSpan;
        return {BufferVolume(AttenuationOfAmplitude(amplitude)), false, false};
    }
    // Read before the mode is cleared, or the caller would not learn that it has to stop the
    // sound.
    const bool stop = fade.mode == FADE_OUT_AND_STOP;
    fade.mode = FADE_NONE;
    return {BufferVolume(fade.toAttenuation), true, stop};
}
