/*
 * Reads keyboard and controller through DirectInput 8 and answers whether a key slot or direction
 * is held, newly pressed or newly released. Initialize stores the bindings, fills unbound slots
 * and creates the devices. Update then takes a snapshot of the input and keeps the previous one,
 * and the query methods just compare the two, so Update should run once per frame before them.
 * Keyboard and controller share slot numbers, and their answers are joined with "or". When setup
 * fails, the object stays uninitialised and queries answer false or 0.
 */
#include "KeyInputDerived.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "Factory.h"
#include "LibraryState.h"
#include "Vemo.h"
#include "platform/mmsystem.h"

namespace {

// Sixteen different candidates face fifteen other key slots, so FillDefaults finds a free one in
// any case.
constexpr BYTE kDefaultKeys[] = {DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8,
                                 DIK_9, DIK_0, DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F};
// Slots 0 to 11 are actions with a key and a button; the directions have keys from slot 12 on and
// use the axes instead of buttons.
constexpr int kActionKeyCount = 12;
constexpr int kUpKey = 12;
constexpr BYTE kButtonDown = 0x80;
constexpr LONG kAxisMin = -1000;
constexpr LONG kAxisMax = 1000;
// From 500 on (in either sign) an axis points its way; from -499 to 499 it rests.
constexpr LONG kAxisThreshold = 500;

// Key slots from the bound count up to 11 take defaults: the first candidate key that no other
// key slot holds, and the smallest button number that no slot before it holds.
void FillDefaults(KeyInputBindings& bindings, BYTE boundCount)
{
    for (int slot = boundCount; slot < kActionKeyCount; ++slot) {
        for (const BYTE candidate : kDefaultKeys) {
            bool held = false;
            // The comparison covers all 16 slots, including the direction keys at 12 to 15, so a
            // default cannot collide with them.
            for (int other = 0; other < 16; ++other) {
                held = held || (other != slot && bindings.keys[other] == candidate);
            }
            if (!held) {
                bindings.keys[slot] = candidate;
                break;
            }
        }
        BYTE button = 0;
        // Later slots are ignored because their buttons are about to be replaced. With two bound
        // buttons 0 and 2, slot 2 gets 1 and slot 3 gets 3.
        while (std::find(bindings.buttons, bindings.buttons + slot, button) != bindings.buttons + slot) {
            ++button;
        }
        bindings.buttons[slot] = button;
    }
}

// Sorts a copy to bring equal values together, since the order of the original is the slot order
// and must stay.
template <std::size_t N>
bool HasDuplicates(const BYTE (&values)[N])
{
    BYTE sorted[N];
    std::copy(values, values + N, sorted);
    std::sort(sorted, sorted + N);
    return std::adjacent_find(sorted, sorted + N) != sorted + N;
}

}  // namespace

// With a boundCount of 4, the passed keys and buttons of slots 4 to 11 give way to defaults, while
// the direction keys 12 to 15 are used as passed. What the caller wants is stored apart from what
// is in use, so that Reinitialize can start from the same wishes.
HRESULT CKeyInputDerived::Initialize(HINSTANCE instance, bool useKeyboard, bool useController, int boundCount,
                                     unsigned char key0, unsigned char key1, unsigned char key2,
                                     unsigned char key3, unsigned char key4, unsigned char key5,
                                     unsigned char key6, unsigned char key7, unsigned char key8,
                                     unsigned char key9, unsigned char key10, unsigned char key11,
                                     unsigned char key12, unsigned char key13, unsigned char key14,
                                     unsigned char key15, unsigned char button0, unsigned char button1,
                                     unsigned char button2, unsigned char button3, unsigned char button4,
                                     unsigned char button5, unsigned char button6, unsigned char button7,
                                     unsigned char button8, unsigned char button9, unsigned char button10,
                                     unsigned char button11)
{
    m_instance = instance;
    m_wantKeyboard = useKeyboard;
    m_wantController = useController;
    m_boundCount = static_cast<BYTE>(boundCount);
    const KeyInputBindings bindings = {
        {key0, key1, key2, key3, key4, key5, key6, key7, key8, key9, key10, key11, key12, key13, key14, key15},
        {button0, button1, button2, button3, button4, button5, button6, button7, button8, button9, button10,
         button11}};
    return InitializeWith(bindings);
}

