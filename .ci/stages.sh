# Sourced by .ci/run: its stages, each timed, some run aside while the next ones go on. Every
# stage's output is kept in build-ci/NAME.log. A stage in the foreground shows its output as it
# comes; one run aside shows it whole once it has ended, at the end of the next foreground stage
# or at the end, so that stages never mix their lines. A failed stage fails the run once its log
# is shown, and stops the stages still running aside.
#   stage NAME COMMAND...         runs it now
#   stage_aside NAME COMMAND...   starts it, to run beside what follows
#   stage_wait                    waits for every stage started aside
#   stages_summary                each stage's wall and CPU seconds, and "N passed, N failed"
# A stage's CPU time is that of the processes it waited for, user and system; a server it left
# running (tmux, wine's) is not counted.

stage_logs=build-ci
stage_began=$EPOCHREALTIME
declare -A stage_pid=()
stage_order=()  # the stages started aside, in order
stage_names=()  # the stages ended, in the order shown
stage_passed=0
stage_failed=0
rm -rf "$stage_logs"
mkdir -p "$stage_logs"

# Runs COMMAND, its output to the log (and to the screen if SHOW is "show"); leaves
# "status wall cpu" in NAME.result.
stage_body() {
  local name=$1 show=$2 start=$EPOCHREALTIME status=0
  shift 2
  if [ "$show" = show ]; then
    ("$@") </dev/null 2>&1 | tee "$stage_logs/$name.log" || status=${PIPESTATUS[0]}
  else
    ("$@") </dev/null >"$stage_logs/$name.log" 2>&1 || status=$?
  fi
  # The second line of `times`, run in this shell and not in a pipe's: the user and system time
  # of the children waited for.
  times >"$stage_logs/$name.times"
  awk -v status="$status" -v start="$start" -v end="$EPOCHREALTIME" 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "%d %.0f %.0f\n", status, end - start, u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
    "$stage_logs/$name.times" >"$stage_logs/$name.result"
}

# Counts a stage that has ended, its log shown first if it ran aside; a failed stage ends the run.
stage_report() {
  local name=$1 shown=$2 status wall cpu
  read -r status wall cpu <"$stage_logs/$name.result"
  if [ "$shown" != show ]; then
    echo "=== $name (ran aside)"
    cat "$stage_logs/$name.log"
  fi
  stage_names+=("$name")
  if [ "$status" -eq 0 ]; then
    stage_passed=$((stage_passed + 1))
    echo "=== $name: passed in $wall s (CPU $cpu s)"
  else
    stage_failed=$((stage_failed + 1))
    echo "=== $name: FAILED with status $status after $wall s (its log: $stage_logs/$name.log)"
    exit 1
  fi
}

# Shows the stages run aside that have ended since the last look (all of them with "all").
stage_collect() {
  local name left=()
  for name in "${stage_order[@]}"; do
    if [ "${1:-}" = all ] || [ -e "$stage_logs/$name.result" ]; then
      wait "${stage_pid[$name]}" || true
      unset "stage_pid[$name]"
      stage_report "$name" aside
    else
      left+=("$name")
    fi
  done
  stage_order=("${left[@]}")
}

stage() {
  echo "=== $1"
  (stage_body "$1" show "${@:2}")
  stage_report "$1" show
  stage_collect
}

# In a process group of its own (job control on for the start), so that it can be stopped whole.
stage_aside() {
  set -m
  stage_body "$1" aside "${@:2}" &
  stage_pid[$1]=$!
  set +m
  stage_order+=("$1")
}

stage_wait() {
  stage_collect all
}

stages_summary() {
  local name status wall cpu total=0
  echo "Stages, wall and CPU seconds (load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
  for name in "${stage_names[@]}"; do
    read -r status wall cpu <"$stage_logs/$name.result"
    printf '  %5s %5s  %s\n' "$wall" "$cpu" "$name"
    total=$((total + cpu))
  done
  printf '  %5.0f %5s  in all\n' "$(awk -v a="$stage_began" -v b="$EPOCHREALTIME" \
    'BEGIN { print b - a }')" "$total"
  echo "$stage_passed passed, $stage_failed failed"
}

# On the way out, a stage still running aside is stopped: its process group.
stages_stop_aside() {
  local pid
  for pid in "${stage_pid[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
}
