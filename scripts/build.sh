#!/usr/bin/env bash
# Configures and builds everything into build/ (the game folder is build/game).
# Usage: build.sh [build-folder [cmake option ...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build}"
"$root/scripts/configure.sh" "$@"
# The compiler cache takes objects compiled on a precompiled header only when told to trust it.
CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=pch_defines,time_macros cmake --build "$folder" --parallel "$(nproc)"
