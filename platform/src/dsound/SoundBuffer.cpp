/*
 * Holds PCM samples and plays them when the mixer asks. Callers write into the memory through
 * Lock, and Play only sets flags; the sound is made in MixLocked, which resamples from a
 * fixed-point position, adds to the mixer's accumulator and signals events for the offsets passed.
 * Callers and the mixing thread meet under the mixer's state lock, which is not recursive: methods
 * ending in Locked expect it held, while Play, Stop and the like take it themselves. A buffer
 * without sample memory is the primary, which is never mixed and serves to set the output format.
 */
#include "SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

#include "Mixer.h"
#include "PcmFormat.h"
#include "platform/sync.h"

namespace dsound {

namespace {

// This is 2^-32, which turns the lower half of a position into a weight from 0 to 1.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// Volume counts hundredths of a decibel, so 0 gives a gain of 1, -2000 (20 dB down) gives 0.1 and
// -10000 gives 0.00001.
float GainOfVolume(LONG volume)
{
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

}  // namespace

SoundBuffer::SoundBuffer(DWORD flags, std::shared_ptr<SampleMemory> memory, CooperativeLevel level, LONG volume)
    : m_flags(flags), m_memory(std::move(memory)), m_level(std::move(level)), m_volume(volume), m_gain(GainOfVolume(volume))
{
}

SoundBuffer::~SoundBuffer() = default;

// The null memory is what marks the buffer as primary. It is not registered with the mixer, so
// Release does not unregister it either.
SoundBuffer* SoundBuffer::CreatePrimary(CooperativeLevel level)
{
    return new (std::nothrow) SoundBuffer(DSBCAPS_PRIMARYBUFFER, nullptr, std::move(level), DSBVOLUME_MAX);
}

SoundBuffer* SoundBuffer::CreateSecondary(DWORD flags, std::shared_ptr<SampleMemory> memory, LONG volume)
{
    auto* buffer = new (std::nothrow) SoundBuffer(flags, std::move(memory), nullptr, volume);
    if (buffer != nullptr) {
        // The mixer keeps a plain pointer and no reference; Release takes it out again before the
        // buffer is deleted.
        Mixer::Instance().Register(buffer);
    }
    return buffer;
}

SoundBuffer* SoundBuffer::Duplicate()
{
    LONG volume;
    {
        // The lock covers only this read. CreateSecondary takes the same lock when it registers
        // the copy, so holding it any longer would deadlock.
        std::lock_guard state(Mixer::Instance().StateLock());
        volume = m_volume;
    }
    return CreateSecondary(m_flags, m_memory, volume);
}

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDirectSoundBuffer || (iid == IID_IDirectSoundBuffer8 && !IsPrimary())) {
        *object = static_cast<IDirectSoundBuffer8*>(this);
    } else if (iid == IID_IDirectSoundNotify && !IsPrimary() && (m_flags & DSBCAPS_CTRLPOSITIONNOTIFY) != 0) {
        *object = static_cast<IDirectSoundNotify*>(&m_notifyPort);
    } else {
        return E_NOINTERFACE;
    }
    // The notify port forwards its counting to this buffer, so one count serves both interfaces
    // and either pointer keeps the buffer alive.
    AddRef();
    return DS_OK;
}

ULONG SoundBuffer::AddRef()
{
    return ++m_references;
}

ULONG SoundBuffer::Release()
{
    const ULONG left = --m_references;
    if (left == 0) {
        if (!IsPrimary()) {
            // Must come before the delete and without the state lock held, because Unregister
            // takes that lock to wait out a running mix.
            Mixer::Instance().Unregister(this);
        }
        delete this;
    }
    return left;
}

