// The music player on a recording stand-in for the engine's music streams, and its play list.
#include "frame/PlayBGM.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/Config.h"
#include "frame/Globals.h"
#include "support/TempFolder.h"

namespace {

// Records every call that changes a stream, as one line each; plays and stops as the engine does.
class RecordingOggVorbis : public Vemo::COggVorbis {
public:
    HRESULT Initialize(unsigned, unsigned, bool, bool, unsigned, unsigned) override { return S_OK; }
    void UpdateFade() override {}
    // The whole parameter block is kept as well as logged, so a test can ask what a stream holds
    // after the log has been taken. Without prefill an empty word is logged, which Log trims away.
    bool Load(int stream, const Vemo::OggLoadParams* params, bool prefill, bool) override
    {
        Log("Load", stream, params->path, prefill ? "prefill" : "");
        loaded[stream] = *params;
        return true;
    }
    void SetLoopCount(int stream, int count) override { Log("SetLoopCount", stream, count); }
    void Play(int stream) override
    {
        Log("Play", stream);
        playing[stream] = true;
    }
    // Logged as a plain Play, so the expected call lists do not tell a resume from a fresh start.
    void PlayOrResume(int stream) override { Play(stream); }
    void PlayWithFade(int, int, unsigned, bool) override {}
    // Only logged: neither the playing flag nor the reported volume changes, however long the fade
    // would run.
    HRESULT Fade(int stream, int from, int to, unsigned ms, bool keep) override
    {
        Log("Fade", stream, from, to, ms, keep ? "keep" : "");
        return S_OK;
    }
    void Stop(int stream) override
    {
        Log("Stop", stream);
        playing[stream] = false;
    }
    // The stream still counts as playing afterwards, since no time passes here. A test that needs
    // the fade to have ended clears the playing flag itself.
    HRESULT FadeOut(int stream, int from, unsigned ms, bool keep) override
    {
        Log("FadeOut", stream, from, ms, keep ? "keep" : "");
        return S_OK;
    }
    void FadeOutAll(int, unsigned) override {}
    bool SetVolume(int stream, int level) override
    {
        Log("SetVolume", stream, level);
        return true;
    }
    // Reports what the test put into bufferVolume. SetVolume does not change it, so a level set by
    // the player is visible in the log alone.
    bool GetVolume(int stream, LONG* attenuation) override
    {
        *attenuation = bufferVolume[stream];
        return true;
    }
    LONG GetAttenuation(int) override { return 0; }
    double GetLengthMs(int) override { return 0.0; }
    unsigned Seek(int, double) override { return 0; }
    bool IsPlaying(int stream) override { return playing[stream]; }
    bool IsFading(int) override { return false; }
    bool IsAnyFading() override { return false; }
    void RestoreLostBuffers() override {}
    void PauseAll(bool) override {}
    // A path without an entry gives 0 and 0, which stands for a file without loop comments. The
    // path must match the key exactly, backslashes included.
    void GetLoopPoints(const char* path, std::uint64_t* loopStart, std::uint64_t* loopEnd) override
    {
        const auto found = loopComments.find(path);
        *loopStart = found != loopComments.end() ? found->second.first : 0;
        *loopEnd = found != loopComments.end() ? found->second.second : 0;
    }
    void Release() override {}

