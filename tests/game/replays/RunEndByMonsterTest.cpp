// Runs of the first built-in dungeon in which the enemy phase kills the heroine: a monster's blow,
// its arrow or one of its special actions. The result sheet names the monster, and the run's record
// keeps cause 1 with the monster's kind in the rankings, in Global.sav and in the replay.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DungeonFileWriter.h"
#include "common/FloorData.h"
#include "common/MessageTables.h"
#include "common/MonsterActions.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "enemy/EnemyKindTables.h"
#include "frame/Direction.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "heroine/Character.h"
#include "presentation/EndCause.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageFormat.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"
#include "headless/FixedSeeds.h"
#include "headless/HeadlessGame.h"
#include "headless/ScriptedPlayer.h"
#include "support/BackBufferPixel.h"
#include "support/ScriptedRun.h"
#include "support/TempFolder.h"

namespace {

constexpr DWORD kSeed = 5;
constexpr int kStartFrameLimit = 400;
constexpr int kTurnLimit = 12;
constexpr int kWalkLimit = 40;
constexpr int kWallBehind = -1;
constexpr int kActionFrameLimit = 600;
constexpr int kDyingFrameLimit = 200;
constexpr int kStepFrameLimit = 120;
constexpr int kBuiltInIndex = 0;
constexpr int kStrong = 400;
constexpr int kAlways = 100;
constexpr int kKeyWait = 1 << 7;
constexpr int kCauseBand[4] = {40, 82, 600, 114};  // the sheet's cause line
// A letter's edge may come out a shade darker over what the floor shows through the sheet; a line
// of other letters differs in hundreds of pixels.
constexpr int kEdgePixels = 8;
constexpr int kLetterPixels = 200;

struct MonsterCase {
    const char* name;
    int action;       // SpecialAction of the kind that kills her; SpecialNone for a plain blow
    int damageCause;  // of the hit that kills her
    int distance;     // how far from her the monster stands, in a straight line
    bool wallBehind;  // she stands with her back to a wall (the blow-away throws her into it)
};

const MonsterCase kCases[] = {
    {"a blow", SpecialNone, DamageEnemyBlow, 1, false},
    {"an arrow", SpecialArrow, DamageEnemyArrow, 3, false},
    {"fire breath", SpecialFireBreath, DamageFireBreath, 3, false},
    {"a heavy special blow", SpecialHeavyBlow, DamageSpecialBlow, 1, false},
    {"thrown into a wall", SpecialBlowAway, DamageCollision, 1, true},
    {"a self-destruct", SpecialSelfDestruct, DamageEnemyExplosion, 1, false},
};

// The first kind of the dungeon with the action (a plain kind for none), hostile and without the
// traits `avoided`, that can level up when asked; -1 when the dungeon has none.
int FindKind(const CFloorData& dungeon, int action, bool levelsUp, DWORD avoided = 0)
{
    avoided |= 1u << TraitImmune | 1u << TraitPeaceful;
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        if (dungeon.enemyParams[kind].specialAction == action && kind != kEmptyEnemySlotKind &&
            (static_cast<DWORD>(EnemyTraitTable[kind]) & avoided) == 0 &&
            (!levelsUp || LevelUpTable[kind] != 0)) {
            return kind;
        }
    }
    return -1;
}

// The kind uses its action whenever it can and wakes at once.
void MakeEager(EnemyParam& param)
{
    param.specialUses = 0;
    param.specialHpHigh = 100;
    param.specialHpLow = 0;
    param.specialChanceInReach = param.specialChanceInSight = kAlways;
    param.wakeOnPlacement = param.wakeOnRoomEntry = param.wakeWhenAdjacent = kAlways;
}

