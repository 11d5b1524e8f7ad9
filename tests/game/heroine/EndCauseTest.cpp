/*
 * Checks how the message window turns two heroine fields, the cause of her last damage and whether
 * an enemy hit her, into the end cause of a run. One headless game on a fake device serves the
 * whole table, with both fields overwritten before each query.
 */
#include <gtest/gtest.h>

#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/EndCause.h"
#include "presentation/MessageWindow.h"
#include "headless/HeadlessGame.h"

namespace {

struct EndCauseCase {
    int damageCause;
    bool hitByEnemy;
    EndCause expected;
};

// The hit flag decides only for some causes: a collision gives the monster with it and the
// collision without it, while an arrow trap stays an arrow trap.
TEST(EndCauseTest, TheLastDamageCauseAndTheMonsterHitGiveTheRunsEndCause)
{
    HeadlessGame game(EngineDevice::Fake);
    const EndCauseCase cases[] = {
        {DamageArrowTrap, true, EndCauseArrowTrap},     {DamageExplosion, false, EndCauseExplosion},
        {DamageBigExplosion, true, EndCauseExplosion},  {DamageTerrain, false, EndCauseSuffocation},
        {DamageHeatedFloor, false, EndCauseHeatedFloor}, {DamageCollision, false, EndCauseCollision},
        {DamageCollision, true, EndCauseMonster},       {DamageOwnStaff, true, EndCauseStaff},
        {DamageStarvation, false, EndCauseHunger},      {DamageEnemyBlow, true, EndCauseMonster},
        {DamageEnemyBlow, false, EndCauseUnset},        {DamageEnemyArrow, true, EndCauseMonster},
        {DamageNone, false, EndCauseUnset},
    };
    for (const EndCauseCase& c : cases) {
        g_pCharacter->lastDamageCause = c.damageCause;
        g_pCharacter->hitByEnemy = c.hitByEnemy;
        EXPECT_EQ(g_pMessageWindow->GetEndCause(), c.expected) << "cause " << c.damageCause << " hit " << c.hitByEnemy;
    }
}

}  // namespace
