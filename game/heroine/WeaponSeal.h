// The seals a weapon may carry: bit n of its seal word (and of its doubled-seal word for the strong
// form) is seal n. The heroine copies the words of her equipped weapon.
#pragma once

enum WeaponSeal : int {
    WeaponSealSlaysDragons = 1,  // 1..6 follow the families of the enemy traits TraitDragon..TraitInorganic
    WeaponSealSlaysDemons = 2,
    WeaponSealSlaysGhosts = 3,
    WeaponSealSlaysBirds = 4,
    WeaponSealSlaysBeasts = 5,
    WeaponSealSlaysInorganic = 6,
    WeaponSealSlaysFastOrInvisible = 7,
    WeaponSealSlaysDemiHumans = 8,
    WeaponSealThreeWay = 9,
    WeaponSealDigs = 10,  // and wears out with each dig
    WeaponSealDefenceUp = 11,
    WeaponSealHealsOnHit = 12,
    WeaponSealCritical = 13,
    WeaponSealRiceBallDrop = 14,
    WeaponSealFullHpDamage = 15,
    WeaponSealSureHit = 16,
    WeaponSealKeptWhenThrown = 17,
    WeaponSealSureKill = 18,
    WeaponSealHunger = 19,
    WeaponSealWears = 20,
    WeaponSealDigsWithoutWear = 21,
    WeaponSealCurseProof = 22,  // and her attack cannot be weakened
    WeaponSealMoneyDrop = 23,
    WeaponSealSureFooted = 24,
    WeaponSealCount = 25,
};
