#!/usr/bin/env bash
# The built editor in a real xterm with xterm's default resources
# (metaSendsEscape false: ALT and a key sends the key's character with its
# high bit set, unless the program asks xterm for ESC), on a private Xvfb
# display, driven with xdotool as a user's keyboard would: the title, then
# ALT-H opens the quick help, ESC closes it, the mouse (clicks and a drag)
# works the colour dialog and the block menu, and ALT-X, y, Enter ends the
# editor with status 0. The screen is read from screenshots: with
# COLORTERM=truecolor the VGA colours come out exact in the pixels, so the
# cells' colours are checked at known cells. A second run, without COLORTERM,
# in the VGA palette mode (--colors palette): the exact colours again, from
# xterm's palette set by the editor. Usage: xterm.sh PATH-TO-TESSELA
set -euo pipefail
binary=$(realpath "$1")
for program in Xvfb xterm xdotool import convert; do
    command -v "$program" >/dev/null || { echo "FAIL: $program is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
xterm_pid=""
cleanup() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/shot.png" ]; then
        cp "$work/shot.png" "${TMPDIR:-/tmp}/tessela-xterm-failure.png"
        echo "the last screenshot: ${TMPDIR:-/tmp}/tessela-xterm-failure.png" >&2
    fi
    exit 1
}

# Waits until the command succeeds: up to TESSELA_XTERM_TIMEOUT seconds (30
# by default; a screenshot and its reading take a good part of a second on a
# loaded machine, so the limit is in time, not in tries).
wait_for() {
    local description=$1
    shift
    local deadline=$((SECONDS + ${TESSELA_XTERM_TIMEOUT:-30}))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    if "$@"; then return 0; fi
    fail "timed out waiting for: $description"
}

