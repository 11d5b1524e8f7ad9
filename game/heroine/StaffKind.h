// The kind of a staff item (ItemData::kind of category ItemStaff), named by what its bolt does; the
// names the player sees come from the staff table. Kinds StaffConfusion..StaffScapegoat index the
// tables of the condition a bolt inflicts.
#pragma once

enum StaffKind : int {
    StaffConfusion = 0,
    StaffMiss = 1,
    StaffRampage = 2,
    StaffSeal = 3,
    StaffParalysis = 4,
    StaffFreeze = 5,
    StaffSleep = 6,
    StaffFragility = 7,
    StaffSlowness = 8,
    StaffScapegoat = 9,
    StaffDamageBolt = 10,
    StaffHeatedFloor = 11,
    StaffWall = 12,
    StaffPush = 13,
    StaffPull = 14,
    StaffLeap = 15,
    StaffPlaceSwap = 16,
    StaffHpSwap = 17,
    StaffDrain = 18,
    StaffWound = 19,
    StaffWarp = 20,
    StaffHealing = 21,
    StaffHalving = 22,
    StaffDigging = 23,
    StaffLevelDown = 24,
    StaffHaste = 25,
    StaffInvisibility = 26,
    StaffLevelUp = 27,
};
