/*
 * Controls a fixed set of Ogg music streams, each a looping sound buffer fed by its own thread. A
 * method writes the stream's fields, resets ackEvent, sets a command event and waits for the
 * acknowledgement, while readyEvent says when the thread is idle and its fields may be rewritten.
 * Load or Play starts a thread where none exists, and one that ended by itself is joined before
 * the stream is reused. Stream methods refuse to act until Initialize has succeeded, fades advance
 * only through repeated UpdateFade calls, and Release ends the threads and destroys the object.
 */
#include "OggVorbisDerived.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "DllErrorLog.h"
#include "Factory.h"
#include "OggStreamFile.h"
#include "OggStreamThread.h"
#include "Vemo.h"
#include "platform/sync.h"
#include "platform/time.h"

namespace {

constexpr const char* kSource = "OggVorbisDerived";

// Log lines of the failure sites.
constexpr int kLineAllocateStreams = 187;
constexpr int kLineQueryBuffer = 214;
constexpr int kLineReadyEvent = 222;
constexpr int kLineAckEvent = 228;
constexpr int kLineCommandEvent = 235;
constexpr int kLineWakeEvent = 243;
constexpr int kLinePathTooLong = 391;

// Negative, so FAILED() recognises it like a DirectSound error.
constexpr HRESULT kFailed = -1;
constexpr DWORD kThreadWaitMs = 5000;
constexpr DWORD kLoadWaitMs = 10000;
// Short, because threadEnded is already set when this wait starts; on a timeout the handle is kept
// and a later call tries again.
constexpr DWORD kReapWaitMs = 50;
constexpr DWORD kPauseMs = 200;
constexpr int kQuarterCount = 4;
constexpr int kMaxLevel = kVolumeLevelCount - 1;
constexpr int kSilence = DSBVOLUME_MIN;

// A failed wait counts as false just like a timeout, so callers treat a bad handle as a busy
// thread.
bool Waited(HANDLE handle, DWORD ms) { return WaitForSingleObject(handle, ms) == WAIT_OBJECT_0; }

// Out-of-range levels take the nearest table entry: -3 reads entry 0.
int LevelAttenuation(int level) { return VolumeLevelTable[std::clamp(level, 0, kMaxLevel)]; }

// A level's attenuation with a file's volume factor applied; no quieter than silence. A factor above
// 1.0 gives an attenuation above full volume, so that a fade from there starts louder.
int FactoredAttenuation(int level, double volumeFactor)
{
    int attenuation = LevelAttenuation(level);
    if (volumeFactor != 1.0) {
        // The factor applies to amplitude, not to the logarithmic attenuation: 0.5 costs about 6
        // dB at whatever level it starts from.
        attenuation = AttenuationOfAmplitude(AmplitudeOfAttenuation(attenuation) * volumeFactor);
    }
    return std::max(attenuation, kSilence);
}

// Returns null on failure. The stream owns the handle until it is joined and closed, and the
// thread holds a pointer to the stream, so the array must outlive it.
HANDLE StartStreamThread(OggStream& stream)
{
    stream.thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &OggStreamThread, &stream, 0, nullptr));
    return stream.thread;
}