// Drops the old devices before it checks anything, so a rejected binding leaves the object without
// input rather than with its former devices. Reinitialize passes m_bindings itself, which makes
// the assignment below a self-assignment.
HRESULT CKeyInputDerived::InitializeWith(const KeyInputBindings& bindings)
{
    ReleaseDevices();
    // Copied afresh at each start, because CreateDevices may switch from controller to keyboard.
    m_useKeyboard = m_wantKeyboard;
    m_useController = m_wantController;
    m_bindings = bindings;
    FillDefaults(m_bindings, m_boundCount);
    // Checked after the defaults are in, over all keys and all buttons. The -1 counts as a failure
    // like E_FAIL but can be told apart from it.
    if (HasDuplicates(m_bindings.keys) || HasDuplicates(m_bindings.buttons)) {
        return -1;
    }
    if (!m_wantKeyboard && !m_wantController) {
        return E_FAIL;
    }
    const HRESULT result = CreateDevices();
    if (SUCCEEDED(result)) {
        // Set after full success; devices left by a failed attempt stay unused until
        // ReleaseDevices frees them.
        m_initialised = true;
    }
    return result;
}

// The controller is looked for first, because the result decides whether the keyboard is needed.
// Both devices come from m_input, so it has to exist before either.
HRESULT CKeyInputDerived::CreateDevices()
{
    HRESULT result = DirectInput8Create(m_instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                        reinterpret_cast<void**>(&m_input), nullptr);
    if (FAILED(result)) {
        return result;
    }
    if (m_useController) {
        if (joyGetNumDevs() != 0) {
            result = m_input->EnumDevices(DI8DEVCLASS_GAMECTRL, &CKeyInputDerived::TakeController, this,
                                          DIEDFL_ATTACHEDONLY);
            if (FAILED(result)) {
                return result;
            }
        }
        // Without a controller the keyboard serves, wanted or not.
        if (m_controller == nullptr) {
            m_useController = false;
            m_useKeyboard = true;
        }
    }
    if (m_useKeyboard) {
        result = SetUpKeyboard();
        if (FAILED(result)) {
            return result;
        }
    }
    if (m_useController) {
        result = SetUpController();
    }
    return result;
}

// Enumeration callback that keeps the first attached controller that can be created. A failed
// creation moves on to the next one, a success stops the search; if none works, m_controller stays
// null and CreateDevices falls back to the keyboard.
BOOL CKeyInputDerived::TakeController(const DIDEVICEINSTANCEA* instance, void* self)
{
    auto* input = static_cast<CKeyInputDerived*>(self);
    if (input->m_controller != nullptr) {
        input->m_controller->Release();
        input->m_controller = nullptr;
    }
    if (FAILED(input->m_input->CreateDevice(instance->guidInstance, &input->m_controller, nullptr))) {
        input->m_controller = nullptr;
        return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
}

// Sets the keyboard up for buffered events instead of a state read, so that UpdateKeyboard gets
// the changes since the last read. The first failing step skips the rest and its error is
// returned.
HRESULT CKeyInputDerived::SetUpKeyboard()
{
    HRESULT result = m_input->CreateDevice(GUID_SysKeyboard, &m_keyboard, nullptr);
    if (SUCCEEDED(result)) {
        result = m_keyboard->SetDataFormat(&c_dfDIKeyboard);
    }
    if (SUCCEEDED(result)) {
        result = m_keyboard->SetCooperativeLevel(g_library.window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
    }
    if (SUCCEEDED(result)) {
        // DirectInput refuses a new buffer size on an acquired device, so this has to come before
        // Acquire.
        const DIPROPDWORD bufferSize = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, kEventBufferSize};
        result = m_keyboard->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph);
    }
    if (FAILED(result)) {
        return result;
    }
    m_keyboard->Acquire();  // fails while the window is inactive; Update acquires again
    std::memset(m_keysNow, 0, sizeof m_keysNow);
    std::memset(m_keysBefore, 0, sizeof m_keysBefore);
    m_lastEventCount = 0;
    return result;
}

