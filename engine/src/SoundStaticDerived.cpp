/*
 * Plays short sound effects from memory, each through eight voices that share one set of samples.
 * Initialize must come first, then Load with createVoices for an effect, which reads a wave image,
 * builds the voices and copies the samples into voice 0. Play takes a voice not marked as playing;
 * the mark is cleared later, when a poll finds the voice's stop event signalled. Fades advance
 * only when UpdateFades is called. Playback errors go to VoiceError, which refills a lost buffer
 * or switches the effect off. Release frees everything and destroys the object.
 */
#include "SoundStaticDerived.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Factory.h"
#include "PackDirectory.h"
#include "Vemo.h"
#include "common/LittleEndian.h"
#include "platform/path.h"
#include "platform/sync.h"

namespace {

// Position notification is needed for the stop events and volume control for SetVolume and the
// fades; global focus keeps effects audible while another window is active.
constexpr DWORD kVoiceFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME;
constexpr unsigned kDefaultFadeMs = 150;
constexpr std::uint32_t kFormatChunkAt = 20;  // the format chunk's bytes follow its 4-byte size at 16
constexpr std::uint32_t kLargestFormatChunk = 18;
constexpr std::uint32_t kSmallestFormatChunk = 16;

// Images from both sources end up here, so whatever fills an image pointer has to allocate it with
// malloc or its relatives, not with new.
struct FreeImage {
    void operator()(std::uint8_t* image) const { std::free(image); }
};
using ImagePtr = std::unique_ptr<std::uint8_t, FreeImage>;

bool HasId(const std::uint8_t* at, const char* id)
{
    return std::memcmp(at, id, 4) == 0;
}

// The format chunk's bytes laid over a zeroed WAVEFORMATEX, field by field.
WAVEFORMATEX ReadFormat(const std::uint8_t* chunk, std::uint32_t chunkBytes)
{
    // A 16-byte chunk has no cbSize field, and the zeroed tail makes it read as 0. The caller must
    // have limited chunkBytes to 18, the size of this array.
    std::uint8_t bytes[kLargestFormatChunk] = {};
    std::memcpy(bytes, chunk, chunkBytes);
    WAVEFORMATEX format{};
    format.wFormatTag = LoadLE16(bytes);
    format.nChannels = LoadLE16(bytes + 2);
    format.nSamplesPerSec = LoadLE32(bytes + 4);
    format.nAvgBytesPerSec = LoadLE32(bytes + 8);
    format.nBlockAlign = LoadLE16(bytes + 12);
    format.wBitsPerSample = LoadLE16(bytes + 14);
    format.cbSize = LoadLE16(bytes + 16);
    return format;
}

struct WaveSamples {
    std::uint32_t offset;
    std::uint32_t bytes;
};

// Finds the format and the samples of a wave image. Loose files must carry the RIFF/WAVE header
// and a format chunk of 16 to 18 bytes; pack entries are trusted for that. Every read stays inside
// the image's size, and a chunk that claims more bytes than the image holds makes it unusable.
bool ParseWaveImage(const std::uint8_t* image, std::uint32_t size, bool checkHeader, WAVEFORMATEX* format,
                    WaveSamples* samples)
{
    // Also keeps the subtraction size - kFormatChunkAt below from wrapping around.
    if (size < kFormatChunkAt) {
        return false;
    }
    const std::uint32_t formatBytes = LoadLE32(image + 16);
    if (checkHeader && (!HasId(image, "RIFF") || !HasId(image + 8, "WAVE") || !HasId(image + 12, "fmt ") ||
                        formatBytes < kSmallestFormatChunk)) {
        return false;
    }
    if (formatBytes > kLargestFormatChunk || formatBytes > size - kFormatChunkAt) {
        return false;
    }
    *format = ReadFormat(image + kFormatChunkAt, formatBytes);
    // Chunks follow one another without pad bytes.
    std::uint64_t chunk = kFormatChunkAt + formatBytes;
    // The position is 64-bit because a chunk length near 4 GiB would wrap a 32-bit sum and send
    // the walk backwards. With a 16-byte format chunk the walk starts at 36; if "data" stands
    // there, its length is at 40 and the samples begin at 44.
    while (chunk + 8 <= size) {
        const std::uint32_t chunkBytes = LoadLE32(image + chunk + 4);
        if (HasId(image + chunk, "data")) {
            // The loop condition guarantees chunk + 8 <= size, so this subtraction cannot go below
            // zero.
            if (chunkBytes > size - (chunk + 8)) {
                return false;
            }
            *samples = {static_cast<std::uint32_t>(chunk + 8), chunkBytes};
            return true;
        }
        chunk += 8 + static_cast<std::uint64_t>(chunkBytes);
    }
    return false;
}

// The whole loose file; false when it is missing or cannot be read in full.
bool ReadLooseFile(const char* name, std::uint8_t** image, std::uint32_t* size)
{
    std::FILE* file = std::fopen(PlatformPath(name).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bool read = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        if (length >= 0 && static_cast<unsigned long>(length) <= UINT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
            *size = static_cast<std::uint32_t>(length);
            *image = static_cast<std::uint8_t*>(std::malloc(length != 0 ? static_cast<std::size_t>(length) : 1));
            // An empty file counts as read, with size 0 and a one-byte allocation; ParseWaveImage
            // then turns it down as too short.
            read = *image != nullptr && std::fread(*image, 1, *size, file) == *size;
            if (!read) {
                std::free(*image);
                *image = nullptr;
            }
        }
    }
    std::fclose(file);
    return read;
}

template <class Interface>
void ReleaseAndClear(Interface*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

// The starting attenuation INT_MAX lies outside the range a buffer accepts, which ends at 0, and
// stays in place until SetVolume has stored a real level.
CSoundStaticDerived::CSoundStaticDerived()
    : m_format{},
      m_description{},
      m_effects(nullptr),
      m_fadeMs(kDefaultFadeMs),
      m_attenuation(INT_MAX),
      m_soundCount(0),
      m_pack(0),
      m_fadeSteps(static_cast<int>(kDefaultFadeMs / kFadeStepMs)),
      m_initialised(false),
      m_softwareMixing(false)
{
    m_description.dwSize = sizeof(m_description);
    m_description.dwFlags = kVoiceFlags;
    // The description points at the member, not at a copy, so the format that Load parses into
    // m_format is the one the next CreateSoundBuffer uses. The object must therefore stay at its
    // address.
    m_description.lpwfxFormat = &m_format;
    AddSoundDeviceUser();
}

HRESULT CSoundStaticDerived::Initialize(unsigned soundCount, int pack, unsigned fadeMs, bool softwareMixing)
{
    const HRESULT result = CreateSoundDevice();
    if (FAILED(result)) {
        return result;
    }
    m_soundCount = soundCount;
    m_pack = pack;
    m_fadeMs = fadeMs;
    // Whole steps only: 150 ms / 17 gives 8. A time below 17 ms gives 0 steps, and such a fade
    // ends at the first UpdateFades. The real duration depends on how often the caller updates.
    m_fadeSteps = static_cast<int>(fadeMs / kFadeStepMs);
    m_softwareMixing = softwareMixing;
    // calloc refuses a byte count that would overflow.
    m_effects = static_cast<SoundEffect*>(std::calloc(soundCount, sizeof(SoundEffect)));
    // For a count of 0 calloc may return null, which is no failure. On a real failure the count
    // goes back to 0, so the loops over the effects do not touch the null array.
    if (m_effects == nullptr && soundCount != 0) {
        m_soundCount = 0;
        return E_FAIL;
    }
    if (softwareMixing) {
        m_description.dwFlags |= DSBCAPS_LOCSOFTWARE;
        CreateKeepAliveBuffer();  // a failure here costs nothing but the keep-alive buffer
    }
    m_initialised = true;
    return S_OK;
}

SoundEffect* CSoundStaticDerived::Effect(int sound)
{
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one. The null test covers calls made before Initialize.
    if (m_effects == nullptr || sound < 0 || static_cast<unsigned>(sound) >= m_soundCount) {
        return nullptr;
    }
    return &m_effects[sound];
}

// Play, Resume and the fades go through this check. Load sets loaded only after all eight voices
// and their events exist, so callers may use voices[0] to voices[7] without testing for null.
SoundEffect* CSoundStaticDerived::UsableEffect(int sound)
{
    SoundEffect* effect = Effect(sound);
    return effect != nullptr && effect->loaded && !effect->failed ? effect : nullptr;
}

bool CSoundStaticDerived::ReadImage(int sound, int entry, bool fromLooseFile, std::uint8_t** image,
                                    std::uint32_t* size)
{
    if (!fromLooseFile) {
        PackEntryInfo info{};
        if (ReadPackEntry(m_pack, entry, true, image, &info) != PackReadError::None) {
            return false;
        }
        *size = info.byteSize;  // the words' padding is not part of the image
        return true;
    }
    char name[32];
    // A loose file is chosen by the sound number, not by the entry: sound 7 reads Sound\007.wav.
    const int length = std::snprintf(name, sizeof name, "Sound\\%03u.wav", static_cast<unsigned>(sound));
    return length > 0 && static_cast<std::size_t>(length) < sizeof name && ReadLooseFile(name, image, size);
}

// Works in two modes. With createVoices it records the source, rebuilds the voices and fills them;
// without, it only rewrites the samples of an existing voice 0 and ignores loop, which is how
// VoiceError recovers a lost buffer. Writing voice 0 is enough, because duplicated DirectSound
// buffers share its sample memory.
bool CSoundStaticDerived::Load(int sound, int entry, bool fromLooseFile, bool loop, bool createVoices)
{
    SoundEffect* effect = Effect(sound);
    if (effect == nullptr) {
        return false;
    }
    if (createVoices) {
        // Kept so that VoiceError can read the same samples again and replay with the same flags.
        effect->entry = entry;
        effect->playFlags = loop ? DSBPLAY_LOOPING : 0;
        effect->fromLooseFile = fromLooseFile;
    } else if (effect->voices[0] == nullptr) {
        return false;  // nothing to refill
    }
    std::uint8_t* rawImage = nullptr;
    std::uint32_t size = 0;
    if (!ReadImage(sound, entry, fromLooseFile, &rawImage, &size)) {
        return false;
    }
    const ImagePtr image(rawImage);
    WaveSamples samples{};
    m_format = {};
    if (!ParseWaveImage(image.get(), size, fromLooseFile, &m_format, &samples)) {
        return false;
    }
    if (createVoices && !CreateVoices(*effect, samples.bytes)) {
        return false;
    }
    void* region = nullptr;
    DWORD regionBytes = 0;
    if (FAILED(effect->voices[0]->Lock(0, 0, &region, &regionBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        return false;
    }
    // A refill may find a longer sample block than the buffer was made for, and that is refused.
    // The result is stored instead of returning at once because the locked region must be unlocked
    // either way.
    const bool fits = samples.bytes <= regionBytes;
    if (fits) {
        std::memcpy(region, image.get() + samples.offset, samples.bytes);
    }
    if (FAILED(effect->voices[0]->Unlock(region, regionBytes, nullptr, 0)) || !fits) {
        return false;
    }
    // Set as the last step. If something failed after the voices were created, the effect stays
    // unusable, and the next CreateVoices or Release frees what was built.
    if (createVoices) {
        effect->loaded = true;
    }
    return true;
}

bool CSoundStaticDerived::CreateVoices(SoundEffect& effect, std::uint32_t sampleBytes)
{
    // Frees the voices of an earlier load before their pointers are overwritten; it also resets
    // loaded, so a failure below leaves the effect unusable.
    ReleaseVoices(effect);
    m_description.dwBufferBytes = sampleBytes;
    IDirectSoundBuffer* first = nullptr;
    if (FAILED(g_soundDevice.device->CreateSoundBuffer(&m_description, &first, nullptr))) {
        return false;
    }
    const HRESULT queried = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&effect.voices[0]));
    first->Release();
    if (FAILED(queried)) {
        effect.voices[0] = nullptr;
        return false;
    }
    // Starts at 0 although voice 0 already has its buffer, because that voice still needs its stop
    // event.
    for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
        if (!CreateVoice(effect, voice)) {
            return false;
        }
    }
    return true;
}

// Voices 1 to 7 duplicate voice 0; each voice gets its stop event.
bool CSoundStaticDerived::CreateVoice(SoundEffect& effect, int voice)
{
    if (voice != 0) {
        IDirectSoundBuffer* duplicate = nullptr;
        if (FAILED(g_soundDevice.device->DuplicateSoundBuffer(effect.voices[0], &duplicate))) {
            return false;
        }
        const HRESULT queried =
            duplicate->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&effect.voices[voice]));
        duplicate->Release();
        if (FAILED(queried)) {
            effect.voices[voice] = nullptr;
            return false;
        }
    }
    // Auto-reset and initially unsignalled: the wait that sees a stop also consumes it, so one
    // stop clears one playing mark.
    effect.stopEvents[voice] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (effect.stopEvents[voice] == nullptr) {
        return false;
    }
    IDirectSoundNotify* notify = nullptr;
    if (FAILED(effect.voices[voice]->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)))) {
        return false;
    }
    // DSBPN_OFFSETSTOP signals the event both when a one-shot reaches its end and when Stop is
    // called, so voices are reclaimed the same way in either case.
    const DSBPOSITIONNOTIFY stopPosition{DSBPN_OFFSETSTOP, effect.stopEvents[voice]};
    const HRESULT set = notify->SetNotificationPositions(1, &stopPosition);
    notify->Release();
    return SUCCEEDED(set);
}