// Nulling the handle makes a second call harmless; for the thread handle, null is also how the
// other methods see that no thread exists.
void CloseIfSet(HANDLE& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

// A thread that ended by itself is joined, so that the next Load or Play starts a new one.
void ReapEndedThread(OggStream& stream)
{
    if (!stream.threadEnded || stream.thread == nullptr) {
        return;
    }
    // A looping buffer plays on without its thread and would repeat its last contents until
    // stopped.
    stream.buffer->Stop();
    if (Waited(stream.thread, kReapWaitMs)) {
        CloseIfSet(stream.thread);
        // The stop event is manual-reset, so one meant for the ended thread would otherwise still
        // be set for the next.
        ResetEvent(stream.wakeEvents[kWakeStop]);
    }
}

// Waits until the stream's thread is idle, or has ended; an ended thread is joined.
bool WaitForIdleThread(OggStream& stream, DWORD ms)
{
    // readyEvent is manual-reset, so this wait does not consume it and can be repeated. It is also
    // set when the thread has ended, hence the reaping below.
    if (!Waited(stream.readyEvent, ms)) {
        return false;
    }
    ReapEndedThread(stream);
    return true;
}

// Sets a play or resume command and waits until the thread takes it. A thread that ends instead
// (its file does not open or decode) acknowledges its end at once: the command is withdrawn, so
// that the next thread of the stream does not find it, and the stream is not playing.
void SendPlayCommand(OggStream& stream, OggCommand command)
{
    // The caller must have reset ackEvent beforehand, or an old acknowledgement would end the wait
    // at once. On a timeout the command stays set and playing stays true.
    SetEvent(stream.commandEvents[command]);
    if (Waited(stream.ackEvent, kThreadWaitMs) && stream.threadEnded) {
        ResetEvent(stream.commandEvents[command]);
        stream.playing = false;
    }
}

}  // namespace

VEMO_EXPORT Vemo::COggVorbis* CreateOggVorbis()
{
    // Must be freed through Release, which calls the matching DestroyZeroFilled, not with delete.
    return CreateZeroFilled<COggVorbisDerived>();
}

COggVorbisDerived::COggVorbisDerived()
{
    // Paired with ReleaseSoundDevice in Release, so an object whose Initialize failed still has to
    // be released.
    AddSoundDeviceUser();
}

HRESULT COggVorbisDerived::Initialize(unsigned count, unsigned bufferBytes, bool softwareMixing, bool stopOnLostSync,
                                      unsigned channels, unsigned sampleRate)
{
    g_oggStreamSettings.stopOnLostSync = stopOnLostSync;
    const HRESULT device = CreateSoundDevice();
    if (FAILED(device)) {
        return device;
    }
    // A quarter takes whole decoder reads and whole sample frames.
    const unsigned blockAlign = channels * 2;
    const unsigned quarter = bufferBytes / kQuarterCount;
    // Zero channels must be ruled out before the modulo by blockAlign. The last test catches what
    // integer division hides: in stereo, 65538 bytes give a quarter of 16384, a multiple of 4, but
    // leave a remainder of 2 and are refused.
    if (channels == 0 || channels > 2 || sampleRate == 0 || quarter < kOggDecodeBytes || quarter % blockAlign != 0 ||
        bufferBytes % kQuarterCount != 0) {
        return E_INVALIDARG;
    }
    g_oggStreamSettings.streamBufferBytes = bufferBytes;
    g_oggStreamSettings.quarterBytes = quarter;
    g_oggStreamSettings.streamSampleRate = sampleRate;

    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(blockAlign);
    format.nAvgBytesPerSec = blockAlign * sampleRate;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    // Later methods depend on these flags: SetNotifications needs position notification and each
    // volume change needs volume control. Global focus keeps the music audible when another window
    // is active.
    description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY |
                          DSBCAPS_CTRLVOLUME | (softwareMixing ? DSBCAPS_LOCSOFTWARE : 0);
    description.dwBufferBytes = bufferBytes;
    description.lpwfxFormat = &format;
    description.guid3DAlgorithm = GUID_NULL;

    // Value-initialised, because EndThread relies on null handles and buffers in streams that
    // CreateStream never reached.
    streams = new (std::nothrow) OggStream[count]();
    if (streams == nullptr) {
        WriteDllErrorLog(kSource, kLineAllocateStreams);
        return kFailed;
    }
    // Set before the streams are created, so that Release also cleans up after a failure partway
    // through.
    streamCount = count;
    for (unsigned i = 0; i < streamCount; ++i) {
        // Not a real attenuation; it differs from kSilence, so StopForPlay does not take a stream
        // with no level yet for a silenced one.
        streams[i].levelAttenuation = INT_MAX;
        streams[i].volumeFactor = 1.0;
        const HRESULT result = CreateStream(streams[i], description);
        if (FAILED(result)) {
            return result;
        }
    }
    if (softwareMixing) {
        CreateKeepAliveBuffer();
    }
    // Set last, since IsStream refuses each index until then.
    initialised = true;
    return S_OK;
}