// Describes PadState to DirectInput so that a read fills it directly: two axes, then the bound
// buttons in slot order. Format, cooperative level and axis range must all be set before Acquire.
HRESULT CKeyInputDerived::SetUpController()
{
    DIDEVCAPS caps{};
    caps.dwSize = sizeof caps;
    HRESULT result = m_controller->GetCapabilities(&caps);
    if (FAILED(result)) {
        return result;
    }
    // Such devices deliver fresh data only after Poll, which UpdateController then calls first.
    m_controllerNeedsPolling = (caps.dwFlags & (DIDC_POLLEDDEVICE | DIDC_POLLEDDATAFORMAT)) != 0;

    // The buttons are optional so that a controller with fewer buttons than bound still serves;
    // a missing button reads as never pressed.
    m_padObjects[0] = {&GUID_XAxis, offsetof(PadState, x), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    m_padObjects[1] = {&GUID_YAxis, offsetof(PadState, y), DIDFT_AXIS | DIDFT_ANYINSTANCE, 0};
    for (int slot = 0; slot < kButtonCount; ++slot) {
        // The physical button number is resolved here once. If slot 3 is bound to button 7, the
        // state of button 7 lands in buttons[3], and later code uses slot numbers alone.
        m_padObjects[2 + slot] = {&GUID_Button, static_cast<DWORD>(offsetof(PadState, buttons) + slot),
                                  DIDFT_BUTTON | DIDFT_MAKEINSTANCE(m_bindings.buttons[slot]) | DIDFT_OPTIONAL, 0};
    }
    m_padFormat = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, sizeof(PadState),
                   static_cast<DWORD>(std::size(m_padObjects)), m_padObjects};
    result = m_controller->SetDataFormat(&m_padFormat);
    if (FAILED(result)) {
        return result;
    }
    m_padNow = PadState{};
    m_padBefore = PadState{};
    // Background access keeps the controller readable while another window is active, unlike the
    // keyboard, which is opened for the foreground.
    result = m_controller->SetCooperativeLevel(g_library.window, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE);
    if (FAILED(result)) {
        return result;
    }
    result = m_controller->EnumObjects(&CKeyInputDerived::SetAxisRange, m_controller, DIDFT_AXIS);
    if (FAILED(result)) {
        return result;
    }
    m_controller->Acquire();
    return result;
}

// Gives the axis a range from -1000 to 1000 with its centre at 0, which is what makes the
// threshold of 500 mean half way and a cleared PadState mean at rest.
BOOL CKeyInputDerived::SetAxisRange(const DIDEVICEOBJECTINSTANCEA* object, void* device)
{
    const DIPROPRANGE range = {{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, kAxisMin, kAxisMax};
    const HRESULT result = static_cast<IDirectInputDevice8A*>(device)->SetProperty(DIPROP_RANGE, &range.diph);
    return FAILED(result) ? DIENUM_STOP : DIENUM_CONTINUE;
}

// Devices are unacquired and released before the DirectInput object that made them. Null checks
// let it run before the first start and after a partial one.
void CKeyInputDerived::ReleaseDevices()
{
    m_initialised = false;
    for (IDirectInputDevice8A** device : {&m_keyboard, &m_controller}) {
        if (*device != nullptr) {
            (*device)->Unacquire();
            (*device)->Release();
            *device = nullptr;
        }
    }
    if (m_input != nullptr) {
        m_input->Release();
        m_input = nullptr;
    }
}

void CKeyInputDerived::Update()
{
    if (!m_initialised) {
        return;
    }
    // A keyboard that cannot be read leaves the controller unread as well this frame.
    if (m_useKeyboard && !UpdateKeyboard()) {
        return;
    }
    if (m_useController) {
        UpdateController();
    }
}

bool CKeyInputDerived::UpdateKeyboard()
{
    // The previous state is moved on before new events are applied. A press read now gives now 1
    // and before 0; the next update copies the 1 into before, so the key no longer counts as
    // triggered. Copying the bound keys is enough because KeyDown reads no others.
    if (m_lastEventCount > 0) {
        for (const BYTE key : m_bindings.keys) {
            m_keysBefore[key] = m_keysNow[key];
        }
    }
    DWORD count = kEventBufferSize;
    HRESULT result = m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_events, &count, 0);
    if (result != DI_OK) {
        // After lost events the state is rebuilt from what is read.
        std::memset(m_keysNow, 0, sizeof m_keysNow);
        if (result != DI_BUFFEROVERFLOW) {
            if (FAILED(m_keyboard->Acquire())) {
                return false;
            }
            // The failed call may have changed count, which is both the room offered and the
            // number of events returned.
            count = kEventBufferSize;
            result = m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_events, &count, 0);
            if (FAILED(result)) {
                return false;
            }
        }
    }
    for (DWORD i = 0; i < count; ++i) {
        // Events apply in the order they happened, so the last one for a key decides: a press and
        // release within one update leave the key up.
        m_keysNow[m_events[i].dwOfs & 0xFF] = (m_events[i].dwData & kButtonDown) != 0 ? 1 : 0;
    }
    m_lastEventCount = count;
    return true;
}

