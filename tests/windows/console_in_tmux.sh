#!/usr/bin/env bash
# Plays game.exe under wine inside tmux, where wine gives it a real Windows console, 80x24 like a
# new console window: the game draws its full screen there, in colour. The name is typed with
# the game's own line editing (Backspace), Space answers "Press any key to continue...", arrow
# keys move the @, the skills panel shows all its lines with the @ and the name, Tab's question
# comes beside them, and all of it is still there after the window is made larger and smaller
# again. Escape then 2 quits with status 0 and no save. A second run, with NO_COLOR set and no
# colour, ends by Ctrl+C. Each time console_modes.exe runs the game and shows that the console's
# modes and code page are back, and what the console showed before the game.
# Then the guide on its full screen: a page in the pager, scrolled, fitted to the window after a
# resize, left for the menu, and q to quit with the console back.
# Usage: console_in_tmux.sh GAME_EXE GUIDE_EXE CONSOLE_MODES_EXE
set -euo pipefail
server="ferrowmoor-windows-$$"
work=$(mktemp -d)
tmux_() { tmux -L "$server" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$1" "$work/game.exe"
cp "$2" "$work/guide.exe"
cp "$3" "$work/console_modes.exe"

fail() {
  echo "console test failed: $1"
  tmux_ capture-pane -p -t '=game:' | sed 's/^/  | /'
  exit 1
}
# Each capture is taken whole before grep -q or awk stops reading: under pipefail, a capture cut
# short by a closed pipe would fail the test at a match.
screen() { tmux_ capture-pane -p -t '=game:'; }
# The screen with its colours, as wine's console sends them to the terminal (SGR sequences).
screen_in_colour() { tmux_ capture-pane -e -p -t '=game:'; }
# wait_for TEXT [SECONDS]
wait_for() {
  local limit=$((${2:-20} * 10))
  for ((i = 0; i < limit; i++)); do
    grep -qF -- "$1" <<<"$(screen)" && return 0
    sleep 0.1
  done
  fail "no \"$1\" on the screen"
}
# wait_for_all TEXT...: every one of them on the screen at once.
wait_for_all() {
  local shown missing
  for ((i = 0; i < 200; i++)); do
    shown=$(screen)
    missing=""
    for text in "$@"; do
      grep -qF -- "$text" <<<"$shown" || { missing=$text; break; }
    done
    [ -z "$missing" ] && return 0
    sleep 0.1
  done
  fail "no \"$missing\" on the screen"
}
# The row and column of the @, as "row col".
at_sign() { awk 'index($0, "@") { print NR, index($0, "@"); exit }' <<<"$(screen)"; }
wait_at() {
  for ((i = 0; i < 100; i++)); do
    [ "$(at_sign)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the @ is at $(at_sign), not at $1"
}
# launch PROGRAM COLUMNS ROWS [ENVIRONMENT]: runs it in a new console of that size, through
# console_modes.exe.
launch() {
  tmux_ kill-session -t '=game:' 2>/dev/null || true
  rm -f "$work/modes"
  # The pane stays a while so that the end can be seen.
  tmux_ new-session -d -s game -x "$2" -y "$3" \
    "cd '$work' && ${4:-} wine console_modes.exe modes.tmp $1 2>/dev/null; mv modes.tmp modes;
     sleep 30"
}
# resize COLUMNS ROWS: the console's window takes that size, as when a player drags its corner.
# Wine's console keeps its own size whatever the terminal's, so console_modes.exe resizes it; the
# pane is made large enough to show it.
resize() {
  tmux_ resize-window -t '=game:' -x 120 -y 50
  echo "$1 $2" >"$work/resize"
  for ((i = 0; i < 100; i++)); do
    [ -e "$work/resize" ] || return 0
    sleep 0.1
  done
  fail "the window was not resized to $1x$2"
}
# start GAMBLE [ENVIRONMENT]: a new game as Alice, who answers GAMBLE (1 or 2) to the gamble; at
# "Press any key to continue..." she presses Space, then stops.
start() {
  launch game.exe 80 24 "${2:-}"
  wait_for "Make your choice" 60
  tmux_ send-keys -t '=game:' 1 Enter
  wait_for "What is your name?"
  tmux_ send-keys -t '=game:' Alicx BSpace e Enter
  wait_for "So, your name is Alice?"
  tmux_ send-keys -t '=game:' "$1" Enter
  if [ "$1" = 1 ]; then
    wait_for "Press any key to continue..."
    tmux_ send-keys -t '=game:' Space
    wait_for "2 = Stop?"
    tmux_ send-keys -t '=game:' 2 Enter
  fi
  wait_for_all "@" "Alice" "Health: 10"
}
# Waits for the game's end and sets `status` to its exit status. The console must be as before
# the game: its modes, and on the full screen what it showed.
wait_end() {
  for ((i = 0; i < 100; i++)); do
    [ -s "$work/modes" ] && break
    sleep 0.1
  done
  [ -s "$work/modes" ] || fail "game.exe did not end"
  local before after
  tr -d '\r' <"$work/modes" >"$work/modes.txt"
  before=$(sed -n 's/^before: //p' "$work/modes.txt")
  after=$(sed -n 's/^after: //p' "$work/modes.txt")
  [ -n "$before" ] && [ "$before" = "$after" ] ||
    fail "the console was left otherwise: $(cat "$work/modes")"
  status=$(sed -n 's/^exit status //p' "$work/modes.txt")
}
# The console shows again what it showed before the program, and nothing of the program.
console_back() {
  wait_for "This line was on the console before the program."
  ! grep -qE "Health:|What would you like to see\?" <<<"$(screen)" || fail "the screen stayed after the end"
}

# The lines of the skills panel, and the action menu's question.
skills=("Health Level: 1  Till next level: 0/8" "Attack Level: 1  Till next level: 0/8"
  "Defence Level: 1  Till next level: 0/8" "Mining Level: 1  Till next level: 0/8"
  "Fishing Level: 1  Till next level: 0/8" "Woodcutting Level: 1  Till next level: 0/8"
  "Fire Making Level: 1  Till next level: 0/8" "Cooking Level: 1  Till next level: 0/8")
question="What would you like to do?"

start 1
echo "Space answers \"Press any key to continue...\""
# The @ in colour.
grep -q $'\e\\[[39][0-7]m@' <<<"$(screen_in_colour)" || fail "the @ is not in colour"
read -r row col <<<"$(at_sign)"
tmux_ send-keys -t '=game:' Right
wait_at "$row $((col + 1))"
tmux_ send-keys -t '=game:' Down
wait_at "$((row + 1)) $((col + 1))"
tmux_ send-keys -t '=game:' Left Up
wait_at "$row $col"
echo "arrow keys move the @"
tmux_ send-keys -t '=game:' w
wait_for_all "@" "Alice" "${skills[@]}"
tmux_ send-keys -t '=game:' Tab
wait_for_all "@" "Alice" "${skills[@]}" "$question"
echo "at 80x24: the @, the name, every line of the skills panel and Tab's question"
resize 100 30
wait_for_all "@" "Alice" "${skills[@]}" "$question"
resize 80 24
wait_for_all "@" "Alice" "${skills[@]}" "$question"
echo "the same after the window grew to 100x30 and shrank back to 80x24"
tmux_ send-keys -t '=game:' 2 Enter
for ((i = 0; i < 100; i++)); do
  grep -qF "$question" <<<"$(screen)" || break
  sleep 0.1
done
grep -qF "$question" <<<"$(screen)" && fail "the action menu took no answer"
echo "Tab opens the action menu"
tmux_ send-keys -t '=game:' Escape
wait_for "Would you like to save the game?"
tmux_ send-keys -t '=game:' 2 Enter
wait_end
[ "$status" = 0 ] || fail "exit status $status after Escape then 2"
[ ! -e "$work/Save.txt" ] || fail "Escape then 2 saved"
console_back
echo "Escape then 2 quits with status 0, nothing saved, the console's modes and contents put back"

start 2 NO_COLOR=1
grep -q $'\e\\[[39][0-7]m' <<<"$(screen_in_colour)" && fail "colours with NO_COLOR set"
echo "no colour with NO_COLOR=1"
tmux_ send-keys -t '=game:' C-c
wait_end
# STATUS_CONTROL_C_EXIT
[ "$status" = 3221225786 ] || fail "Ctrl+C ended the game with status $status"
console_back
echo "Ctrl+C ends the game (STATUS_CONTROL_C_EXIT), the console's modes and contents put back"

# pager ROWS: waits for the pager's line that tells which rows of the page are shown.
pager() { wait_for "rows $1 of 44"; }

launch guide.exe 80 24
# A console is a terminal: the guide has its full screen there, each page in a pager. The key line
# comes with the menu's drawing, which wine's console may show in more than one piece.
wait_for "What would you like to see?" 60
wait_for_all "What would you like to see?" "q or Esc: quit"
tmux_ send-keys -t '=game:' 1 Enter
pager "1–23"
wait_for_all "Wood/Firemaking:" "Wood Logs, 1 Exp each"
tmux_ send-keys -t '=game:' PageDown
pager "22–44"
tmux_ send-keys -t '=game:' Up
pager "21–43"
tmux_ send-keys -t '=game:' PageUp
pager "1–23"
resize 100 30
pager "1–29"
resize 80 24
pager "1–23"
echo "the guide's pager scrolls by arrows and pages, and fits the window after a resize"
tmux_ send-keys -t '=game:' x
wait_for "What would you like to see?"
tmux_ send-keys -t '=game:' q
wait_end
[ "$status" = 0 ] || fail "q ended the guide with status $status"
console_back
echo "another key leaves the page, q the guide: status 0, the console's modes and contents back"
