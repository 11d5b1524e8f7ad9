#include "frame/PlayBGM.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "frame/Config.h"
#include "frame/Globals.h"
#include "platform/path.h"

namespace {

constexpr const char* kPlayListPath = "BGM\\PlayList.txt";
constexpr int kChannelCount = 2;
constexpr int kListReplacesBuiltIn = 7;  // a play list of fewer entries is held but not played
constexpr unsigned kFadeStepMs = 17;
constexpr unsigned kVolumeFadeMs = 200;
constexpr int kSilence = -10000;

// The loop points of these entries go into a written play list; the others are read back from
// the files' comments.
constexpr int kBgmWriteLoopPoints[] = {6, 11};

// An entry of the built-in list from the shared track list, which the data builder writes the
// music files from.
constexpr BgmListEntry Track(const BuiltInBgmTrack& track)
{
    BgmListEntry entry{};
    for (std::size_t i = 0; track.path[i] != '\0'; ++i) {
        entry.path[i] = track.path[i];
    }
    entry.startSample = 0;
    entry.loopStart = track.loopStart;
    entry.loopEnd = track.loopEnd;
    entry.volumeFactor = track.volumeFactor;
    entry.loopSegmentCount = track.loopEnd != 0 ? 1 : 0;
    return entry;
}

bool WritesLoopPoints(int track)
{
    for (int written : kBgmWriteLoopPoints) {
        if (written == track) {
            return true;
        }
    }
    return false;
}

// One entry of the play list: a path word, the volume factor, the loop start and the loop length.
bool ReadPlayListEntry(std::istream& in, BgmListEntry& entry)
{
    std::string path;
    std::uint64_t loopLength = 0;
    if (!(in >> path >> entry.volumeFactor >> entry.loopStart >> loopLength) || path.size() >= sizeof entry.path) {
        return false;
    }
    std::memcpy(entry.path, path.c_str(), path.size() + 1);
    entry.loopEnd = loopLength != 0 ? entry.loopStart + loopLength : 0;
    if (entry.loopStart == 0 && entry.loopEnd == 0) {
        g_pOggVorbis->GetLoopPoints(entry.path, &entry.loopStart, &entry.loopEnd);
    }
    entry.loopSegmentCount = entry.loopStart != 0 || entry.loopEnd != 0 ? 1 : 0;
    entry.startSample = 0;
    return true;
}

// Line 2.. of a written play list: path, volume factor, loop start and loop length.
bool FormatPlayListLine(char (&line)[512], int track)
{
    const BgmListEntry& entry = kBuiltInBgmList[track];
    const bool withLoop = WritesLoopPoints(track);
    const std::uint64_t loopStart = withLoop ? entry.loopStart : 0;
    const std::uint64_t loopLength = withLoop ? entry.loopEnd - entry.loopStart : 0;
    const int written = std::snprintf(line, sizeof line, "%s %g %llu %llu\r\n", entry.path, entry.volumeFactor,
                                      static_cast<unsigned long long>(loopStart),
                                      static_cast<unsigned long long>(loopLength));
    return written > 0 && static_cast<std::size_t>(written) < sizeof line;
}

}  // namespace

const BgmListEntry kBuiltInBgmList[kBuiltInBgmCount] = {
    Track(kBuiltInBgmTracks[0]), Track(kBuiltInBgmTracks[1]), Track(kBuiltInBgmTracks[2]),
    Track(kBuiltInBgmTracks[3]), Track(kBuiltInBgmTracks[4]), Track(kBuiltInBgmTracks[5]),
    Track(kBuiltInBgmTracks[6]), Track(kBuiltInBgmTracks[7]), Track(kBuiltInBgmTracks[8]),
    Track(kBuiltInBgmTracks[9]), Track(kBuiltInBgmTracks[10]), Track(kBuiltInBgmTracks[11]),
    Track(kBuiltInBgmTracks[12]), Track(kBuiltInBgmTracks[13]), Track(kBuiltInBgmTracks[14]),
    Track(kBuiltInBgmTracks[15]), Track(kBuiltInBgmTracks[16]), Track(kBuiltInBgmTracks[17]),
};

CPlayBGM::CPlayBGM()
{
    ReadPlayList();
}

CPlayBGM::~CPlayBGM()
{
    WritePlayList();
}

void CPlayBGM::ApplyVolume()
{
    for (int channel = 0; channel < kChannelCount; ++channel) {
        g_pOggVorbis->SetVolume(channel, g_config.BGMVol);
    }
}

void CPlayBGM::Play(int track, bool prefill, bool cancelPending)
{
    track = ValidTrack(track);
    if (m_disabled) {
        return;
    }
    if (cancelPending) {
        m_switchPending = false;
    }
    if (m_track[m_currentChannel] == track) {
        g_pOggVorbis->SetVolume(m_currentChannel, g_config.BGMVol);
        return;
    }
    const BgmListEntry& entry = GetEntry(track);
    g_pOggVorbis->Load(m_currentChannel, &entry, prefill, false);
    if (track == BGM_RUN_END && entry.loopSegmentCount == 0) {
        g_pOggVorbis->SetLoopCount(m_currentChannel, 0);
    }
    m_track[m_currentChannel] = track;
}

