// The blows that move the heroine (blow-away, warp and trip) and the self-destruct.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "enemy/EnemySpecialSteps.h"
#include "frame/Map.h"
#include "heroine/HeroinePose.h"

using namespace special;

namespace {

// Plays the enemy actions that displace the heroine, one frame per update call, and the action in
// which the enemy explodes. StartBlowAway clears the phase, the frame counter and the started and
// ended flags; UpdateBlowAway then moves from the shared announcement into the act for the chosen
// kind and returns true once the action is over. A blow or a warp can continue through
// AdvanceAfterWarp into tile damage and the monster house cue. The pose methods read the same
// state without changing it. StartSelfDestruct must likewise run before UpdateSelfDestruct.
enum AwayKind : int {
    AwayBlow = 0,
    AwayWarp = 1,
    AwayTrip = 2,
};

enum AwayPhase : int {
    AwayAnnounced = 0,
    AwayBlowing = 1,
    AwayHazardWarp = 2,
    AwayHouseCue = 3,
    AwayTerrainDamage = 4,
    AwayWarping = 5,
    AwayTripping = 6,
};

constexpr int kAnnounceFrames = 12;
// The act's frame on which the blow, warp or trip starts; frames count from 1 because the counter
// is raised before it is read.
constexpr int kActFrame = 8;
constexpr int kEndFrame = 18;
constexpr int kTerrainFrames = 16;
constexpr int kHouseCueFrames = 60;
constexpr int kBlowAwayCells = 5;

struct AwayAnnouncement {
    SoundEffect sound;
    BattleEventKind battleEvent;
    int phase;
};
// Indexed directly by awayKind, so the rows must stay in the order of AwayKind.
constexpr AwayAnnouncement kAnnouncements[3] = {
    {SoundPowerfulBlow, BattleBlowAway, AwayBlowing},
    {SoundSpecialBlow, BattleWarpAttack, AwayWarping},
    {SoundSpecialBlow, BattleKick, AwayTripping},
};

constexpr int kSelfDestructHiddenFrame = 22;

// She stands in the floor's monster house (or its one big room) while it still sleeps.
bool IsHeroineInSleepingHouse()
{
    const CCharacter& heroine = *g_pCharacter;
    return g_pMap->IsMonsterHouseAsleep() && (g_pMap->IsInMonsterHouse(heroine.cellX, heroine.cellY) ||
                                              g_pMap->isBigRoom);
}

}  // namespace

void CEnemySec::StartBlowAway(EnemyData* enemy, int kind)
{
    awayPhase = AwayAnnounced;
    awayFrame = 0;
    awayKind = kind;
    blowbackStarted = blowbackEnded = warpStarted = warpEnded = tripStarted = tripEnded = 0;
    enemy->stepStartX = enemy->pixelX;
    enemy->stepStartY = enemy->pixelY;
    g_pEnemy->StartPause(enemy, EnemyBlowingAway);
}

bool CEnemySec::UpdateBlowAway(EnemyData* enemy)
{
    CEnemy& enemies = *g_pEnemy;
    CCharacter& heroine = *g_pCharacter;
    switch (awayPhase) {
    case AwayAnnounced: {
        const AwayAnnouncement& a = kAnnouncements[awayKind];
        if (awayFrame == 0) {
            Sound(a.sound);
            BattleLine(a.battleEvent, enemy);
        }
        if (++awayFrame >= kAnnounceFrames) {
            awayPhase = a.phase;
            awayFrame = 0;
        }
        return false;
    }
    case AwayBlowing: {
        const int frame = ++awayFrame;
        enemies.AttackOffset(enemy, 0, frame);
        // This stands before the start on the act frame, so the first UpdateBlowback comes on
        // frame 9, one call after StartBlowback on frame 8.
        if (blowbackStarted != 0 && blowbackEnded == 0) {
            int trapX = 0;
            int trapY = 0;
            BYTE onTrap = 0;
            blowbackEnded = heroine.UpdateBlowback(&trapX, &trapY, &onTrap) == 0 ? 1 : 0;
        }
        if (frame == kActFrame) {
            blowbackStarted = 1;
            enemies.NoteAttackOnHeroine(enemy, enemy->facing);
            enemy->popupsOutsideLight = 1;
            const int damage = At(SpecialDamageTable, enemies.kindParams[enemy->kind].specialParam);
            heroine.NoteMonsterHit(*enemy);  // a wall she is blown into kills her by this monster
            heroine.StartBlowback(nullptr, damage, kBlowAwayCells, enemy->facing, 1, 1, 0);
        }
        // Both the slide and the lunge must be over: a short slide still waits for frame 18, a
        // long one holds the action beyond it.
        if (blowbackEnded == 0 || frame < kEndFrame) {
            return false;
        }
        enemy->popupsOutsideLight = 0;
        RestorePosition(enemy);
        if (heroine.hp <= 0) {
            return true;
        }
        // She is warped off a hazard tile from her own cell, and tile damage is tested only where
        // that warp puts her.
        if (heroine.IsOnHazardTile()) {
            awayPhase = AwayHazardWarp;
            heroine.WarpAt(heroine.cellX, heroine.cellY, {});
            return false;
        }
        return AdvanceAfterWarp(false);
    }
    // AdvanceAfterWarp runs only on the call where UpdateWarp reports the end, since it resets the
    // frame counter and may choose another phase.
    case AwayHazardWarp: return heroine.UpdateWarp() && AdvanceAfterWarp(true);
    // False skips the tile test; true would hurt her again for the same tile and repeat this
    // phase.
    case AwayTerrainDamage: return ++awayFrame >= kTerrainFrames && AdvanceAfterWarp(false);
    case AwayHouseCue:
        enemies.CueMonsterHouse(++awayFrame);
        return awayFrame >= kHouseCueFrames;
    case AwayWarping: {
        const int frame = ++awayFrame;
        enemies.AttackOffset(enemy, 1, frame);
        if (warpStarted != 0 && warpEnded == 0) {
            warpEnded = heroine.UpdateWarp() ? 1 : 0;
        }
        if (frame == kActFrame) {
            warpStarted = 1;
            enemies.NoteAttackOnHeroine(enemy, enemy->facing);
            heroine.WarpAt(heroine.cellX, heroine.cellY, {.allowGuard = true, .houseOnly = WarpIntoHouse(enemy)});
        }
        if (warpEnded == 0 || frame < kEndFrame) {
            return false;
        }
        RestorePosition(enemy);
        return AdvanceAfterWarp(true);
    }
    case AwayTripping: {
        const int frame = ++awayFrame;
        enemies.AttackOffset(enemy, 1, frame);
        if (tripStarted != 0 && tripEnded == 0) {
            tripEnded = heroine.UpdateTrip() ? 1 : 0;
        }
        if (frame == kActFrame) {
            tripStarted = 1;
            enemies.NoteAttackOnHeroine(enemy, enemy->facing);
            heroine.StartTrip(enemy->facing);
        }
        if (tripEnded == 0 || frame < kEndFrame) {
            return false;
        }
        RestorePosition(enemy);
        // A trip leads to no tile or house check, unlike the other two acts.
        return true;
    }
    default: return true;
    }
}

