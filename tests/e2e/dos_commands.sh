#!/usr/bin/env bash
# The commands that reach the system, in a real terminal (tmux at 80x25):
# ALT-Z shows the line that says how to come back above the user's shell, in
# the terminal's own modes, and "exit" brings the drawing back in raw mode;
# ALT-T runs "sleep 100" and Ctrl-C stops it, not the editor; ALT-X answered y
# ends the editor with status 0 and the terminal in the modes it had.
# Usage: dos_commands.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

raw_mode() { stty -a -F "$tty" | grep -q ' -icanon'; }
cooked_mode() { stty -a -F "$tty" | grep -q ' icanon'; }
has_children() { pgrep -P "$1" >/dev/null; }
no_children() { ! pgrep -P "$1" >/dev/null; }
key() { tm send-keys -t "$pane" "$@"; }
type_text() { tm send-keys -t "$pane" -l "$1"; }

# The editor in a pane of its own, under a shell that notes the terminal's
# modes before and after it and how it ended. Its shell for ALT-Z is /bin/sh
# with a prompt of its own.
start_editor() {
    local dir=$1
    mkdir -p "$dir"
    pane=$(tm new-window -P -F '#{pane_id}' -t e2e \
        "cd $dir; stty -a > before; env SHELL=/bin/sh PS1='inner\$ ' sh -c 'echo \$\$ > pid; exec $binary'; \
         echo \$? > status; stty -a > after; sleep 600")
    tty=$(tm display-message -p -t "$pane" '#{pane_tty}')
    wait_for "the title screen" screen_has "Press Any Key to Continue"
    key Space
    wait_for "the blank page" screen_has "(01,01) Color Text"
    pid=$(cat "$dir/pid")
    type_text "abc"
    wait_for "typed text" row_is 0 "abc"
}

tm new-session -d -x 80 -y 25 -s e2e "sleep 600"

# ALT-Z: the shell, and back.
start_editor "$work/shell"
key M-z
wait_for "the shell's message" row_is 0 'Type "exit" to Return to Tessela v1.00'
wait_for "the shell's prompt" screen_has 'inner$'
alternate_is 0 || fail "the shell is not on the main screen"
cooked_mode || fail "the shell got the terminal in raw mode"
type_text "echo from-the-shell"
key Enter
wait_for "the shell's output" screen_has "from-the-shell"
key C-c  # the shell's, not the editor's
wait_for "the shell's prompt after Ctrl-C" [ "$(tm capture-pane -p -t "$pane" | grep -c 'inner\$')" -ge 3 ]
kill -0 "$pid" 2>/dev/null || fail "Ctrl-C in the shell ended the editor"
type_text "exit"
key Enter
wait_for "the drawing again" row_is 0 "abc"
alternate_is 1 || fail "not on the alternate screen after the shell"
wait_for "the status line" screen_has "(01,04) Color Text"
raw_mode || fail "not in raw mode after the shell"
type_text "d"
wait_for "typing after the shell" row_is 0 "abcd"

# ALT-T: "sleep 100", stopped with Ctrl-C.
key M-t
wait_for "the restore question" screen_has "Save and Restore Current Screen (Y or N) Y"
key Enter
wait_for "the command prompt" screen_has "Enter DOS Command Below"
type_text "sleep 100"
key Enter
wait_for "the command running" has_children "$pid"
raw_mode || fail "the command's run left raw mode"
key C-c
wait_for "the command stopped" no_children "$pid"
wait_for "the drawing after the command" row_is 0 "abcd"
wait_for "the status line after the command" screen_has "(01,05) Color Text"
kill -0 "$pid" 2>/dev/null || fail "Ctrl-C in the command ended the editor"
type_text "e"
wait_for "typing after the command" row_is 0 "abcde"

# ALT-X y: status 0, the terminal as it was.
key M-x
wait_for "the exit question" screen_has "Exit Tessela (Y or N)?"
type_text "y"
key Enter
wait_for "the exit status" file_exists "$work/shell/status"
[ "$(cat "$work/shell/status")" = "0" ] || fail "exit status $(cat "$work/shell/status"), not 0"
wait_for "the terminal's modes after the editor" file_exists "$work/shell/after"
diff "$work/shell/before" "$work/shell/after" >&2 || fail "the terminal's modes changed"
alternate_is 0 || fail "still on the alternate screen"
echo "ok"
