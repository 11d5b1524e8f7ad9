// What the equipped bracelet does: CCharacter::braceletAbility, 0 without a bracelet. The bracelet
// table gives kind k the ability k + 1, and the deduction of an unidentified bracelet's kind is told
// what she could or could not do by these numbers too (CItem::NoteUseResult excludes the kind
// ability - 1).
#pragma once

enum BraceletAbility : int {
    BraceletNone = 0,
    BraceletGuardsConfusion = 1,
    BraceletGuardsBlindness = 2,
    BraceletGuardsSeal = 3,
    BraceletGuardsSleep = 4,
    BraceletGuardsFragility = 5,
    BraceletGuardsWeakening = 6,
    BraceletGuardsCurse = 7,
    BraceletGuardsStripping = 8,
    BraceletGuardsTheft = 9,
    BraceletGuardsUnrecognisable = 10,
    BraceletGuardsStrengthLoss = 11,  // and the hunger blows
    BraceletPowerUp = 12,
    BraceletDefenceUp = 13,
    BraceletCriticalUp = 14,
    BraceletSureThrow = 15,
    BraceletPiercing = 16,
    BraceletTrueSight = 17,
    BraceletWaterWalk = 18,
    BraceletWallWalk = 19,  // and water walking
    BraceletRevival = 20,
    BraceletFastRegeneration = 21,  // and double hunger
    BraceletDoubleDamage = 22,
    BraceletHunger = 23,
    BraceletLessExperience = 24,
    BraceletRandomThrow = 25,
    BraceletMissThrow = 26,
    BraceletScrollFails = 27,
};

// The bracelet kind that has the ability.
constexpr int BraceletKindOf(BraceletAbility ability)
{
    return ability - 1;
}
