// The condition bits shared by the heroine and the enemies; each has its own turn counter.
#pragma once

#include <cstdint>
#include <initializer_list>

enum Condition : int {
    ConditionAttackUp = 0,
    ConditionDefenceUp = 1,
    ConditionInvulnerable = 2,
    ConditionDecline = 3,
    ConditionMiss = 4,
    ConditionConfused = 5,
    ConditionBlind = 6,
    ConditionSealed = 7,
    ConditionRampage = 8,
    ConditionParalysed = 9,
    ConditionAsleep = 10,
    ConditionFragile = 11,
    ConditionSlowed = 12,
    ConditionUnrecognisable = 13,  // for an enemy: frightened, it flees
    ConditionFeetBound = 14,
    ConditionScapegoat = 15,
    ConditionFrozen = 16,
    ConditionInvisible = 17,
    ConditionFast = 18,
    ConditionCount = 19
};

constexpr std::uint32_t ConditionBit(int condition)
{
    return 1u << condition;
}

// The mask with the bit of each condition listed set.
constexpr std::uint32_t ConditionBits(std::initializer_list<int> conditions)
{
    std::uint32_t mask = 0;
    for (int condition : conditions) {
        mask |= ConditionBit(condition);
    }
    return mask;
}
