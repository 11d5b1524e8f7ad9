#include "RandomPlayer.h"

#include <algorithm>
#include <iterator>

#include "common/FloorData.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/KeyboardInput.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MenuWindow.h"
#include "presentation/MenuWindowKind.h"
#include "headless/ScriptedPlayer.h"
#include "platform/window.h"

namespace {

constexpr int kKeyDash = 1 << 1;  // the cancel key held with a direction
constexpr int kKeyStepInPlace = 1 << 7;
constexpr int kRight = 8;
constexpr int kLeft = 4;
constexpr int kDirectionBits[8] = {1, 1 | 4, 4, 2 | 4, 2, 2 | 8, 8, 1 | 8};
constexpr int kReleaseFrames = 4;
constexpr int kMostFloors = 6;
constexpr int kCommandsBeforeGivingUp = 60;
constexpr int kCommandsBeforeTheStairs = 10;
constexpr int kSuspendOneIn = 120;
constexpr int kStillFramesBeforeAKey = 240;
constexpr int kCommitButton = 3;  // the naming grid's top row: script, voicing, delete, commit

bool IsEnemyAt(int x, int y)
{
    const EnemyData* enemy = g_pEnemy->GetEnemyAt(x, y);
    return enemy != nullptr && !IsPeacefulAt(x, y);
}

// Windows the random keys keep out of: giving up and suspending are the player's own decisions,
// and the settings are left alone.
bool IsAvoidedWindow(int kind)
{
    switch (kind) {
    case MenuGiveUp:
    case MenuSuspend:
    case MenuSuspended:
    case MenuSettings:
    case MenuMusicVolume:
    case MenuSoundVolume:
    case MenuSettingChoice0:
    case MenuSettingChoice1:
    case MenuSettingChoice2:
    case MenuSettingChoice3:
    case MenuSettingChoice4:
    case MenuSettingChoice5:
        return true;
    default:
        return false;
    }
}

// The direction of a non-peaceful enemy next to the heroine, or -1.
int AdjacentEnemy()
{
    const CCharacter& h = *g_pCharacter;
    for (int direction = 0; direction < 8; ++direction) {
        if (IsEnemyAt(h.cellX + kDirectionDx[direction], h.cellY + kDirectionDy[direction])) {
            return direction;
        }
    }
    return -1;
}

// A key typed on the keyboard, recorded as the window procedure records it for the name entry.
void TypeKey(int virtualKey)
{
    if (g_keyDownTable != nullptr) {
        g_keyDownTable[virtualKey] = 1;
        g_keyArrived = true;
    }
}

}  // namespace

RandomPlayer::RandomPlayer(std::uint32_t seed) : m_random(seed), m_giveUpFloor(1 + Roll(kMostFloors)) {}

void RandomPlayer::Press(Keys keys)
{
    m_keys.push_back(keys);
}

std::pair<int, int> RandomPlayer::NextKeys()
{
    if (m_releaseFrames > 0) {
        --m_releaseFrames;
        return {0, 0};
    }
    const CCharacter& h = *g_pCharacter;
    if (m_floor != g_pMap->floorNumber) {
        m_floor = g_pMap->floorNumber;
        m_floorCommands = 0;
    }
    if (h.actionState != StateMenu) {
        m_menuKeys = 0;
        m_menuBudget = 0;
        m_menuScripted = false;
    }
    if (m_keys.empty()) {
        if (h.actionState == StateCommand) {
            ChooseCommand();
        } else if (h.actionState == StateMenu) {
            ChooseMenuKey();
        } else {
            OtherStateKey();
        }
    }
    if (m_keys.empty()) {
        return {0, 0};
    }
    const Keys keys = m_keys.front();
    m_keys.pop_front();
    m_releaseFrames = kReleaseFrames;
    return keys;
}

bool RandomPlayer::WantsSuspend()
{
    return m_keys.empty() && g_pCharacter->actionState == StateCommand && Roll(kSuspendOneIn) == 0;
}

void RandomPlayer::ChooseCommand()
{
    ++m_floorCommands;
    const int lastFloor = std::min(m_giveUpFloor, g_pFloorData->basic.floorCount);
    if (m_giveUpNow || (g_pMap->floorNumber >= lastFloor && m_floorCommands > kCommandsBeforeGivingUp)) {
        m_giveUpNow = false;
        m_menuScripted = true;
        Press({kKeyMenu, 0});
        for (const auto& keys : GiveUpScript()) {
            Press(keys);
        }
        return;
    }
    const int foe = AdjacentEnemy();
    if (foe >= 0 && Roll(4) != 0) {
        Press(Go(foe));  // turns toward it first when needed
        return;
    }
    const int roll = Roll(100);
    if (roll < 18) {
        const int step = StepToward([](int x, int y) { return g_pItem->GetFloorItem(x, y) != nullptr; });
        Walk(step >= 0 ? step : Roll(8));
    } else if (roll < 30) {
        const int step = StepToward(IsEnemyAt);
        Walk(step >= 0 ? step : Roll(8));
    } else if (roll < 40 || (roll < 70 && m_floorCommands > kCommandsBeforeTheStairs)) {
        const int step = m_floorCommands > kCommandsBeforeTheStairs
                             ? StepToward([](int x, int y) { return x == g_pMap->stairsX && y == g_pMap->stairsY; })
                             : -1;
        Walk(step >= 0 ? step : Roll(8));
    } else if (roll < 58) {
        Walk(Roll(8));
    } else if (roll < 63) {
        Press({kKeyDash, kDirectionBits[Roll(8)]});
    } else if (roll < 71) {
        Press({kKeyAttack, 0});
    } else if (roll < 74) {
        Press({kKeyShoot, 0});
    } else if (roll < 76) {
        Press({kKeyStepInPlace, 0});
    } else if (roll < 78) {
        Press({kKeyTurn, kDirectionBits[Roll(8)]});
    } else if (roll < 94) {
        QueueItemMenu();
    } else {
        QueueAnyMenu();
    }
}

