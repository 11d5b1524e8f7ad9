/*
 * Reads the track plans from music.txt, checks them against the built-in track list, and renders
 * each one to an Ogg Vorbis file. A plan is accepted only if its tempo, intro and bars give
 * exactly the loop points in that list, since BuildMusicTrack renders and tags with the list's
 * points. WriteMusicFiles loads all plans before it starts any thread; the threads then only read
 * them and share a counter and an error text.
 */
#include "music/MusicTracks.h"

#include "common/BgmTrackList.h"
#include "content/TableFile.h"
#include "music/Composer.h"
#include "music/OggWriter.h"
#include "music/TrackRenderer.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

constexpr float kVorbisQuality = 0.2f;  // about 80 kbit/s for stereo at 44100 Hz
// The 64-bit type matters: 1024 sixteenths times 2646000 samples a minute no longer fits in 32
// signed bits.
constexpr std::uint64_t kSamplesPerMinute = 60ull * kBgmSampleRate;

// The position is the number of semitones above C, and the table must use exactly these spellings:
// "Eb" is accepted, "D#" is not.
const char* const kKeyNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
// The position is cast straight to Mode in ReadPlan, so the order must match that enum's values.
const char* const kModeNames[] = {"major", "minor", "dorian", "mixolydian", "phrygian"};

std::string FileNameOf(const char* path)
{
    const std::string text = path;
    // Without a backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // returned.
    return text.substr(text.find_last_of('\\') + 1);
}

// Samples of a number of sixteenth notes; false when they are not a whole number of samples.
bool SixteenthsToSamples(std::uint64_t sixteenths, int bpm, std::uint64_t& samples)
{
    // A beat is four sixteenths. At 120 bpm and 44100 Hz one sixteenth is 5512.5 samples and is
    // refused, while two give 11025. The tempo must not be zero; ReadPlan has limited it to
    // 40..240 by then.
    samples = sixteenths * kSamplesPerMinute / (4 * bpm);
    return sixteenths * kSamplesPerMinute % (4 * bpm) == 0;
}

// "1.25" beats as 5 sixteenths; false for anything finer or malformed.
bool ReadSixteenths(const std::string& text, int& sixteenths)
{
    char* end = nullptr;
    const double beats = std::strtod(text.c_str(), &end);
    sixteenths = static_cast<int>(beats * 4.0 + 0.5);
    // The last test rejects finer steps: 1.3 beats are 5.2 sixteenths, which round to 5 and no
    // longer match. Zero is refused too, so every row needs a positive intro, even one without a
    // loop.
    return !text.empty() && *end == '\0' && beats > 0.0 && beats <= 64.0 && sixteenths == beats * 4.0;
}

// Fills the plan from the row's ten fields and stops at the first error. It relies on Fail
// returning false, both in its return statements and inside the chained condition.
bool ReadPlan(CTableFile& table, const TableRow& row, int index, TrackPlan& plan)
{
    int number = -1;
    if (!table.Width(row, 10) || !table.Int(row, 0, 0, kBgmTrackCount - 1, number)) {
        return false;
    }
    if (number != index) {
        return table.Fail(row, "tracks are listed in the order of the built-in list");
    }
    plan.index = index;
    plan.file = row.fields[1];
    if (plan.file != FileNameOf(kBuiltInBgmTracks[index].path)) {
        return table.Fail(row, "the built-in list names this track " + FileNameOf(kBuiltInBgmTracks[index].path));
    }
    int key = -1;
    for (int k = 0; k < 12; ++k) {
        key = row.fields[2] == kKeyNames[k] ? k : key;
    }
    int mode = -1;
    for (int m = 0; m < 5; ++m) {
        mode = row.fields[3] == kModeNames[m] ? m : mode;
    }
    if (key < 0 || mode < 0) {
        return table.Fail(row, "unknown key or mode");
    }
    // The tonic runs from 60 for C to 71 for B.
    plan.tonic = 60 + key;
    plan.mode = static_cast<Mode>(mode);
    int seed = 0;
    if (!table.Int(row, 4, 40, 240, plan.bpm) || !table.Int(row, 5, 3, 4, plan.beatsPerBar) ||
        !(ReadSixteenths(row.fields[6], plan.introSixteenths) || table.Fail(row, "the intro is a number of beats")) ||
        !table.Int(row, 7, 0, 64, plan.loopBars) ||
        !table.Int(row, 9, 0, 1 << 30, seed)) {
        return false;
    }
    plan.style = row.fields[8];
    plan.seed = static_cast<std::uint32_t>(seed);
    if (!IsKnownStyle(plan.style)) {
        return table.Fail(row, "unknown style \"" + plan.style + "\"");
    }
    const BuiltInBgmTrack& track = kBuiltInBgmTracks[index];
    std::uint64_t loopStart = 0;
    std::uint64_t loopLength = 0;
    // Example: 8 bars of 4 beats are 128 sixteenths, which at 120 bpm and 44100 Hz make 705600
    // samples.
    const bool whole = SixteenthsToSamples(plan.introSixteenths, plan.bpm, loopStart) &&
                       SixteenthsToSamples(4ull * plan.loopBars * plan.beatsPerBar, plan.bpm, loopLength);
    // Zero loop bars mean a track that doesn't loop; the built-in list must then hold 0 for both
    // points. The intro still has to be a whole number of samples.
    if (plan.loopBars == 0) {
        loopStart = 0;
    }
    if (!whole || loopStart != track.loopStart || (plan.loopBars > 0 ? loopStart + loopLength : 0) != track.loopEnd) {
        return table.Fail(row, "the tempo and bars do not give the loop points of the built-in list (" +
                                   std::to_string(track.loopStart) + ", " + std::to_string(track.loopEnd) + ")");
    }
    return true;
}

}  // namespace

