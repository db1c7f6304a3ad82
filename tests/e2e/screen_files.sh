#!/usr/bin/env bash
# Screen files in a real terminal: a drawing of two pages saved with ALT-S,
# the file's bytes, and the program started again on that file showing both
# pages. Usage: screen_files.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

start() {
    new_server
    tm new-session -d -x 80 -y 25 -s e2e -c "$work" "$binary $*; sleep 600"
    pane=$(tm display-message -p -t e2e '#{pane_id}')
    wait_for "the title screen" screen_has "Press Any Key to Continue"
    tm send-keys -t "$pane" Space
}

start
wait_for "the blank page" screen_has "(01,01)"
tm send-keys -t "$pane" -l "one"
wait_for "page 1 typed" row_is 0 "one"
tm send-keys -t "$pane" M-e
wait_for "the page menu" screen_has "Add New Page"
tm send-keys -t "$pane" -l "a"
wait_for "page 2" screen_has "Pg 02,02"
tm send-keys -t "$pane" -l "two"
wait_for "page 2 typed" row_is 0 "two"
tm send-keys -t "$pane" M-s
wait_for "the name prompt" screen_has "Please Enter File Name to Save"
tm send-keys -t "$pane" -l "pages.bbs"
tm send-keys -t "$pane" Enter
wait_for "the prompt gone" row_is 23 ""
wait_for "the file" test -s "$work/pages.bbs"

expected=$( { printf '@0F@one\r\n'; for _ in $(seq 23); do printf '\r\n'; done
              printf 'two\r\n'; for _ in $(seq 23); do printf '\r\n'; done; } | od -An -tx1)
[ "$(od -An -tx1 <"$work/pages.bbs")" = "$expected" ] || fail "file bytes: $(od -c "$work/pages.bbs" | head -5)"

start pages.bbs
wait_for "page 1 loaded" row_is 0 "one"
screen_has "Pg 01,02" || fail "two pages after the load"
tm send-keys -t "$pane" C-PageDown
wait_for "page 2 loaded" row_is 0 "two"
screen_has "Pg 02,02" || fail "on page 2"
echo "ok"
