// The 18 composed music tracks as the data build wrote them into the game folder, decoded through
// vorbisfile and held against the music player's built-in list: format, loop comments and length,
// level, and a loop that jumps back seamlessly.
#include "common/BgmTrackList.h"
#include "content/ContentEntries.h"
#include "frame/PlayBGM.h"
#include "music/MusicTracks.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The list uses backslashes, which std::filesystem does not treat as separators on every platform.
// Without a backslash, npos + 1 wraps to 0 and the whole text is returned.
std::string FileNameOf(const char* path)
{
    const std::string text = path;
    return text.substr(text.find_last_of('\\') + 1);
}

const std::filesystem::path kMusicFolder = std::filesystem::path(QUILL_GAME_DIR) / kBgmFolder;

// The total counts frames, one sample for each channel, while samples holds single values; a
// stereo track has twice as many samples as frames.
struct DecodedTrack {
    int channels = 0;
    long rate = 0;
    std::int64_t total = 0;
    std::string loopStart;
    std::string loopLength;
    std::vector<std::int16_t> samples;  // interleaved
};

bool Decode(const std::filesystem::path& path, DecodedTrack& track)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return false;
    }
    // The info and comment structures belong to the open file, so everything needed is copied out
    // before ov_clear.
    const vorbis_info* info = ov_info(&file, -1);
    track.channels = info->channels;
    track.rate = info->rate;
    track.total = ov_pcm_total(&file, -1);
    const vorbis_comment* comment = ov_comment(&file, -1);
    for (int i = 0; i < comment->comments; ++i) {
        // Comments carry their own length, so the text is built from that and not from a
        // terminator. The offsets 10 and 11 below skip the tag names with their equals signs.
        const std::string text(comment->user_comments[i], comment->comment_lengths[i]);
        if (text.rfind("LOOPSTART=", 0) == 0) {
            track.loopStart = text.substr(10);
        } else if (text.rfind("LOOPLENGTH=", 0) == 0) {
            track.loopLength = text.substr(11);
        }
    }
    char buffer[8192];
    int section = 0;
    // Asks for little-endian, signed 16-bit samples. ov_read returns bytes, so 4096 bytes are 2048
    // values; it returns 0 at the end and a negative number on an error, and both end the loop. A
    // track cut short this way is caught by the caller's comparison with the total.
    for (long got; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        const auto* values = reinterpret_cast<const std::int16_t*>(buffer);
        track.samples.insert(track.samples.end(), values, values + got / 2);
    }
    ov_clear(&file);
    return true;
}

class MusicContentTest : public ::testing::TestWithParam<int> {};

