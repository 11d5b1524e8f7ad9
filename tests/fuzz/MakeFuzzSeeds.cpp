// Makes the fuzz targets' seed inputs from the project's own data: the built data pack and music,
// and files written by the game's own writers. Usage: MakeFuzzSeeds <output folder>; one folder
// per target is filled under it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Vemo.h"
#include "common/ConfigFile.h"
#include "common/EffectFiles.h"
#include "common/FloorData.h"
#include "common/LittleEndian.h"
#include "common/LzoCodec.h"
#include "common/PackEntries.h"
#include "common/ZeroFilled.h"
#include "frame/Globals.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/HeadlessGame.h"
#include "scenes/SuspendSnapshot.h"
#include "support/RecordedReplay.h"
#include "support/ScriptedRun.h"
#include "support/TemporaryFolder.h"
#include "PackDirectory.h"
#include "packwriter/PackWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kEffectEntries[] = {kFrozenTintEffectEntry, kSplashRevealEffectEntry};
// At most this many textures and this many sounds become seeds.
constexpr std::size_t kSmallSeedCount = 4;

// Kept as an absolute path, because MakeScoreSeeds changes the current folder and calls WriteSeed
// while it is changed.
fs::path g_output;

// Makes the target's folder when it is not there yet and replaces an earlier seed of the same
// name, so names must differ within one target.
void WriteSeed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = g_output / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies one entry of pack 0 and frees the reader's buffer, so callers own only the vector. A
// failed read gives an empty vector. The partial flag selects partial instead of whole
// unscrambling: textures and sounds are read with it, dungeons, tables and effects without.
Bytes Entry(int entry, bool partial)
{
    Bytes bytes;
    std::uint8_t* data = nullptr;
    PackEntryInfo info{};
    if (ReadPackEntry(0, entry, partial, &data, &info) == PackReadError::None) {
        bytes.assign(data, data + info.byteSize);
        std::free(data);
    }
    return bytes;
}