// Copes with a half-built effect, since voices and events that were never created are null and
// skipped. Playing voices are stopped before their events are closed.
void CSoundStaticDerived::ReleaseVoices(SoundEffect& effect)
{
    for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
        if (effect.voicePlaying[voice] && effect.voices[voice] != nullptr) {
            effect.voices[voice]->Stop();
        }
        effect.voicePlaying[voice] = false;
        if (effect.stopEvents[voice] != nullptr) {
            CloseHandle(effect.stopEvents[voice]);
            effect.stopEvents[voice] = nullptr;
        }
        ReleaseAndClear(effect.voices[voice]);
    }
    effect.loaded = false;
}

void CSoundStaticDerived::UpdateFades()
{
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        SoundEffect& effect = m_effects[sound];
        for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
            if (effect.voiceFades[voice].mode == FADE_NONE) {
                continue;
            }
            const FadeStepResult step = StepFade(effect.voiceFades[voice]);
            // A voice that is no longer marked as playing gets no volume, but its fade still
            // counts on and ends, so IsAnyFading does not stay true for it.
            if (effect.voicePlaying[voice]) {
                effect.voices[voice]->SetVolume(step.attenuation);
            }
            if (step.stop) {
                effect.voices[voice]->Stop();
            }
        }
    }
}

