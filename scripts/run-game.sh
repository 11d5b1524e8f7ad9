#!/usr/bin/env bash
# Builds everything and starts the game from its game folder. Without a display it runs on a
# virtual X display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
extra=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then extra=(xvfb xauth); fi
"$root/scripts/install-deps.sh" "${extra[@]}"
"$root/scripts/build.sh"
cd "$root/build/game"
if [ ${#extra[@]} -gt 0 ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./Quillmoor
fi
exec ./Quillmoor
