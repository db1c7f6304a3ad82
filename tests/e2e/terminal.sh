#!/usr/bin/env bash
# The built editor in tmux at 80x25 with a UTF-8 locale: the title screen, a
# key past it to the blank page and its status line, typing and an F-key glyph, no wakeups while
# idle; then, for each of SIGTERM, SIGHUP, SIGQUIT and SIGSEGV, the program
# dies of that signal and leaves the terminal exactly as it found it (modes,
# main screen, visible cursor) and the recovery file of what was typed. Usage: terminal.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

tm new-session -d -x 80 -y 25 -s e2e "sleep 600"
run=0
for signal in TERM HUP QUIT SEGV; do
    run=$((run + 1))
    dir="$work/$run"
    mkdir -p "$dir"
    # The pane's shell notes the terminal's modes before and after the editor,
    # and how the editor ended.
    pane=$(tm new-window -P -F '#{pane_id}' -t e2e \
        "ulimit -c 0; echo before-the-editor; stty -a > $dir/before; XDG_STATE_HOME=$dir/state sh -c 'echo \$\$ > $dir/pid; exec $binary'; \
         echo \$? > $dir/status; stty -a > $dir/after; sleep 600")
    wait_for "the editor's pid" file_exists "$dir/pid"
    pid=$(cat "$dir/pid")
    [ "$(pane_format '#{pane_width}x#{pane_height}')" = "80x25" ] || fail "pane is not 80x25"

    wait_for "the title screen" screen_has "Press Any Key to Continue"
    row_is 0 "                                Tessela" || fail "title row 0"
    row_is 5 "                             Release 1.00" || fail "title row 5"
    row_is 24 "                       Press Any Key to Continue" || fail "title row 24"
    [ "$(pane_format '#{alternate_on} #{cursor_flag}')" = "1 0" ] || fail "alternate screen, hidden cursor on the title"
    # Colours: the title bright white (97), the prompt blinking (5).
    tm capture-pane -p -e -t "$pane" | sed -n 1p | grep -q '97' || fail "title colour"
    tm capture-pane -p -e -t "$pane" | sed -n 25p | grep -q '\[5m\|[[;]5;\|;5m' || fail "blinking prompt"

    if [ "$run" -eq 1 ]; then
        tm send-keys -t "$pane" Space
        wait_for "the blank page" screen_has "(01,01) Color Text"
        for r in 0 5 12 23; do row_is "$r" "" || fail "row $r not blank"; done
        [ "$(pane_format '#{cursor_x},#{cursor_y} #{cursor_flag}')" = "0,0 1" ] || fail "cursor at (0, 0), visible"

        # Typing; F1 types the first character of set 1 (a box corner) through
        # the F-key sequence and the code page 437 glyph.
        tm send-keys -t "$pane" -l "Hi"
        tm send-keys -t "$pane" F1
        wait_for "typed text" row_is 0 "Hi┌"
        wait_for "the position field" screen_has "(01,04) Color"
        [ "$(pane_format '#{cursor_x},#{cursor_y}')" = "3,0" ] || fail "cursor after typing"

        # Idle: no wakeups at all, once the recovery file has had its one
        # sync about a second after the last change.
        sleep 1.6
        before=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
        sleep 1
        after=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")
        [ "$after" -le "$((before + 1))" ] || fail "idle editor woke up $((after - before)) times"
    else
        # Ctrl-C, Ctrl-Z and Ctrl-\ are keys (which the main loop ignores):
        # the editor carries on.
        tm send-keys -t "$pane" Space
        wait_for "the blank page" screen_has "(01,01) Color Text"
        tm send-keys -t "$pane" C-c C-z 'C-\' x
        wait_for "typing after the control keys" row_is 0 "x"
        kill -0 "$pid" || fail "a control key ended the editor"
    fi

    kill "-$signal" "$pid"
    wait_for "the editor to end" file_exists "$dir/after"
    expected=$((128 + $(kill -l "$signal")))
    [ "$(cat "$dir/status")" = "$expected" ] || fail "SIG$signal: exit status $(cat "$dir/status"), not $expected"
    diff "$dir/before" "$dir/after" >&2 || fail "SIG$signal: terminal modes not put back"
    grep -q ' icanon' "$dir/after" && grep -q ' echo ' "$dir/after" || fail "SIG$signal: not in cooked mode"
    wait_for "the main screen" screen_has "before-the-editor"
    [ "$(pane_format '#{alternate_on} #{cursor_flag}')" = "0 1" ] || fail "SIG$signal: main screen, visible cursor"
    # What was typed is kept for the next start: the recovery file stays.
    ls "$dir/state/tessela/"unnamed-*.recovery >/dev/null 2>&1 || fail "SIG$signal: no recovery file left"
    tm kill-pane -t "$pane"
done
echo "ok"