// A wait reports just the lowest signalled event, so up to eight polls are needed to collect them
// all. If voices 2 and 5 have stopped, the first poll clears 2, the second clears 5 and the third
// times out. Timeout and failure codes both lie above the eight indexes and end the loop.
void CSoundStaticDerived::ReclaimStoppedVoices(SoundEffect& effect)
{
    if (effect.failed) {
        return;
    }
    for (int poll = 0; poll < kVoicesPerEffect; ++poll) {
        const DWORD signalled = WaitForMultipleObjects(kVoicesPerEffect, effect.stopEvents, FALSE, 0);
        if (signalled >= WAIT_OBJECT_0 + kVoicesPerEffect) {
            return;
        }
        effect.voicePlaying[signalled - WAIT_OBJECT_0] = false;
    }
}

void CSoundStaticDerived::Play(int sound)
{
    SoundEffect* effect = UsableEffect(sound);
    // At volume level 0 nothing is started at all, so raising the level later does not reveal a
    // sound requested while muted.
    if (effect == nullptr || m_attenuation == DSBVOLUME_MIN) {
        return;
    }
    // One stopped voice is reclaimed per call.
    const DWORD signalled = WaitForMultipleObjects(kVoicesPerEffect, effect->stopEvents, FALSE, 0);
    if (signalled < WAIT_OBJECT_0 + kVoicesPerEffect) {
        effect->voicePlaying[signalled - WAIT_OBJECT_0] = false;
    } else if (signalled != WAIT_TIMEOUT) {
        return;
    }
    int voice = 0;
    while (voice < kVoicesPerEffect && effect->voicePlaying[voice]) {
        ++voice;
    }
    // All voices are taken. A looping effect would otherwise never free one, so it is stopped as a
    // whole and begins again on voice 0.
    if (voice == kVoicesPerEffect) {
        if (effect->playFlags != DSBPLAY_LOOPING) {
            return;  // eight one-shots sound already
        }
        Stop(sound);
        voice = 0;
    }
    IDirectSoundBuffer8* buffer = effect->voices[voice];
    // A reused voice may still have the silent volume of a finished fade-out and a cursor left in
    // mid-sound, so both are reset before it plays.
    if (FAILED(buffer->SetVolume(m_attenuation)) || FAILED(buffer->SetCurrentPosition(0))) {
        return;
    }
    const HRESULT result = buffer->Play(0, 0, effect->playFlags);
    if (FAILED(result)) {
        // VoiceError may itself restart the voice and set its marks, so nothing more is recorded
        // here.
        VoiceError(sound, voice, result, true);
        return;
    }
    effect->voicePlaying[voice] = true;
    effect->lastVoice = static_cast<BYTE>(voice);
}