// Undoes nothing on failure: whatever was created stays in the stream for EndThread to free. The
// events must exist before SetNotifications, which hands their handles to the buffer.
HRESULT COggVorbisDerived::CreateStream(OggStream& stream, const DSBUFFERDESC& description)
{
    IDirectSoundBuffer* first = nullptr;
    HRESULT result = g_soundDevice.device->CreateSoundBuffer(&description, &first, nullptr);
    if (FAILED(result)) {
        return result;
    }
    result = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&stream.buffer));
    // The queried interface holds its own reference, so the first can go whether or not the query
    // succeeded.
    first->Release();
    if (FAILED(result)) {
        WriteDllErrorLog(kSource, kLineQueryBuffer);
        stream.buffer = nullptr;
        return result;
    }
    result = CreateStreamEvents(stream);
    if (FAILED(result)) {
        return result;
    }
    result = SetNotifications(stream);
    if (FAILED(result)) {
        return result;
    }
    stream.armed = true;
    // Tells PlayOrResume to start from the beginning, as there is no position to resume.
    stream.fresh = true;
    return S_OK;
}

HRESULT COggVorbisDerived::CreateStreamEvents(OggStream& stream)
{
    struct EventToCreate {
        HANDLE* handle;
        BOOL manualReset;
        BOOL initialState;
        int failureLine;
    };
    // readyEvent starts set because a stream without a thread counts as idle; otherwise the first
    // Load would wait for its full timeout.
    std::vector<EventToCreate> events = {
        {&stream.readyEvent, TRUE, TRUE, kLineReadyEvent},
        {&stream.ackEvent, TRUE, FALSE, kLineAckEvent},
    };
    // Manual-reset, so a command stays set until something resets it, as SendPlayCommand does when
    // withdrawing one.
    for (HANDLE& command : stream.commandEvents) {
        events.push_back({&command, TRUE, FALSE, kLineCommandEvent});
    }
    for (int wake = 0; wake < kWakeCount; ++wake) {
        // The end and stop events stay set until reset; the notifications are consumed by the wait.
        const BOOL manual = wake == kWakeEnd || wake == kWakeStop;
        events.push_back({&stream.wakeEvents[wake], manual, FALSE, kLineWakeEvent});
    }
    for (const EventToCreate& event : events) {
        *event.handle = CreateEventA(nullptr, event.manualReset, event.initialState, nullptr);
        if (*event.handle == nullptr) {
            WriteDllErrorLog(kSource, event.failureLine);
            return kFailed;
        }
    }
    return S_OK;
}

// Notifications at the start of quarters 1, 2 and 3 and at offset 0.
HRESULT COggVorbisDerived::SetNotifications(OggStream& stream)
{
    HRESULT result = stream.buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
    if (FAILED(result)) {
        return result;
    }
    DSBPOSITIONNOTIFY positions[kQuarterCount];
    for (int i = 0; i < kQuarterCount; ++i) {
        // The four quarter events must follow one another in the wake numbering.
        const int wake = kWakeQuarter1 + i;
        // With quarters of 16384 bytes, i = 0 to 3 gives offsets 16384, 32768, 49152 and, through
        // the modulo, 0. Reaching each offset means that the quarter before it has just been
        // played.
        positions[i].dwOffset = g_oggStreamSettings.quarterBytes * static_cast<DWORD>((i + 1) % kQuarterCount);
        positions[i].hEventNotify = stream.wakeEvents[wake];
    }
    result = notify->SetNotificationPositions(kQuarterCount, positions);
    notify->Release();
    notify = nullptr;
    return result;
}

