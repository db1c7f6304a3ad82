#!/usr/bin/env bash
# Window sizes: a window smaller than 80x25 shows a message saying so (and
# drops what is typed meanwhile); made large enough again, it shows the whole
# drawing; a larger window shows it at the top-left. Usage: resize.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

resize() { tm resize-window -t "$pane" -x "$1" -y "$2"; }

tm new-session -d -x 80 -y 25 -s e2e "$binary; sleep 600"
pane=$(tm display-message -p -t e2e '#{pane_id}')
wait_for "the title screen" screen_has "Press Any Key to Continue"
tm send-keys -t "$pane" Space
wait_for "the blank page" screen_has "(01,01) Color Text"
tm send-keys -t "$pane" -l "abc"
wait_for "typed text" row_is 0 "abc"

resize 70 20
wait_for "the too-small message" screen_has "this one is 70x20."
screen_has "of at least 80x25" || fail "message names the size needed"
screen_has "abc" && fail "drawing shown in a small window"
tm send-keys -t "$pane" -l "zz"
sleep 0.2

resize 80 25
wait_for "the drawing again" row_is 0 "abc"
screen_has "(01,04) Color Text" || fail "status line after the resize"
screen_has "enlarge" && fail "message left on the screen"

resize 100 30
wait_for "the larger window" screen_has "(01,04) Color Text"
row_is 0 "abc" || fail "canvas not at the top-left"
[ "$(tm capture-pane -p -t "$pane" | sed -n 25p | cut -c1-7)" = "(01,04)" ] || fail "status line not on row 24"
row_is 25 "" || fail "rows below the canvas are not blank"
tm send-keys -t "$pane" -l "d"
wait_for "typing in a larger window" row_is 0 "abcd"
echo "ok"