// After she landed somewhere new: the damage of the tile she stands on (after a warp), then the
// monster house she may have landed in. True when the action is over.
bool CEnemySec::AdvanceAfterWarp(bool testTerrain)
{
    CCharacter& heroine = *g_pCharacter;
    awayFrame = 0;
    if (testTerrain && heroine.IsOnDamagingTile()) {
        awayPhase = AwayTerrainDamage;
        heroine.terrainDamagedThisAction = 1;
        heroine.TakeTerrainDamage();
        return false;
    }
    // Her HP is tested here because the tile damage may have killed her before this is reached.
    if (heroine.hp <= 0 || !IsHeroineInSleepingHouse()) {
        return true;
    }
    awayPhase = AwayHouseCue;
    g_pEnemy->TriggerMonsterHouse();
    return false;
}

// The warp is confined to the house only when the kind's parameter is 1 and the house still
// sleeps.
bool CEnemySec::WarpIntoHouse(EnemyData* enemy)
{
    return g_pEnemy->kindParams[enemy->kind].specialParam == 1 && g_pMap->IsMonsterHouseAsleep();
}

// Frames 0 to 17 of a blow use pose 8; a warp or trip changes from 8 to 9 at frame 6.
int CEnemySec::BlowAwayPose()
{
    switch (awayPhase) {
    case AwayBlowing: return awayFrame <= 17 ? 8 : 0;
    case AwayWarping:
    case AwayTripping: return awayFrame < 6 ? 8 : awayFrame <= 17 ? 9 : 0;
    default: return 0;
    }
}

int CEnemySec::BlowAwayHeroinePose()
{
    CCharacter& heroine = *g_pCharacter;
    if (awayPhase == AwayBlowing && blowbackStarted != 0 && blowbackEnded == 0 && heroine.IsBlowbackMoving()) {
        return HeroinePoseHurt;
    }
    if (awayPhase == AwayTerrainDamage && heroine.hurtShown != 0) {
        return HeroinePoseHurt;
    }
    return heroine.IsTripping() ? HeroinePoseFalling : 0;
}

void CEnemySec::StartSelfDestruct(EnemyData* enemy)
{
    selfDestructFrame = 0;
    selfDestructStarted = 0;
    enemy->exploding = 1;
    g_pEnemy->StartPause(enemy, EnemySelfDestructing);
}

// True when the explosion is over; the caller then takes the enemy off the floor.
bool CEnemySec::UpdateSelfDestruct(EnemyData* enemy)
{
    CCharacter& heroine = *g_pCharacter;
    // Equality makes this happen once, on the 22nd call, while the explosion may still be playing.
    if (++selfDestructFrame == kSelfDestructHiddenFrame) {
        enemy->shown = 0;
        enemy->dead = 1;
    }
    if (selfDestructStarted == 0) {
        selfDestructStarted = 1;
        // The result is held back so that the battle line is issued after the explosion starts,
        // even if it is over at once.
        const bool over =
            heroine.StartExplosion(enemy->x, enemy->y, nullptr, ExplosionSelfDestruct, enemy, {});
        BattleLine(BattleSelfDestruct, enemy);
        return over;
    }
    return heroine.UpdateExplosion();
}

// The result is a share of her current HP, rounded down, and stays below it while HP is positive:
// with 7 HP type 1 gives 21 / 4 = 5, type 2 gives 6 and the rest give 3.
int CEnemySec::SelfDestructDamage(int type)
{
    const int hp = g_pCharacter->hp;
    switch (type) {
    case 1: return hp * 3 / 4;
    case 2: return hp - 1;
    default: return hp / 2;
    }
}

int CEnemySec::SelfDestructPose()
{
    return 8;
}

int CEnemySec::SelfDestructHeroinePose()
{
    return g_pCharacter->IsBlastActive() ? HeroinePoseHurt : 0;
}
