// Everything harmful done to the heroine goes through CCharacter::Inflict with one of these.
#pragma once

enum AdverseEffect : int {
    AdverseFeetBound = 0,
    AdverseStrengthLoss = 1,
    AdverseDecline = 2,
    AdverseMiss = 3,
    AdverseConfusion = 4,
    AdverseBlindness = 5,
    AdverseSeal = 6,
    AdverseSleep = 7,
    AdverseWeakening = 8,
    AdverseRot = 9,
    AdverseCurse = 10,
    AdverseSlowness = 11,
    AdverseEquipmentStrip = 12,
    AdverseUnrecognisable = 13,
    AdverseRampage = 14,
    AdverseParalysis = 15,
    AdverseFreeze = 16,
    AdverseFragility = 17,
    AdverseCount = 18,
};