    // The calls since the last look, then forgotten.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> taken;
        // Swapping with an empty list both hands over the calls and clears the log, so the next
        // look starts from nothing.
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    bool playing[2] = {};
    LONG bufferVolume[2] = {};
    Vemo::OggLoadParams loaded[2] = {};
    // Loop start and loop end by path, both counted from the beginning of the track, unlike the
    // play list, whose last value is a length.
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> loopComments;

private:
    // Writes the name and then each value with a space before it. An empty last value would leave
    // a space at the end, so those are trimmed: a Load without prefill becomes "Load 0
    // BGM\Floor01.ogg".
    template <class... Values>
    void Log(const char* name, const Values&... values)
    {
        std::ostringstream line;
        line << name;
        ((line << ' ' << values), ...);
        std::string text = line.str();
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        calls.push_back(text);
    }
};

using Calls = std::vector<std::string>;

// Puts the recorder and a known level in place of the global music engine and setting, and puts
// the old ones back afterwards. Players are locals of the test bodies, so they are gone before the
// recorder is taken away.
class PlayBGMTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_savedOgg = g_pOggVorbis;
        m_savedVolume = g_config.BGMVol;
        g_pOggVorbis = &m_ogg;
        // This level shows up in the expected calls, as in "SetVolume 0 5" or the second number of
        // "FadeOut 0 5 133".
        g_config.BGMVol = 5;
    }

    void TearDown() override
    {
        g_pOggVorbis = m_savedOgg;
        g_config.BGMVol = m_savedVolume;
        TempFolderTest::TearDown();
    }

    // Must run before the player is constructed, because the list is read then. A folder that
    // already exists is no error for create_directory.
    static void WritePlayList(const std::string& content)
    {
        std::filesystem::create_directory("BGM");
        WriteFile("BGM/PlayList.txt", content);
    }

    // Loads and starts a track as the game does: the old one is stopped on the switch.
    static void Start(CPlayBGM& player, int track)
    {
        // Play by itself only loads into the free stream; the track becomes the current one, and
        // is heard, with Switch.
        player.Play(track, false, true);
        player.Switch();
    }

    RecordingOggVorbis m_ogg;
    Vemo::COggVorbis* m_savedOgg = nullptr;
    int m_savedVolume = 0;
};

// Lines of path, volume factor, loop start and loop length. Names count from 0, so the last of
// seven entries is List6.
std::string Entries(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "BGM\\List" + std::to_string(i) + ".ogg 0.5 100 200\r\n";
    }
    return text;
}

