#!/usr/bin/env bash
# Marks a block with ALT-B in a real terminal (tmux) and boxes it, then checks
# the frame on the screen and that the status line and cursor came back.
# Usage: block_box.sh PATH-TO-TESSELA
set -euo pipefail
program=$(realpath "$1")
socket=tessela-block-$$
session=block
work=$(mktemp -d)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset COLORTERM TMUX

tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

screen() { tm capture-pane -p -t "$session"; }
# Waits until the screen shows the text (a fixed string), up to 10 s.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen >&2
  exit 1
}
send() { tm send-keys -t "$session" "$@"; sleep 0.2; }

cd "$work"
tm -u new-session -d -s "$session" -x 80 -y 25 "$program"
tm set-option -s escape-time 10 >/dev/null
wait_for "Press Any Key to Continue"
send Space
wait_for "(01,01)"
send Right Right Down Down
wait_for "(03,03)"  # the status line counts from 1
send M-b
wait_for "Move to Upper Left Corner and Press [SPACE]  [ESC] Aborts"
send Space
wait_for "Move to Lower Right Corner and Press [SPACE]  [ESC] Aborts"
send Right Right Right Right Right Down Down Down Space
wait_for "Block Commands"
send b
wait_for "└────┘"

lines=$(screen)
row() { sed -n "$(($1 + 1))p" <<<"$lines"; }
expect_row() {  # row, first column, text
  local line got
  line=$(row "$1")
  got=${line:$2:${#3}}  # characters, not bytes, in the UTF-8 locale
  if [ "$got" != "$3" ]; then
    echo "row $1 from column $2: expected '$3', got '$got'" >&2
    echo "$lines" >&2
    exit 1
  fi
}
expect_row 2 2 "┌────┐"
expect_row 3 2 "│    │"
expect_row 4 2 "│    │"
expect_row 5 2 "└────┘"
expect_row 24 0 "(03,03) Color"
grep -qF "Block Commands" <<<"$lines" && { echo "the menu is still shown" >&2; exit 1; }
# The cursor is back where it was before ALT-B.
cursor=$(tm display-message -p -t "$session" '#{cursor_y},#{cursor_x}')
[ "$cursor" = "2,2" ] || { echo "cursor at $cursor, expected 2,2" >&2; exit 1; }
echo "block boxed"
