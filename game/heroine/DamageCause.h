// Who or what hurt the heroine last; the message log turns it into the run's end cause.
#pragma once

enum DamageCause : int {
    DamageEnemyBlow = 0,
    DamageArrowTrap = 1,
    DamageExplosion = 2,
    DamageBigExplosion = 3,
    DamageTerrain = 4,
    DamageHeatedFloor = 5,
    DamageCollision = 6,
    DamageOwnStaff = 7,
    DamageEnemyArrow = 8,
    DamageCannonball = 9,
    DamageApple = 10,  // reduced by ShieldSealDrops
    DamageFireBreath = 11,
    DamageSpecialBlow = 12,
    DamageFallingSword = 13,  // reduced by ShieldSealDrops
    DamageEnemyExplosion = 14,
    DamageNone = 15,
    DamageStarvation = 16,
};