TEST_F(PlayBGMTest, APlayListReplacesTheBuiltInListFromSevenEntries)
{
    struct Case {
        const char* name;
        std::string content;
        int count;
    };
    // The first value switches the list on, and 2 does so as well as 1. Values may be parted by
    // spaces or line ends. The overlong path stops the reading, so the good entry after it is lost
    // too and the count is 7, not 8.
    const Case cases[] = {
        {"no play list", "", kBuiltInBgmCount},
        {"first value 0", "0\r\n" + Entries(7), kBuiltInBgmCount},
        {"six entries", "1\r\n" + Entries(6), kBuiltInBgmCount},
        {"seven entries", "1\r\n" + Entries(7), 7},
        {"a short last entry is dropped", "2 " + Entries(7) + "BGM\\Cut.ogg 0.5 100", 7},
        {"a path of 260 characters ends the list", "1 " + Entries(7) + std::string(260, 'p') + " 0.5 0 0\n" + Entries(1),
         7},
        {"not a number first", "x " + Entries(7), kBuiltInBgmCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list left by the case before would be read again. In the first case the folder stays
        // absent, and the player does not create it.
        std::filesystem::remove_all("BGM");
        if (!c.content.empty()) {
            WritePlayList(c.content);
        }
        CPlayBGM player;
        EXPECT_EQ(player.Count(), c.count);
        // With seven entries this asks for track 10 and gets track 6, which is List6; in the
        // built-in list track 6 is Floor01. A new player loads into stream 0 first, so that is
        // where the path is looked up.
        player.Play(c.count + 3, false, true);  // outside the list: the first floor track
        EXPECT_STREQ(m_ogg.loaded[0].path, c.count == 7 ? "BGM\\List6.ogg" : "BGM\\Floor01.ogg");
    }
}

// A line with loop values of its own uses them; a line with 0 0 takes what the file's comments
// say.
TEST_F(PlayBGMTest, PlayListEntriesTakeLoopPointsFromTheLineOrTheFile)
{
    // Set before the player is built, since the entries are checked below without playing any
    // track.
    m_ogg.loopComments["BGM\\Tagged.ogg"] = {44100, 485100};
    // Four entries of interest and three fillers make the seven that a list needs to be accepted.
    WritePlayList("1\n"
                  "BGM\\Looped.ogg 0.25 1000 5000\n"
                  "BGM\\Tagged.ogg 0.5 0 0\n"
                  "BGM\\Plain.ogg 0.75 0 0\n"
                  "BGM\\StartOnly.ogg 1 300 0\n" +
                  Entries(3));
    CPlayBGM player;
    ASSERT_EQ(player.Count(), 7);

    struct Expected {
        const char* path;
        double volumeFactor;
        std::uint64_t loopStart;
        std::uint64_t loopEnd;
        int segments;
    };
    // The line's length is added to its start: 1000 + 5000 gives an end of 6000. The comments' end
    // of 485100 is taken as it is. A start of 300 with length 0 gives end 0, not 300, and still
    // counts as one loop segment, while no loop values at all give none.
    const Expected expected[] = {
        {"BGM\\Looped.ogg", 0.25, 1000, 6000, 1},
        {"BGM\\Tagged.ogg", 0.5, 44100, 485100, 1},
        {"BGM\\Plain.ogg", 0.75, 0, 0, 0},
        {"BGM\\StartOnly.ogg", 1.0, 300, 0, 1},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const BgmListEntry& entry = player.GetEntry(i);
        EXPECT_STREQ(entry.path, expected[i].path);
        EXPECT_EQ(entry.volumeFactor, expected[i].volumeFactor);
        EXPECT_EQ(entry.startSample, 0u);
        EXPECT_EQ(entry.loopStart, expected[i].loopStart);
        EXPECT_EQ(entry.loopEnd, expected[i].loopEnd);
        EXPECT_EQ(entry.loopSegmentCount, expected[i].segments);
    }
}

// The game writes the built-in list with CR LF when there is no play list, switched off (first
// value 0), with loop points only for entries 6 and 11; an existing list is never overwritten.
TEST_F(PlayBGMTest, WritesTheBuiltInListWhenThereIsNone)
{
    // The folder has to exist for the list to be written; the last part of this test shows that it
    // is not created.
    std::filesystem::create_directory("BGM");
    { CPlayBGM player; }
    const std::string written = ReadFile("BGM/PlayList.txt");
    std::vector<std::string> lines;
    std::istringstream in(written);
    // Splitting at the line feed leaves the carriage return at the end of each line, where it is
    // checked and cut off. The test for an empty line comes first because back() on an empty
    // string is undefined.
    for (std::string line; std::getline(in, line, '\n');) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        lines.push_back(line.substr(0, line.size() - 1));
    }
    // One line for the switch and 18 for the tracks, so entry n stands in line n + 1: entry 6 is
    // lines[7].
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "BGM\\Title.ogg 0.5 0 0");
    EXPECT_EQ(lines[2], "BGM\\RunEnd.ogg 0.5625 0 0");
    // Written as start and length, so reading it back gives a loop end of 88200 + 1058400 =
    // 1146600.
    EXPECT_EQ(lines[7], "BGM\\Floor01.ogg 0.35 88200 1058400");
    EXPECT_EQ(lines[12], "BGM\\Floor06.ogg 0.3 176400 1411200");
    EXPECT_EQ(lines[18], "BGM\\Floor12.ogg 0.3 0 0");

    WriteFile("BGM/PlayList.txt", "1\n" + Entries(7));
    { CPlayBGM player; }
    EXPECT_EQ(ReadFile("BGM/PlayList.txt"), "1\n" + Entries(7));

    std::filesystem::remove_all("BGM");
    { CPlayBGM player; }
    EXPECT_FALSE(std::filesystem::exists("BGM"));
}

