/*
 * Steers MIDI playback from the caller's side: songs are loaded into numbered slots by loader
 * threads, and a single player thread gets its work through the shared g_midiPlayer state and one
 * event per command. Load returns while the file is still being parsed; the next Play or Resume of
 * the slot joins the loader, so a bad file shows up there. New work goes out only after the
 * current song was told to stop and the player reported idle. Initialize has to come first, and
 * fades advance only when UpdateFade is called.
 */
#include "MidiDerived.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Factory.h"
#include "MidiLoader.h"
#include "MidiPlayer.h"
#include "Vemo.h"
#include "platform/sync.h"
#include "platform/time.h"

namespace {

constexpr DWORD kThreadWaitMs = 5000;
// The length of one fade step; a fade of 1000 ms has 1000 / 17 = 58 steps, one for each UpdateFade
// call.
constexpr unsigned kFadeStepMs = 17;
constexpr int kMaxLevel = 10;
constexpr int kCurrentLevel = -1;  // a fade's target level: the stored level

int ClampLevel(int level) { return std::clamp(level, 0, kMaxLevel); }

// Volume levels are linear in power: level L has power L / 10 and amplitude its square root.
double PowerOfLevel(int level) { return ClampLevel(level) / 10.0; }
// Level 5 has power 0.5 and so an amplitude of about 0.707.
double AmplitudeOfLevel(int level) { return std::sqrt(PowerOfLevel(level)); }

// Waits for a thread to end and closes its handle; false (the handle kept) when it did not end
// in time or could not be closed.
bool JoinThread(HANDLE& thread)
{
    if (WaitForSingleObject(thread, kThreadWaitMs) != WAIT_OBJECT_0 || CloseHandle(thread) == FALSE) {
        return false;
    }
    thread = nullptr;
    return true;
}

HANDLE StartThread(ThreadStartRoutine start, void* argument)
{
    // _beginthreadex returns 0 on failure, which the cast turns into the null handle that callers
    // test for.
    return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, start, argument, 0, nullptr));
}

void CloseIfSet(HANDLE& handle)
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

// Overwrites the handles without closing them, so they must be closed before this is called.
void ResetPlayerState()
{
    g_midiPlayer.midiOut = nullptr;
    g_midiPlayer.playerIdleEvent = nullptr;
    std::fill(std::begin(g_midiPlayer.playerCommands), std::end(g_midiPlayer.playerCommands), nullptr);
    g_midiPlayer.songPlaying = false;
    g_midiPlayer.currentSong = 0;
    g_midiPlayer.playerEnded = false;
    g_midiPlayer.volumeChanged = true;
    g_midiPlayer.midiAmplitude = 1.0;
    g_midiPlayer.midiLevel = kMaxLevel;
}

// The slot no longer has events: its heap is gone.
void ForgetEvents(MidiSong& slot)
{
    slot.events = nullptr;
    slot.loopPoint = nullptr;
    slot.resumePoint = nullptr;
    slot.startPoint = nullptr;
}

void CloseSongFile(MidiSong& slot)
{
    mmioClose(slot.file, 0);
    slot.file = nullptr;
}

}  // namespace

VEMO_EXPORT Vemo::CMidi* CreateMidi()
{
    return CreateZeroFilled<CMidiDerived>();
}