// Success is judged by the table's error text being empty. After a failure `plans` may still hold
// the rows before the bad one, so callers must check the result before using them.
bool LoadMusicPlans(const std::string& tablesFolder, std::vector<TrackPlan>& plans, std::string& error)
{
    CTableFile table;
    plans.clear();
    if (table.Load(tablesFolder + "/music.txt")) {
        if (table.Rows().size() != kBgmTrackCount) {
            table.Fail("lists " + std::to_string(table.Rows().size()) + " tracks, expected 18");
        } else {
            for (int index = 0; index < kBgmTrackCount; ++index) {
                TrackPlan plan;
                if (!ReadPlan(table, table.Rows()[index], index, plan)) {
                    break;
                }
                plans.push_back(plan);
            }
        }
    }
    error = table.Error();
    return error.empty();
}

bool BuildMusicTrack(const TrackPlan& plan, std::vector<std::uint8_t>& image)
{
    const BuiltInBgmTrack& track = kBuiltInBgmTracks[plan.index];
    const StereoSamples samples =
        RenderTrack(plan, ComposeTrack(plan), track.loopStart, track.loopEnd, kBgmSampleRate);
    std::vector<OggComment> comments = {{"TITLE", plan.file}};
    // A loop end of 0 marks a track without a loop, which gets no loop tags. The second tag holds
    // a length, not an end position.
    if (track.loopEnd != 0) {
        comments.push_back({"LOOPSTART", std::to_string(track.loopStart)});
        comments.push_back({"LOOPLENGTH", std::to_string(track.loopEnd - track.loopStart)});
    }
    // The number built from the index differs per track but is the same on every run.
    return EncodeOggVorbis(samples.left, samples.right, kBgmSampleRate, kVorbisQuality, comments,
                           0x51554900 + plan.index, image);
}

bool WriteMusicFiles(const std::string& tablesFolder, const std::string& folder, int threads, std::string& error)
{
    std::vector<TrackPlan> plans;
    if (!LoadMusicPlans(tablesFolder, plans, error)) {
        return false;
    }
    std::error_code made;
    // The error code overload doesn't throw. If the folder can't be made, opening the files fails
    // below and that is what gets reported.
    std::filesystem::create_directories(folder, made);
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    auto work = [&]() {
        // The atomic increment hands each index to exactly one thread, so no two threads write the
        // same plan's file, and a thread that finishes a short track simply takes the next one.
        for (std::size_t i = next++; i < plans.size(); i = next++) {
            std::vector<std::uint8_t> image;
            const std::string path = folder + "/" + plans[i].file;
            bool ok = BuildMusicTrack(plans[i], image);
            if (ok) {
                std::ofstream file(path, std::ios::binary | std::ios::trunc);
                file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
                ok = static_cast<bool>(file);
            }
            if (!ok) {
                // Several threads may fail at once, so the shared text is written under the lock.
                // The remaining tracks are still built, and the last failure recorded is the one
                // returned.
                std::lock_guard lock(errorLock);
                error = "cannot write " + path;
            }
        }
    };
    std::vector<std::thread> workers;
    // Counting starts at 1 because the calling thread works as well: 4 threads mean 3 workers plus
    // the caller, and 1 or less means the caller alone.
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    // All workers must be joined before `error` is read without the lock and before the locals
    // that `work` captures by reference go away.
    for (std::thread& worker : workers) {
        worker.join();
    }
    return error.empty();
}