# A display of its own: Xvfb picks a free number and writes it when ready.
exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
display_ready() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
wait_for "Xvfb to start" display_ready
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# xterm with nothing but its default resources: no user resource files, an
# empty home.
mkdir -p "$work/home"
export HOME="$work/home" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset XENVIRONMENT XAPPLRESDIR XUSERFILESEARCHPATH COLORTERM TMUX STY
# Starts the editor in a new xterm: $1 its COLORTERM ("" for none), the rest
# its arguments. Sets window and the cell size.
start_editor() {
    local colour_term=$1
    shift
    rm -f "$work/status"
    rm -rf "$work/home/.local/state"  # no recovery file of an earlier run is offered
    {
        echo '#!/bin/sh'
        echo "cd '$work'"
        if [ -n "$colour_term" ]; then echo "export COLORTERM=$colour_term"; fi
        echo "'$binary' $*"
        echo "echo \$? > '$work/status'"
    } >"$work/run-editor"
    chmod +x "$work/run-editor"
    xterm -geometry 80x25 -e "$work/run-editor" >"$work/xterm.log" 2>&1 &
    xterm_pid=$!
    window=""
    wait_for "the xterm window" find_window
    # The cell size from the window: 80x25 cells inside xterm's border of 2 pixels.
    local geometry width height
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
    width=${geometry%x*}
    height=${geometry#*x}
    cell_width=$(((width - 4) / 80))
    cell_height=$(((height - 4) / 25))
    [ "$cell_width" -gt 0 ] && [ "$cell_height" -gt 0 ] || fail "window geometry $geometry"
}

find_window() {
    window=$(xdotool search --onlyvisible --pid "$xterm_pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}

shoot() { import -window "$window" "$work/shot.png" 2>/dev/null; }

# The colours of the pixels of cell (row, column) of the last screenshot,
# one "#RRGGBB" a line.
cell_colours() {
    local x=$((2 + $2 * cell_width)) y=$((2 + $1 * cell_height))
    convert "$work/shot.png" -crop "${cell_width}x${cell_height}+$x+$y" +repage -format %c histogram:info: |
        grep -o '#[0-9A-F]\{6\}'
}
# The cell shows colour $3 (a glyph's or its background).
cell_has() { shoot && cell_colours "$1" "$2" | grep -qx "$3"; }
# Every condition at once, in one screenshot: "has ROW COLUMN COLOUR" (the
# cell shows the colour), "is ROW COLUMN COLOUR" (every pixel of it does).
screen_shows() {
    shoot || return 1
    local row column colour kind
    while read -r kind row column colour; do
        [ -z "$kind" ] && continue
        if [ "$kind" = is ]; then
            [ "$(cell_colours "$row" "$column" | sort -u)" = "$colour" ] || return 1
        else
            cell_colours "$row" "$column" | grep -qx "$colour" || return 1
        fi
    done <<<"$1"
}

# Keys as typed on the keyboard: xterm ignores synthetic events sent to a
# window (key --window), so the window gets the focus first.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
press() {
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
    wait_for "the focus on the xterm window" focused
    xdotool key --delay 50 "$@"
}

# The mouse as a user's: the pointer moved over cell (row, column) of the
# window, then a click or a drag with the left button.
pointer_to() {
    xdotool mousemove --window "$window" $((2 + $2 * cell_width + cell_width / 2)) $((2 + $1 * cell_height + cell_height / 2))
}
click() {
    press_focus
    pointer_to "$1" "$2"
    xdotool click 1
}
drag() {
    press_focus
    pointer_to "$1" "$2"
    xdotool mousedown 1
    pointer_to "$1" $(($2 + 1))
    pointer_to "$3" "$4"
    xdotool mouseup 1
}
press_focus() {
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
    wait_for "the focus on the xterm window" focused
}

# ALT-X, y, Enter: the editor ends with status 0 and xterm with it.
exit_editor() {
    press alt+x
    wait_for "the exit question" cell_has 23 0 "#FFFFFF"
    press y Return
    status_written() { [ -s "$work/status" ]; }
    wait_for "the editor to end" status_written
    [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status"), not 0"
    xterm_gone() { ! kill -0 "$xterm_pid" 2>/dev/null; }
    wait_for "xterm to close" xterm_gone
    xterm_pid=""
}

start_editor truecolor
# The title: "Release 1.00" in light red (FF5555) on black.
wait_for "the title screen" screen_shows "has 5 29 #FF5555
is 5 28 #000000"
press space
# The blank page and its status line: the position field in light green.
wait_for "the blank page" screen_shows "has 24 1 #55FF55
is 1 26 #000000"

# ALT-H: the quick help, its title in a green box, the key names in yellow.
press alt+h
wait_for "the quick help (ALT-H)" screen_shows "is 1 26 #00AA00
has 6 0 #FFFF55
has 4 0 #FFFFFF"
press Escape
wait_for "the quick help closed" screen_shows "is 1 26 #000000
has 24 1 #55FF55"

# The mouse, with xterm's default resources: a click on the colour field
# opens the colour dialog, a click on the blue background swatch takes it,
# a click on "ESC To Return" stores it; the colour field then shows white on
# blue. A drag on the drawing marks a block and opens the block menu (its
# box in blue), and a click on Box Draw boxes the block in that colour.
click 24 9
wait_for "the colour dialog (a click on the colour field)" screen_shows "has 1 29 #55FF55"
click 9 38
wait_for "the blue background taken (a swatch click)" screen_shows "has 20 30 #0000AA"
click 23 34
wait_for "the colour field in white on blue" screen_shows "has 24 8 #0000AA
has 24 8 #FFFFFF"
drag 3 5 6 20
wait_for "the block menu (a drag)" screen_shows "is 6 30 #0000AA"
click 7 40
wait_for "the block boxed (a click on Box Draw)" screen_shows "has 3 5 #0000AA
has 3 5 #FFFFFF
is 5 29 #000000
has 6 20 #0000AA"
exit_editor

# The VGA palette mode, without COLORTERM: 16-colour codes, and the exact
# VGA colours all the same (xterm's own light red is FF0000 or so).
start_editor "" --colors palette
wait_for "the title in the VGA palette" screen_shows "has 5 29 #FF5555
is 5 28 #000000"
press space
press alt+h
wait_for "the quick help in the VGA palette" screen_shows "is 1 26 #00AA00
has 6 0 #FFFF55"
press Escape
exit_editor
echo "ok"
