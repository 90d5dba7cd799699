#!/usr/bin/env bash
# Plays the same scripted sessions through the Linux and the Windows builds (the latter under
# wine) on a pipe and compares what they print, their exit status and the saves they leave.
# Line ends are normalised; a save each build wrote is then loaded by the other.
# Usage: piped_sessions.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

esc=$'\x1b'
down="${esc}[B" right="${esc}[C"
repeat() { local s=""; for ((i = 0; i < $2; i++)); do s+="$1"; done; printf '%s' "$s"; }

# run PLATFORM PROGRAM FOLDER INPUT: prints the output, then a last line with the exit status.
run() {
  local status=0
  if [ "$1" = linux ]; then
    (cd "$3" && printf '%s' "$4" | "$linux/$2") >"$work/out" 2>/dev/null || status=$?
  else
    (cd "$3" && printf '%s' "$4" | wine "$windows/$2.exe") >"$work/out" 2>/dev/null || status=$?
  fi
  sed 's/\r$//' "$work/out"
  echo "exit status $status"
}

# same NAME PROGRAM INPUT [FOLDER_SUFFIX]: both builds, each in its own folder.
same() {
  local name=$1 program=$2 input=$3 suffix=${4:-}
  mkdir -p "$work/linux$suffix" "$work/windows$suffix"
  run linux "$program" "$work/linux$suffix" "$input" >"$work/$name.linux"
  run windows "$program" "$work/windows$suffix" "$input" >"$work/$name.windows"
  if cmp -s "$work/$name.linux" "$work/$name.windows"; then
    echo "same output: $name ($(wc -c <"$work/$name.linux") bytes)"
  else
    echo "DIFFERENT output: $name"
    diff <(cat -v "$work/$name.linux") <(cat -v "$work/$name.windows") | head -20 || true
    failures=$((failures + 1))
  fi
}

walk="1
Alice
2
$(repeat "$down" 16)$right$down$(repeat "$right" 3)${esc}1
2
"
same new-game-walk-save game "$walk"
same load-and-quit game "2
e"
same escape-play-on game "1
Bo
2
${esc}3
q" /other
same action-menu game "1
Al
2
	2
${esc}2
" /other
same menu-other-answers game "3
x4
x9
5
" /other
same guide-pages guide "1
x2

3
 4
${esc}[A5
"
same guide-junk guide "7
-1
x99999999999
"

# The saves: the same lines, CR LF on Windows; each build loads the other's.
if diff <(sed 's/\r$//' "$work/windows/Save.txt") "$work/linux/Save.txt" >/dev/null &&
  [ "$(grep -c $'\r$' "$work/windows/Save.txt")" = 149 ] &&
  ! grep -q $'\r' "$work/linux/Save.txt"; then
  echo "same save, CR LF on Windows"
else
  echo "DIFFERENT saves"
  failures=$((failures + 1))
fi
mkdir -p "$work/swap-linux" "$work/swap-windows"
cp "$work/windows/Save.txt" "$work/swap-linux/"
cp "$work/linux/Save.txt" "$work/swap-windows/"
run linux game "$work/swap-linux" "2
e" >"$work/swap.linux"
run windows game "$work/swap-windows" "2
e" >"$work/swap.windows"
for platform in linux windows; do
  if cmp -s "$work/swap.$platform" "$work/load-and-quit.linux"; then
    echo "the $platform build loads the other build's save"
  else
    echo "the $platform build does NOT load the other build's save alike"
    failures=$((failures + 1))
  fi
done

[ "$failures" = 0 ] || { echo "$failures piped session check(s) failed"; exit 1; }