void CKeyInputDerived::UpdateController()
{
    if (m_controllerNeedsPolling && FAILED(m_controller->Poll())) {
        m_controller->Acquire();
        return;
    }
    m_padBefore = m_padNow;
    const HRESULT result = m_controller->GetDeviceState(sizeof(PadState), &m_padNow);
    if (FAILED(result)) {
        // A failed read clears the state, so held buttons count as released and the axes as
        // centred instead of sticking.
        m_padNow = PadState{};
        if (result == DIERR_INPUTLOST) {
            m_controller->Acquire();
        }
    }
}

// Translates the slot into its bound scan code and looks that up in the chosen snapshot. Only the
// upper limit is tested, so callers must not pass a negative slot.
bool CKeyInputDerived::KeyDown(int key, Moment moment) const
{
    if (!m_initialised || !m_useKeyboard || key >= kKeyCount) {
        return false;
    }
    const BYTE scanCode = m_bindings.keys[key];
    return (moment == Moment::Now ? m_keysNow[scanCode] : m_keysBefore[scanCode]) != 0;
}

// Needs no button number, since the data format already placed the bound buttons by slot.
bool CKeyInputDerived::ButtonDown(int key, Moment moment) const
{
    if (!m_initialised || !m_useController || key >= kButtonCount) {
        return false;
    }
    return ((moment == Moment::Now ? m_padNow : m_padBefore).buttons[key] & kButtonDown) != 0;
}

// Negative y is up and negative x is left. The axes are tested independently, so x 700 with y -700
// is both right and up.
bool CKeyInputDerived::AxisDown(Direction direction, Moment moment) const
{
    if (!m_initialised || !m_useController) {
        return false;
    }
    const PadState& pad = moment == Moment::Now ? m_padNow : m_padBefore;
    switch (direction) {
    case Direction::Up: return pad.y <= -kAxisThreshold;
    case Direction::Down: return pad.y >= kAxisThreshold;
    case Direction::Left: return pad.x <= -kAxisThreshold;
    case Direction::Right: return pad.x >= kAxisThreshold;
    }
    return false;
}

// Pressed ignores the previous state and holds as long as the key is down; Triggered and Released
// need a change between the two snapshots.
bool CKeyInputDerived::Applies(Change change, bool now, bool before)
{
    switch (change) {
    case Change::Pressed: return now;
    case Change::Triggered: return now && !before;
    case Change::Released: return !now && before;
    }
    return false;
}

// The keyboard part and the controller part are tested apart and the answers joined: a key held
// on the keyboard while its button goes down is triggered.
bool CKeyInputDerived::KeyTest(int key, Change change) const
{
    // Makes a negative number non-negative before it reaches the array lookups: -1 becomes 255,
    // which the upper limit test can catch.
    key &= 0xFF;
    return Applies(change, KeyDown(key, Moment::Now), KeyDown(key, Moment::Before)) ||
           Applies(change, ButtonDown(key, Moment::Now), ButtonDown(key, Moment::Before));
}

bool CKeyInputDerived::DirectionTest(Direction direction, Change change) const
{
    // The value of the direction selects its key slot: a value of 2 reads slot 14 here and sets
    // bit 4 in DirectionMask.
    const int key = kUpKey + static_cast<int>(direction);
    return Applies(change, KeyDown(key, Moment::Now), KeyDown(key, Moment::Before)) ||
           Applies(change, AxisDown(direction, Moment::Now), AxisDown(direction, Moment::Before));
}

