#!/usr/bin/env bash
# Photographs the editor at work: examples/welcome.bbs open in tmux (80x25),
# the page menu over the drawing and the status line below it, captured with
# `tmux capture-pane -e` and drawn as docs/editor.png by the converter's own
# renderer (tessela-capture-png). Usage: docs/screenshot-editor.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
echo "building tessela and tessela-capture-png in $build"
cmake --build "$build" --target tessela tessela-capture-png >/dev/null
work=$(mktemp -d)
socket="tessela-shot-$$"
export LANG=C.UTF-8
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
printf 'set -g status off\nset -sg escape-time 10\n' > "$work/tmux.conf"
cp examples/welcome.bbs "$work/"
# 16 colours, as most terminals are told: the capture then holds the PC
# colours exactly.
tm new-session -d -x 80 -y 25 -s shot -c "$work" "env TERM=xterm-256color COLORTERM= $build/tessela welcome.bbs"
shows() {  # waits until the pane shows the text
    for _ in $(seq 100); do
        tm capture-pane -p -t shot | grep -qF "$1" && return 0
        sleep 0.05
    done
    echo "the editor did not show: $1" >&2
    exit 1
}
shows "Press Any Key to Continue"
tm send-keys -t shot Space
shows "(01,01)"
tm send-keys -t shot Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
tm send-keys -t shot Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right
shows "(19,17)"
tm send-keys -t shot M-e
shows "Page Commands"
sleep 0.2
tm capture-pane -p -e -t shot > "$work/capture"
"$build/tessela-capture-png" docs/editor.png < "$work/capture"
echo "drew docs/editor.png"
