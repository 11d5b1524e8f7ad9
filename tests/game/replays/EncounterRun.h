// A run over floors with monsters and a shop, played by a scripted player; played while the fresh
// seeds are fixed (FixedSeeds), the same keys meet the same monsters on every run: blows both ways, arrows shot,
// the monsters' special actions (arrows and a theft), a shop with its sale and payment prompts, the
// stairs and the give-up.
#pragma once

#include <utility>
#include <vector>

#include "platform/types.h"
#include "support/ScriptedRun.h"

class HeadlessGame;

// What the scripted player saw happen during the run, beyond the recorded commands.
struct EncounterLog {
    std::vector<FloorEndState> ends;  // the state at every floor end
    bool heroineStruck = false;       // a monster's blow hurt her
    bool arrowShotAtHer = false;      // a monster shot its arrows
    bool itemStolen = false;          // a monster stole from her
    bool shopGreeted = false;         // she walked into the shop
    int resumed = 0;                  // suspensions made and resumed
    std::vector<std::pair<DWORD, DWORD>> resumeSeeds;  // the game generator's seeds after each resume
};

// The first built-in dungeon, changed: three floors; on floors 1 and 2 weak archers (they shoot
// whenever she is in sight and strike when she is in reach) and item thieves (they steal now and
// then when she is in reach), arrows and gold on the floor; on floor 3 a shop whose goods are arrows
// and no other monster. No traps. Empty when the pack is missing.
std::vector<BYTE> MakeEncounterDungeon();

constexpr int kEncounterFloors = 3;

// A suspend and resume of the run before the command `command` of floor `floor`.
struct Suspension {
    int floor = 0;
    int command = 0;
};

// Plays the run. Each suspension that the run reaches is made; a failed save or resume ends the run
// there.
EncounterLog PlayEncounterRun(HeadlessGame& game, const std::vector<BYTE>& dungeon, int frameLimit,
                              const std::vector<Suspension>& suspensions = {});