void CPlayBGM::Switch()
{
    if (m_disabled) {
        return;
    }
    if (m_previousChannel >= 0 && !m_paused[m_previousChannel] && g_pOggVorbis->IsPlaying(m_previousChannel)) {
        g_pOggVorbis->Stop(m_previousChannel);
    }
    if (g_config.BGMVol != 0) {
        // A channel left silent by a fade-out gets its level back when it plays.
        LONG volume = 0;
        const bool read = g_pOggVorbis->GetVolume(m_currentChannel, &volume);
        if (!read || (volume != g_pOggVorbis->GetAttenuation(m_currentChannel) && volume != kSilence)) {
            g_pOggVorbis->SetVolume(m_currentChannel, g_config.BGMVol);
        }
        g_pOggVorbis->Play(m_currentChannel);
    }
    m_previousChannel = m_currentChannel;
    m_paused[m_previousChannel] = false;
    m_currentChannel = 1 - m_currentChannel;
}

void CPlayBGM::FadeOut(unsigned ms)
{
    if (m_previousChannel < 0 || m_paused[m_previousChannel]) {
        return;
    }
    // A fade of a step or more is one step shorter: 17 ms stops the track at once.
    if (ms >= kFadeStepMs) {
        ms -= kFadeStepMs;
    }
    if (g_config.BGMVol == 0 || !g_pOggVorbis->IsPlaying(m_previousChannel)) {
        return;
    }
    if (ms != 0) {
        g_pOggVorbis->FadeOut(m_previousChannel, g_config.BGMVol, ms, false);
    } else {
        g_pOggVorbis->Stop(m_previousChannel);
    }
    m_paused[m_previousChannel] = true;
}

void CPlayBGM::SetVolume(int level)
{
    const bool noTrackSounds = m_previousChannel < 0 || m_paused[m_previousChannel];
    if (noTrackSounds || level == g_config.BGMVol) {
        g_config.BGMVol = level;
        return;
    }
    g_pOggVorbis->SetVolume(m_currentChannel, level);
    if (g_pOggVorbis->IsPlaying(m_previousChannel)) {
        if (level > 0) {
            g_pOggVorbis->Fade(m_previousChannel, g_config.BGMVol, level, kVolumeFadeMs, true);
        } else {
            g_pOggVorbis->FadeOut(m_previousChannel, g_config.BGMVol, kVolumeFadeMs, true);
        }
    } else {
        g_pOggVorbis->SetVolume(m_previousChannel, level);
        if (level > 0) {
            g_pOggVorbis->Play(m_previousChannel);
        }
    }
    g_config.BGMVol = level;
}

void CPlayBGM::PlayAfterFade(int track, int delayFrames, unsigned fadeMs)
{
    track = ValidTrack(track);
    if (m_disabled || (m_switchPending && m_track[m_currentChannel] == track)) {
        return;
    }
    FadeOut(fadeMs);
    Play(track, true, false);
    m_delayCounter = 0;
    m_delayLength = delayFrames;
    m_switchPending = true;
}

void CPlayBGM::Update()
{
    if (!m_switchPending) {
        return;
    }
    ++m_delayCounter;
    if (m_delayCounter >= m_delayLength) {
        m_switchPending = false;
        Switch();
    }
}

void CPlayBGM::Disable()
{
    m_disabled = true;
    m_switchPending = false;
}

void CPlayBGM::Enable()
{
    m_disabled = false;
}

int CPlayBGM::Count() const
{
    return m_listLoaded ? static_cast<int>(m_playList.size()) : kBuiltInBgmCount;
}

int CPlayBGM::CurrentTrack() const
{
    if (m_previousChannel < 0 || m_track[m_previousChannel] < 0) {
        return 0;
    }
    return m_track[m_previousChannel];
}

const BgmListEntry& CPlayBGM::GetEntry(int track) const
{
    track = ValidTrack(track);
    return m_listLoaded ? m_playList[static_cast<std::size_t>(track)] : kBuiltInBgmList[track];
}

// A track outside the list plays the first floor track.
int CPlayBGM::ValidTrack(int track) const
{
    return track >= 0 && track < Count() ? track : BGM_FIRST_FLOOR;
}

// The first value only switches reading on (the written list has 0); a list of fewer than 7
// entries leaves the built-in list in use.
void CPlayBGM::ReadPlayList()
{
    m_listLoaded = false;
    std::ifstream in(PlatformPath(kPlayListPath), std::ios::binary);
    int enabled = 0;
    if (!in || !(in >> enabled) || enabled == 0) {
        return;
    }
    BgmListEntry entry{};
    while (ReadPlayListEntry(in, entry)) {
        m_playList.push_back(entry);
        entry = BgmListEntry{};
    }
    m_listLoaded = static_cast<int>(m_playList.size()) >= kListReplacesBuiltIn;
}

// Written only when there is no play list; a write that fails leaves no file.
void CPlayBGM::WritePlayList() const
{
    const std::string path = PlatformPath(kPlayListPath);
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        return;
    }
    bool written = std::fputs("0\r\n", file) >= 0;
    for (int track = 0; written && track < kBuiltInBgmCount; ++track) {
        char line[512];
        written = FormatPlayListLine(line, track) && std::fputs(line, file) >= 0;
    }
    written = std::ferror(file) == 0 && written;
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
    }
}