// Continues the voice used last from where its cursor stands, touching neither position nor
// volume. FadeIn depends on this: the volume StartFade has just set must survive.
void CSoundStaticDerived::Resume(int sound)
{
    SoundEffect* effect = UsableEffect(sound);
    if (effect == nullptr || m_attenuation == DSBVOLUME_MIN) {
        return;
    }
    const int voice = effect->lastVoice;
    const HRESULT result = effect->voices[voice]->Play(0, 0, effect->playFlags);
    if (FAILED(result)) {
        VoiceError(sound, voice, result, true);
        return;
    }
    effect->voicePlaying[voice] = true;
}

// A fade that meets the opposite one turns it around from the step it reached, starting from the
// effect's current volume; true when it did.
bool CSoundStaticDerived::StartFade(int sound, int voice, int toAttenuation, int mode)
{
    SoundEffect& effect = m_effects[sound];
    FadeState& fade = effect.voiceFades[voice];
    const int opposite = mode == FADE_TO_LEVEL ? FADE_OUT_AND_STOP : FADE_TO_LEVEL;
    LONG current = 0;
    const bool reverse = fade.mode == opposite && GetVolume(sound, &current);
    // Without a turnaround a fade-in begins at silence and a fade-out at the current volume
    // setting.
    const int freshStart = mode == FADE_TO_LEVEL ? DSBVOLUME_MIN : m_attenuation;
    const int from = reverse ? current : freshStart;
    // With 8 steps, a fade turned around at step 3 goes on from step 5 and ends after 3 more
    // updates, as many as it had already taken.
    BeginFade(fade, from, toAttenuation, m_fadeSteps, reverse ? m_fadeSteps - fade.step : 0, mode);
    // Applied at once, not at the next update; otherwise a voice that FadeIn is about to start
    // would be heard at its old volume first.
    effect.voices[voice]->SetVolume(from);
    return reverse;
}

