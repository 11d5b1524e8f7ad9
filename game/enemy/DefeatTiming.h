// The frames every kill takes, whoever made it: the killed enemy drops what it carries on frame
// kDeathDropFrame of its death, and the heroine's level-up line that may follow holds play for
// kLevelUpFrames.
#pragma once

constexpr int kDeathDropFrame = 18;
constexpr int kLevelUpFrames = 40;
