#!/usr/bin/env bash
# The sanitizer pass: the test suite built with clang under the address and undefined-behaviour
# sanitisers into build-fuzz/, then every fuzz target for a short run over its seeds and saved inputs.
# Usage: run-sanitized.sh [seconds-per-fuzz-target]   (default 30)
#
# The sanitised programs run several times slower than the normal ones: the whole suite takes longer
# than the rest of CI together. So unless QUILL_SANITIZE_ALL=1, the programs that play long scripted
# runs over the game's own data (the heroine's and the enemies' behaviour, the menus, the
# presentation, the data builder) are left to the normal pass. Every reader of outside input runs
# here: the fuzz regressions, the replays, the suspend save, the score files, the title's lists of
# dungeons and replays, the item tables, the settings, the frame (the settings file, the data pack),
# the editor, the engine, the platform layer and the common code.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build-sanitized.sh"
subset=()
if [ "${QUILL_SANITIZE_ALL:-0}" != 1 ]; then
  subset=(-E '^test_(game_heroine|game_enemy.*|game_menus_.*|game_presentation.*|databuilder)_[0-9]+$')
fi
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-fuzz" --output-on-failure --parallel "$(nproc)" "${subset[@]}"
"$root/scripts/fuzz.sh" "${1:-30}"
