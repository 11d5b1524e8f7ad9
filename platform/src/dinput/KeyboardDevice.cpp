/*
 * Keeps a table of key states and an optional queue of key events, both filled by OnKey from SDL's
 * events. The table follows the keys at all times, while events are queued only when the device is
 * acquired and a buffer size is set. GetDeviceState copies the table and GetDeviceData empties the
 * queue, both under the mutex that OnKey takes.
 */
#include "KeyboardDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/keys.h"

// SetDataFormat recognises this format by its address, so the object list can stay empty.
// GetDeviceState takes the required state size, 256 bytes, from here.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256, 0, nullptr};

namespace dinput {

namespace {

constexpr BYTE kKeyDown = 0x80;

}  // namespace

HRESULT KeyboardDevice::GetCapabilities(DIDEVCAPS* caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS)) {
        return DIERR_INVALIDPARAM;
    }
    int count = 0;
    KeyCodeTable(&count);
    *caps = DIDEVCAPS{};
    caps->dwSize = sizeof(DIDEVCAPS);
    caps->dwFlags = DIDC_ATTACHED;
    caps->dwDevType = DI8DEVTYPE_KEYBOARD;
    caps->dwButtons = static_cast<DWORD>(count);
    return DI_OK;
}

HRESULT KeyboardDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, DWORD)
{
    return DIERR_UNSUPPORTED;
}

HRESULT KeyboardDevice::SetProperty(const GUID& property, const DIPROPHEADER* header)
{
    if (!(property == DIPROP_BUFFERSIZE)) {
        return DIERR_UNSUPPORTED;
    }
    if (header == nullptr || header->dwSize != sizeof(DIPROPDWORD) || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
        header->dwHow != DIPH_DEVICE || header->dwObj != 0) {
        return DIERR_INVALIDPARAM;
    }
    std::lock_guard lock(m_mutex);
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    // The size counts events, and 0 turns buffering off. It changes only while the queue is empty,
    // since giving up the device clears it.
    m_bufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    return DI_OK;
}

HRESULT KeyboardDevice::GetDeviceState(DWORD size, void* state)
{
    if (state == nullptr || size != c_dfDIKeyboard.dwDataSize) {
        return DIERR_INVALIDPARAM;
    }
    std::lock_guard lock(m_mutex);
    if (const HRESULT readable = ReadableLocked(); FAILED(readable)) {
        return readable;
    }
    std::memcpy(state, m_keys.data(), m_keys.size());
    return DI_OK;
}

HRESULT KeyboardDevice::GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags)
{
    // Peeking (flags) is not offered.
    if (objectDataSize != sizeof(DIDEVICEOBJECTDATA) || count == nullptr || flags != 0) {
        return DIERR_INVALIDPARAM;
    }
    std::lock_guard lock(m_mutex);
    if (m_bufferSize == 0) {
        return DIERR_NOTBUFFERED;
    }
    if (const HRESULT readable = ReadableLocked(); FAILED(readable)) {
        *count = 0;
        return readable;
    }
    // With 10 events queued and a count of 4, the oldest 4 are handed over and 6 remain. A null
    // data pointer discards those 4 without copying.
    const DWORD taken = std::min<DWORD>(*count, static_cast<DWORD>(m_events.size()));
    if (data != nullptr) {
        std::copy_n(m_events.begin(), taken, data);
    }
    m_events.erase(m_events.begin(), m_events.begin() + taken);
    *count = taken;
    // An overflow is reported once, together with the events that survived it.
    const bool overflowed = m_overflow;
    m_overflow = false;
    return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
}

HRESULT KeyboardDevice::SetDataFormat(const DIDATAFORMAT* format)
{
    if (format != &c_dfDIKeyboard) {
        return DIERR_INVALIDPARAM;
    }
    std::lock_guard lock(m_mutex);
    if (m_acquired) {
        return DIERR_ACQUIRED;
    }
    m_formatSet = true;
    return DI_OK;
}

HRESULT KeyboardDevice::Poll()
{
    return DI_NOEFFECT;
}

// This runs on acquiring and on giving up, so no event carries over between acquisitions. The key
// table is left alone.
void KeyboardDevice::OnAcquiredLocked()
{
    m_events.clear();
    m_overflow = false;
}

void KeyboardDevice::OnKey(const SDL_KeyboardEvent& event)
{
    // The system's key repeat is not a key event of the keyboard.
    const KeyCode* key = FindKeyOfActiveLayout(event.keysym.scancode);
    if (event.repeat != 0 || key == nullptr) {
        return;
    }
    const BYTE value = event.type == SDL_KEYDOWN ? kKeyDown : 0;
    std::lock_guard lock(m_mutex);
    // Updating the table even while not acquired lets the first read after Acquire show keys that
    // are already held.
    m_keys[key->scanCode] = value;
    if (!m_acquired || m_bufferSize == 0) {
        return;
    }
    // A full queue drops its oldest event: with a size of 2, events A, B, C leave B and C.
    if (m_events.size() >= m_bufferSize) {
        m_events.pop_front();
        m_overflow = true;
    }
    // The sequence number orders events with equal timestamps, and a dropped event leaves a gap in
    // it.
    m_events.push_back({key->scanCode, value, event.timestamp, m_sequence++, 0});
}

}  // namespace dinput