// Takes one step per call for each fading stream. The caller sets the pace: Fade computes its step
// count for one call every kFadeStepMs.
void COggVorbisDerived::UpdateFade()
{
    for (unsigned i = 0; i < streamCount; ++i) {
        OggStream& stream = streams[i];
        if (stream.fade.mode == FADE_NONE) {
            continue;
        }
        const FadeStepResult step = StepFade(stream.fade);
        stream.buffer->SetVolume(step.attenuation);
        if (step.stop) {
            // Stop also clears the fade mode, so the next call skips this stream.
            Stop(static_cast<int>(i));
        }
    }
}

// True does not mean that the file opened. A new thread is not waited for, and an existing one
// also sets ackEvent when it ends on a failure.
bool COggVorbisDerived::Load(int index, const Vemo::OggLoadParams* params, bool prefillOnOpen, bool prepareAfterStop)
{
    if (!IsStream(index) || params == nullptr) {
        return false;
    }
    OggStream& stream = streams[index];
    StopOrReap(index);
    // The fields below are shared with the thread, so it must be idle before they change. This may
    // also join an ended thread, which is why the handle is tested again further down.
    if (!WaitForIdleThread(stream, kLoadWaitMs)) {
        return false;
    }
    std::fill(std::begin(stream.loopStart), std::end(stream.loopStart), 0);
    std::fill(std::begin(stream.loopEnd), std::end(stream.loopEnd), 0);
    stream.prefillOnOpen = prefillOnOpen;
    stream.prepareAfterStop = prepareAfterStop;
    stream.volumeFactor = params->volumeFactor;
    // Must follow the volumeFactor assignment: it keeps the stream's level but recomputes the
    // scaled attenuation for the new file.
    SetVolume(index, stream.level);
    stream.startSample = params->startSample;
    // A negative count becomes 0, which also turns the loop end off.
    const signed char segments = std::clamp<signed char>(params->loopSegmentCount, 0, kOggMaxLoopSegments);
    stream.hasLoopEnd = segments != 0 && params->loopEnd != 0;
    stream.loopSegmentCount = segments;
    for (int i = 0; i < segments; ++i) {
        stream.loopStart[i] = params->loopStart;
        stream.loopEnd[i] = params->loopEnd;
    }
    // Effectively endless. SetLoopCount must come after Load, which overwrites any earlier count.
    stream.loopCount = INT_MAX;
    stream.fresh = true;
    stream.lastWake = 0;
    stream.silenceOnce = true;
    stream.threadEnded = false;
    stream.started = false;
    stream.fade.mode = FADE_NONE;
    stream.loopSegment = 0;
    // The longest accepted path is kOggPathBytes - 1 characters, which leaves room for the
    // terminator copied below.
    const std::size_t length = strnlen(params->path, kOggPathBytes);
    if (length >= kOggPathBytes) {
        WriteDllErrorLog(kSource, kLinePathTooLong);
        return false;
    }
    std::memcpy(stream.path, params->path, length + 1);
    if (stream.thread != nullptr) {
        // Reset before the command is set, so that the wait sees the answer to this load and not
        // an earlier one.
        ResetEvent(stream.ackEvent);
        ResetEvent(stream.wakeEvents[kWakeStop]);
        SetEvent(stream.commandEvents[kCommandLoad]);
        return Waited(stream.ackEvent, kLoadWaitMs);
    }
    // A new thread opens the file by itself.
    ResetEvent(stream.readyEvent);
    if (StartStreamThread(stream) == nullptr) {
        // With no thread to report idle, readyEvent must be set again here or later calls would
        // wait in vain.
        SetEvent(stream.readyEvent);
        return false;
    }
    return true;
}

void COggVorbisDerived::SetLoopCount(int stream, int count)
{
    if (IsStream(stream)) {
        streams[stream].loopCount = count;
    }
}

