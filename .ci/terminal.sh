#!/usr/bin/env bash
# CI: the terminal tests drive the game in tmux (and find its process with pgrep).
set -euo pipefail
need=()
command -v tmux >/dev/null || need+=(tmux)
command -v pgrep >/dev/null || need+=(procps)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