void CSoundStaticDerived::FadeIn(int sound)
{
    SoundEffect* effect = UsableEffect(sound);
    if (effect == nullptr) {
        return;
    }
    // Old stop signals must be consumed before the voice restarts. One left over would later be
    // taken for the end of the new playback and clear its playing mark.
    ReclaimStoppedVoices(*effect);
    // A fade-out turned around keeps its voice playing; otherwise the voice starts again.
    if (!StartFade(sound, effect->lastVoice, m_attenuation, FADE_TO_LEVEL)) {
        Resume(sound);
    }
}

void CSoundStaticDerived::Stop(int sound)
{
    SoundEffect* effect = Effect(sound);
    if (effect == nullptr || effect->failed) {
        return;
    }
    for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
        if (effect->voicePlaying[voice]) {
            effect->voices[voice]->Stop();  // voicePlaying stays set until its stop event is seen
        }
        // Cleared for idle voices too, so that UpdateFades does not go on changing or stopping a
        // voice after this call.
        effect->voiceFades[voice].mode = FADE_NONE;
    }
}

void CSoundStaticDerived::FadeOut(int sound)
{
    SoundEffect* effect = UsableEffect(sound);
    if (effect == nullptr) {
        return;
    }
    // Voices that have already ended lose their mark here and get no fade. Those already fading
    // out are passed over below, since starting again would delay their end.
    ReclaimStoppedVoices(*effect);
    for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
        if (effect->voicePlaying[voice] && effect->voiceFades[voice].mode != FADE_OUT_AND_STOP) {
            StartFade(sound, voice, DSBVOLUME_MIN, FADE_OUT_AND_STOP);
        }
    }
}

