#!/usr/bin/env bash
# The built editor inside GNU screen, inside tmux, with COLORTERM=truecolor
# passed on as a desktop terminal's would be: screen cannot show 24-bit
# colour, so the editor must draw with the 16 colours there, and its title
# and status line come out coloured. Usage: gnu_screen.sh PATH-TO-TESSELA
set -euo pipefail
source "$(dirname "$0")/lib/tmux.bash" "$1"
command -v screen >/dev/null || fail "GNU screen is missing (scripts/install-deps installs it)"

# autodetach off: when tmux goes (also on a failure) the session ends with it
printf 'startup_message off\nvbell off\nautodetach off\n' >"$work/screenrc"
export SCREENDIR="$work/screens"
mkdir -p -m 700 "$SCREENDIR"
tm new-session -d -x 80 -y 26 -s e2e \
    "COLORTERM=truecolor screen -c '$work/screenrc' -S tessela-e2e-$$ sh -c 'echo \"\$TERM\" > $work/term; $binary'; sleep 600"
pane=$(tm display-message -p -t e2e '#{pane_id}')
wait_for "the title screen" screen_has "Press Any Key to Continue"
case "$(cat "$work/term")" in screen*) ;; *) fail "TERM inside screen is $(cat "$work/term")" ;; esac

# The title in bright white and "Release 1.00" in light red, as screen shows them.
coloured_row() { tm capture-pane -p -e -t "$pane" | sed -n "$(($1 + 1))p"; }
coloured_row 0 | grep -q '\[[0-9;]*97[;m]\|\[[0-9;]*1;37\|38;5;15' || fail "title not bright white: $(coloured_row 0 | cat -v)"
coloured_row 5 | grep -q '\[[0-9;]*91[;m]\|\[[0-9;]*1;31\|38;5;9' || fail "Release 1.00 not light red: $(coloured_row 5 | cat -v)"
tm send-keys -t "$pane" Space
wait_for "the blank page" screen_has "(01,01) Color Text"
coloured_row 24 | grep -q '92m(01,01)\|1;32m(01,01)' || fail "position field not light green: $(coloured_row 24 | cat -v)"

tm send-keys -t "$pane" Escape x
wait_for "the exit question" screen_has "Exit Tessela (Y or N)?"
tm send-keys -t "$pane" y Enter
wait_for "the editor to end" screen_has "[screen is terminating]"
echo "ok"
