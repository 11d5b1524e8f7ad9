#!/usr/bin/env bash
# The sanitizer pass: the test suite built with clang under the address and undefined-behaviour
# sanitisers into build-fuzz/, then every fuzz target for a short run over its seeds and saved inputs.
# Usage: run-sanitized.sh [seconds-per-fuzz-target]   (default 30)
#
# Each sanitised test program runs in four parts at once (see QUILL_TEST_SHARDS), since the heaviest
# run several times slower than in the normal build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build-sanitized.sh"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-fuzz" --output-on-failure --parallel "$(nproc)"
"$root/scripts/fuzz.sh" "${1:-30}"
