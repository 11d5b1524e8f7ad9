#!/usr/bin/env bash
# Builds the fuzz targets with clang under the address and undefined-behaviour sanitisers into
# build-fuzz/, makes their seed inputs from the project's data and runs each target for the given
# number of seconds, several at once. Fails when a target finds a crash, a hang or a leak; the
# input that caused it is left in build-fuzz/findings/<target>/ and the target's log beside it.
# Usage: fuzz.sh [seconds-per-target] [target ...]   (default 60 s, every target)
# QUILL_FUZZ_JOBS sets how many targets run at once (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-60}"
shift || true

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^quill_fuzz_target(\([a-z_]*\) .*/\1/p' "$root/tests/fuzz/CMakeLists.txt")
fi
"$root/scripts/build-sanitized.sh" FuzzSeeds "${targets[@]/#/fuzz_}"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

run_target() {
  local target="$1"
  local work="$build/findings/$target"
  local corpus="$build/fuzz-corpus/$target"
  rm -rf "$work"
  mkdir -p "$work" "$corpus"
  # The corpus grows across runs; the seeds and the saved regressions are read alongside it.
  if (cd "$work" && "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -artifact_prefix="$work/" -print_final_stats=1 \
        "$corpus" "$build/tests/fuzz/corpus/$target" "$root/tests/fuzz/regressions/$target" \
        >"$work/log.txt" 2>&1); then
    echo "$target: $(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$work/log.txt" | tail -1)"
  else
    echo "$target: FAILED, see $work/log.txt"
    return 1
  fi
}
export -f run_target
export build root seconds

jobs="${QUILL_FUZZ_JOBS:-$(nproc)}"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'
