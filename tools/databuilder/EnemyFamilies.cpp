/*
 * Maps a family number to the function that builds its model, through one constant table.
 */
#include "EnemyFamilies.h"

#include "common/EnemyFamilies.h"
#include "common/EnemySpriteLayout.h"

namespace {

// The position in this list is the family number, so reordering entries gives families each
// other's bodies. Too many entries fail to compile, but too few would leave empty builders at the
// end.
const FamilyBuilder kFamilyBuilders[kEnemyFamilyCount] = {
    BuildSlime,        BuildPigWarrior,    BuildCat,           BuildArcherMouse,  BuildCannonRabbit,
    BuildTreeFolk,     BuildLivingWand,    BuildChameleon,     BuildDragon,       BuildBat,
    BuildRoastBird,    BuildSnake,         BuildMinotaur,      BuildLizardFighter, BuildBull,
    BuildCrow,         BuildReaper,        BuildWitch,         BuildDevilNoble,   BuildGargoyle,
    BuildHound,        BuildChessDragon,   BuildEvilEye,       BuildFairy,        BuildSandFish,
    BuildGhost,        BuildGolem,         BuildSnowman,       BuildHorse,        BuildMandrake,
    BuildMermaid,      BuildShrieker,      BuildGenie,         BuildMummySoldier, BuildOwl,
    BuildPenguinThief, BuildThief,         BuildSheep,         BuildSkeleton,     BuildCursedSkull,
    BuildWraith,       BuildFluffball,     BuildWyvern,        BuildZombie,
};

}  // namespace

FamilyBuilder FamilyBuilderOf(int family)
{
    // family is used directly as the index and must lie between 0 and kEnemyFamilyCount - 1.
    return kFamilyBuilders[family];
}