// The stream stopped (or its ended thread reaped) and its thread idle, ready to be played; null for
// no such stream, a silenced one, or a thread that stays busy.
OggStream* COggVorbisDerived::StopForPlay(int index)
{
    if (!IsStream(index)) {
        return nullptr;
    }
    OggStream& stream = streams[index];
    StopOrReap(index);
    // Tests the level before the volume factor and any fade. The stream has been stopped by now,
    // so playing a silenced stream still ends what it was playing.
    if (stream.levelAttenuation == kSilence || !WaitForIdleThread(stream, kThreadWaitMs)) {
        return nullptr;
    }
    return &stream;
}

void COggVorbisDerived::Play(int stream)
{
    PlayStream(stream, false);
}

// keepFade: a fade set up just before (PlayWithFade) goes on.
void COggVorbisDerived::PlayStream(int index, bool keepFade)
{
    OggStream* const ready = StopForPlay(index);
    if (ready == nullptr) {
        return;
    }
    OggStream& stream = *ready;
    stream.armed = true;
    stream.silenceOnce = true;
    stream.threadEnded = false;
    stream.started = false;
    // From now on there is a position, so a later PlayOrResume resumes instead of starting over.
    stream.fresh = false;
    if (!keepFade) {
        stream.fade.mode = FADE_NONE;
    }
    stream.loopSegment = 0;
    ResetEvent(stream.ackEvent);
    if (stream.thread != nullptr) {
        ResetEvent(stream.wakeEvents[kWakeStop]);
    } else {
        // The new thread opens the path stored by the last Load. The play command sent below stays
        // set until the thread gets to it.
        ResetEvent(stream.readyEvent);
        if (StartStreamThread(stream) == nullptr) {
            SetEvent(stream.readyEvent);
            return;
        }
    }
    // Set before sending, because SendPlayCommand clears it if the thread ends instead of playing.
    stream.playing = true;
    SendPlayCommand(stream, kCommandPlay);
}

void COggVorbisDerived::PlayOrResume(int stream)
{
    PlayOrResumeStream(stream, false);
}

void COggVorbisDerived::PlayOrResumeStream(int index, bool keepFade)
{
    OggStream* const ready = StopForPlay(index);
    if (ready == nullptr) {
        return;
    }
    OggStream& stream = *ready;
    // Nothing to resume: PlayStream starts over. It repeats StopForPlay, which finds the stream
    // already stopped.
    if (stream.fresh || stream.thread == nullptr) {
        if (!keepFade) {
            // PlayStream does not touch the volume, so one left behind by an earlier fade is
            // replaced here. With keepFade the running fade owns it.
            stream.buffer->SetVolume(stream.scaledAttenuation);
        }
        PlayStream(index, keepFade);
        return;
    }
    ResetEvent(stream.ackEvent);
    stream.playing = true;
    stream.armed = true;
    ResetEvent(stream.wakeEvents[kWakeStop]);
    SendPlayCommand(stream, kCommandResume);
}

void COggVorbisDerived::PlayWithFade(int stream, int toLevel, unsigned ms, bool keepLevel)
{
    // Comes before playback so that the buffer is already at the fade's starting volume when the
    // sound begins. A stream that is playing gets just the fade.
    Fade(stream, 0, toLevel, ms, keepLevel);
    if (IsStream(stream) && !streams[stream].playing) {
        PlayOrResumeStream(stream, true);
    }
}

// Where a fade starts: the volume a running fade has reached, else the from level.
int COggVorbisDerived::FadeStartAttenuation(OggStream& stream, int fromLevel)
{
    LONG current = 0;
    // Continuing from the volume reached avoids a jump when one fade replaces another; if it
    // cannot be read, the from level serves.
    if (stream.fade.mode != FADE_NONE && SUCCEEDED(stream.buffer->GetVolume(&current))) {
        return std::max(static_cast<int>(current), kSilence);
    }
    return FactoredAttenuation(fromLevel, stream.volumeFactor);
}