void CSoundStaticDerived::FadeOutAll()
{
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        if (m_effects[sound].loaded) {
            FadeOut(static_cast<int>(sound));
        }
    }
}

// Level 5, for example, sets -602 on the voices. A fade-in is cut short, with the new level taking
// effect immediately. The level is stored only after the loop, so when a voice refuses it the
// method returns false and later sounds keep using the previous setting.
bool CSoundStaticDerived::SetVolume(int level)
{
    if (level < 0 || level >= kVolumeLevelCount) {
        return false;
    }
    const int attenuation = VolumeLevelTable[level];
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        SoundEffect& effect = m_effects[sound];
        if (!effect.loaded || effect.failed) {
            continue;
        }
        for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
            FadeState& fade = effect.voiceFades[voice];
            if (fade.mode == FADE_OUT_AND_STOP) {
                continue;  // a fade-out goes on to silence
            }
            if (FAILED(effect.voices[voice]->SetVolume(attenuation))) {
                return false;
            }
            fade.mode = FADE_NONE;
        }
    }
    m_attenuation = attenuation;
    return true;
}

bool CSoundStaticDerived::GetVolume(int sound, LONG* attenuation)
{
    SoundEffect* effect = UsableEffect(sound);
    return effect != nullptr && attenuation != nullptr && effect->voices[0]->GetVolume(attenuation) == DS_OK;
}

bool CSoundStaticDerived::IsAnyFading()
{
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        // Effects that were never loaded are scanned as well; calloc left their modes at 0, which
        // is FADE_NONE.
        for (const FadeState& fade : m_effects[sound].voiceFades) {
            if (fade.mode != FADE_NONE) {
                return true;
            }
        }
    }
    return false;
}

