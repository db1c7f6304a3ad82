#!/usr/bin/env bash
# Marks a block with ALT-B in a real terminal (tmux) and boxes it, then checks
# the frame on the screen and that the status line and cursor came back.
# Usage: block_box.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

send() { tm send-keys -t "$pane" "$@"; }

cd "$work"
tm -u new-session -d -s block -x 80 -y 25 "$binary; sleep 600"
tm set-option -s escape-time 10 >/dev/null
pane=$(tm display-message -p -t block '#{pane_id}')
wait_for "the title screen" screen_has "Press Any Key to Continue"
send Space
wait_for "the blank page" screen_has "(01,01)"
send Right Right Down Down
wait_for "the cursor at (2, 2)" screen_has "(03,03)"  # the status line counts from 1
send M-b
wait_for "the first corner's prompt" screen_has "Move to Upper Left Corner and Press [SPACE]  [ESC] Aborts"
send Space
wait_for "the second corner's prompt" screen_has "Move to Lower Right Corner and Press [SPACE]  [ESC] Aborts"
send Right Right Right Right Right Down Down Down Space
wait_for "the block menu" screen_has "Block Commands"
send b
wait_for "the box" screen_has "└────┘"

lines=$(tm capture-pane -p -t "$pane")
expect_row() {  # row, first column, text
  local line got
  line=$(sed -n "$(($1 + 1))p" <<<"$lines")
  got=${line:$2:${#3}}  # characters, not bytes, in the UTF-8 locale
  [ "$got" = "$3" ] || fail "row $1 from column $2: expected '$3', got '$got'"
}
expect_row 2 2 "┌────┐"
expect_row 3 2 "│    │"
expect_row 4 2 "│    │"
expect_row 5 2 "└────┘"
expect_row 24 0 "(03,03) Color"
grep -qF "Block Commands" <<<"$lines" && fail "the menu is still shown"
# The cursor is back where it was before ALT-B.
cursor=$(pane_format '#{cursor_y},#{cursor_x}')
[ "$cursor" = "2,2" ] || fail "cursor at $cursor, expected 2,2"
echo "block boxed"
