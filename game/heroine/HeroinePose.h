// The heroine's poses that more than one sequence asks for, by the sprite the draw sort gives her;
// 0 is her ordinary pose.
#pragma once

enum HeroinePose : int {
    HeroinePoseOrdinary = 0,
    HeroinePoseHurt = 5,      // recoils away from her facing
    HeroinePoseFalling = 10,  // falls forward: tripping, or dying of starvation
    HeroinePoseFallen = 12,
};