HRESULT COggVorbisDerived::Fade(int index, int fromLevel, int toLevel, unsigned ms, bool keepLevel)
{
    if (!IsStream(index)) {
        return E_INVALIDARG;
    }
    OggStream& stream = streams[index];
    const int from = FadeStartAttenuation(stream, fromLevel);
    const int to = FactoredAttenuation(toLevel, stream.volumeFactor);
    // The division drops the remainder, so a duration shorter than kFadeStepMs gives 0 steps.
    BeginFade(stream.fade, from, to, static_cast<int>(ms / kFadeStepMs), 0, FADE_TO_LEVEL);
    if (keepLevel) {
        // Changes the stored level but not the buffer, which stays under the fade's control.
        ApplyLevel(stream, toLevel);
    }
    // A volume factor above 1.0 can put the start above full volume; the fade keeps that value,
    // while the buffer gets it through BufferVolume.
    return stream.buffer->SetVolume(BufferVolume(from));
}

// Signals the thread without waiting for it, so a caller that then changes shared fields must use
// WaitForIdleThread first.
void COggVorbisDerived::Stop(int index)
{
    if (!IsStream(index)) {
        return;
    }
    OggStream& stream = streams[index];
    ReapEndedThread(stream);
    if (stream.playing) {
        // Cleared before the stop event is set, so the thread finds it false when that event wakes
        // it.
        stream.armed = false;
        stream.buffer->Stop();
        SetEvent(stream.wakeEvents[kWakeStop]);
    }
    stream.playing = false;
    stream.wasPlaying = false;
    stream.fade.mode = FADE_NONE;
    stream.loopSegment = 0;
}

HRESULT COggVorbisDerived::FadeOut(int index, int fromLevel, unsigned ms, bool keepLevel)
{
    if (!IsStream(index)) {
        return E_INVALIDARG;
    }
    OggStream& stream = streams[index];
    const int from = FadeStartAttenuation(stream, fromLevel);
    // On the last step UpdateFade calls Stop, which ends playback.
    BeginFade(stream.fade, from, kSilence, static_cast<int>(ms / kFadeStepMs), 0, FADE_OUT_AND_STOP);
    if (keepLevel) {
        ApplyLevel(stream, 0);
    }
    return stream.buffer->SetVolume(BufferVolume(from));
}

void COggVorbisDerived::FadeOutAll(int fromLevel, unsigned ms)
{
    for (unsigned i = 0; i < streamCount; ++i) {
        if (streams[i].playing) {
            FadeOut(static_cast<int>(i), fromLevel, ms, false);
        }
    }
}

bool COggVorbisDerived::SetVolume(int index, int level)
{
    if (!IsStream(index)) {
        return false;
    }
    OggStream& stream = streams[index];
    ApplyLevel(stream, level);
    // A fade-out keeps running to its stop, and the new level is stored for later playback. Other
    // fades are cut short by the volume set below.
    if (stream.fade.mode == FADE_OUT_AND_STOP) {
        return true;
    }
    if (FAILED(stream.buffer->SetVolume(stream.scaledAttenuation))) {
        return false;
    }
    stream.fade.mode = FADE_NONE;
    return true;
}

// The level becomes the stream's; the file's volume factor only ever attenuates it.
void COggVorbisDerived::ApplyLevel(OggStream& stream, int level)
{
    stream.level = std::clamp(level, 0, kMaxLevel);
    stream.levelAttenuation = LevelAttenuation(stream.level);
    int scaled = stream.levelAttenuation;
    if (stream.volumeFactor != 1.0) {
        // The factored value may be louder than the level allows: a factor of 2.0 yields the plain
        // level, while 0.5 yields the quieter factored value.
        scaled = std::min(FactoredAttenuation(stream.level, stream.volumeFactor), stream.levelAttenuation);
    }
    stream.scaledAttenuation = scaled;
}