// A lost buffer is restored and its samples read again from their source; any other failure, or
// a recovery that fails, switches the effect off.
void CSoundStaticDerived::VoiceError(int sound, int voice, HRESULT result, bool replay)
{
    SoundEffect& effect = m_effects[sound];
    if (result == DSERR_BUFFERLOST) {
        // When Restore fails the effect is left as it is, not switched off, so a later call can
        // try the recovery again.
        if (FAILED(effect.voices[0]->Restore())) {
            return;
        }
        if (Load(sound, effect.entry, effect.fromLooseFile, effect.playFlags == DSBPLAY_LOOPING, false)) {
            // RestoreLostBuffers wants the samples back but no sound started; Play, Resume and
            // PauseAll ask for the replay.
            if (!replay) {
                return;
            }
            if (SUCCEEDED(effect.voices[voice]->Play(0, 0, effect.playFlags))) {
                effect.voicePlaying[voice] = true;
                effect.lastVoice = static_cast<BYTE>(voice);
                return;
            }
        }
    }
    SwitchOff(effect);
}

// Silences the effect but keeps its buffers and events, which ReleaseVoices frees later. Once
// failed is set, UsableEffect and Stop turn the effect away.
void CSoundStaticDerived::SwitchOff(SoundEffect& effect)
{
    for (int voice = 0; voice < kVoicesPerEffect; ++voice) {
        if (effect.voicePlaying[voice]) {
            effect.voices[voice]->Stop();
        }
        effect.voicePlaying[voice] = false;
        effect.voiceFades[voice].mode = FADE_NONE;
    }
    effect.failed = true;
}

void CSoundStaticDerived::RestoreLostBuffers()
{
    if (!m_initialised) {
        return;
    }
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        const SoundEffect* effect = UsableEffect(static_cast<int>(sound));
        DWORD status = 0;
        if (effect != nullptr && SUCCEEDED(effect->voices[0]->GetStatus(&status)) &&
            (status & DSBSTATUS_BUFFERLOST) != 0) {
            VoiceError(static_cast<int>(sound), 0, DSERR_BUFFERLOST, false);
        }
    }
}

// Pausing notes which voices play and stops them; resuming restarts exactly those from their
// cursors. Pause and resume have to alternate: a second pause in a row would find the voices
// stopped and overwrite the notes with false, leaving nothing to resume.
void CSoundStaticDerived::PauseAll(bool resume)
{
    if (!m_initialised) {
        return;
    }
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        SoundEffect* effect = UsableEffect(static_cast<int>(sound));
        if (effect == nullptr) {
            continue;
        }
        // Before a pause this drops voices that ended by themselves, so they are not restarted
        // later. Before a resume it consumes the stop signals caused by the pause, which would
        // otherwise clear the marks set below.
        ReclaimStoppedVoices(*effect);
        // The failed flag is tested on each pass because VoiceError can switch the effect off in
        // the middle of the loop.
        for (int voice = 0; voice < kVoicesPerEffect && !effect->failed; ++voice) {
            if (!resume) {
                effect->pausedPlaying[voice] = effect->voicePlaying[voice];
                if (effect->voicePlaying[voice]) {
                    effect->voices[voice]->Stop();
                }
            } else if (effect->pausedPlaying[voice]) {
                const HRESULT result = effect->voices[voice]->Play(0, 0, effect->playFlags);
                if (FAILED(result)) {
                    VoiceError(static_cast<int>(sound), voice, result, true);
                } else {
                    effect->voicePlaying[voice] = true;
                }
            }
        }
    }
}

void CSoundStaticDerived::Release()
{
    for (unsigned sound = 0; sound < m_soundCount; ++sound) {
        // Buffers go before the device, which ReleaseSoundDevice may destroy if this was its last
        // user.
        ReleaseVoices(m_effects[sound]);
    }
    std::free(m_effects);
    m_effects = nullptr;
    ReleaseSoundDevice();
    // Must stay the last statement: the object no longer exists afterwards, and callers must drop
    // their pointer.
    DestroyZeroFilled(this);
}

// The caller owns the result and ends it with Release, which destroys the object, not with delete.
VEMO_EXPORT Vemo::CSoundStatic* CreateSoundStatic()
{
    return CreateZeroFilled<CSoundStaticDerived>();
}
