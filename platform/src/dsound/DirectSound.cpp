// The device object: it makes buffers and keeps the cooperative level. All devices share the one
// mixer, whose output is open while any device exists.
#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include "Mixer.h"
#include "PcmFormat.h"
#include "SoundBuffer.h"
#include "platform/dsound.h"
#include "platform/testing.h"

namespace dsound {

namespace {

// Secondary buffers hold whole frames: a size between two frames grows to the next one.
DWORD WholeFrames(DWORD bytes, WORD blockAlign)
{
    // Adding blockAlign - 1 before the division rounds up: 5 bytes in 4-byte frames give 8 / 4 * 4
    // = 8, while 8 bytes give 11 / 4 * 4 = 8 and stay as they are. blockAlign must not be 0, which
    // IsSupportedPcm has ruled out before this is reached.
    return (bytes + blockAlign - 1) / blockAlign * blockAlign;
}

std::shared_ptr<SampleMemory> MakeMemory(const WAVEFORMATEX& format, DWORD bytes)
{
    // A failed allocation becomes a null result here, so no exception crosses the COM interface
    // and CreateSoundBuffer can report DSERR_OUTOFMEMORY.
    try {
        auto memory = std::make_shared<SampleMemory>();
        memory->bytes.assign(WholeFrames(bytes, format.nBlockAlign), SilenceByte(format));
        memory->format = format;
        // Only the fixed part of the caller's format is copied, so the copy must not claim extra
        // bytes behind it.
        memory->format.cbSize = 0;
        memory->lost = false;
        return memory;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

class DirectSoundDevice final : public IDirectSound8 {
public:
    // The level starts at 0, which means not set. It is shared rather than a plain member because
    // a primary buffer still held by a caller can outlive the device and reads the level in
    // SetFormat.
    DirectSoundDevice() : m_level(std::make_shared<std::atomic<DWORD>>(0)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        if (iid == IID_IUnknown || iid == IID_IDirectSound || iid == IID_IDirectSound8) {
            *object = static_cast<IDirectSound8*>(this);
            AddRef();
            return DS_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0) {
            // This drops the device's own reference only; a primary buffer that a caller still
            // holds lives on.
            if (m_primary != nullptr) {
                m_primary->Release();
            }
            // Balances the AddDevice call in DirectSoundCreate8; the last device to go closes the
            // output.
            Mixer::Instance().RemoveDevice();
            delete this;
        }
        return left;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer) override
    {
        if (outer != nullptr) {
            return DSERR_NOAGGREGATION;
        }
        if (description == nullptr || buffer == nullptr || description->dwSize != sizeof(DSBUFFERDESC)) {
            return DSERR_INVALIDPARAM;
        }
        *buffer = nullptr;
        if (m_level->load() == 0) {
            return DSERR_PRIOLEVELNEEDED;  // no cooperative level set yet
        }
        if ((description->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
            return HandOutPrimary(*description, buffer);
        }
        const WAVEFORMATEX* format = description->lpwfxFormat;
        if (format == nullptr || description->dwBufferBytes < DSBSIZE_MIN || description->dwBufferBytes > DSBSIZE_MAX) {
            return DSERR_INVALIDPARAM;
        }
        // This has to come before MakeMemory, which divides by nBlockAlign.
        if (!IsSupportedPcm(*format)) {
            return DSERR_BADFORMAT;
        }
        std::shared_ptr<SampleMemory> memory = MakeMemory(*format, description->dwBufferBytes);
        // The new buffer starts with one reference, which passes to the caller. It is already
        // registered with the mixer but stays silent until Play.
        SoundBuffer* created = memory != nullptr ? SoundBuffer::CreateSecondary(description->dwFlags, memory, DSBVOLUME_MAX)
                                                 : nullptr;
        if (created == nullptr) {
            return DSERR_OUTOFMEMORY;
        }
        *buffer = created;
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override
    {
        if (original == nullptr || duplicate == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        *duplicate = nullptr;
        // Every buffer handed out is one of ours.
        auto* source = static_cast<SoundBuffer*>(original);
        // A primary buffer has no sample memory that a duplicate could share.
        if (source->IsPrimary()) {
            return DSERR_INVALIDCALL;
        }
        SoundBuffer* copy = source->Duplicate();
        if (copy == nullptr) {
            return DSERR_OUTOFMEMORY;
        }
        *duplicate = copy;
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override
    {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) {
            return DSERR_INVALIDPARAM;
        }
        // The primary buffer holds the same atomic, so its SetFormat sees the new level at once.
        m_level->store(level);
        return DS_OK;
    }

    HRESULT Compact() override { return m_level->load() >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED; }

private:
    // One primary buffer per device; asking again hands out the same one.
    HRESULT HandOutPrimary(const DSBUFFERDESC& description, IDirectSoundBuffer** buffer)
    {
        if (description.dwBufferBytes != 0 || description.lpwfxFormat != nullptr) {
            return DSERR_INVALIDPARAM;
        }
        // Without the lock, two threads asking at the same time could each create a primary
        // buffer.
        std::lock_guard guard(m_primaryLock);
        if (m_primary == nullptr) {
            m_primary = SoundBuffer::CreatePrimary(m_level);
            if (m_primary == nullptr) {
                return DSERR_OUTOFMEMORY;
            }
        }
        // The reference from creation stays with the device and this one goes to the caller, so a
        // first request leaves the count at 2.
        m_primary->AddRef();
        *buffer = m_primary;
        return DS_OK;
    }

    std::atomic<ULONG> m_references{1};
    CooperativeLevel m_level;
    std::mutex m_primaryLock;
    SoundBuffer* m_primary = nullptr;  // the device's own reference
};

}  // namespace

}  // namespace dsound

HRESULT DirectSoundCreate8(const GUID* deviceGuid, IDirectSound8** device, IUnknown* outer)
{
    if (device == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *device = nullptr;
    if (outer != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    // Only the default device exists here, named by a null pointer or by GUID_NULL.
    if (deviceGuid != nullptr && !(*deviceGuid == GUID_NULL)) {
        return DSERR_NODRIVER;
    }
    // The output is opened before the object exists, so a failed allocation below has to give this
    // count back itself; otherwise the final Release does it.
    if (!dsound::Mixer::Instance().AddDevice()) {
        return DSERR_NODRIVER;
    }
    auto* created = new (std::nothrow) dsound::DirectSoundDevice;
    if (created == nullptr) {
        dsound::Mixer::Instance().RemoveDevice();
        return DSERR_OUTOFMEMORY;
    }
    *device = created;
    return DS_OK;
}

void PlatformSetManualSoundMixing(bool manual)
{
    dsound::Mixer::Instance().SetManualMixing(manual);
}

void PlatformMixSound(std::int16_t* out, std::size_t frames)
{
    // Runs on the calling thread and advances the buffers by the frames asked for. The array needs
    // room for frames times the output's channel count.
    dsound::Mixer::Instance().Mix(out, frames);
}

void PlatformLoseSoundBuffers()
{
    dsound::Mixer::Instance().LoseAllBuffers();
}
