// A player of whole runs who chooses at random among what a player does: walking (toward items,
// enemies or the stairs, or anywhere), blows, shots, the item menu and its commands (equipping,
// throwing, reading, waving, eating, putting down), the other menus, the stairs, and in the end
// giving up. The naming window, which has no way back, is left by committing an empty name. The
// choices come from its own generator, so a run is repeated by its seed.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <utility>

struct NamingState;

class RandomPlayer {
public:
    // Gives up after some commands on a floor chosen from the seed (or on the dungeon's last floor).
    explicit RandomPlayer(std::uint32_t seed);

    // The keys (action keys, directions) for the coming frame.
    std::pair<int, int> NextKeys();
    // Whether to suspend and resume before the command she is about to choose.
    bool WantsSuspend();
    // Gives up at the next command, whatever floor she is on.
    void GiveUpNow() { m_giveUpNow = true; }

private:
    using Keys = std::pair<int, int>;

    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    void ChooseCommand();
    void ChooseMenuKey();
    void OtherStateKey();
    void Press(Keys keys);
    void Walk(int direction);
    void QueueItemMenu();
    void QueueAnyMenu();
    void LeaveNaming(const NamingState& naming);

    std::mt19937 m_random;
    int m_giveUpFloor;
    std::deque<Keys> m_keys;  // queued presses; each is followed by the release frames
    int m_releaseFrames = 0;
    bool m_giveUpNow = false;
    int m_floor = 0;
    int m_floorCommands = 0;
    int m_menuKeys = 0;      // keys pressed since the menu opened
    int m_menuBudget = 0;    // random keys allowed in this menu
    bool m_menuScripted = false;
    int m_stillFrames = 0;   // frames in one state outside commands and menus
    int m_lastState = -1;
};