// A failure returns at once and leaves what was already made in place. Release can clean up such a
// half-built object because it tests each handle for null.
bool CMidiDerived::Initialize(unsigned count, bool raiseTimerResolution)
{
    songs = new (std::nothrow) MidiSong[count]();
    if (songs == nullptr) {
        return false;
    }
    songCount = count;
    if (raiseTimerResolution) {
        timeBeginPeriod(1);
        highResTimer = true;
    }
    if (midiOutOpen(&g_midiPlayer.midiOut, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        g_midiPlayer.midiOut = nullptr;
        return false;
    }
    for (HANDLE& command : g_midiPlayer.playerCommands) {
        command = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (command == nullptr) {
            return false;
        }
    }
    // Manual-reset like the commands, but signalled from the start: no song is playing yet, so the
    // first wait for an idle player returns at once.
    g_midiPlayer.playerIdleEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    if (g_midiPlayer.playerIdleEvent == nullptr) {
        return false;
    }
    g_midiPlayer.playerEnded = false;
    // The thread comes last, when the output and the events exist.
    return StartPlayer();
}

bool CMidiDerived::StartPlayer()
{
    // The thread gets the slot array itself, so the array must outlive it.
    playerThread = StartThread(&MidiPlayerThread, songs);
    return playerThread != nullptr;
}

// Moves the fade on by one step. From level 10 to 0 in 170 ms there are 10 steps and a span of
// -1.0: step 5 gives power 0.5 and amplitude 0.707, and step 10 sets the end value. A fade shorter
// than 17 ms has 0 steps and ends on the first call, before any division.
void CMidiDerived::UpdateFade()
{
    if (fadeMode == kFadeNone) {
        return;
    }
    ++fadeStep;
    if (fadeStep < fadeSteps) {
        const double power = fadeStartPower + static_cast<double>(fadeStep) / fadeSteps * fadePowerSpan;
        g_midiPlayer.midiAmplitude = std::sqrt(std::clamp(power, 0.0, 1.0));
        g_midiPlayer.volumeChanged = true;
        return;
    }
    g_midiPlayer.midiAmplitude = fadeEndAmplitude;
    g_midiPlayer.volumeChanged = true;
    if (fadeMode == kFadeOutAndStop) {
        Stop(g_midiPlayer.currentSong);
    }
    // Stop leaves the mode alone for a failed slot, so it is cleared here in either case.
    fadeMode = kFadeNone;
}

bool CMidiDerived::Load(int song, const Vemo::MidiLoadParams* params)
{
    if (!IsSong(song) || params == nullptr) {
        return false;
    }
    MidiSong& slot = songs[song];
    // Up to 127 characters fit beside the terminator; a longer path marks the slot failed.
    const std::size_t length = strnlen(params->path, sizeof path);
    if (length >= sizeof path) {
        return FailSlot(slot);
    }
    std::memcpy(path, params->path, length + 1);
    // The player may still be walking this slot's events, playing or just stopped.
    if (song == g_midiPlayer.currentSong && !WaitForIdlePlayer(slot)) {
        return false;
    }
    // An earlier load of this slot has to be over first, since its thread still uses the heap and
    // file replaced below.
    if (slot.loaderThread != nullptr && !JoinLoader(slot)) {
        return false;
    }
    // Cleared after the join, because the earlier loader may set the flag until it ends.
    slot.failed = false;
    slot.file = mmioOpenA(path, nullptr, MMIO_READ);
    if (slot.file == nullptr) {
        return FailSlot(slot);
    }
    ForgetEvents(slot);
    // The last song's events all live in this heap, so destroying it frees them in one go.
    if (slot.heap != nullptr && HeapDestroy(slot.heap) == FALSE) {
        CloseSongFile(slot);
        return FailSlot(slot);
    }
    slot.heap = HeapCreate(0, 4096, 0);
    if (slot.heap == nullptr) {
        CloseSongFile(slot);
        return FailSlot(slot);
    }
    // The volume is a power like the levels: 0.25 gives a factor of 0.5.
    slot.amplitudeFactor = std::sqrt(params->volume);
    slot.replaceResets = params->replaceResets;
    slot.markStart = params->markStart;
    slot.markLoop = params->markLoop;
    slot.markEnd = params->markEnd;
    // A mark of -1 means that the mark is not set.
    slot.hasMarkStart = params->markStart != -1;
    slot.hasMarkLoop = params->markLoop != -1;
    slot.hasMarkEnd = params->markEnd != -1;
    slot.chaseThroughLoop = params->chaseThroughLoop;
    slot.looped = false;
    // From here the slot belongs to the loader thread, which also closes the file; join it before
    // reading the results.
    slot.loaderThread = StartThread(&MidiLoaderThread, &slot);
    if (slot.loaderThread == nullptr) {
        // No thread took the file over, so it is closed here.
        CloseSongFile(slot);
        return FailSlot(slot);
    }
    return true;
}

// Does nothing at level 0. The loader is joined before the failed flag is read, as the flag is
// final only then. A failed slot returns before WaitForIdlePlayer, so the song now playing goes
// on.
void CMidiDerived::Play(int song)
{
    if (!IsSong(song) || g_midiPlayer.midiLevel == 0) {
        return;
    }
    MidiSong& slot = songs[song];
    if ((slot.loaderThread != nullptr && !JoinLoader(slot)) || slot.failed || !WaitForIdlePlayer(slot)) {
        return;
    }
    fadeMode = kFadeNone;
    SetAmplitudeForLevel(g_midiPlayer.midiLevel);
    if (EnsurePlayer(slot)) {
        Command(song, kMidiCommandPlay);
    }
}

// Returns whether the slot has failed, not whether a song was stopped; a number out of range also
// gives true. It only clears the playing flag and does not wait for the player.
bool CMidiDerived::Stop(int song)
{
    if (!IsSong(song)) {
        return true;
    }
    const bool failed = songs[song].failed;
    if (!failed && song == g_midiPlayer.currentSong) {
        g_midiPlayer.songPlaying = false;
        fadeMode = kFadeNone;
    }
    return failed;
}

void CMidiDerived::Resume(int song)
{
    ResumeSong(song, false);
}

// A song that was loaded and never played has its loader joined here; it then starts from its
// start point, and a fade set up before keeps running.
void CMidiDerived::ResumeSong(int song, bool keepFade)
{
    if (!IsSong(song) || g_midiPlayer.midiLevel == 0) {
        return;
    }
    MidiSong& slot = songs[song];
    if ((slot.loaderThread != nullptr && !JoinLoader(slot)) || slot.failed || !WaitForIdlePlayer(slot)) {
        return;
    }
    // With keepFade the amplitude stays as it is too, so that the song begins at the volume the
    // fade starts from.
    if (!keepFade) {
        fadeMode = kFadeNone;
        SetAmplitudeForLevel(g_midiPlayer.midiLevel);
    }
    if (EnsurePlayer(slot)) {
        Command(song, kMidiCommandResume);
    }
}

// Ends a running fade. Level 0 also stops the song, and Play and Resume then do nothing until the
// stored level is above 0 again.
void CMidiDerived::SetVolume(int level)
{
    level = ClampLevel(level);
    g_midiPlayer.midiLevel = level;
    g_midiPlayer.volumeChanged = true;
    fadeMode = kFadeNone;
    SetAmplitudeForLevel(level);
}

// Fades are linear in power and always start from the current volume; fromLevel has no effect.
void CMidiDerived::Fade(int song, int, int toLevel, unsigned ms, bool keepLevel)
{
    // While nothing plays, any song number is accepted, which lets PlayWithFade set up the fade
    // before the song starts.
    if (g_midiPlayer.songPlaying && song != g_midiPlayer.currentSong) {
        return;
    }
    fadeMode = toLevel != 0 ? kFadeToLevel : kFadeOutAndStop;
    fadeStep = 0;
    fadeSteps = static_cast<int>(ms / kFadeStepMs);
    const double amplitude = g_midiPlayer.midiAmplitude;
    // The square of the amplitude is the power. From level 10 to 5 in 340 ms the span is -0.5 over
    // 20 steps, or -0.025 a step.
    fadeStartPower = amplitude * amplitude;
    if (toLevel == kCurrentLevel) {
        toLevel = g_midiPlayer.midiLevel;
    }
    toLevel = ClampLevel(toLevel);
    fadeEndAmplitude = AmplitudeOfLevel(toLevel);
    fadePowerSpan = PowerOfLevel(toLevel) - fadeStartPower;
    // Without keepLevel the stored level is untouched, and the next Play returns to it.
    if (keepLevel) {
        g_midiPlayer.midiLevel = toLevel;
    }
}

void CMidiDerived::PlayWithFade(int song, int toLevel, unsigned ms, bool keepLevel)
{
    Fade(song, 0, toLevel, ms, keepLevel);
    ResumeSong(song, true);
}

void CMidiDerived::PauseAll(bool resume)
{
    if (resume) {
        // Stop leaves the step count and the powers alone, so with its mode back the fade goes on
        // from the step it had reached.
        fadeMode = savedFadeMode;
        if (wasPlaying) {
            ResumeSong(g_midiPlayer.currentSong, true);
        }
        return;
    }
    wasPlaying = g_midiPlayer.songPlaying;
    // Saved before Stop, which clears the fade mode.
    savedFadeMode = fadeMode;
    if (wasPlaying) {
        Stop(g_midiPlayer.currentSong);
    }
}

bool CMidiDerived::IsFading()
{
    return g_midiPlayer.songPlaying && fadeMode != kFadeNone;
}

void CMidiDerived::FadeOut(unsigned ms)
{
    if (g_midiPlayer.songPlaying) {
        Fade(g_midiPlayer.currentSong, kCurrentLevel, 0, ms, false);
    }
}

bool CMidiDerived::IsPlaying(int song)
{
    return g_midiPlayer.songPlaying && song == g_midiPlayer.currentSong;
}

// Whatever a thread that did not end in time may still use is left allocated.
void CMidiDerived::Release()
{
    bool playerStopped = true;
    if (playerThread != nullptr) {
        g_midiPlayer.songPlaying = false;
        SetEvent(g_midiPlayer.playerCommands[kMidiCommandEnd]);
        playerStopped = JoinThread(playerThread);
    }
    bool loadersStopped = true;
    for (unsigned i = 0; i < songCount; ++i) {
        if (songs[i].loaderThread != nullptr && !JoinThread(songs[i].loaderThread)) {
            loadersStopped = false;
        }
    }
    if (playerStopped) {
        CloseIfSet(g_midiPlayer.playerIdleEvent);
        for (HANDLE& command : g_midiPlayer.playerCommands) {
            CloseIfSet(command);
        }
        if (g_midiPlayer.midiOut != nullptr) {
            midiOutClose(g_midiPlayer.midiOut);
        }
        ResetPlayerState();
    }
    // The player holds the array and each loader a pointer into it, so both kinds of thread must
    // have ended before the slots go.
    if (playerStopped && loadersStopped && songs != nullptr) {
        for (unsigned i = 0; i < songCount; ++i) {
            if (songs[i].heap != nullptr) {
                HeapDestroy(songs[i].heap);
            }
        }
        delete[] songs;
    }
    if (highResTimer) {
        // Each timeBeginPeriod needs a timeEndPeriod with the same value.
        timeEndPeriod(1);
    }
    // The object is gone after this, so no member may be touched.
    DestroyZeroFilled(this);
}

bool CMidiDerived::IsSong(int song) const
{
    return song >= 0 && static_cast<unsigned>(song) < songCount;
}

// Returns false so that callers can mark the slot and fail in one expression; in this class only
// Load clears the mark.
bool CMidiDerived::FailSlot(MidiSong& slot)
{
    slot.failed = true;
    return false;
}

// After a timeout the handle is kept, so a later call can try the join again.
bool CMidiDerived::JoinLoader(MidiSong& slot)
{
    return JoinThread(slot.loaderThread) || FailSlot(slot);
}

// Stops the current song and waits for the player to be idle before it gets new work.
bool CMidiDerived::WaitForIdlePlayer(MidiSong& slot)
{
    g_midiPlayer.songPlaying = false;
    return WaitForSingleObject(g_midiPlayer.playerIdleEvent, kThreadWaitMs) == WAIT_OBJECT_0 || FailSlot(slot);
}

bool CMidiDerived::EnsurePlayer(MidiSong& slot)
{
    if (!g_midiPlayer.playerEnded) {
        return true;
    }
    if (playerThread != nullptr && !JoinThread(playerThread)) {
        return FailSlot(slot);
    }
    // Cleared before the start, so that a value written by the new thread is not overwritten here.
    g_midiPlayer.playerEnded = false;
    if (!StartPlayer()) {
        // Put back so that the next Play or Resume tries to start a player again.
        g_midiPlayer.playerEnded = true;
        return FailSlot(slot);
    }
    return true;
}

// The idle event is taken down before the command goes out, so that the next wait for an idle
// player returns only once the player has finished with this song.
void CMidiDerived::Command(int song, int command)
{
    // Song and flag are written before the command event is set, so they are in place when the
    // player wakes.
    g_midiPlayer.songPlaying = true;
    g_midiPlayer.currentSong = song;
    ResetEvent(g_midiPlayer.playerIdleEvent);
    SetEvent(g_midiPlayer.playerCommands[command]);
}

void CMidiDerived::SetAmplitudeForLevel(int level)
{
    if (level == 0) {
        g_midiPlayer.midiAmplitude = 0.0;
        g_midiPlayer.songPlaying = false;
        return;
    }
    g_midiPlayer.midiAmplitude = AmplitudeOfLevel(level);
}
