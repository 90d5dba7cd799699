#!/usr/bin/env bash
# CI: build the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer;
# the build of the sanitizer tests) and run each for a bounded time from the committed corpus, the
# three side by side. A crash, a leak, a hang (over 10 s for one input) or a broken round trip
# fails the run. FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-20}
targets=(load game guide)

source .ci/need.sh
source .ci/builds.sh
need_command cmake cmake
need_clang_runtimes
use_ccache
install_needed

found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT

# Configured once (by .ci/run, say), its configuration is left as it is.
grep -qs '^FUZZ:BOOL=ON' build-sanitize/CMakeCache.txt || configure_clang >/dev/null
cmake --build build-sanitize -j2 --target "${targets[@]/#/fuzz_}"

echo "${targets[*]/#/fuzz_}: ${seconds} s each, side by side"
declare -A pid
for target in "${targets[@]}"; do
  mkdir -p "$found/$target"
  # A target's dictionary, where it has one: the byte strings its input is made of.
  dict=()
  if [ -f "fuzz/$target.dict" ]; then dict=(-dict="$root/fuzz/$target.dict"); fi
  # New inputs go to a scratch folder; the committed corpus is only read. Paths are absolute:
  # the targets run in a folder of their own.
  "$root/build-sanitize/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$root/build-sanitize/crash-$target-" -print_final_stats=1 "${dict[@]}" \
    "$found/$target" "$root/fuzz/corpus/$target" >"$found/$target.log" 2>&1 &
  pid[$target]=$!
done
failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pid[$target]}" || status=$?
  echo "fuzz_$target: $(grep -E '^(stat::number_of_executed_units|Done)' "$found/$target.log" |
    tr '\n' ' ')"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$found/$target.log"
    echo "fuzz_$target found a fault: build-sanitize/crash-$target-*"
    failed=1
  fi
done
exit "$failed"
