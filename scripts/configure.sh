#!/usr/bin/env bash
# Configures a build folder (default build/) with Ninja, through the compiler cache when there is one
# (build with CCACHE_BASEDIR set to the checkout, so that every clone shares the cached objects).
# Objects carry full debug information unless an option says otherwise (-DQUILL_DEBUG_INFO=lines).
# The test programs precompile GoogleTest's header: build with CCACHE_SLOPPINESS=pch_defines,time_macros
# (as build.sh does), or the cache will not take the objects compiled on it.
# Usage: configure.sh [build-folder [cmake option ...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build}"
shift || true
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_DEBUG_INFO=full \
  "${launcher[@]}" "$@" >/dev/null
