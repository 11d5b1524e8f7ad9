// The poses an enemy is drawn in, as the draw sort passes them, and the sprite classes that drawing
// returns for the condition overlay.
#pragma once

enum EnemyPose : int {
    EnemyPoseWalk = 0,  // walking or idle, the walk cycle
    EnemyPoseAsleep = 1,
    EnemyPoseStill = 2,  // standing still: the middle walk frame
    EnemyPoseHurt = 3,
    EnemyPoseDying = 4,   // the shown frames of the death blink
    EnemyPoseHidden = 5,  // not drawn
    EnemyPoseAttackWindUp = 6,
    EnemyPoseAttackStrike = 7,
    EnemyPoseSpecialWindUp = 8,
    EnemyPoseSpecialStrike = 9,
    EnemyPoseHeld = 10,  // held by a staff effect
};

enum EnemySpriteClass : int {
    EnemySpriteWalk = 0,
    EnemySpriteAction = 1,  // attack or special action
    EnemySpriteHurt = 3,
    EnemySpriteSleep = 4,
    EnemySpriteDying = 5,
    EnemySpriteHeld = 6,
};
