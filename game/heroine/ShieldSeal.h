// The seals a shield may carry: bit n of its seal word (and of its doubled-seal word for the strong
// form) is seal n. The heroine copies the words of her equipped shield.
#pragma once

enum ShieldSeal : int {
    ShieldSealSlowHunger = 1,
    ShieldSealNoStrengthLoss = 2,
    ShieldSealArrows = 3,  // arrow damage cut
    ShieldSealBlasts = 4,  // fire and explosion damage cut
    ShieldSealNoTheft = 5,
    ShieldSealEvasion = 6,
    ShieldSealFastRegeneration = 7,
    ShieldSealUnmovable = 8,
    ShieldSealWeakBack = 9,  // double damage from attacks that do not come from the front
    ShieldSealSlowRegeneration = 10,
    ShieldSealWears = 11,
    ShieldSealEdible = 12,
    ShieldSealNoHungerBlows = 13,
    ShieldSealCurseProof = 14,  // and her defence cannot be weakened
    ShieldSealPowerUp = 15,
    ShieldSealShortSleep = 16,
    ShieldSealNoDarkMagic = 17,
    ShieldSealDrops = 18,  // damage of the enemies' dropping attacks cut
    ShieldSealNoGlare = 19,
    ShieldSealNoSong = 20,
    ShieldSealNoDrain = 21,
    ShieldSealCount = 22,
};
