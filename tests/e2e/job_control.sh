#!/usr/bin/env bash
# Job control in an interactive shell: stopping the editor (SIGTSTP, as a
# shell's "kill -TSTP" or a suspend does) puts the terminal back in the shell's
# modes on the main screen; "fg" brings the editor back in raw mode on the
# alternate screen with the drawing repainted. Usage: job_control.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

tm new-session -d -x 80 -y 25 -s e2e "env -i PATH=$PATH LANG=C.UTF-8 XDG_STATE_HOME=$XDG_STATE_HOME TERM=screen PS1='ready\$ ' bash --norc --noprofile --noediting -i"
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
