/*
 * Sets up the scene for the theft tests: a small empty room, a heroine with 200 hit points and
 * nothing carried, and helpers that put enemies and items around her and read back sounds and log
 * lines. SetUp builds the map and then calls Reset, which table tests call again before each case.
 * The helpers work straight on the game's global objects, so what one case leaves there lasts
 * until Reset or the case itself undoes it.
 */
#include "MonsterActionTestWorld.h"

#include <algorithm>
#include <climits>

#include "common/ItemKindLayout.h"
#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "presentation/MessageWindow.h"
#include "headless/FakeEngine.h"

void SpecialActionTest::SetUp()
{
    TempFolderTest::SetUp();
    world.StartOnEmptyMap(HeroineTestWorld::kSmallRoom);
    CCharacter& h = H();
    h.hpCap = 999;
    h.SetMaxHP(200, true);
    h.AddHP(200, true);
    Reset();
}

void SpecialActionTest::Reset()
{
    HeroineTestWorld::ClearEnemyGrid();
    g_pEnemy->Reset();
    CCharacter& h = H();
    h.itemCount = 0;
    h.UpdateEquipment();
    h.ClearConditions(false, false);
    // The amount is set, not added: a case that ends with 300 gold is followed by one that expects
    // 0.
    h.AddGold(0, true, false);
    ClearSounds();
}

CCharacter& SpecialActionTest::H()
{
    return *g_pCharacter;
}

EnemyData* SpecialActionTest::Place(int kind, int dx, int dy, int action, int param)
{
    CEnemy& enemies = *g_pEnemy;
    EnemyParam& params = enemies.kindParams[kind];
    // The action goes into the record of the kind, so enemies of one kind share it and the last
    // Place decides.
    params.specialAction = action;
    params.specialParam = param;
    params.specialHpHigh = 100;
    params.specialHpLow = 0;
    const int x = H().cellX + dx;
    const int y = H().cellY + dy;
    EnemyData* enemy = enemies.Create(kind, x, y, WakeAwake, {.facingGiven = true, .facing = 0});
    enemy->asleep = 0;
    enemy->hp = enemy->maxHp = 50;
    // A practically endless supply of uses, so that running out cannot be what stops the action.
    enemy->specialUses = INT_MAX;
    enemy->facing = enemies.DirectionTo(x, y, H().cellX, H().cellY);
    return enemy;
}

int SpecialActionTest::Give(const ItemData& item)
{
    CCharacter& h = H();
    // The old count is the free slot. The caller must leave room, as the array's end is not
    // checked.
    const int slot = h.itemCount++;
    h.items[slot] = item;
    h.UpdateEquipment();
    return slot;
}

ItemData SpecialActionTest::Item(int category, int kind, int count, bool equipped, bool cursed)
{
    ItemData item = HeroineTestWorld::MakeKnownItem(category, kind, count);
    item.curseKnown = item.valuesKnown = 1;
    item.equipped = equipped ? 1 : 0;
    item.cursed = cursed ? 1 : 0;
    return item;
}

int SpecialActionTest::GuardAmuletKind(int guardType)
{
    for (int kind = 0; kind < g_itemKindCounts[ItemAmulet]; ++kind) {
        if (ItemKindInt(g_amuletKinds[kind], ItemKindLayout::Accessory::kValue) == guardType) {
            return kind;
        }
    }
    return -1;
}

std::vector<int>& SpecialActionTest::Sounds()
{
    return static_cast<FakeSoundStatic*>(g_pSoundStatic)->played;
}

void SpecialActionTest::ClearSounds()
{
    // Runs before the clearing, so a sound added by this step is dropped too.
    g_pPlaySE->NextFrame();
    Sounds().clear();
}

bool SpecialActionTest::Played(int sound)
{
    const std::vector<int>& played = Sounds();
    return std::find(played.begin(), played.end(), sound) != played.end();
}

std::u16string SpecialActionTest::LastLine()
{
    const CMessageWindow& log = *g_pMessageWindow;
    if (log.historyCount == 0) {
        return {};
    }
    // The history is a ring and historyWrite is the slot written next. Adding kHistoryLines - 1
    // steps back by one without going negative: from slot 0 it gives the last slot.
    const int last = (log.historyWrite + CMessageWindow::kHistoryLines - 1) % CMessageWindow::kHistoryLines;
    return std::u16string(log.history[last].text);
}

bool SpecialActionTest::HasGameData()
{
    return g_itemKindCounts[ItemAmulet] > 0 && g_amuletKinds != nullptr;
}
