# What the end-to-end scripts share: a private tmux server, a work folder,
# waiting for a screen, and clean-up of both on every way out. A script sets
# `set -euo pipefail`, then sources this file with the path of the built
# tessela as its first argument.
binary=$(realpath "$1")
socket="tessela-e2e-$$"
sockets=("$socket")  # every server this script started, for the clean-up
work=$(mktemp -d)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The recovery files of the editors a script runs stay in its work folder.
export XDG_STATE_HOME="$work/state"
unset COLORTERM TMUX
pane=""

tm() { tmux -L "$socket" -f /dev/null "$@"; }

# A fresh server from now on: a new session on a server that is still
# shutting down can fail with "server exited unexpectedly".
new_server() {
    tm kill-server >/dev/null 2>&1 || true
    socket="tessela-e2e-$$-${#sockets[@]}"
    sockets+=("$socket")
}

cleanup() {
    local name
    for name in "${sockets[@]}"; do
        tmux -L "$name" -f /dev/null kill-server >/dev/null 2>&1 || true
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$name"
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$pane" ]; then
        echo "--- screen:" >&2
        tm capture-pane -p -t "$pane" >&2 || true
    fi
    exit 1
}

# Waits (up to 5 s) until the command succeeds.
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
pane_format() { tm display-message -p -t "$pane" "$1"; }
file_exists() { [ -s "$1" ]; }
