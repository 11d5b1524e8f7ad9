// The events of play that the message log tells, one enumeration for each of its event operations.
#pragma once

enum HeroineEventKind : int {
    HeroineLevelUp = 0,
    HeroineDamaged = 1,       // a: damage; b: emphasis
    HeroineMissed = 2,
    HeroineCannotDig = 3,
    HeroineCannotPut = 4,
    HeroineHungry = 5,
    HeroineVeryHungry = 6,
    HeroineStarving = 7,
    HeroineDied = 8,
    HeroineFull = 9,
    HeroineMaxBellyUp = 10,   // a
    HeroineBellyRestored = 11,  // a
    HeroineMaxHpUp = 12,      // a
    HeroineHpFull = 13,
    HeroineHpRestored = 14,   // a
    HeroineSteppedOnTrap = 15,  // a: trap kind
    HeroineTrapWentOff = 16,  // a: trap kind
    HeroineTrapMisfired = 17,
    HeroineArrowHit = 18,     // a: arrow kind
    HeroineStrengthDown = 19,  // a
    HeroineWarped = 20,
    HeroineFixedText = 21,    // a: FixedText (CMessageWindow::ShowFixedText)
    HeroineConditionEnded = 22,  // a: condition bit
    HeroineConditionBegan = 23,  // a: condition bit
    HeroineWeakened = 24,     // a: HeroineStatNameTable index; b: levels
    HeroineStripped = 25,     // a: what was stripped
    HeroineWind = 26,         // a: WindWarningTable index
    HeroineAskPayment = 27,   // a: gold
    HeroineOfferSale = 28,    // a: gold
    HeroineMaxStrengthUp = 29,  // a
    HeroineMaxBellyDown = 30,  // a
    HeroineMonsterHouse = 31,
    HeroineOnUnknownItem = 32,  // a: item category
    HeroineBellyDown = 33,    // a
    HeroineGoldStolen = 34,   // a
    HeroineBlastDefeat = 35,  // a: experience
    HeroineOnTrap = 36,       // a: trap kind
    HeroineCannotPickUpTrap = 37,  // a: trap kind
    HeroineEventCount = 38,
};

enum ItemEventKind : int {
    ItemOnFloor = 0,
    ItemPickedUp = 1,
    ItemCannotCarry = 2,
    ItemPut = 3,
    ItemGone = 4,
    ItemEquipped = 5,
    ItemUnequipped = 6,
    ItemFell = 7,
    ItemFellInWater = 8,
    ItemVanished = 9,
    ItemPutInWater = 10,
    ItemFlewAway = 11,
    ItemExploded = 12,
    ItemRevived = 13,
    ItemEaten = 14,
    ItemIsCursed = 15,
    ItemCancelledEffect = 16,
    ItemWarped = 17,
    ItemNoEffect = 18,
    ItemRotted = 19,
    ItemGotCursed = 20,
    ItemSeemsToBe = 21,
    ItemWaved = 22,
    ItemRead = 23,
    ItemUncursed = 24,
    ItemCopied = 25,
    ItemNotStolen = 26,
    ItemStolen = 27,
    ItemEventCount = 28,
};

enum ItemPairEventKind : int {
    ItemPairSwapped = 0,
    ItemPairTurnedOut = 1,
    ItemPairSynthesised = 2,
    ItemPairEventCount = 3,
};

enum ChargeEventKind : int {
    ChargeUsesUp = 0,
    ChargeStrengthUp = 1,
    ChargeUsesDown = 2,
    ChargeEventCount = 3,
};

enum ThrowEventKind : int {
    ThrowHitEnemy = 0,
    ThrowEatenByEnemy = 1,
    ThrowEventCount = 2,
};

enum BattleEventKind : int {
    BattleDamage = 0,         // value: damage; emphasis
    BattleDefeated = 1,       // value: experience
    BattleMissed = 2,
    BattleArrowHit = 3,       // value: arrow kind
    BattleFell = 4,
    BattleStrengthDown = 5,
    BattleWarped = 6,
    BattleWounded = 7,        // value: damage
    BattleLevelUp = 8,        // second: the enemy it became
    BattleLevelDown = 9,      // second: the enemy it became
    BattleThrowMissed = 10,
    BattleItemEffect = 11,    // value: ItemEffectTable index
    BattleConditionGiven = 12,  // value: condition bit
    BattleNoEffect = 13,
    BattleStatZero = 14,      // value: stat
    BattleSwappedPlaces = 15,
    BattleSwappedHp = 16,
    BattleHpDrained = 17,     // value
    BattleHpReduced = 18,     // value
    BattleHealed = 19,        // value
    BattleHpFull = 20,
    BattleHpUnchanged = 21,
    BattleHpHalved = 22,
    BattleArrowStruck = 23,
    BattleDrainAttack = 24,   // value: drain attack
    BattleConditionAttack = 25,  // value: ConditionNameTable index
    BattlePoisonFang = 26,
    BattleMightyBlow = 27,
    BattleStrippingAttack = 28,  // value: what is stripped
    BattleWeakened = 29,
    BattleDarkSpell = 30,
    BattleSummonedSword = 31,
    BattleGlare = 32,
    BattleRaisedMeat = 33,
    BattleBlowAway = 34,
    BattleRampage = 35,
    BattleWarpAttack = 36,
    BattleKick = 37,
    BattleSelfDestruct = 38,
    BattleSong = 39,
    BattleCalledHelp = 40,
    BattleItemTheft = 41,
    BattleEquipmentTheft = 42,
    BattleGoldTheft = 43,
    BattleAlarm = 44,
    BattleScream = 45,
    BattleRottenBreath = 46,
    BattleAteProjectile = 47,  // value: eaten projectile
    BattleAteArrow = 48,      // value: arrow kind
    BattleStrengthZero = 49,
    BattleAbsorbAttack = 50,
    BattleTripped = 51,
    BattleEventCount = 52,
};

// The deferred identification line (CMessageWindow::QueueIdentified).
enum IdentifiedLineKind : int {
    IdentifiedSeemsToBe = 0,
    IdentifiedBroken = 1,
    IdentifiedLineCount = 2,
};
