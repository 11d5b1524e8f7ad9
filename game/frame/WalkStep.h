// A walk of one cell: how far the walker has come, in pixels, by each of its frames. The heroine
// and the enemies walk alike.
#pragma once

constexpr int kStepFrames = 20;
constexpr float kWalkOffset[kStepFrames] = {0,  3,  6,  9,  12, 16, 19, 22, 25, 28,
                                            32, 35, 38, 41, 44, 48, 51, 54, 57, 60};
