#!/bin/sh
# A scripted walk through the real game: 20,000 arrow keys back and forth along row 1 of area 1
# (open floor from column 1 to 43) and a few panel toggles, piped into the game with its output
# on /dev/null. Prints the time per pass of the main loop, the peak memory and the start-up
# time, and the CPU time of a five-second pause and of a key wait (from the bench program).
#
#   sh bench/walk.sh [build-folder]      (default: build-bench, a Release build made if needed)
#
# Exits with status 1 when a target is missed.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${WALK_RUNS:-10}
arrows=20000

pass_target_us=5
rss_target_kb=4096
wait_cpu_target_ms=10  # a pause or a key wait sleeps

if [ ! -x "$build/game" ] || [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target game >/dev/null
have_bench=no
if cmake --build "$build" --target bench >/dev/null 2>&1; then have_bench=yes; fi
game=$build/game

work=$(mktemp -d "${TMPDIR:-/tmp}/ferrowmoor-walk-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"  # the game writes nothing here, but a save file would land here

# The keys: new game "Bench", no gamble, then the walk. Panels shown after 5,000 arrows and
# hidden again after 15,000.
awk -v arrows="$arrows" 'BEGIN {
  printf "1\nBench\n2\n"
  for (i = 0; i < arrows; i++) {
    if (i == 5000 || i == 15000) printf "qwe"
    printf (int(i / 42) % 2 == 0) ? "\033[C" : "\033[D"
  }
}' >keys
printf '5\n' >quit  # the menu's last entry: the game ends at once
passes=$((arrows + 6 + 1))  # one per key, and the last, whose key wait meets the end of input

# The walk must really walk: one frame per pass, the player back at column 1 or further on.
cat keys | "$game" >frames  # a pipe, as a player's script gives it
frames=$(grep -c 'Press Tab for actions' frames || true)
if [ "$frames" -ne "$passes" ]; then
  echo "walk.sh: the game drew $frames frames for $passes passes" >&2
  exit 1
fi

if [ -x /usr/bin/time ]; then
  timer=usr_bin_time
elif command -v bash >/dev/null 2>&1; then
  timer=bash_time
  echo "(/usr/bin/time is missing: timing with bash's time; peak memory is not measured)"
else
  echo "walk.sh: neither /usr/bin/time nor bash is there to time the game" >&2
  exit 1
fi

# Runs the shell command $1 and leaves "wall user system maxrss_kb" in the file $2: the figures
# of everything the command starts.
measure() {
  if [ "$timer" = usr_bin_time ]; then
    /usr/bin/time -f '%e %U %S %M' -o "$2" sh -c "$1"
  else
    bash -c "TIMEFORMAT='%3R %3U %3S -'; time { $1 ; }" 2>"$2"
  fi
}

# The same for the game alone, its input piped from the shell command $1.
measure_game() {
  if [ "$timer" = usr_bin_time ]; then
    sh -c "$1" | /usr/bin/time -f '%e %U %S %M' -o "$2" "$game" >/dev/null
  else
    sh -c "$1" | bash -c "TIMEFORMAT='%3R %3U %3S -'; time '$game' >/dev/null" 2>"$2"
  fi
}

# $runs walks in one measurement, so that the clock's 10 ms steps do not matter; then as many
# runs that quit at the menu, whose time (process start, loading, the feeding cat) is taken off.
measure "i=0; while [ \$i -lt $runs ]; do cat '$work/keys' | '$game' >/dev/null; i=\$((i + 1)); done" walk.t
measure "i=0; while [ \$i -lt $runs ]; do cat '$work/quit' | '$game' >/dev/null; i=\$((i + 1)); done" start.t
# What starting any program costs here: the same runs with a program that does nothing.
nothing=/bin/true
[ -x "$nothing" ] || nothing=/usr/bin/true
measure "i=0; while [ \$i -lt $runs ]; do cat '$work/quit' | '$nothing' >/dev/null; i=\$((i + 1)); done" true.t
# Peak memory: one walk.
measure_game "cat '$work/keys'" one.t

status=0
verdict() {  # value target unit label
  if awk -v v="$1" -v t="$2" 'BEGIN { exit !(v < t) }'; then
    printf '%-34s %10s %s   (target under %s %s: met)\n' "$4" "$1" "$3" "$2" "$3"
  else
    printf '%-34s %10s %s   (target under %s %s: MISSED)\n' "$4" "$1" "$3" "$2" "$3"
    status=1
  fi
}

read -r wall user sys rss <walk.t
read -r start_wall start_user start_sys _ <start.t
echo "Scripted walk: $runs runs of $passes passes (20,000 arrows, 6 panel toggles)"
per_pass() {  # seconds over all runs -> microseconds per pass
  awk -v t="$1" -v n="$((runs * passes))" 'BEGIN { printf "%.2f", t * 1e6 / n }'
}
cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
start_cpu=$(awk -v u="$start_user" -v s="$start_sys" 'BEGIN { print u + s }')
verdict "$(per_pass "$(awk -v a="$cpu" -v b="$start_cpu" 'BEGIN { print a - b }')")" \
  "$pass_target_us" us "CPU time per pass (user+system)"
printf '%-34s %10s us\n' "  the same, start-up included" "$(per_pass "$cpu")"
printf '%-34s %10s us\n' "Wall time per pass" \
  "$(per_pass "$(awk -v a="$wall" -v b="$start_wall" 'BEGIN { print a - b }')")"
read -r true_wall _ _ _ <true.t
printf '%-34s %10s ms   (wall, menu to exit; %s ms for %s)\n' "Start-up" \
  "$(awk -v w="$start_wall" -v n="$runs" 'BEGIN { printf "%.1f", w * 1e3 / n }')" \
  "$(awk -v w="$true_wall" -v n="$runs" 'BEGIN { printf "%.1f", w * 1e3 / n }')" "$nothing"

read -r wall user sys rss <one.t
if [ "$rss" = - ]; then
  printf '%-34s %10s\n' "Peak memory (max RSS)" "not measured"
else
  verdict "$rss" "$rss_target_kb" KB "Peak memory (max RSS) of one walk"
fi

# The waits, measured inside the bench program on the real clock with getrusage.
if [ "$have_bench" = yes ]; then
  "$build/bench" --benchmark_filter='BM_Pause_Cpu|BM_Key_Wait_Cpu' --benchmark_format=json \
    >waits.json 2>/dev/null || true
  figure() {  # the cpu_ms counter of the benchmark whose name starts with $1
    awk -v want="\"$1" '
      /"name":/ { here = index($0, want) > 0 }
      here && /"cpu_ms":/ { gsub(/[^0-9.eE+-]/, "", $2); printf "%.3f", $2; exit }' waits.json
  }
  for wait in "BM_Pause_Cpu:CPU time of pause(5)" "BM_Key_Wait_Cpu:CPU time of a 2 s key wait"; do
    ms=$(figure "${wait%%:*}")
    if [ -n "$ms" ]; then
      verdict "$ms" "$wait_cpu_target_ms" ms "${wait#*:}"
    else
      echo "${wait#*:}: the bench program gave no figure" >&2
      status=1
    fi
  done
else
  echo "CPU time of the waits: not measured (the bench program needs Google Benchmark)"
fi
exit $status
