#!/usr/bin/env bash
# CI: build the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and run each for a bounded time from the committed corpus. A crash, a leak, a hang (over 10 s
# for one input) or a broken round trip fails the run. FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-20}

source .ci/need.sh
need_command cmake cmake
need_clang_runtimes
install_needed

found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON -DBUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2 --target fuzz_load fuzz_game fuzz_guide

for target in load game guide; do
  new_inputs="$found/$target"
  mkdir -p "$new_inputs"
  echo "fuzz_$target: ${seconds} s"
  # New inputs go to a scratch folder; the committed corpus is only read. Paths are absolute:
  # the targets run in a folder of their own.
  status=0
  "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$root/build-fuzz/crash-$target-" -print_final_stats=1 \
    "$new_inputs" "$root/fuzz/corpus/$target" >"$new_inputs.log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|Done)' "$new_inputs.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$new_inputs.log"
    echo "fuzz_$target found a fault: build-fuzz/crash-$target-*"
    exit 1
  fi
done