DWORD SoundBuffer::PlayCursorLocked() const
{
    // The fraction is dropped: position 10.5 with 4-byte frames reports byte 40.
    return static_cast<DWORD>(m_position >> 32) * BlockAlign();
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    DWORD play = 0;
    DWORD write = 0;
    if (!IsPrimary()) {
        Mixer& mixer = Mixer::Instance();
        std::lock_guard state(mixer.StateLock());
        play = PlayCursorLocked();
        write = play;
        if (m_playing) {
            // The mixer reads up to one period ahead of the play cursor.
            const std::uint64_t ahead = (static_cast<std::uint64_t>(Mixer::kChunkFrames) * m_memory->format.nSamplesPerSec +
                                         mixer.OutputRateLocked() - 1) / mixer.OutputRateLocked();
            // The distance is rounded up to whole source frames: 1024 output frames at 44100 Hz
            // use 512 frames of a 22050 Hz buffer. Capping it at one frame less than the buffer
            // stops the write cursor from lapping the play cursor.
            const DWORD aheadFrames = static_cast<DWORD>(std::min<std::uint64_t>(ahead, FrameCount() - 1));
            write = (play + aheadFrames * BlockAlign()) % SizeBytes();
        }
    }
    if (playCursor != nullptr) {
        *playCursor = play;
    }
    if (writeCursor != nullptr) {
        *writeCursor = write;
    }
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume)
{
    if (volume == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // The primary buffer is created without the volume flag, so it gets this answer too.
    if ((m_flags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    *volume = m_volume;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status)
{
    if (status == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    // A lost buffer reports only that; losing it has already stopped it, and Play refuses until
    // Restore.
    if (!IsPrimary() && m_memory->lost) {
        *status = DSBSTATUS_BUFFERLOST;
        return DS_OK;
    }
    *status = 0;
    if (m_playing) {
        *status = DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0);
    }
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** audioPtr1, DWORD* audioBytes1, void** audioPtr2,
                          DWORD* audioBytes2, DWORD flags)
{
    if (IsPrimary()) {
        return DSERR_PRIOLEVELNEEDED;  // writing the primary buffer is not offered
    }
    if (audioPtr1 == nullptr || audioBytes1 == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
        // Done before the lock below, since GetCurrentPosition takes the same lock. The caller's
        // offset is replaced by the write cursor.
        GetCurrentPosition(nullptr, &offset);
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    if (m_memory->lost) {
        return DSERR_BUFFERLOST;
    }
    const DWORD size = SizeBytes();
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) {
        return DSERR_INVALIDPARAM;
    }
    // A range past the end continues at the start: with 1000 bytes, offset 900 and 300 bytes, the
    // first part is 100 bytes and the wrapped part 200. The pointers lead straight into the shared
    // memory, so duplicates hear what is written.
    const DWORD first = std::min(bytes, size - offset);
    // Without a second pointer the wrapped part is dropped, and the caller sees the shorter length
    // in audioBytes1.
    const DWORD wrapped = audioPtr2 != nullptr ? bytes - first : 0;
    *audioPtr1 = m_memory->bytes.data() + offset;
    *audioBytes1 = first;
    if (audioPtr2 != nullptr) {
        *audioPtr2 = wrapped != 0 ? m_memory->bytes.data() : nullptr;
    }
    if (audioBytes2 != nullptr) {
        *audioBytes2 = wrapped;
    }
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* audioPtr1, DWORD audioBytes1, void* audioPtr2, DWORD audioBytes2)
{
    if (IsPrimary()) {
        return DSERR_PRIOLEVELNEEDED;
    }
    // There is nothing to copy back, so this only checks that the ranges could have come from
    // Lock. No lock is needed because the vector keeps its size and address after creation.
    const BYTE* begin = m_memory->bytes.data();
    const BYTE* end = begin + m_memory->bytes.size();
    const auto* first = static_cast<const BYTE*>(audioPtr1);
    const bool firstInside = first != nullptr && first >= begin && first < end &&
                             audioBytes1 <= static_cast<std::size_t>(end - first);
    // A second part either is absent with 0 bytes or begins at the start of the buffer.
    const bool secondInside = audioPtr2 == nullptr ? audioBytes2 == 0
                                                   : audioPtr2 == begin && audioBytes2 <= m_memory->bytes.size();
    return firstInside && secondInside ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags)
{
    if (reserved != 0 || priority != 0) {
        return DSERR_INVALIDPARAM;
    }
    if (IsPrimary() && (flags & DSBPLAY_LOOPING) == 0) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    if (!IsPrimary() && m_memory->lost) {
        return DSERR_BUFFERLOST;
    }
    // The position is left alone, so play resumes where Stop left it, and a call on a playing
    // buffer changes only the looping.
    m_playing = true;
    m_looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position)
{
    if (IsPrimary()) {
        return DSERR_INVALIDCALL;
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    if (position >= SizeBytes()) {
        return DSERR_INVALIDPARAM;
    }
    // Rounds down to a whole frame and clears the fraction: byte 10 with 4-byte frames becomes
    // frame 2, which is byte 8.
    m_position = static_cast<std::uint64_t>(position / BlockAlign()) << 32;
    return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    if (!IsPrimary()) {
        return DSERR_INVALIDCALL;
    }
    // Secondary buffers have a null m_level, so the primary check above has to come first.
    if (m_level->load() < DSSCL_PRIORITY) {
        return DSERR_PRIOLEVELNEEDED;
    }
    if (format == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (!IsSupportedPcm(*format)) {
        return DSERR_BADFORMAT;
    }
    // This changes the one mixer of the process, so it affects the buffers of other devices as
    // well. The state lock must not be held here, as SetOutputFormat takes it after the device
    // lock.
    return Mixer::Instance().SetOutputFormat(format->nSamplesPerSec, format->nChannels) ? DS_OK : DSERR_NODRIVER;
}

HRESULT SoundBuffer::SetVolume(LONG volume)
{
    if ((m_flags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
        return DSERR_INVALIDPARAM;
    }
    // Computed before the lock, so the mixing does not wait for it. Volume and gain then change
    // together.
    const float gain = GainOfVolume(volume);
    std::lock_guard state(Mixer::Instance().StateLock());
    m_volume = volume;
    m_gain = gain;
    return DS_OK;
}

HRESULT SoundBuffer::Stop()
{
    std::lock_guard state(Mixer::Instance().StateLock());
    StopLocked();
    return DS_OK;
}

void SoundBuffer::StopLocked()
{
    // Stopping a stopped buffer signals nothing, so the stop events fire once for each play that
    // ends.
    if (!m_playing) {
        return;
    }
    m_playing = false;
    for (HANDLE event : m_stopEvents) {
        SetEvent(event);
    }
}

HRESULT SoundBuffer::Restore()
{
    if (IsPrimary()) {
        return DS_OK;
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    // The flag is shared, so the first of several duplicates to restore clears the memory and the
    // later ones leave newly written samples alone. The old samples are gone and nothing starts
    // playing again by itself.
    if (m_memory->lost) {
        std::fill(m_memory->bytes.begin(), m_memory->bytes.end(), SilenceByte(m_memory->format));
        m_memory->lost = false;
    }
    return DS_OK;
}

HRESULT SoundBuffer::NotifyPort::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions)
{
    return m_owner.SetNotificationPositions(count, positions);
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions)
{
    // A count of 0 is valid, even with a null array, and removes the notifications set before.
    if (count > 0 && positions == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard state(Mixer::Instance().StateLock());
    if (m_playing) {
        return DSERR_INVALIDCALL;
    }
    // All entries are checked before the old lists are cleared, so a bad one leaves the earlier
    // notifications in force.
    for (DWORD i = 0; i < count; ++i) {
        if (positions[i].hEventNotify == nullptr ||
            (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= SizeBytes())) {
            return DSERR_INVALIDPARAM;
        }
    }
    m_positions.clear();
    m_stopEvents.clear();
    for (DWORD i = 0; i < count; ++i) {
        if (positions[i].dwOffset == DSBPN_OFFSETSTOP) {
            m_stopEvents.push_back(positions[i].hEventNotify);
        } else {
            m_positions.push_back(positions[i]);
        }
    }
    // SignalPassedLocked searches this list by offset and relies on the order. The stable sort
    // keeps entries with equal offsets in the caller's order.
    std::stable_sort(m_positions.begin(), m_positions.end(),
                     [](const DSBPOSITIONNOTIFY& a, const DSBPOSITIONNOTIFY& b) { return a.dwOffset < b.dwOffset; });
    return DS_OK;
}

void SoundBuffer::MixLocked(float* accumulator, std::size_t frames, DWORD outputRate)
{
    if (!m_playing || IsPrimary()) {
        return;
    }
    // The step is source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz
    // gives 0x80000000, half a frame.
    const std::uint64_t step = (static_cast<std::uint64_t>(m_memory->format.nSamplesPerSec) << 32) / outputRate;
    // Read before mixing, because MixFramesLocked moves the position.
    const DWORD fromByte = PlayCursorLocked();
    bool ended = false;
    std::uint64_t passedFrames = 0;
    // The format is chosen once per call, so the sample loop runs without testing it for each
    // frame.
    const bool wide = m_memory->format.wBitsPerSample == 16;
    if (m_memory->format.nChannels == 2) {
        passedFrames = wide ? MixFramesLocked<16, 2>(accumulator, frames, step, ended)
                            : MixFramesLocked<8, 2>(accumulator, frames, step, ended);
    } else {
        passedFrames = wide ? MixFramesLocked<16, 1>(accumulator, frames, step, ended)
                            : MixFramesLocked<8, 1>(accumulator, frames, step, ended);
    }
    // Comes before the stop below, so offsets reached at the end are signalled ahead of the stop
    // events.
    SignalPassedLocked(fromByte, passedFrames * BlockAlign());
    if (ended) {
        m_position = 0;  // a one-shot play that ran to its end starts over at 0
        StopLocked();
    }
}

// Linear interpolation between neighbouring frames; at equal rates every fraction is 0 and the
// samples pass unchanged (apart from the gain).
template <int Bits, int Channels>
std::uint64_t SoundBuffer::MixFramesLocked(float* accumulator, std::size_t frames, std::uint64_t step, bool& ended)
{
    const BYTE* data = m_memory->bytes.data();
    const std::uint32_t count = FrameCount();
    const std::uint64_t end = static_cast<std::uint64_t>(count) << 32;
    const std::uint32_t startFrame = static_cast<std::uint32_t>(m_position >> 32);
    const float gain = m_gain;
    std::uint64_t position = m_position;
    std::uint64_t wraps = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint32_t frame = static_cast<std::uint32_t>(position >> 32);
        const std::uint32_t fraction = static_cast<std::uint32_t>(position);
        StereoFrame sample = ReadFrame<Bits, Channels>(data, frame);
        if (fraction != 0) {
            // The last frame blends into frame 0 when looping. A one-shot blends it with itself,
            // which holds the value and avoids reading past the end.
            const std::uint32_t next = frame + 1 < count ? frame + 1 : (m_looping ? 0 : frame);
            const StereoFrame following = ReadFrame<Bits, Channels>(data, next);
            // A fraction of 0x80000000 weighs 0.5, so halfway between samples 100 and 200 the
            // result is 150.
            const float weight = static_cast<float>(fraction) * kFractionScale;
            sample.left += (following.left - sample.left) * weight;
            sample.right += (following.right - sample.right) * weight;
        }
        accumulator[2 * i] += sample.left * gain;
        accumulator[2 * i + 1] += sample.right * gain;
        position += step;
        if (position >= end) {
            if (!m_looping) {
                ended = true;
                // Reports the frames left from the start, 10 for a start at 90 of 100. m_position
                // is not stored on this path; MixLocked resets it. The rest of the accumulator
                // gets nothing from this buffer.
                return count - startFrame;
            }
            // Division rather than one subtraction, since a large step can pass a tiny buffer
            // several times: position 9 in 4 frames adds 2 wraps and leaves 1.
            wraps += position / end;
            position %= end;
        }
    }
    m_position = position;
    // With 100 frames, a start at 90 and one wrap ending at 15, this gives 100 + 15 - 90 = 25
    // frames passed.
    return wraps * count + (position >> 32) - startFrame;
}

// Every notification whose offset lies in the passed bytes, in the order the cursor met them.
void SoundBuffer::SignalPassedLocked(DWORD fromByte, std::uint64_t passedBytes) const
{
    if (passedBytes == 0 || m_positions.empty()) {
        return;
    }
    const DWORD size = SizeBytes();
    const std::size_t count = m_positions.size();
    // Finds the first notification at or after the starting byte. If there is none, start equals
    // count and the modulo in the loop leads back to the first entry.
    const auto firstAhead = std::lower_bound(m_positions.begin(), m_positions.end(), fromByte,
                                             [](const DSBPOSITIONNOTIFY& p, DWORD offset) { return p.dwOffset < offset; });
    const std::size_t start = static_cast<std::size_t>(firstAhead - m_positions.begin());
    for (std::size_t k = 0; k < count; ++k) {
        const DSBPOSITIONNOTIFY& notify = m_positions[(start + k) % count];
        // Distance ahead in play direction: with 1000 bytes, from 900 to offset 100 it is 100 +
        // 1000 - 900 = 200.
        const DWORD distance = notify.dwOffset >= fromByte ? notify.dwOffset - fromByte : notify.dwOffset + size - fromByte;
        // Distances only grow in this order, so the first one out of reach ends the search. An
        // offset exactly at the new cursor waits for the next pass, where its distance is 0, and
        // so is not signalled twice.
        if (distance >= passedBytes) {
            break;
        }
        // The loop visits an entry once, so its event is set at most once per call even if the
        // cursor laps the buffer.
        SetEvent(notify.hEventNotify);
    }
}

void SoundBuffer::LoseLocked()
{
    if (IsPrimary()) {
        return;
    }
    // Duplicates set the same flag again without harm, but each has its own play state to stop.
    m_memory->lost = true;
    StopLocked();
}

}  // namespace dsound