TEST_P(MusicContentTest, TrackDecodesAndLoopsAsTheBuiltInListSays)
{
    const int index = GetParam();
    const BgmListEntry& entry = kBuiltInBgmList[index];
    DecodedTrack track;
    ASSERT_TRUE(Decode(kMusicFolder / FileNameOf(entry.path), track)) << entry.path;
    EXPECT_EQ(track.channels, 2);
    EXPECT_EQ(track.rate, 44100);
    ASSERT_EQ(static_cast<std::int64_t>(track.samples.size()), 2 * track.total);

    if (entry.loopSegmentCount == 0) {
        EXPECT_EQ(track.loopStart, "");
        EXPECT_EQ(track.loopLength, "");
        // An unlooped track has to last between 3 and 15 seconds.
        EXPECT_GT(track.total, 44100 * 3);
        EXPECT_LT(track.total, 44100 * 15);
    } else {
        EXPECT_EQ(track.loopStart, std::to_string(entry.loopStart));
        // The list stores the loop's end but the file stores its length, so start 1000 and end
        // 5000 must appear as LOOPLENGTH=4000.
        EXPECT_EQ(track.loopLength, std::to_string(entry.loopEnd - entry.loopStart));
        // The loop lies inside the file, and the file ends where the loop jumps back.
        EXPECT_GT(entry.loopStart, 0u);
        EXPECT_LT(entry.loopStart, entry.loopEnd);
        EXPECT_EQ(static_cast<std::uint64_t>(track.total), entry.loopEnd);
    }

    double sum = 0.0;
    int clipped = 0;
    std::vector<int> steps;
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
        const int value = track.samples[i];
        sum += static_cast<double>(value) * value;
        clipped += value >= 32767 || value <= -32767;
        // The samples alternate between left and right, so the previous one of the same channel is
        // two places back.
        if (i >= 2) {
            steps.push_back(std::abs(value - track.samples[i - 2]));
        }
    }
    const double rms = std::sqrt(sum / track.samples.size());
    EXPECT_GT(rms, 1000.0) << "the track is nearly silent";
    EXPECT_EQ(clipped, 0);

    if (entry.loopSegmentCount != 0) {
        // Jumping from the loop's end back to its start is no larger a step than the music makes
        // between almost any two neighbouring samples.
        std::sort(steps.begin(), steps.end());
        // The 99.9th percentile of all steps: of 1,000,000 sorted steps this takes number 999,000,
        // so a few sharp attacks in the music do not raise the limit.
        const int usual = steps[steps.size() * 999 / 1000];
        for (int channel = 0; channel < 2; ++channel) {
            // The end is exclusive, so the last frame heard before the jump is loopEnd - 1. Frame
            // n has its two channels at 2n and 2n + 1.
            const int before = track.samples[2 * (entry.loopEnd - 1) + channel];
            const int after = track.samples[2 * entry.loopStart + channel];
            EXPECT_LE(std::abs(after - before), usual) << "channel " << channel;
        }
    }
}

// Each list index becomes a test of its own, so one bad track does not hide the results of the
// others.
INSTANTIATE_TEST_SUITE_P(AllTracks, MusicContentTest, ::testing::Range(0, kBuiltInBgmCount));

TEST(MusicPlanTest, TempoAndBarsGiveTheListedLoopPoints)
{
    std::vector<TrackPlan> plans;
    std::string error;
    ASSERT_TRUE(LoadMusicPlans(ContentTablesFolder(), plans, error)) << error;
    ASSERT_EQ(plans.size(), 18u);
    for (const TrackPlan& plan : plans) {
        // Plans are matched by their own index, so the order of the table's rows does not matter.
        EXPECT_EQ(plan.file, FileNameOf(kBuiltInBgmList[plan.index].path));
    }
}

// A tempo that does not fit the listed loop is refused with the table's line.
TEST(MusicPlanTest, ATempoOffTheLoopPointsIsRefused)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-plans-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    std::ifstream in(std::filesystem::path(ContentTablesFolder()) / "music.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the tempo changes, from 90 to 96. The bars and the listed loop points stay, so they no
    // longer agree.
    const std::string from = "| 90  | 4 | 3    | 12 | title";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "| 96  | 4 | 3    | 12 | title");
    std::ofstream(folder / "music.txt", std::ios::binary) << text;
    std::vector<TrackPlan> plans;
    std::string error;
    EXPECT_FALSE(LoadMusicPlans(folder.string(), plans, error));
    EXPECT_NE(error.find("music.txt: line 8: the tempo and bars do not give the loop points"), std::string::npos)
        << error;
    std::filesystem::remove_all(folder);
}

TEST(MusicPlanTest, ATrackIsTheSameEveryBuild)
{
    std::vector<TrackPlan> plans;
    std::string error;
    ASSERT_TRUE(LoadMusicPlans(ContentTablesFolder(), plans, error)) << error;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    // Both builds start from the same plan and must match byte for byte, so anything that varies
    // between runs, such as the clock or an unseeded random number, has to stay out of the track.
    ASSERT_TRUE(BuildMusicTrack(plans[1], first));
    ASSERT_TRUE(BuildMusicTrack(plans[1], second));
    EXPECT_EQ(first, second);
}

}  // namespace
