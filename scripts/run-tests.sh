#!/usr/bin/env bash
# Builds everything and runs every test headless (no display, no sound card), then the sanitizer
# pass: the same suite built with clang under the address and undefined-behaviour sanitisers and a
# short run of every fuzz target (scripts/run-sanitized.sh). The build keeps line tables only, which
# is quicker and enough for readable failures; scripts/build.sh builds with full debug information
# again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The virtual display and the key tool let the end-to-end tests walk the real game with keys; the
# small window manager shows full screen as a desktop carries it out; the layout tool gives a
# display a Japanese keyboard layout.
"$root/scripts/install-deps.sh" xvfb xdotool openbox x11-xkb-utils
"$root/scripts/build.sh" "$root/build" -DQUILL_DEBUG_INFO=lines
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
"$root/scripts/run-sanitized.sh"
