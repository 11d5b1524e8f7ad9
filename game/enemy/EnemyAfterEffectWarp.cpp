// The warp that follows an effect which left the heroine where she cannot stand (a theft or a strip
// took what let her stand in a wall or on water), with the terrain damage and the monster house that
// may wait where she lands.
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

namespace {

constexpr int kTerrainFrames = 16;
constexpr int kHouseCueFrames = 60;

}  // namespace

bool CEnemySec::AfterEffectWarp()
{
    CCharacter& heroine = *g_pCharacter;
    if (heroine.hp <= 0 || !heroine.IsOnHazardTile()) {
        return false;
    }
    afterWarpPhase = AfterWarpPhase::Moving;
    afterWarpFrame = 0;
    heroine.WarpAt(heroine.cellX, heroine.cellY, {});
    return true;
}

bool CEnemySec::UpdateAfterEffectWarp()
{
    CCharacter& heroine = *g_pCharacter;
    switch (afterWarpPhase) {
    case AfterWarpPhase::Moving:
        if (!heroine.UpdateWarp()) {
            return false;
        }
        if (heroine.IsOnDamagingTile()) {
            heroine.terrainDamagedThisAction = 1;
            afterWarpPhase = AfterWarpPhase::Terrain;
            afterWarpFrame = 0;
            heroine.TakeTerrainDamage();
            return false;
        }
        return AfterWarpHouseTest();
    case AfterWarpPhase::Terrain:
        return ++afterWarpFrame >= kTerrainFrames && AfterWarpHouseTest();
    case AfterWarpPhase::House:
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
    afterWarpPhase = AfterWarpPhase::House;
    afterWarpFrame = 0;
    g_pEnemy->TriggerMonsterHouse();
    return false;
}

bool CEnemySec::IsHeroineHurtAfterWarp()
{
    return afterWarpPhase == AfterWarpPhase::Terrain && g_pCharacter->hurtShown != 0;
}

bool CEnemySec::IsHeroineHurtAfterTheft()
{
    return miscPhase == MiscPhase::TheftWarp && IsHeroineHurtAfterWarp();
}
