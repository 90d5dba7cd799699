#!/usr/bin/env bash
# CI: the terminal tests drive the game in tmux (and find its process with pgrep).
set -euo pipefail
source "$(dirname "$0")/need.sh"
need_command tmux tmux
need_command pgrep procps
install_needed