bool StartsWith(const Bytes& bytes, const char* prefix)
{
    // The size is compared before the bytes, so an empty or short entry is never read past its
    // end. The length comes from strlen, so a prefix cannot contain a zero byte.
    const std::size_t length = std::strlen(prefix);
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

// The smallest few entries whose stored bytes start with the prefix.
std::vector<Bytes> SmallestEntries(int first, const char* prefix)
{
    // Every match is held in memory until the sort, since the smallest ones are known only after
    // the last entry has been read.
    std::vector<Bytes> found;
    const int count = static_cast<int>(PackEntryCount(0));
    for (int entry = first; entry < count; ++entry) {
        Bytes bytes = Entry(entry, true);
        if (StartsWith(bytes, prefix)) {
            found.push_back(std::move(bytes));
        }
    }
    std::sort(found.begin(), found.end(), [](const Bytes& a, const Bytes& b) { return a.size() < b.size(); });
    // Without the minimum, resize would add empty seeds when fewer than four entries match. Sizes
    // 900, 200, 500, 700 and 300 leave 200, 300, 500 and 700; two matches stay two.
    found.resize(std::min(found.size(), kSmallSeedCount));
    return found;
}

void MakeDungeonSeeds()
{
    // One object serves all the dungeons, so what Load leaves in it has to be copied out before
    // the next round.
    CFloorData* data = CreateZeroFilled<CFloorData>();
    for (int i = 0; i < kBuiltInDungeonCount; ++i) {
        const Bytes image = Entry(kFirstDungeonEntry + i, false);
        const std::string name = "dungeon" + std::to_string(i);
        WriteSeed("dungeon_file", name, image);
        WriteSeed("editor_dungeon", name, image);
        // Only an image that Load accepts gets a payload seed, because workBuffer and rawSize are
        // taken from that load. The payload is the name block, found after the image's first 4
        // bytes, followed by the unpacked data; those first 4 bytes are left out.
        if (data->Load(image.data(), static_cast<std::uint32_t>(image.size()))) {
            Bytes payload(image.begin() + 4, image.begin() + 4 + sizeof(WCHAR) * kDungeonNameBlockUnits);
            payload.insert(payload.end(), data->workBuffer, data->workBuffer + data->rawSize);
            WriteSeed("dungeon_payload", name, payload);
        }
    }
    DestroyZeroFilled(data);
}

// A small pack of a dungeon, a table and an effect, stored and plain.
void MakePackSeeds()
{
    const std::vector<std::pair<Bytes, PackScrambleMode>> entries = {
        {Entry(kFirstDungeonEntry, false), PackScrambleMode::Whole},
        {Entry(10, false), PackScrambleMode::Whole},
        {Entry(kEffectEntries[0], false), PackScrambleMode::Whole},
    };
    CPackWriter writer;
    for (const auto& [bytes, mode] : entries) {
        writer.Add(bytes, mode);
    }
    Bytes stored;
    if (writer.Build(stored)) {
        WriteSeed("data_pack", "small", stored);
    }
    const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
    // The plain form is an entry count followed by three columns: offsets, byte sizes and word
    // counts. With 3 entries the header is 40 bytes: offsets start at 4, sizes at 16 and word
    // counts at 28, and the first entry's data begins at 40.
    Bytes plain(4 + 12 * count);
    StoreLE32(plain.data(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Bytes& bytes = entries[i].first;
        // Rounded up to whole 4-byte words: 10 bytes make 3 words, so the data is padded to 12
        // bytes and an entry starting at 40 is followed by one at 52. The size column keeps the
        // unpadded 10.
        const std::uint32_t words = static_cast<std::uint32_t>((bytes.size() + 3) / 4);
        StoreLE32(plain.data() + 4 + 4 * (count + i), static_cast<std::uint32_t>(bytes.size()));
        StoreLE32(plain.data() + 4 + 4 * (2 * count + i), words);
        Bytes padded = bytes;
        padded.resize(4 * static_cast<std::size_t>(words));
        // The offset is the pack's length so far, so it must be stored before the entry's data is
        // appended.
        StoreLE32(plain.data() + 4 + 4 * i, static_cast<std::uint32_t>(plain.size()));
        plain.insert(plain.end(), padded.begin(), padded.end());
    }
    WriteSeed("data_pack_plain", "small", plain);
}

void MakePackEntrySeeds()
{
    for (std::size_t i = 0; i < std::size(kItemTableEntries); ++i) {
        // The first byte is the table's position in kItemTableEntries, not its entry number, which
        // appears only in the seed's name. The position has to fit in one byte.
        Bytes seed{static_cast<std::uint8_t>(i)};
        const Bytes table = Entry(kItemTableEntries[i], false);
        seed.insert(seed.end(), table.begin(), table.end());
        WriteSeed("item_table", "table" + std::to_string(kItemTableEntries[i]), seed);
    }
    for (const int entry : kEffectEntries) {
        WriteSeed("effect_entry", "effect" + std::to_string(entry), Entry(entry, false));
    }
    int n = 0;
    for (const Bytes& png : SmallestEntries(0, "\x89PNG")) {
        WriteSeed("png_texture", "texture" + std::to_string(n++), png);
    }
    n = 0;
    // The search starts at the first sound effect entry, so a RIFF entry placed earlier in the
    // pack is not taken.
    for (const Bytes& wave : SmallestEntries(kFirstSoundEffectEntry, "RIFF")) {
        WriteSeed("wave", "sound" + std::to_string(n++), wave);
    }
}

void MakeMusicSeeds(const fs::path& gameDir)
{
    fs::path smallest;
    for (const auto& file : fs::directory_iterator(gameDir / "BGM")) {
        // The test for an empty path comes first, so file_size is never asked about a path that
        // has not been set. Only files directly in the folder are looked at.
        if (file.path().extension() == ".ogg" && (smallest.empty() || file.file_size() < fs::file_size(smallest))) {
            smallest = file.path();
        }
    }
    if (!smallest.empty()) {
        WriteSeed("ogg", "track", ReadFile(smallest));
    }
    std::string list = "1\r\n";
    for (const BgmListEntry& track : kBuiltInBgmList) {
        char line[512];
        // The list holds a loop's start and length, while the built-in table holds its start and
        // end. A loop from 1000 to 5000 is written as 1000 4000. An end that is not past the start
        // gives 0, which also keeps the unsigned subtraction from wrapping.
        std::snprintf(line, sizeof line, "%s %g %llu %llu\r\n", track.path, track.volumeFactor,
                      static_cast<unsigned long long>(track.loopStart),
                      static_cast<unsigned long long>(track.loopEnd > track.loopStart ? track.loopEnd - track.loopStart : 0));
        list += line;
    }
    WriteSeed("music_play_list", "built_in", Bytes(list.begin(), list.end()));
    // A two-track song: tempo, a program change, a volume, a loop mark and two notes.
    const Bytes conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes notes = {0x00, 0xC0, 0x05, 0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x6F, 0x00, 0x83, 0x60, 0x90, 0x3C,
                         0x64, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0x90, 0x3E, 0x64, 0x83, 0x60, 0x3E, 0x00,
                         0x00, 0xFF, 0x2F, 0x00};
    Bytes song = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    for (const Bytes* track : {&conductor, &notes}) {
        // The track length is written into one byte, so a track has to stay below 256 bytes.
        const Bytes header = {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track->size())};
        song.insert(song.end(), header.begin(), header.end());
        song.insert(song.end(), track->begin(), track->end());
    }
    WriteSeed("midi", "song", song);
}

void MakeConfigSeed()
{
    const std::string text = SerializeConfigFile(ConfigFileRecord{});
    WriteSeed("config_file", "default", Bytes(text.begin(), text.end()));
}

// Score files as the game writes them, with one record in each ranking table; false when the game
// could not write them. The game writes relative to the current folder, one of this process's own.
bool MakeScoreSeeds()
{
    const fs::path folder = fs::temp_directory_path() / ("quill-fuzz-seeds-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // The block ends the game while its folder is still there and current. The seeds are read
    // inside it, before the folder is removed.
    bool saved = false;
    {
        HeadlessGame game;
        CScore& score = *g_pScore;
        ScoreRecord record{};
        record.score = 1234;
        record.turns = 567;
        CScore::InsertRecord(score.builtIn[0], record);
        CScore::InsertRecord(score.custom, record);
        saved = score.Save() && score.SaveCustom(u"Custom.scr");
        if (saved) {
            WriteSeed("global_scores", "saved", ReadFile(folder / "SaveData" / "Global.sav"));
            WriteSeed("custom_scores", "saved", ReadFile(folder / "Custom.scr"));
        }
    }
    // The current folder is put back first, so that the process is not standing in the folder
    // being removed.
    fs::current_path(previous);
    fs::remove_all(folder);
    return saved;
}

// The replay's fixed part and image, then each floor record unpacked, then the reseed records: the
// form the replay_floors target frames itself. Empty when the file does not hold what its table says.
Bytes UnpackReplayFloors(const Bytes& file)
{
    constexpr std::size_t kHeadOffset = 4 + kReplaySummarySize;
    ReplayHead head{};
    ReadReplayHead(file.data() + kHeadOffset, head);
    // The floor table follows the dungeon image, so its place depends on the image size in the
    // head. The whole table must fit in the file before any entry is read.
    const std::size_t tableAt = kReplayFixedSize + head.imageSize;
    if (!InitLzo() || tableAt + kReplayFloorTableSize > file.size()) {
        return {};
    }
    // This copy stops where the table begins: the table is left out because the replay_floors
    // target builds a new one.
    Bytes unpacked(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(tableAt));
    for (DWORD floor = 1; floor <= head.lastFloor; ++floor) {
        // Floors count from 1 and entries are 12 bytes, so floor 1 is at byte 12 of the table and
        // entry 0 is skipped. An entry starts with the packed data's offset in the file, then its
        // size.
        const std::uint8_t* entry = file.data() + tableAt + 12 * floor;
        const std::size_t offset = LoadLE32(entry);
        const std::size_t packedSize = LoadLE32(entry + 4);
        Bytes record(kReplayFloorRecordSize);
        std::size_t size = 0;
        // A record must lie inside the file and unpack to exactly the full record size. One bad
        // floor rejects the whole replay, since the target divides the records by that fixed size.
        if (offset + packedSize > file.size() ||
            !UnpackLzo1x(file.data() + offset, packedSize, record.data(), record.size(), size) ||
            size != record.size()) {
            return {};
        }
        unpacked.insert(unpacked.end(), record.begin(), record.end());
    }
    const std::size_t reseeds = std::size_t{head.reseedCount} * kReseedRecordSize;
    // The reseed records are counted back from the end of the file, which relies on nothing being
    // stored after them.
    unpacked.insert(unpacked.end(), file.end() - static_cast<std::ptrdiff_t>(reseeds), file.end());
    return unpacked;
}

// A replay recorded by playing a short run: as the replay file, as the demo entry and unpacked.
bool MakeReplaySeeds()
{
    const Bytes& file = RecordReplay().file;
    const Bytes floors = file.empty() ? Bytes{} : UnpackReplayFloors(file);
    if (floors.empty()) {
        return false;
    }
    WriteSeed("replay_file", "recorded", file);
    WriteSeed("demo_entry", "recorded", file);
    WriteSeed("replay_floors", "recorded", floors);
    return true;
}

// The snapshot of a run a few turns into its first floor, in the suspend_save target's framing: the
// snapshot's length, the snapshot without its trailing zeros, the dungeon image and the reseeds.
bool MakeSuspendSeed()
{
    constexpr int kFloors = 2;
    constexpr int kFrames = 600;
    constexpr int kKeyCancel = 1 << 1;
    constexpr int kDown = 2;
    constexpr int kSteps = 3;
    // Declared before the game, so it is destroyed after it.
    TemporaryFolder folder("quill-fuzz-seeds");
    HeadlessGame game(EngineDevice::Fake);
    const Bytes dungeon = MakeTestDungeon(kFloors);
    if (dungeon.empty() ||
        !g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), 0, false)) {
        return false;
    }
    g_gameMode = GAMEMODE_DUNGEON;
    // A few steps down; a menu that opens by itself (the stairs underfoot) is closed.
    int steps = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const int state = g_pCharacter->actionState;
        // Stopping only in the command state means the snapshot is taken while the game waits for
        // a command, not in the middle of the third step.
        if (state == StateCommand && steps == kSteps) {
            break;
        }
        // A step is counted when its key is sent, using the state read before the frame runs.
        // Frames in other states send no direction and count nothing, so an action lasting several
        // frames is one step.
        steps += state == StateCommand ? 1 : 0;
        RunFrameWithKeys(game, state == StateMenu ? kKeyCancel : 0, state == StateCommand ? kDown : 0);
    }
    // The frame limit can run out during an action or with a menu open; no snapshot is taken then.
    if (g_pCharacter->actionState != StateCommand) {
        return false;
    }
    Bytes snapshot(kSnapshotSize);
    CaptureSnapshot(snapshot.data());
    const auto last = std::find_if(snapshot.rbegin(), snapshot.rend(), [](std::uint8_t b) { return b != 0; });
    // The base of the reverse iterator is just past the last non-zero byte, so 5 0 7 0 0 becomes 5
    // 0 7 and inner zeros stay. The target fills the snapshot up with zeros again, so nothing is
    // lost.
    snapshot.erase(last.base(), snapshot.end());
    Bytes seed(4);
    // The length is that of the trimmed snapshot, because the target uses it to find where the
    // tail begins.
    StoreLE32(seed.data(), static_cast<std::uint32_t>(snapshot.size()));
    seed.insert(seed.end(), snapshot.begin(), snapshot.end());
    const CReplay& replay = *g_pReplay;
    // The image goes directly before the reseeds: the target splits the tail by the image size in
    // the snapshot's replay head and counts the rest as reseed records.
    seed.insert(seed.end(), replay.dungeonImage.begin(), replay.dungeonImage.end());
    for (const ReseedRecord& reseed : replay.reseeds) {
        std::uint8_t record[kReseedRecordSize];
        WriteReseedRecord(reseed, record);
        seed.insert(seed.end(), record, record + sizeof record);
    }
    WriteSeed("suspend_save", "first_floor", seed);
    return true;
}

}  // namespace

// The dungeon, pack and entry seeds are read through Entry, so the pack has to be open before them
// and stay open until they are done. It is closed before the first HeadlessGame is made. Wrong
// usage returns 2 and a failed step returns 1, leaving the seeds already written in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeFuzzSeeds <output folder>\n");
        return 2;
    }
    g_output = fs::absolute(argv[1]);
    const fs::path gameDir = QUILL_GAME_DIR;
    if (!CreatePackDirectory(1) || OpenPackDirectory((gameDir / "Data" / "Pack.dat").c_str(), 0) != PackOpenError::None) {
        std::fprintf(stderr, "the data pack cannot be opened\n");
        return 1;
    }
    MakeDungeonSeeds();
    MakePackSeeds();
    MakePackEntrySeeds();
    MakeMusicSeeds(gameDir);
    MakeConfigSeed();
    DestroyPackDirectory();
    if (!MakeScoreSeeds()) {
        std::fprintf(stderr, "the score files cannot be written\n");
        return 1;
    }
    if (!MakeReplaySeeds() || !MakeSuspendSeed()) {
        std::fprintf(stderr, "the replay or the suspend save cannot be made\n");
        return 1;
    }
    return 0;
}
