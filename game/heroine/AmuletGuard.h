// What an amulet guards against: the guard value of its kind. An amulet with uses left whose guard
// equals the effect's cancels the effect and loses one use (CCharacter::UseGuardAmulet).
#pragma once

enum AmuletGuard : int {
    AmuletNone = 0,
    AmuletGuardsDecline = 1,
    AmuletGuardsMiss = 2,
    AmuletGuardsConfusion = 3,
    AmuletGuardsBlindness = 4,
    AmuletGuardsSeal = 5,
    AmuletGuardsRampage = 6,
    AmuletGuardsParalysis = 7,
    AmuletGuardsSleep = 8,
    AmuletGuardsFragility = 9,
    AmuletGuardsWeakening = 10,
    AmuletGuardsStrengthLoss = 11,
    AmuletGuardsRot = 12,  // and the hunger blows
    AmuletGuardsCurse = 13,
    AmuletGuardsSlowness = 14,
    AmuletGuardsStripping = 15,
    AmuletGuardsExplosion = 16,
    AmuletGuardsTrip = 17,
    AmuletGuardsTheft = 18,  // and the charge drain
    AmuletGuardsUnrecognisable = 19,
    AmuletGuardsMoving = 20,  // feet bound, warps, blow-backs
};
