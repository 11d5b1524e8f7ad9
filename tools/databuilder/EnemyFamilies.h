// The builders of the 44 enemy families, one per family (families are listed by their first
// kind's name in the comments of the source files).
#pragma once

#include "EnemyBodies.h"
#include "EnemyModel.h"

// The builders share one signature so that they fit the table in EnemyFamilies.cpp, and they are
// declared in the table's order, which makes this one family 0. This builder reads the motion from
// f, adds its shapes to b.model and sets the shadow and surface options on b. Here tier sets the
// size, while kind 1 adds flames and kind 3 changes the body alpha.
void BuildSlime(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildPigWarrior(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildCat(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildArcherMouse(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildCannonRabbit(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
// Defined among the legless families in EnemyFloaters.cpp, though it steps about on three roots.
void BuildTreeFolk(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
// Ignores kind, as do the other builders in EnemyFloaters.cpp apart from BuildSlime. Here tier
// adds parts step by step: wings from 1, a spike from 2, a crown at 3.
void BuildLivingWand(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildChameleon(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildDragon(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildBat(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildRoastBird(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildSnake(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildMinotaur(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildLizardFighter(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildBull(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildCrow(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildReaper(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildWitch(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildDevilNoble(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildGargoyle(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildHound(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
// tier selects the head shape: 0 is a ball, 1 a block with four corner pieces, 2 a long head with
// a crest, and any other value a tall one with a point.
void BuildChessDragon(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildEvilEye(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildFairy(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildSandFish(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildGhost(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildGolem(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildSnowman(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildHorse(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildMandrake(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildMermaid(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildShrieker(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildGenie(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildMummySoldier(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildOwl(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildPenguinThief(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildThief(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildSheep(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildSkeleton(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildCursedSkull(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildWraith(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
// tier only changes the size: the ball's radius is 7.5 plus 0.6 per tier, so 9.3 at tier 3.
void BuildFluffball(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
void BuildWyvern(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
// The last entry, family 43. A new family needs a declaration here, a table entry at its number
// and a matching kEnemyFamilyCount.
void BuildZombie(EnemyBuild& b, const EnemyFrame& f, int tier, int kind);
