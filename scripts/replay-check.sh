#!/usr/bin/env bash
# The long replay check: random-player runs of the built-in dungeons, each recorded, saved, read back
# and played back in several ways and compared at every command; prints the runs, floors and
# comparisons. Build first (scripts/build.sh).
# Usage: replay-check.sh [runs [first-seed]]   (default 3000 runs from seed 20000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
QUILL_REPLAY_CHECK_RUNS="${1:-3000}" QUILL_REPLAY_CHECK_FIRST_SEED="${2:-20000}" \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/build/tests/game/replay_check/test_game_replay_check"