// The first built-in dungeon cut to one floor with nothing on it but her; `prepare` changes the
// kinds' parameters before the image is made.
std::vector<BYTE> MakeDungeon(const std::function<void(CFloorData&)>& prepare)
{
    CFloorData* dungeon = LoadStartingDungeon(1);
    if (dungeon == nullptr) {
        return {};
    }
    FloorSettings& floor = dungeon->floors[1];
    floor.shopLevel = floor.monsterHouseLevel = floor.bigRoomLevel = floor.waterLevel = floor.allWaterLevel = 0;
    floor.enemyCountLevel = floor.itemCountLevel = 0;
    prepare(*dungeon);
    std::vector<BYTE> image;
    BuildDungeonImage(*dungeon, image);
    return image;
}

bool IsOpenFloor(int x, int y)
{
    return g_pMap->IsWalkable(x, y) && !g_pMap->IsWater(x, y) && g_pEnemy->GetEnemyAt(x, y) == nullptr;
}

void RunUntil(HeadlessGame& game, int limit, bool (*done)())
{
    for (int frame = 0; frame < limit && !done(); ++frame) {
        RunFrameWithKeys(game, 0, 0);
    }
}

bool LineIsOpen(int direction, int cells)
{
    const CCharacter& h = *g_pCharacter;
    bool open = true;
    for (int step = 1; step <= cells; ++step) {
        open = open && IsOpenFloor(h.cellX + kDirectionDx[direction] * step, h.cellY + kDirectionDy[direction] * step);
    }
    return open;
}

// A direction from her along which `ahead` open cells lie, and behind her either `behind` open
// cells or, for kWallBehind, a wall right behind her; -1 when none.
int FindLine(int ahead, int behind)
{
    const CCharacter& h = *g_pCharacter;
    for (const int direction : {0, 2, 4, 6}) {
        const int back = (direction + 4) % 8;
        const bool backFits = behind == kWallBehind
                                  ? !g_pMap->IsWalkable(h.cellX + kDirectionDx[back], h.cellY + kDirectionDy[back])
                                  : LineIsOpen(back, behind);
        if (LineIsOpen(direction, ahead) && backFits) {
            return direction;
        }
    }
    return -1;
}

// Walks her, a step a command, until FindLine finds a line; that line's direction, or -1.
int WalkToLine(HeadlessGame& game, int ahead, int behind)
{
    for (int steps = 0; steps < kWalkLimit; ++steps) {
        const int direction = FindLine(ahead, behind);
        if (direction >= 0) {
            return direction;
        }
        const int step = behind == kWallBehind ? StepToward([](int x, int y) { return !g_pMap->IsWalkable(x, y - 1); })
                                               : steps % 4 * 2;
        const auto keys = Go(step < 0 ? 0 : step);
        RunFrameWithKeys(game, keys.first, keys.second);
        RunUntil(game, kStepFrameLimit, [] { return g_pCharacter->actionState == StateCommand; });
    }
    return -1;
}

// The solid white pixels of the sheet's cause line: the cores of its letters, whatever the floor
// shows through the sheet's frame.
std::vector<bool> CauseLineLetters()
{
    std::vector<bool> letters;
    for (const DWORD pixel : ReadBackBuffer(kCauseBand[0], kCauseBand[1], kCauseBand[2], kCauseBand[3])) {
        letters.push_back((pixel & 0xF8F8F8) == 0xF8F8F8);
    }
    return letters;
}

