// A DirectSound buffer: the primary buffer (the output's format) or a secondary buffer with its
// memory, play cursor, volume and position notifications. Duplicates share the memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dsound.h"

namespace dsound {

// The samples, shared by a buffer and its duplicates; lost and restored as one.
struct SampleMemory {
    std::vector<BYTE> bytes;
    WAVEFORMATEX format;
    bool lost;
};

// The cooperative level of the device that made a primary buffer.
using CooperativeLevel = std::shared_ptr<std::atomic<DWORD>>;

class SoundBuffer final : public IDirectSoundBuffer8 {
public:
    static SoundBuffer* CreatePrimary(CooperativeLevel level);
    // Null when memory runs out.
    static SoundBuffer* CreateSecondary(DWORD flags, std::shared_ptr<SampleMemory> memory, LONG volume);
    // A secondary buffer on the same memory, stopped at position 0, with this buffer's volume.
    SoundBuffer* Duplicate();

    bool IsPrimary() const { return m_memory == nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** audioPtr1, DWORD* audioBytes1, void** audioPtr2, DWORD* audioBytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* audioPtr1, DWORD audioBytes1, void* audioPtr2, DWORD audioBytes2) override;
    HRESULT Restore() override;

    // With the mixer's state lock held: adds frames of output (stereo, at outputRate) to the
    // accumulator and moves the cursor, signalling the notifications it passes.
    void MixLocked(float* accumulator, std::size_t frames, DWORD outputRate);
    // With the mixer's state lock held: the memory is lost and a playing buffer stops.
    void LoseLocked();

    ~SoundBuffer();

private:
    class NotifyPort final : public IDirectSoundNotify {
    public:
        explicit NotifyPort(SoundBuffer& owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override { return m_owner.QueryInterface(iid, object); }
        ULONG AddRef() override { return m_owner.AddRef(); }
        ULONG Release() override { return m_owner.Release(); }
        HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override;

    private:
        SoundBuffer& m_owner;
    };

    SoundBuffer(DWORD flags, std::shared_ptr<SampleMemory> memory, CooperativeLevel level, LONG volume);

    DWORD SizeBytes() const { return static_cast<DWORD>(m_memory->bytes.size()); }
    DWORD BlockAlign() const { return m_memory->format.nBlockAlign; }
    DWORD FrameCount() const { return SizeBytes() / BlockAlign(); }
    DWORD PlayCursorLocked() const;
    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);
    template <int Bits, int Channels>
    std::uint64_t MixFramesLocked(float* accumulator, std::size_t frames, std::uint64_t step, bool& ended);
    void SignalPassedLocked(DWORD fromByte, std::uint64_t passedBytes) const;
    void StopLocked();

    std::atomic<ULONG> m_references{1};
    const DWORD m_flags;
    const std::shared_ptr<SampleMemory> m_memory;  // null for the primary buffer
    const CooperativeLevel m_level;                // the primary buffer's device
    NotifyPort m_notifyPort{*this};

    // Guarded by the mixer's state lock.
    std::uint64_t m_position = 0;  // frames in the upper 32 bits, a fraction of a frame below
    bool m_playing = false;
    bool m_looping = false;
    LONG m_volume;
    float m_gain;
    std::vector<DSBPOSITIONNOTIFY> m_positions;  // sorted by offset
    std::vector<HANDLE> m_stopEvents;
};

}  // namespace dsound
