#!/usr/bin/env bash
# Job control in an interactive shell: stopping the editor (SIGTSTP, as a
# shell's "kill -TSTP" or a suspend does) puts the terminal back in the shell's
# modes on the main screen; "fg" brings the editor back in raw mode on the
# alternate screen with the drawing repainted. Usage: job_control.sh PATH-TO-TESSELA
set -euo pipefail
binary=$(realpath "$1")
socket="tessela-e2e-$$"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset COLORTERM TMUX
pane=""
work=$(mktemp -d)

tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -z "$pane" ] || tm capture-pane -p -t "$pane" >&2 || true
    exit 1
}
wait_for() {
    local description=$1
    shift
    for _ in $(seq 100); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for: $description"
}
screen_has() { tm capture-pane -p -t "$pane" | grep -qF -- "$1"; }
row_is() { [ "$(tm capture-pane -p -t "$pane" | sed -n "$(($1 + 1))p")" = "$2" ]; }
alternate_is() { [ "$(tm display-message -p -t "$pane" '#{alternate_on}')" = "$1" ]; }

tm new-session -d -x 80 -y 25 -s e2e "env -i PATH=$PATH LANG=C.UTF-8 TERM=screen PS1='ready\$ ' bash --norc --noprofile --noediting -i"
pane=$(tm display-message -p -t e2e '#{pane_id}')
tty=$(tm display-message -p -t "$pane" '#{pane_tty}')
wait_for "the shell" screen_has 'ready$'
tm send-keys -t "$pane" -l "sh -c 'echo \$\$ > $work/pid; exec $binary'"
tm send-keys -t "$pane" Enter
wait_for "the title screen" screen_has "Press Any Key to Continue"
tm send-keys -t "$pane" Space
wait_for "the blank page" screen_has "(01,01) Color Text"
tm send-keys -t "$pane" -l "abc"
wait_for "typed text" row_is 0 "abc"
pid=$(cat "$work/pid")

kill -TSTP "$pid"
wait_for "the shell's screen" alternate_is 0
wait_for "the shell's report" screen_has "Stopped"
stty -a -F "$tty" | grep -q ' -icanon' && fail "the shell got the terminal in raw mode"

tm send-keys -t "$pane" -l "fg"
tm send-keys -t "$pane" Enter
wait_for "the editor again" row_is 0 "abc"
alternate_is 1 || fail "not on the alternate screen"
screen_has "(01,04) Color Text" || fail "status line not repainted"
stty -a -F "$tty" | grep -q ' -icanon' || fail "not in raw mode after fg"
tm send-keys -t "$pane" -l "d"
wait_for "typing after fg" row_is 0 "abcd"
kill -TERM "$pid"
wait_for "the shell after the editor" alternate_is 0
echo "ok"
