// How the running blow of the heroine or an enemy came out. The result picks the blow animation's
// length from a table, so it is a plain enum in its own namespace.
#pragma once

namespace blow_result {
enum BlowResult : int {
    Nothing = 0,  // no blow struck yet, or a swing at nothing
    Hit = 1,
    Miss = 2,
};
}  // namespace blow_result
using blow_result::BlowResult;

constexpr int kBlowResultCount = 3;
