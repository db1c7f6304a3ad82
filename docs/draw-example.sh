#!/usr/bin/env bash
# Draws examples/welcome.bbs with the editor itself, in tmux, key by key, and
# renders docs/screenshot.png from it. Usage: docs/draw-example.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
socket="tessela-draw-$$"
export LANG=C.UTF-8
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true' EXIT
mkdir -p examples
rm -f examples/welcome.bbs examples/welcome.ans
tm new-session -d -x 80 -y 25 -s draw -c "$PWD/examples" "TERM=xterm-256color $build/tessela"
keys() { tm send-keys -t draw "$@"; sleep 0.05; }
text() { tm send-keys -t draw -l "$1"; sleep 0.05; }
times() { local n=$1; shift; for _ in $(seq "$n"); do keys "$@"; done; }
sleep 0.5
keys Space
# colour FOREGROUND BRIGHT BACKGROUND: the text colour set through the colour
# dialog, from the colour now in force (white on black at start).
fg=7 bright=1 bg=0
colour() {
    keys M-a
    times $(( ($1 - fg + 8) % 8 )) Right
    times $(( ($3 - bg + 8) % 8 )) Down
    [ "$2" = "$bright" ] || keys F6
    keys Escape; sleep 0.1
    fg=$1 bright=$2 bg=$3
}
colour 3 1 1  # light cyan on blue
# A double frame from (1, 9) to (6, 70), drawn with Box Draw in character set 2.
keys M-2
keys Down; times 9 Right
keys M-b; keys Space; times 5 Down; times 61 Right; keys Space; keys b
# Yellow on blue inside it.
colour 6 1 1
keys PgUp; times 2 Down; times 14 Right
text "Welcome to "; keys M-w; keys Enter; times 5 Right; text ", a WildCat! system"
keys Home; keys Down; times 14 Right
colour 7 1 1  # white on blue
text "Hello @FIRST@, this is call number @CALLS@ for you."
keys Home; keys Down; times 14 Right
text "You have @LEFT@ minutes left today."
# A shaded bar in set 6 across row 8: light blue on black.
colour 1 1 0
keys PgUp; times 8 Down; times 9 Right; keys M-6
for _ in $(seq 10); do keys F1 F2 F3 F4 F4 F3; done; keys F2 F1
# The menu: keys in white, texts in yellow, on black.
menu() {  # menu ROW KEY TEXT
    keys PgUp; times "$1" Down; times 14 Right
    colour 7 1 0; text "[$2]"; colour 6 1 0; text " $3"
}
menu 11 M "Message bases"
menu 12 F "File areas"
menu 13 B "Bulletins"
menu 14 G "Goodbye"
# A single frame in light green around the menu, kept open inside.
colour 2 1 0  # light green
keys M-1; keys PgUp; times 10 Down; times 11 Right
keys M-b; keys Space; times 5 Down; times 29 Right; keys Space; keys t
# The prompt line.
keys PgUp; times 18 Down; times 14 Right
colour 5 1 0; text "Your choice, @FIRST@: "
keys M-s; text "welcome.bbs"; keys Enter
sleep 0.5
for _ in $(seq 50); do [ -s examples/welcome.bbs ] && break; sleep 0.1; done
keys M-x; text "y"
sleep 0.3
"$build/tessela-convert" examples/welcome.bbs docs/screenshot.png
# The same screen as ANSI art with a SAUCE record, to try the ANSI side with.
"$build/tessela-convert" --sauce --title "Welcome to Tessela" examples/welcome.bbs examples/welcome.ans
echo "drew examples/welcome.bbs, examples/welcome.ans and docs/screenshot.png"
