/*
 * Each effect is loaded into the shared static-sound engine under its own number, and a frame
 * stamp kept for each effect blocks repeats. A frame runs BeginFrame, the Play calls, PlayDeferred
 * and then NextFrame; without NextFrame an effect would stay blocked after its first play.
 */
#include "frame/PlaySE.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Vemo.h"
#include "common/PackEntries.h"
#include "frame/Config.h"
#include "frame/Globals.h"
#include "platform/path.h"

namespace {

// The frame stamp starts at 0 and counts up, so a negative mark does not match it and effects can
// sound in the first frame.
constexpr int kNeverPlayed = -4;

bool IsFolder(const char* path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(PlatformPath(path), ignored);
}

bool FileExists(const char* path)
{
    std::error_code ignored;
    return std::filesystem::exists(PlatformPath(path), ignored);
}

}  // namespace

CPlaySE::CPlaySE() : m_frameStamp(0), m_deferredEffect(0), m_muted(false), m_deferredPending(false)
{
    for (int& stamp : m_lastPlayed) {
        stamp = kNeverPlayed;
    }
}

bool CPlaySE::Load()
{
    const bool looseFiles = IsFolder("Sound");
    for (int effect = 0; effect < kSoundEffectCount; ++effect) {
        bool fromLooseFile = false;
        if (looseFiles) {
            char name[32];
            const int length = std::snprintf(name, sizeof name, "Sound\\%03u.wav", static_cast<unsigned>(effect));
            if (length < 0 || static_cast<std::size_t>(length) >= sizeof name) {
                g_pError->Report("PlaySE", __LINE__, Vemo::ErrorMemoryCopy);
                return false;
            }
            fromLooseFile = FileExists(name);
        }
        if (!g_pSoundStatic->Load(effect, kFirstSoundEffectEntry + effect, fromLooseFile, false, true)) {
            return false;
        }
    }
    if (!g_pSoundStatic->SetVolume(g_config.SoundVol)) {
        g_pError->Warn(Vemo::WarningVolume);
    }
    return true;
}

void CPlaySE::Play(SoundEffect effect, bool now)
{
    // The range tests come before the table lookup, which would otherwise read outside
    // m_lastPlayed.
    if (m_muted || effect < 0 || effect >= kSoundEffectCount || m_lastPlayed[effect] == m_frameStamp) {
        return;
    }
    if (now) {
        g_pSoundStatic->Play(effect);
    } else {
        // A later deferred request replaces this one, yet both are stamped: after 3 and then 5 in
        // one frame only 5 sounds, and 3 cannot be asked for again until NextFrame.
        m_deferredEffect = effect;
        m_deferredPending = true;
    }
    m_lastPlayed[effect] = m_frameStamp;
}

void CPlaySE::SetVolume(int level)
{
    if (level == g_config.SoundVol) {
        return;
    }
    if (g_pSoundStatic->SetVolume(level)) {
        // Stored only once the engine has taken it, so the setting keeps matching what is heard.
        g_config.SoundVol = level;
    } else {
        g_pError->Warn(Vemo::WarningVolume);
    }
}

void CPlaySE::Mute()
{
    m_muted = true;
}

void CPlaySE::BeginFrame()
{
    m_muted = false;
    m_deferredPending = false;
}

void CPlaySE::PlayDeferred()
{
    if (m_deferredPending) {
        g_pSoundStatic->Play(m_deferredEffect);
    }
}

void CPlaySE::NextFrame()
{
    ++m_frameStamp;
}