int Differences(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

// The letters of the cause line when it reads `text`: the text alone, drawn where the sheet draws it.
std::vector<bool> ExpectedCauseLineLetters(const std::u16string& text)
{
    IDirect3DDevice9* device = g_pDevice;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    g_pTextShadow->DrawText(40.0f, 82.0f, 0.0947266f, 0xFFFFFFFF, text.c_str(), nullptr, static_cast<int>(text.size()),
                            0.0f, 65536.0f, -1024.0f, 65536.0f, 0);
    device->EndScene();
    return CauseLineLetters();
}

bool RanksADefeatBy(const ScoreTable& table, int kind)
{
    for (int i = 0; i < table.count[Ranking::HighScore]; ++i) {
        const ScoreRecord& record = table.rankings[Ranking::HighScore][i];
        if (record.endCause == EndCauseMonster && record.endDetail == kind) {
            return true;
        }
    }
    return false;
}

class RunEndByMonsterTest : public TempFolderTest {
protected:
    // The game writes Global.sav as it goes, so it goes while the temporary folder is current.
    void TearDown() override
    {
        game.reset();
        TempFolderTest::TearDown();
    }

    // Starts a run of the dungeon and clears the floor of its monsters; false when it cannot.
    bool StartRun(const std::vector<BYTE>& dungeon)
    {
        if (!g_pPlayDungeon->Start(nullptr, dungeon.data(), static_cast<DWORD>(dungeon.size()), kBuiltInIndex,
                                   false)) {
            return false;
        }
        g_gameMode = GAMEMODE_DUNGEON;
        RunUntil(*game, kStartFrameLimit, [] { return g_pCharacter->actionState == StateCommand; });
        while (g_pEnemy->listHead != nullptr) {
            g_pEnemy->Remove(g_pEnemy->listHead);
        }
        return g_pCharacter->actionState == StateCommand;
    }

    // One action of hers (she waits a turn) and the enemy phase after it.
    void WaitATurn()
    {
        RunFrameWithKeys(*game, kKeyWait, 0);
        RunUntil(*game, kActionFrameLimit, [] {
            const int state = g_pCharacter->actionState;
            return state == StateCommand || state == StateDying || state == StateResult;
        });
    }

    std::unique_ptr<HeadlessGame> game;
};

TEST_F(RunEndByMonsterTest, TheMonsterThatKilledHerIsNamedOnTheSheetInTheRankingsAndInTheReplay)
{
    for (const MonsterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const FixedSeeds seeds(kSeed);
        game = std::make_unique<HeadlessGame>();
        if (!game->engine.HasGameData()) {
            GTEST_SKIP() << "the built game data is missing";
        }
        int kind = -1;
        const std::vector<BYTE> dungeon = MakeDungeon([&](CFloorData& d) {
            kind = FindKind(d, c.action, false);
            if (kind >= 0) {
                MakeEager(d.enemyParams[kind]);
                d.enemyParams[kind].hitPoints = kStrong;
                d.enemyParams[kind].attack = kStrong;
            }
        });
        ASSERT_GE(kind, 0) << "the dungeon has no kind for the case";
        ASSERT_TRUE(StartRun(dungeon));
        CCharacter& h = *g_pCharacter;
        const int direction = WalkToLine(*game, c.distance, c.wallBehind ? kWallBehind : 0);
        ASSERT_GE(direction, 0) << "no place for the monster";
        const int x = h.cellX + kDirectionDx[direction] * c.distance;
        const int y = h.cellY + kDirectionDy[direction] * c.distance;
        ASSERT_NE(g_pEnemy->Create(kind, x, y, WakeAwake,
                                   {.resetTargets = true, .facingGiven = true, .facing = (direction + 4) % 8}),
                  nullptr);

        // She waits until the monster's action kills her.
        for (int turn = 0; turn < kTurnLimit && h.actionState == StateCommand; ++turn) {
            h.hp = 1;
            WaitATurn();
        }
        RunUntil(*game, kDyingFrameLimit, [] { return g_pCharacter->actionState == StateResult; });
        ASSERT_EQ(h.actionState, StateResult) << "the monster did not kill her";

        EXPECT_EQ(h.lastDamageCause, c.damageCause);
        EXPECT_EQ(h.resultCause, EndCauseMonster);
        const ScoreRecord& record = g_pMessageWindow->runRecord;
        EXPECT_EQ(record.endCause, EndCauseMonster);
        EXPECT_EQ(record.endDetail, kind);

        // The sheet.
        RunUntil(*game, kStepFrameLimit, [] { return g_pCharacter->resultStep == 1; });
        ASSERT_EQ(h.resultStep, 1);
        g_pGameMain->Render();
        const std::vector<bool> shown = CauseLineLetters();
        const std::u16string name(MonsterNameTable[kind], TextLength(MonsterNameTable[kind], 8));
        EXPECT_LE(Differences(shown, ExpectedCauseLineLetters(name + u"に倒された")), kEdgePixels);
        EXPECT_GT(Differences(shown, ExpectedCauseLineLetters(u"未設定の結果")), kLetterPixels);

        // The replay's record, in the recording and in its file image.
        EXPECT_EQ(g_pReplay->result.endCause, EndCauseMonster);
        EXPECT_EQ(g_pReplay->result.endDetail, kind);
        std::vector<BYTE> replayFile;
        ASSERT_TRUE(g_pReplay->BuildFileImage(replayFile));
        auto replay = std::make_unique<CReplay>();
        ASSERT_TRUE(replay->Parse(replayFile.data(), replayFile.size()));
        EXPECT_EQ(replay->result.endCause, EndCauseMonster);
        EXPECT_EQ(replay->result.endDetail, kind);

        // The rankings: the sheet goes, the score is entered.
        RunFrameWithKeys(*game, kKeyAttack, 0);
        RunUntil(*game, kStepFrameLimit, [] { return g_pCharacter->resultStep == 4; });
        ASSERT_EQ(h.resultStep, 4);
        RunFrameWithKeys(*game, kKeyAttack, 0);
        EXPECT_TRUE(RanksADefeatBy(g_pScore->builtIn[kBuiltInIndex], kind));
        auto stored = std::make_unique<CScore>();
        stored->Load();
        EXPECT_TRUE(RanksADefeatBy(stored->builtIn[kBuiltInIndex], kind)) << "Global.sav";
        game.reset();
    }
}

// A cannonball bursts on her and on the sleeping monster beside her; the kill raises the cannon's
// level, and her record of the monster that hurt her follows it to its new kind.
TEST_F(RunEndByMonsterTest, HerAttackersRecordFollowsItsLevelUp)
{
    const FixedSeeds seeds(kSeed);
    game = std::make_unique<HeadlessGame>();
    if (!game->engine.HasGameData()) {
        GTEST_SKIP() << "the built game data is missing";
    }
    int cannonKind = -1;
    int sleeperKind = -1;
    const std::vector<BYTE> dungeon = MakeDungeon([&](CFloorData& d) {
        cannonKind = FindKind(d, SpecialCannonball, true);
        sleeperKind = FindKind(d, SpecialNone, false);
        if (cannonKind >= 0 && sleeperKind >= 0) {
            MakeEager(d.enemyParams[cannonKind]);
            EnemyParam& sleeper = d.enemyParams[sleeperKind];
            sleeper.wakeOnPlacement = sleeper.wakeOnRoomEntry = sleeper.wakeWhenAdjacent = 0;
            d.basic.noLevelUpFromEnemyKills = 0;
        }
    });
    ASSERT_GE(cannonKind, 0);
    ASSERT_GE(sleeperKind, 0);
    ASSERT_TRUE(StartRun(dungeon));
    CCharacter& h = *g_pCharacter;
    const int direction = WalkToLine(*game, 3, 1);
    ASSERT_GE(direction, 0) << "no line through her";
    const int back = (direction + 4) % 8;
    EnemyData* cannon =
        g_pEnemy->Create(cannonKind, h.cellX + kDirectionDx[direction] * 3, h.cellY + kDirectionDy[direction] * 3,
                         WakeAwake, {.resetTargets = true, .facingGiven = true, .facing = back});
    EnemyData* sleeper = g_pEnemy->Create(sleeperKind, h.cellX + kDirectionDx[back], h.cellY + kDirectionDy[back],
                                          WakeAsleep, {.resetTargets = true, .facingGiven = true, .facing = direction});
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(sleeper, nullptr);
    sleeper->hp = 1;

    for (int turn = 0; turn < kTurnLimit && cannon->kind == cannonKind; ++turn) {
        h.hp = h.maxHp = kStrong;
        WaitATurn();
        ASSERT_EQ(h.actionState, StateCommand);
    }
    ASSERT_EQ(cannon->kind, cannonKind + 1) << "the cannon never killed the sleeper";
    EXPECT_LT(h.hp, kStrong);
    EXPECT_TRUE(h.hitByEnemy);
    EXPECT_EQ(h.lastAttackerKind, cannonKind + 1);
}

}  // namespace