int CKeyInputDerived::DirectionMask(Change change) const
{
    int mask = 0;
    for (const Direction direction : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        if (DirectionTest(direction, change)) {
            mask |= 1 << static_cast<int>(direction);
        }
    }
    return mask;
}

// Bit n stands for slot n: with a count of 4 and slots 0 and 2 matching, the result is 1 + 4 = 5.
// Counts above 12 are cut to 12, and zero or less gives 0.
int CKeyInputDerived::KeyMask(int count, Change change) const
{
    int mask = 0;
    for (int key = 0; key < std::min(count, kActionKeyCount); ++key) {
        if (KeyTest(key, change)) {
            mask |= 1 << key;
        }
    }
    return mask;
}

// This query and the ones below read the stored snapshots and use nothing up, so repeated calls
// give the same answer until the next Update.
int CKeyInputDerived::GetTriggeredDirections() { return DirectionMask(Change::Triggered); }
int CKeyInputDerived::GetPressedDirections() { return DirectionMask(Change::Pressed); }
int CKeyInputDerived::GetReleasedDirections() { return DirectionMask(Change::Released); }
bool CKeyInputDerived::IsUpTriggered() { return DirectionTest(Direction::Up, Change::Triggered); }
bool CKeyInputDerived::IsUpPressed() { return DirectionTest(Direction::Up, Change::Pressed); }
bool CKeyInputDerived::IsUpReleased() { return DirectionTest(Direction::Up, Change::Released); }
bool CKeyInputDerived::IsDownTriggered() { return DirectionTest(Direction::Down, Change::Triggered); }
bool CKeyInputDerived::IsDownPressed() { return DirectionTest(Direction::Down, Change::Pressed); }
bool CKeyInputDerived::IsDownReleased() { return DirectionTest(Direction::Down, Change::Released); }
bool CKeyInputDerived::IsLeftTriggered() { return DirectionTest(Direction::Left, Change::Triggered); }
bool CKeyInputDerived::IsLeftPressed() { return DirectionTest(Direction::Left, Change::Pressed); }
bool CKeyInputDerived::IsLeftReleased() { return DirectionTest(Direction::Left, Change::Released); }
bool CKeyInputDerived::IsRightTriggered() { return DirectionTest(Direction::Right, Change::Triggered); }
bool CKeyInputDerived::IsRightPressed() { return DirectionTest(Direction::Right, Change::Pressed); }
bool CKeyInputDerived::IsRightReleased() { return DirectionTest(Direction::Right, Change::Released); }
bool CKeyInputDerived::IsTriggered(int key) { return KeyTest(key, Change::Triggered); }
bool CKeyInputDerived::IsPressed(int key) { return KeyTest(key, Change::Pressed); }
bool CKeyInputDerived::IsReleased(int key) { return KeyTest(key, Change::Released); }
int CKeyInputDerived::GetTriggeredMask(int count) { return KeyMask(count, Change::Triggered); }
int CKeyInputDerived::GetPressedMask(int count) { return KeyMask(count, Change::Pressed); }
int CKeyInputDerived::GetReleasedMask(int count) { return KeyMask(count, Change::Released); }

// Giving up the keyboard lasts while Update is not called, because UpdateKeyboard acquires it
// again when a read fails.
void CKeyInputDerived::SetAcquire(bool acquire)
{
    if (!m_initialised) {
        return;
    }
    for (IDirectInputDevice8A* device : {m_useKeyboard ? m_keyboard : nullptr, m_useController ? m_controller : nullptr}) {
        if (device != nullptr) {
            acquire ? device->Acquire() : device->Unacquire();
        }
    }
}

// Repeats the search for devices with the stored wishes, so a controller attached since the last
// start can be taken into use.
HRESULT CKeyInputDerived::Reinitialize()
{
    return InitializeWith(m_bindings);
}

// Destroys the object itself, so the pointer is dead after this call.
void CKeyInputDerived::Release()
{
    ReleaseDevices();
    DestroyZeroFilled(this);
}

// The caller must run Initialize before input can be read, and ends the object with Release, which
// pairs with the allocation here.
VEMO_EXPORT Vemo::CKeyInput* CreateKeyInput()
{
    return CreateZeroFilled<CKeyInputDerived>();
}