bool COggVorbisDerived::GetVolume(int stream, LONG* attenuation)
{
    return IsStream(stream) && attenuation != nullptr && streams[stream].buffer->GetVolume(attenuation) == S_OK;
}

LONG COggVorbisDerived::GetAttenuation(int stream)
{
    // The volume set for the stream, not the momentary one of a running fade; GetVolume asks the
    // buffer for that.
    return IsStream(stream) ? streams[stream].scaledAttenuation.load() : kSilence;
}

double COggVorbisDerived::GetLengthMs(int index)
{
    if (!IsStream(index)) {
        return 0.0;
    }
    OggStream& stream = streams[index];
    // The thread opens the decoder, so it must be idle before decoderOpen and the decoder are read
    // here.
    if (!Waited(stream.readyEvent, kThreadWaitMs) || !stream.decoderOpen) {
        return 0.0;
    }
    // Uses the buffers' sample rate from Initialize: 441000 samples at 44100 Hz give 10000 ms.
    return static_cast<double>(ov_pcm_total(&stream.decoder, -1)) / g_oggStreamSettings.streamSampleRate * 1000.0;
}

// Returns a wait result, so success is WAIT_OBJECT_0, which is zero, and must not be tested as a
// boolean.
unsigned COggVorbisDerived::Seek(int index, double positionMs)
{
    if (!IsStream(index)) {
        return WAIT_FAILED;
    }
    OggStream& stream = streams[index];
    const DWORD ready = WaitForSingleObject(stream.readyEvent, kThreadWaitMs);
    if (ready != WAIT_OBJECT_0) {
        return ready;
    }
    // Nothing loaded, or its file did not open: no thread would ever take the command.
    ReapEndedThread(stream);
    if (stream.thread == nullptr) {
        return WAIT_FAILED;
    }
    ResetEvent(stream.ackEvent);
    stream.seekMs = positionMs;
    // After positioning, the thread finds the stop event and returns to idle.
    if (stream.fresh) {
        SetEvent(stream.wakeEvents[kWakeStop]);
        // Makes the next PlayOrResume resume from the sought position rather than start the file
        // again.
        stream.fresh = false;
    }
    SetEvent(stream.commandEvents[kCommandSeek]);
    return WaitForSingleObject(stream.ackEvent, kThreadWaitMs);
}

bool COggVorbisDerived::IsPlaying(int stream)
{
    return IsStream(stream) && streams[stream].playing;
}

bool COggVorbisDerived::IsFading(int stream)
{
    return IsStream(stream) && streams[stream].fade.mode != FADE_NONE;
}

bool COggVorbisDerived::IsAnyFading()
{
    for (unsigned i = 0; i < streamCount; ++i) {
        if (streams[i].fade.mode != FADE_NONE) {
            return true;
        }
    }
    return false;
}

// The music stays stopped; the host starts it again.
void COggVorbisDerived::RestoreLostBuffers()
{
    if (!initialised) {
        return;
    }
    for (unsigned i = 0; i < streamCount; ++i) {
        IDirectSoundBuffer8* buffer = streams[i].buffer;
        DWORD status = 0;
        // Restoring fails while the device is still unavailable; the stream is then left alone and
        // a later call can try again.
        if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST) != 0 &&
            SUCCEEDED(buffer->Restore())) {
            Stop(static_cast<int>(i));
            // Restore brings back the buffer's memory, not its sound, so it is overwritten before
            // anything can play it.
            FillSoundBuffer(buffer, 0);
        }
    }
}

