// A headless game in dungeon play with the heroine on a floor, driven frame by frame by scripted
// keys. The floor is a generated one, or a hand-made map of rooms and corridors drawn in text.
#pragma once

#include <string>
#include <vector>

#include "heroine/ItemData.h"
#include "support/FloorTestWorld.h"
#include "support/ScriptKeys.h"

class FakeKeyInput;

class HeroineTestWorld : public ScriptKeys {
public:
    // In dungeon play the decide key attacks and the cancel key dashes.
    static constexpr int kAttack = kDecide;
    static constexpr int kDash = kCancel;

    // A room of 8 by 3 cells with the heroine in its middle row.
    static inline const std::vector<std::string> kSmallRoom = {
        "##########",
        "#rrrrrrrr#",
        "#rrr@rrrr#",
        "#rrrrrrrr#",
        "##########",
    };

    HeroineTestWorld();

    // A new run on a generated floor of these seeds, after the floor entry.
    void StartOnGeneratedFloor(DWORD seed0, DWORD seed1);
    // The rows of a hand-made floor: '#' wall, '.' corridor floor, 'r' room floor (each rectangle of
    // 'r' is one room), '~' water, 'o' obstacle; the heroine stands on '@' (room floor when inside a
    // room's rectangle). Everything outside the rows is wall.
    void StartOnMap(const std::vector<std::string>& rows);
    // The same floor with nothing of the generated one left (no items, no traps) and her inventory empty.
    void StartOnEmptyMap(const std::vector<std::string>& rows);
    static void ClearFloorItemsAndTraps();
    // Takes every enemy record a test put on the grid off it again.
    static void ClearEnemyGrid();
    // The rows with one cell replaced.
    static std::vector<std::string> WithCell(std::vector<std::string> rows, int x, int y, char c);
    // An item of known kind.
    static ItemData MakeKnownItem(int category, int kind, int count = 1);
    // The floor's message history, oldest line first.
    static std::vector<std::u16string> LoggedLines();

    // Holds the keys and directions for n frames, running them.
    void Hold(int keys, int directions, int frames);
    // Runs frames with the keys given per frame.
    void Run(int frames);
    // Runs frames until the heroine is back in the command state (at most limit frames); the frames run.
    int RunUntilCommand(int limit);

    FakeKeyInput& Keys();
    FloorTestWorld& Floor() { return m_floor; }

private:
    void FinishFloorStart();

    FloorTestWorld m_floor;
};