// Switched on by hand, the written list plays the built-in tracks with the same loop points: the
// written ones from the list, the others from the files' comments.
TEST_F(PlayBGMTest, AWrittenListSwitchedOnPlaysTheSameTracks)
{
    // Gives each built-in path its loop points as file comments, because most written lines carry
    // 0 0 and would otherwise come back without a loop.
    for (const BgmListEntry& entry : kBuiltInBgmList) {
        m_ogg.loopComments[entry.path] = {entry.loopStart, entry.loopEnd};
    }
    std::filesystem::create_directory("BGM");
    { CPlayBGM player; }
    std::string written = ReadFile("BGM/PlayList.txt");
    // The first line is the single character 0, so changing one character switches the list on and
    // leaves the entries as written.
    written[0] = '1';
    WriteFile("BGM/PlayList.txt", written);

    CPlayBGM player;
    ASSERT_EQ(player.Count(), kBuiltInBgmCount);
    for (int track = 0; track < kBuiltInBgmCount; ++track) {
        SCOPED_TRACE(track);
        const BgmListEntry& read = player.GetEntry(track);
        const BgmListEntry& builtIn = kBuiltInBgmList[track];
        EXPECT_STREQ(read.path, builtIn.path);
        // Compared exactly, so the written text must hold enough digits to read back as the same
        // number, as 0.5625 does.
        EXPECT_EQ(read.volumeFactor, builtIn.volumeFactor);
        EXPECT_EQ(read.loopStart, builtIn.loopStart);
        EXPECT_EQ(read.loopEnd, builtIn.loopEnd);
        EXPECT_EQ(read.loopSegmentCount, builtIn.loopSegmentCount);
    }
}

// Each track loads into the channel not playing; the switch stops the old one and starts the new.
TEST_F(PlayBGMTest, TracksAlternateBetweenTheTwoStreams)
{
    CPlayBGM player;
    EXPECT_EQ(player.CurrentTrack(), 0);
    Start(player, 6);
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"Load 0 BGM\\Floor01.ogg", "Play 0"}));
    EXPECT_EQ(player.CurrentTrack(), 6);

    Start(player, 7);
    // The new track is loaded before the old one is stopped, so the old one keeps sounding during
    // the load.
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"Load 1 BGM\\Floor02.ogg", "Stop 0", "Play 1"}));
    EXPECT_EQ(player.CurrentTrack(), 7);

    // Channel 0 is current again and still holds track 6: loading it only sets its volume again.
    player.Play(6, false, true);
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"SetVolume 0 5"}));

    // The end-of-run jingle has no loop points: it plays once.
    player.Play(1, false, true);
    // Without a Switch the jingle merely replaces track 6 in the free stream; track 7 goes on
    // playing in stream 1.
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"Load 0 BGM\\RunEnd.ogg", "SetLoopCount 0 0"}));
}

TEST_F(PlayBGMTest, SwitchGivesASilencedChannelItsLevelBack)
{
    CPlayBGM player;
    struct Case {
        LONG bufferVolume;
        bool setsVolume;
    };
    for (const Case& c : {Case{-10000, false}, Case{-602, true}, Case{0, false}}) {
        SCOPED_TRACE(c.bufferVolume);
        // Neighbouring passes use different tracks, so the passes alternate between the streams.
        // In the third pass stream 0 still holds track 9, and Play just sets its volume.
        player.Play(c.setsVolume ? 8 : 9, false, true);
        // Both streams report the same value, so the result does not depend on which of them is
        // asked.
        m_ogg.bufferVolume[0] = m_ogg.bufferVolume[1] = c.bufferVolume;
        // Drops the calls made by Play, so that a volume call counted below comes from Switch
        // alone.
        m_ogg.TakeCalls();
        player.Switch();
        const Calls calls = m_ogg.TakeCalls();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
                      return call.rfind("SetVolume", 0) == 0;
                  }),
                  c.setsVolume ? 1 : 0);
        // Play is the last call, so a level that is set is in force before the track is heard.
        EXPECT_EQ(calls.back().rfind("Play", 0), 0u);
    }
}

