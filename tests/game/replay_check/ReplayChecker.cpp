/*
 * Plays one seeded run, writes its replay to a file and plays that file back in several ways,
 * noting in the caller's figures where a playback parts from the run. The run and each playback
 * fill the same two logs, one entry per command and one per floor end, which are then compared
 * entry by entry. Commands arrive through an observer on g_pReplay that writes to the log a
 * file-wide pointer names, so one command log is open at a time. RunChecker::Play has to succeed
 * before CompareOnePlayback, since it writes the file and fills the Recording that playbacks are
 * measured against.
 */
#include "ReplayChecker.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "RandomPlayer.h"
#include "ReplayPlayer.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "presentation/MessageWindow.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "headless/ScriptedPlayer.h"
#include "support/ScriptedRun.h"

namespace {

constexpr int kRunFrameLimit = 24000;
// Frame 18000 of 24000: the player is told to give up then, which leaves 6000 frames for reaching
// the result.
constexpr int kGiveUpFrame = kRunFrameLimit * 3 / 4;
constexpr int kFacing = 2;  // index in FloorEndState::heroine

// One entry of the command log. Floor and step say which command it was and are compared first;
// state and shown are looked at once those two agree.
struct CommandState {
    int floor;
    int step;
    FloorEndState state;
    std::vector<int> shown;  // what the inventory shows of each item: name, strength, colour
    bool operator==(const CommandState&) const = default;
};

// Flattens the inventory into numbers so that two moments compare with a plain ==. An item gives
// strength, colour and name length, then the units of its name, so one with a three-unit name
// takes six entries.
std::vector<int> ShownInventory()
{
    std::vector<int> shown;
    const CCharacter& h = *g_pCharacter;
    for (int i = 0; i < h.itemCount && i < CCharacter::kMaxItems; ++i) {
        const ItemData& item = h.items[i];
        shown.insert(shown.end(), {item.strength, item.colourClass, item.nameLength});
        // The copy takes at most kItemNameUnits units whatever the length says; the unclamped
        // length entered above still lets a difference in it show.
        shown.insert(shown.end(), item.name, item.name + std::clamp(item.nameLength, 0, kItemNameUnits));
    }
    return shown;
}

// The log the command observer writes to.
std::vector<CommandState>* g_commandLog = nullptr;

// The game just before a command. The facing is left out: a recorded step turns her toward its
// direction before it is carried out in playback, in the run only inside the step.
void NoteCommand(int step)
{
    if (g_commandLog == nullptr) {
        return;
    }
    FloorEndState state = CaptureFloorEnd();
    state.heroine[kFacing] = 0;
    g_commandLog->push_back({g_pMap->floorNumber, step, std::move(state), ShownInventory()});
}

// Directs the command observer into `log` for the length of a scope. The destructor sets both
// pointers to null and does not restore earlier ones, so two of these must not be nested. The log
// has to outlive the object, and g_pReplay must still be there when it ends.
class CommandLogging {
public:
    explicit CommandLogging(std::vector<CommandState>& log)
    {
        g_commandLog = &log;
        g_pReplay->commandObserver = NoteCommand;
    }
    ~CommandLogging()
    {
        g_commandLog = nullptr;
        g_pReplay->commandObserver = nullptr;
    }
    CommandLogging(const CommandLogging&) = delete;
    CommandLogging& operator=(const CommandLogging&) = delete;
};

// Copies a dungeon's entry out of the file pack, so that the pack's buffer can be freed here and
// the caller holds bytes of its own. An entry that cannot be loaded gives an empty vector, which
// Play turns into a fault.
std::vector<BYTE> LoadDungeon(int index)
{
    int size = 0;
    void* data = g_pFilePack->LoadData(0, kFirstDungeonEntry + index, &size, false, nullptr);
    if (data == nullptr) {
        return {};
    }
    const BYTE* bytes = static_cast<const BYTE*>(data);
    std::vector<BYTE> image(bytes, bytes + size);
    g_pFilePack->FreeData(data);
    return image;
}

// Which part of a state differs, for the report.
std::string Difference(const FloorEndState& run, const FloorEndState& played)
{
    // The names of the differing parts are joined in this order, as in "enemies, generator". Only
    // the heroine's numbers are spelled out after them, the run's before the playback's.
    const std::pair<const char*, bool> parts[] = {
        {"heroine", run.heroine != played.heroine},       {"inventory", run.inventory != played.inventory},
        {"enemies", run.enemies != played.enemies},       {"floor items", run.items != played.items},
        {"identification", run.ident != played.ident},   {"generator", run.nextDraws != played.nextDraws},
    };
    std::string out;
    for (const auto& [name, differs] : parts) {
        if (differs) {
            out += out.empty() ? name : std::string(", ") + name;
        }
    }
    if (run.heroine != played.heroine) {
        out += " (run:";
        for (const int v : run.heroine) {
            out += " " + std::to_string(v);
        }
        out += "; playback:";
        for (const int v : played.heroine) {
            out += " " + std::to_string(v);
        }
        out += ")";
    }
    return out;
}

// What the run leaves behind for the playbacks to be held against. Play fills it once, and every
// comparison reads it unchanged.
struct Recording {
    std::vector<CommandState> commands;
    std::vector<FloorEndState> floorEnds;
    std::vector<BYTE> result;
};

class RunChecker {
public:
    RunChecker(std::uint32_t seed, ReplayCheckFigures& figures) : m_seed(seed), m_figures(figures)
    {
        const std::string name = "SaveData\\Replay\\check" + std::to_string(seed) + ".rilorpl";
        // The name is plain ASCII, so copying it char by char into UTF-16 is enough. The seed in
        // it keeps the files of different seeds apart.
        m_path.assign(name.begin(), name.end());
    }
    // The run's replay file goes with the check.
    ~RunChecker() { CReplay::RemoveFile(m_path.c_str(), false); }
    RunChecker(const RunChecker&) = delete;
    RunChecker& operator=(const RunChecker&) = delete;

