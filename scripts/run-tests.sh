#!/usr/bin/env bash
# Builds everything and runs every test headless (no display, no sound card).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"

# The sanitizer pass: the same suite built with clang under the address and undefined-behaviour
# sanitisers, then every fuzz target for a short run over its seeds and saved inputs.
sanitized="$root/build-fuzz"
"$root/scripts/build.sh" "$sanitized" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILL_SANITIZE=ON -DQUILL_FUZZ=ON -DQUILL_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$sanitized" --output-on-failure --parallel "$(nproc)"
"$root/scripts/fuzz.sh" 30
