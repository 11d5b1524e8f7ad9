// The kind of a scroll item (ItemData::kind of category ItemScroll), named by what its reading does;
// the names the player sees come from the scroll table. A kind also indexes the scroll table and the
// identification tables' scroll row.
#pragma once

enum ScrollKind : int {
    ScrollIdentify = 0,
    ScrollHalfBlow = 1,
    ScrollRandomBlow = 2,
    ScrollHeatedFloor = 3,
    ScrollFloorMap = 4,
    ScrollFloorSight = 5,
    ScrollConfusion = 6,
    ScrollRampage = 7,
    ScrollSleep = 8,
    ScrollBinding = 9,
    ScrollFreezing = 10,
    ScrollWeaponPlus = 11,
    ScrollShieldPlus = 12,
    ScrollAmuletUses = 13,
    ScrollStaffUses = 14,
    ScrollWeaponSynthesis = 15,
    ScrollShieldSynthesis = 16,
    ScrollUncurse = 17,  // never created cursed
    ScrollRecovery = 18,
    ScrollDrainWater = 19,  // never scattered when she trips
    ScrollBigRoom = 20,
    ScrollCopy = 21,
    ScrollTrapGuard = 22,
    ScrollTrapScatter = 23,
    ScrollMissileGuard = 24,
    ScrollSelfSeal = 25,
    ScrollSelfSlow = 26,
    ScrollVanish = 27,
    ScrollExplosion = 28,
    ScrollSummon = 29,
};