    // Plays the run; false (with the fault noted) when it does not come to its result.
    bool Play(HeadlessGame& game, Recording& recording);
    void CompareOnePlayback(HeadlessGame& game, const Recording& recording, const char* way, bool chained,
                            bool fastest);

private:
    bool SuspendAndResume();
    void Fault(const std::string& text)
    {
        std::ostringstream out;
        out << "seed " << m_seed << ": " << text;
        m_figures.faults.push_back(out.str());
    }

    std::uint32_t m_seed;
    ReplayCheckFigures& m_figures;
    std::u16string m_path;
};

bool RunChecker::Play(HeadlessGame& game, Recording& recording)
{
    // The remainder picks the dungeon, so consecutive seeds go through the built-in dungeons in
    // turn and start again at index 0.
    const int dungeonIndex = static_cast<int>(m_seed % kBuiltInDungeonCount);
    const std::vector<BYTE> dungeon = LoadDungeon(dungeonIndex);
    if (dungeon.empty()) {
        Fault("the built-in dungeon could not be read");
        return false;
    }
    // Set up before Start and kept until Play returns, so that commands are logged from the first
    // one on, across suspensions too.
    const CommandLogging logging(recording.commands);
    if (!g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), dungeonIndex, false)) {
        Fault("the run did not start");
        return false;
    }
    g_gameMode = GAMEMODE_DUNGEON;
    RandomPlayer player(m_seed);
    int frame = 0;
    for (; frame < kRunFrameLimit && !g_hasError; ++frame) {
        // This comes before the test for the result, so the frame on which the result appears is
        // still looked at for a floor's end.
        NoteFloorEnd(recording.floorEnds);
        if (g_pCharacter->actionState == StateResult) {
            break;
        }
        if (frame == kGiveUpFrame) {
            player.GiveUpNow();
        }
        // WantsSuspend may draw from the player's generator, so its place before NextKeys is part
        // of what makes a seed repeat the same run. A failed suspension has already noted its
        // fault, and the run ends without a second one.
        if (player.WantsSuspend() && !SuspendAndResume()) {
            return false;
        }
        const auto [keys, directions] = player.NextKeys();
        RunFrameWithKeys(game, keys, directions);
    }
    // The loop also ends at the frame limit or on a reported error. Unless she has reached the
    // result by then, the run is a fault and is neither saved nor counted.
    if (g_pCharacter->actionState != StateResult) {
        std::ostringstream out;
        out << "the run did not come to its result: dungeon " << dungeonIndex + 1 << ", floor "
            << g_pMap->floorNumber << ", heroine state " << g_pCharacter->actionState << ", frame " << frame
            << (g_hasError ? ", an error was reported" : "");
        Fault(out.str());
        return false;
    }
    recording.result = StoredScore(g_pReplay->result);
    if (!g_pReplay->WriteFile(m_path.c_str())) {
        Fault("the replay could not be saved");
        return false;
    }
    // Counted after the file is written, so a run that failed earlier leaves this figure short of
    // the number of runs asked for.
    ++m_figures.runs;
    for (const CommandState& command : recording.commands) {
        // Guards the lookup in the recorded tables, whose floors are counted from 1 here. A
        // command outside them is left out of the tally by kind but still counts below and is
        // still compared.
        if (command.floor < 1 || command.floor > kReplayMaxFloor || command.step >= kReplayMaxCommands) {
            continue;
        }
        const ReplayCommand& recorded = g_pReplay->floorRecords[command.floor].commands[command.step];
        if (recorded.kind < kCommandKindCount) {
            ++m_figures.commandKinds[recorded.kind];
        }
    }
    m_figures.floors += static_cast<int>(recording.floorEnds.size());
    m_figures.commands += static_cast<int>(recording.commands.size());
    return true;
}