// The fade takes one step (17 ms) less than asked: 10 stays 10, 17 stops at once, 150 is 133.
TEST_F(PlayBGMTest, FadeOutOfThePlayingTrack)
{
    struct Case {
        unsigned ms;
        std::string call;
    };
    for (const Case& c : {Case{10, "FadeOut 0 5 10"}, Case{17, "Stop 0"}, Case{150, "FadeOut 0 5 133"}}) {
        SCOPED_TRACE(c.ms);
        // A new player for each length, because one that has faded its channel would ignore the
        // next fade.
        CPlayBGM player;
        Start(player, 6);
        m_ogg.TakeCalls();
        player.FadeOut(c.ms);
        player.FadeOut(c.ms);  // a faded channel is not faded again
        EXPECT_EQ(m_ogg.TakeCalls(), Calls{c.call});
    }

    // At level 0 there is nothing to hear, so neither a fade nor a stop is sent.
    g_config.BGMVol = 0;
    CPlayBGM silent;
    Start(silent, 6);
    m_ogg.TakeCalls();
    silent.FadeOut(150);
    EXPECT_TRUE(m_ogg.TakeCalls().empty());
}

// The second argument counts updates: with 3, two updates do nothing and the third makes the
// switch.
TEST_F(PlayBGMTest, PlayAfterFadeSwitchesAfterTheDelay)
{
    CPlayBGM player;
    Start(player, 6);
    m_ogg.TakeCalls();

    player.PlayAfterFade(2, 3, 500);
    // The fade starts at once and is 500 - 17 = 483 ms long. The next track is loaded at the same
    // time, with prefill, so the later switch has only to start it.
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"FadeOut 0 5 483", "Load 1 BGM\\MonsterHouse.ogg prefill"}));
    player.PlayAfterFade(2, 3, 500);  // already pending to this track
    player.Update();
    player.Update();
    EXPECT_TRUE(m_ogg.TakeCalls().empty());
    player.Update();
    // The recorder still reports stream 0 as playing, so it is the player itself that remembers
    // the fade and leaves out the Stop.
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"Play 1"}));  // the faded channel is not stopped again
    EXPECT_EQ(player.CurrentTrack(), 2);
}

TEST_F(PlayBGMTest, DisableBlocksChangesAndCancelsAPendingSwitch)
{
    CPlayBGM player;
    Start(player, 6);
    player.PlayAfterFade(4, 2, 100);
    m_ogg.TakeCalls();

    player.Disable();
    // Two updates would have completed the pending switch had it not been cancelled.
    player.Update();
    player.Update();
    player.Play(5, false, true);
    player.Switch();
    player.PlayAfterFade(5, 1, 100);
    EXPECT_TRUE(m_ogg.TakeCalls().empty());

    player.Enable();
    // Enabling does not bring the cancelled switch back; it takes this call. Stream 1 still holds
    // track 4, because the requests for track 5 were ignored while disabled.
    player.Switch();
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"Play 1"}));
    EXPECT_EQ(player.CurrentTrack(), 4);
}

// A new level fades the playing track to it over 200 ms; 0 fades it out, and a level above 0
// again restarts the track that had stopped.
TEST_F(PlayBGMTest, VolumeChangesFadeThePlayingTrack)
{
    CPlayBGM player;
    player.SetVolume(7);  // nothing plays yet: only stored
    EXPECT_EQ(g_config.BGMVol, 7);
    EXPECT_TRUE(m_ogg.TakeCalls().empty());

    Start(player, 6);
    m_ogg.TakeCalls();
    player.SetVolume(3);
    // The free stream gets the new level directly, as nobody hears it. The playing one is faded
    // from the old level to the new, 7 to 3, and kept running.
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"SetVolume 1 3", "Fade 0 7 3 200 keep"}));
    player.SetVolume(0);
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"SetVolume 1 0", "FadeOut 0 3 200 keep"}));
    EXPECT_EQ(g_config.BGMVol, 0);

    m_ogg.playing[0] = false;  // the fade-out has ended
    player.SetVolume(4);
    // The restarted stream gets its level before Play, so it does not start at the faded-out
    // volume.
    EXPECT_EQ(m_ogg.TakeCalls(), (Calls{"SetVolume 1 4", "SetVolume 0 4", "Play 0"}));
    EXPECT_EQ(g_config.BGMVol, 4);
}

}  // namespace
