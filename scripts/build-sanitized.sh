#!/usr/bin/env bash
# Configures build-fuzz/ with clang under the address and undefined-behaviour sanitisers, with the
# fuzz targets, and builds the given targets (default: everything). Line tables are all the debug
# information the sanitizers' reports need.
# Usage: build-sanitized.sh [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
"$root/scripts/configure.sh" "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILL_SANITIZE=ON -DQUILL_FUZZ=ON -DQUILL_BENCHMARKS=OFF -DQUILL_DEBUG_INFO=lines
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
# The compiler cache takes objects compiled on a precompiled header only when told to trust it.
CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=pch_defines,time_macros cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