// Saves the run as a suspended one, clears the game as the title does and resumes it.
bool RunChecker::SuspendAndResume()
{
    if (!g_pInterruption->Save()) {
        Fault("the run could not be suspended");
        return false;
    }
    g_pPlayDungeon->ResetAll(true, false);
    if (!g_pInterruption->Load()) {
        Fault("the suspended run could not be resumed");
        return false;
    }
    g_gameMode = GAMEMODE_DUNGEON;
    ++m_figures.suspends;
    return true;
}

// Plays the saved file once and compares commands, floor ends and result in that order. Each of
// the two logs is followed to its first mismatch, because what comes after one usually just
// follows from it.
void RunChecker::CompareOnePlayback(HeadlessGame& game, const Recording& recording, const char* way, bool chained,
                                    bool fastest)
{
    std::vector<CommandState> commands;
    std::vector<FloorEndState> floorEnds;
    {
        // The scope closes the playback's log before the comparison starts.
        const CommandLogging logging(commands);
        floorEnds = PlayBackFloors(game, m_path.c_str(), static_cast<int>(recording.floorEnds.size()), chained, fastest);
    }
    ++m_figures.playbacks;
    m_figures.comparisons += static_cast<int>(commands.size() + floorEnds.size());
    const auto report = [&](const std::string& what) { Fault(std::string(way) + ": " + what); };
    for (std::size_t i = 0; i < recording.commands.size(); ++i) {
        const CommandState& run = recording.commands[i];
        if (i >= commands.size()) {
            report("the playback ended before floor " + std::to_string(run.floor) + " command " +
                   std::to_string(run.step));
            break;
        }
        const CommandState& played = commands[i];
        // Position is checked before state: if the playback skips a command, entry i may be floor
        // 3 step 0 against the run's floor 2 step 9, and comparing their states would say nothing
        // useful.
        if (played.floor != run.floor || played.step != run.step) {
            report("command " + std::to_string(i) + " is floor " + std::to_string(played.floor) + " step " +
                   std::to_string(played.step) + ", in the run floor " + std::to_string(run.floor) + " step " +
                   std::to_string(run.step));
            break;
        }
        if (!(played.state == run.state) || played.shown != run.shown) {
            const std::string shown = played.shown != run.shown ? "the inventory's shown names, strengths or colours" : "";
            report("floor " + std::to_string(run.floor) + " command " + std::to_string(run.step) + ": " +
                   Difference(run.state, played.state) + shown);
            break;
        }
    }
    // Only a surplus is reported here; the loop above has already reported a playback that ended
    // early.
    if (commands.size() > recording.commands.size()) {
        report("the playback carried out " + std::to_string(commands.size() - recording.commands.size()) +
               " commands more than the run");
    }
    if (floorEnds.size() != recording.floorEnds.size()) {
        report(std::to_string(floorEnds.size()) + " floor ends, in the run " +
               std::to_string(recording.floorEnds.size()));
    }
    // Compares the floor ends both sides have; a difference in their number was reported just
    // above.
    for (std::size_t i = 0; i < std::min(floorEnds.size(), recording.floorEnds.size()); ++i) {
        if (!(floorEnds[i] == recording.floorEnds[i])) {
            report("end of floor " + std::to_string(recording.floorEnds[i].floor) + ": " +
                   Difference(recording.floorEnds[i], floorEnds[i]));
            break;
        }
    }
    if (g_pCharacter->actionState != StateResult) {
        report("the playback did not end on the result");
    } else if (StoredScore(g_pMessageWindow->runRecord) != recording.result) {
        report("the result differs from the recorded one");
    }
    // Playback is stopped whatever was found, but after the checks above have read the state it
    // ended in.
    g_pReplay->StopPlayback();
}

}  // namespace

void CheckRun(std::unique_ptr<HeadlessGame>& game, std::uint32_t seed, ReplayCheckFigures& figures)
{
    // Stays in force until the function returns, so the run, its playbacks and the new game object
    // all fall under the same fixed seeds. The checker, declared after it, removes the replay file
    // once the last playback is done.
    const FixedSeeds fixedSeeds(seed);
    RunChecker checker(seed, figures);
    Recording recording;
    if (!checker.Play(*game, recording)) {
        return;
    }
    for (const PlaybackWay& way : kPlaybackWays) {
        checker.CompareOnePlayback(*game, recording, way.name, way.chained, way.fastest);
    }
    // The old object is destroyed before the new one is made. Assigning the new one directly would
    // have both alive for a moment.
    game.reset();
    game = std::make_unique<HeadlessGame>(EngineDevice::Fake);
    checker.CompareOnePlayback(*game, recording, "chained at the fastest speed in a new game object", true, true);
}
