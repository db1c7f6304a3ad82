#!/usr/bin/env bash
# A save of a 2000-page drawing cut short by a signal (SIGTERM, SIGHUP,
# SIGINT, SIGQUIT, SIGKILL) at several moments: afterwards the folder holds
# the old file or the new one, whole, and nothing else. Then a save past the
# file-size limit (ulimit -f): the editor lives on, says "Unable To Write
# File" and the old file stays. Usage: save_signals.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"

# 2000 pages of 24 rows of 79 letters in yellow on blue.
awk 'BEGIN { printf "@1E@"; for (p = 0; p < 2000; p++) for (r = 0; r < 24; r++) {
        s = sprintf("%c", 65 + (p + r) % 26); line = ""; for (i = 0; i < 79; i++) line = line s; printf "%s\r\n", line } }' \
    >"$work/old.bbs"

# Starts the editor on big.bbs in folder $1 (after "ulimit $2" when given),
# types Q over the first cell and asks to save over big.bbs.
start_save() {
    local folder=$1 limit=${2:-}
    new_server
    # Each editor its own state: none finds the recovery file of the last.
    export XDG_STATE_HOME="$work/state-${#sockets[@]}"
    rm -f "$work/pid"
    tm new-session -d -x 80 -y 25 -s e2e -c "$folder" \
        "sh -c 'echo \$\$ > $work/pid; ${limit:+ulimit $limit; }exec $binary big.bbs'; sleep 600"
    pane=$(tm display-message -p -t e2e '#{pane_id}')
    wait_for "the title screen" screen_has "Press Any Key to Continue"
    tm send-keys -t "$pane" Space
    wait_for "the drawing" screen_has "(01,01)"
    tm send-keys -t "$pane" -l "Q"
    wait_for "Q typed" screen_has "(01,02)"
    tm send-keys -t "$pane" M-s
    wait_for "the name prompt" screen_has "Please Enter File Name to Save"
    tm send-keys -t "$pane" Enter
    wait_for "the overwrite question" screen_has "OverWrite"
    tm send-keys -t "$pane" -l "y"
    pid=$(cat "$work/pid")
}

folder_holds_only_big() { [ "$(ls -A "$1")" = "big.bbs" ]; }

# The new file, from a save left to finish.
mkdir "$work/reference"
cp "$work/old.bbs" "$work/reference/big.bbs"
start_save "$work/reference"
tm send-keys -t "$pane" Enter
wait_for "the save" row_is 23 "$(printf 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX')"
wait_for "the new file" sh -c "! cmp -s '$work/old.bbs' '$work/reference/big.bbs'"
cp "$work/reference/big.bbs" "$work/new.bbs"
[ "$(head -c 9 "$work/new.bbs")" = "@0F@Q@1E@" ] || fail "the new file starts $(head -c 12 "$work/new.bbs" | od -c)"
[ "$(stat -c %s "$work/new.bbs")" -eq $(($(stat -c %s "$work/old.bbs") + 4)) ] || fail "the new file's size"

old=0 new=0
for signal in TERM HUP INT QUIT KILL; do
    for delay in 0 0.005 0.01 0.02 0.04; do
        folder="$work/trial-$signal-$delay"
        mkdir "$folder"
        cp "$work/old.bbs" "$folder/big.bbs"
        start_save "$folder"
        tm send-keys -t "$pane" Enter
        sleep "$delay"
        kill -s "$signal" "$pid"
        wait_for "the editor ended by SIG$signal" sh -c "! kill -0 $pid 2>/dev/null"
        folder_holds_only_big "$folder" || fail "SIG$signal after ${delay}s left: $(ls -A "$folder")"
        if cmp -s "$folder/big.bbs" "$work/old.bbs"; then
            old=$((old + 1))
        elif cmp -s "$folder/big.bbs" "$work/new.bbs"; then
            new=$((new + 1))
        else
            fail "SIG$signal after ${delay}s: big.bbs is neither the old file nor the new one"
        fi
        rm -rf "$folder"
    done
done
echo "signals during a save: old file $old times, new file $new times, nothing else"

# Past the file-size limit (64 KiB): the write fails, the editor goes on.
mkdir "$work/limit"
cp "$work/old.bbs" "$work/limit/big.bbs"
start_save "$work/limit" "-f 64"
tm send-keys -t "$pane" Enter
wait_for "the write failure" screen_has "Unable To Write File"
kill -0 "$pid" 2>/dev/null || fail "the editor ended"
cmp -s "$work/limit/big.bbs" "$work/old.bbs" || fail "the old file changed"
folder_holds_only_big "$work/limit" || fail "left: $(ls -A "$work/limit")"
tm send-keys -t "$pane" Space
wait_for "the message gone" sh -c "! tmux -L '$socket' -f /dev/null capture-pane -p -t '$pane' | grep -qF 'Unable To Write File'"
echo "ok"