// The threads are not told: they keep waiting for the notifications of their stopped buffers.
void COggVorbisDerived::PauseAll(bool resume)
{
    if (!initialised) {
        return;
    }
    // Blocks the calling thread on pausing and on resuming alike.
    Sleep(kPauseMs);
    const DWORD quarter = g_oggStreamSettings.quarterBytes;
    for (unsigned i = 0; i < streamCount; ++i) {
        OggStream& stream = streams[i];
        if (!resume) {
            // Pauses and resumes must alternate: a second pause would find playing already false
            // and forget the stream. Stop also clears this flag, so a stream stopped during the
            // pause stays silent.
            stream.wasPlaying = stream.playing;
            if (stream.playing) {
                stream.armed = false;
                stream.playing = false;
                stream.buffer->Stop();
            }
            continue;
        }
        if (!stream.wasPlaying) {
            continue;
        }
        stream.armed = true;
        stream.playing = true;
        DWORD cursor = 0;
        DWORD writeCursor = 0;
        if (SUCCEEDED(stream.buffer->GetCurrentPosition(&cursor, &writeCursor))) {
            // Start of the quarter that ends at the awaited notification. With 16384-byte quarters
            // and expectedNotify 3 it is 32768, so a cursor at 40000 goes back to 32768 and still
            // runs into that notification.
            const DWORD expected = quarter * static_cast<DWORD>((stream.expectedNotify - 1) % kQuarterCount);
            // The first comparison must come first, since the unsigned subtraction would wrap for
            // a cursor before the quarter.
            if (cursor >= expected && cursor - expected < quarter) {
                stream.buffer->SetCurrentPosition(expected);
            }
        }
        stream.buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
}

void COggVorbisDerived::GetLoopPoints(const char* path, std::uint64_t* loopStart, std::uint64_t* loopEnd)
{
    if (path == nullptr || loopStart == nullptr || loopEnd == nullptr) {
        return;
    }
    ReadOggLoopComments(path, loopStart, loopEnd);
}

// A stream whose thread does not end in time keeps everything the thread may still touch.
void COggVorbisDerived::Release()
{
    for (unsigned i = 0; i < streamCount; ++i) {
        if (streams[i].thread != nullptr) {
            // Both events are set so that the thread is reached whether it is waiting on its wake
            // events or for a command. All threads are signalled before the first join, so they
            // wind down together.
            SetEvent(streams[i].wakeEvents[kWakeEnd]);
            SetEvent(streams[i].commandEvents[kCommandEnd]);
        }
    }
    bool allEnded = true;
    for (unsigned i = 0; i < streamCount; ++i) {
        // EndThread stands on the left so that it runs for each stream even after an earlier one
        // failed.
        allEnded = EndThread(streams[i]) && allEnded;
    }
    if (allEnded) {
        delete[] streams;
    }
    ReleaseSoundDevice();
    // Destroys the object itself; no member may be used after this.
    DestroyZeroFilled(this);
}

bool COggVorbisDerived::EndThread(OggStream& stream)
{
    if (stream.thread != nullptr) {
        // The join must precede the closing below, since a live thread may still be waiting on
        // these events or using the buffer.
        if (!Waited(stream.thread, kThreadWaitMs)) {
            return false;
        }
        CloseIfSet(stream.thread);
    }
    for (HANDLE& event : stream.wakeEvents) {
        CloseIfSet(event);
    }
    for (HANDLE& event : stream.commandEvents) {
        CloseIfSet(event);
    }
    CloseIfSet(stream.ackEvent);
    CloseIfSet(stream.readyEvent);
    if (stream.buffer != nullptr) {
        stream.buffer->Release();
        stream.buffer = nullptr;
    }
    return true;
}

unsigned COggVorbisDerived::QuartersWrittenForTest(int stream) const
{
    return IsStream(stream) ? streams[stream].quartersWritten.load() : 0;
}

// Nothing is done on the streams of an object whose Initialize failed.
bool COggVorbisDerived::IsStream(int stream) const
{
    return initialised && stream >= 0 && static_cast<unsigned>(stream) < streamCount;
}

void COggVorbisDerived::StopOrReap(int index)
{
    // The caller must have checked the index. Stop reaps too, but it also clears the fade; the
    // other branch leaves the fade alone, and PlayWithFade depends on that.
    if (streams[index].playing) {
        Stop(index);
    } else {
        ReapEndedThread(streams[index]);
    }
}
