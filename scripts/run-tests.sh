#!/usr/bin/env bash
# Builds everything and runs every test headless (no display, no sound card).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The virtual display and the key tool let one test walk the real game's title with keys.
"$root/scripts/install-deps.sh" xvfb xdotool
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"