void RandomPlayer::Walk(int direction)
{
    const CCharacter& h = *g_pCharacter;
    const int x = h.cellX + kDirectionDx[direction & 7];
    const int y = h.cellY + kDirectionDy[direction & 7];
    if (IsPeacefulAt(x, y) && Roll(4) != 0) {
        direction = Roll(8);  // mostly round a shopkeeper, sometimes a talk
    }
    Press(Go(direction & 7));
}

// The item menu: an item, one of its commands and whatever that asks next.
void RandomPlayer::QueueItemMenu()
{
    m_menuScripted = true;
    Press({kKeyMenu, 0});
    Press({kKeyAttack, 0});
    for (int i = Roll(g_pCharacter->itemCount + 1); i > 0; --i) {
        Press({0, kDown});
    }
    if (Roll(5) == 0) {
        Press({0, Roll(2) == 0 ? kLeft : kRight});
    }
    Press({kKeyAttack, 0});
    for (int i = Roll(4); i > 0; --i) {
        Press({0, kDown});
    }
    Press({kKeyAttack, 0});
    for (int i = Roll(3); i > 0; --i) {
        Press({0, Roll(2) == 0 ? kDown : 0});
        Press({kKeyAttack, 0});
    }
}

// Any menu: random keys among the windows, for a while.
void RandomPlayer::QueueAnyMenu()
{
    Press({kKeyMenu, 0});
    m_menuBudget = 4 + Roll(12);
}

void RandomPlayer::ChooseMenuKey()
{
    const CMenuWindow& menu = *g_pMenuWindow;
    ++m_menuKeys;
    if (menu.kind == MenuNaming) {
        LeaveNaming(menu.naming);
        return;
    }
    if (m_menuScripted) {
        // The script is spent: back out.
        Press({m_menuKeys % 2 == 0 ? kKeyCancel : 0, 0});
        return;
    }
    if (m_menuBudget == 0) {
        // A menu that opened by itself: the stairs underfoot or an item to take.
        m_menuBudget = 1 + Roll(4);
        const bool down = g_pMap->floorNumber < m_giveUpFloor && Roll(3) != 0;
        Press({down ? kKeyAttack : kKeyCancel, 0});
        return;
    }
    if (IsAvoidedWindow(menu.kind) || m_menuKeys > m_menuBudget) {
        Press({m_menuKeys % 2 == 0 ? kKeyCancel : 0, 0});
        return;
    }
    constexpr Keys kChoices[] = {{kKeyAttack, 0}, {kKeyAttack, 0}, {kKeyCancel, 0}, {0, kUp},
                                 {0, kDown},       {0, kDown},       {0, kLeft},     {0, kRight}};
    Press(kChoices[Roll(static_cast<int>(std::size(kChoices)))]);
}

// The naming window has no way back but committing. The name is emptied first: a replay keeps no
// names the player gave, so a named kind would show otherwise in the playback than in the run.
void RandomPlayer::LeaveNaming(const NamingState& naming)
{
    if (g_kanaEntryActive) {
        const CKeyboardInput& entry = *g_pKeyboardInput;
        TypeKey(entry.committedLength > 0 || entry.pendingLength > 0 ? VK_ESCAPE : VK_RETURN);
        Press({0, 0});
    } else if (naming.length > 0) {
        Press({kKeyCancel, 0});
    } else if (naming.row != 0) {
        Press({0, kUp});
    } else if (naming.column != kCommitButton) {
        Press({0, kRight});
    } else {
        Press({kKeyAttack, 0});
    }
}

// Prompts and sequences outside the command state: mostly nothing, but a state that waits for a
// key is answered after a while.
void RandomPlayer::OtherStateKey()
{
    const HeroineActionState state = g_pCharacter->actionState;
    m_stillFrames = state == m_lastState ? m_stillFrames + 1 : 0;
    m_lastState = state;
    if (m_stillFrames > kStillFramesBeforeAKey && m_stillFrames % 8 == 0) {
        Press({Roll(2) == 0 ? kKeyAttack : kKeyCancel, 0});
    }
}
