// The warp that follows an effect which left the heroine where she cannot stand (a theft or a strip
// took what let her stand in a wall or on water), with the terrain damage and the monster house that
// may wait where she lands.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

namespace {

enum AfterWarpPhase : int { AfterWarpMoving = 0, AfterWarpHouse = 1, AfterWarpTerrain = 2 };

constexpr int kTerrainFrames = 16;
constexpr int kHouseCueFrames = 60;
constexpr int kAfterTheftWarpPhase = 12;

}  // namespace

bool CEnemySec::AfterEffectWarp()
{
    CCharacter& heroine = *g_pCharacter;
    if (heroine.hp <= 0 || !heroine.IsOnHazardTile()) {
        return false;
    }
    afterWarpPhase = AfterWarpMoving;
    afterWarpFrame = 0;
    heroine.WarpAt(heroine.cellX, heroine.cellY, {});
    return true;
}

bool CEnemySec::UpdateAfterEffectWarp()
{
    CCharacter& heroine = *g_pCharacter;
    switch (afterWarpPhase) {
    case AfterWarpMoving:
        if (!heroine.UpdateWarp()) {
            return false;
        }
        if (heroine.IsOnDamagingTile()) {
            heroine.terrainDamagedThisAction = 1;
            afterWarpPhase = AfterWarpTerrain;
            afterWarpFrame = 0;
            heroine.TakeTerrainDamage();
            return false;
        }
        return AfterWarpHouseTest();
    case AfterWarpTerrain:
        return ++afterWarpFrame >= kTerrainFrames && AfterWarpHouseTest();
    case AfterWarpHouse:
        ++afterWarpFrame;
        g_pEnemy->CueMonsterHouse(afterWarpFrame);
        return afterWarpFrame >= kHouseCueFrames;
    default:
        return true;
    }
}

// True when the sequence is over; otherwise the sleeping monster house she landed in wakes.
bool CEnemySec::AfterWarpHouseTest()
{
    if (g_pCharacter->hp <= 0 || !g_pCharacter->IsInMonsterHouse()) {
        return true;
    }
    afterWarpPhase = AfterWarpHouse;
    afterWarpFrame = 0;
    g_pEnemy->TriggerMonsterHouse();
    return false;
}

bool CEnemySec::IsHeroineHurtAfterWarp()
{
    return afterWarpPhase == AfterWarpTerrain && g_pCharacter->hurtShown != 0;
}

bool CEnemySec::IsHeroineHurtAfterTheft()
{
    return miscPhase == kAfterTheftWarpPhase && IsHeroineHurtAfterWarp();
}
