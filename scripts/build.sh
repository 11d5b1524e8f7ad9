#!/usr/bin/env bash
# Configures and builds everything into build/ (the game folder is build/game).
# Usage: build.sh [build-folder [cmake option ...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build}"
"$root/scripts/configure.sh" "$@"
CCACHE_BASEDIR="$root" cmake --build "$folder" --parallel "$(nproc)"
