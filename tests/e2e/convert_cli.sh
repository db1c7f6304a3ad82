#!/usr/bin/env bash
# tessela-convert from the command line: exit statuses, messages, standard
# input and output, and no output file left behind on an error.
set -u
convert="$(cd "$(dirname "$1")" && pwd)/tessela-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME EXPECTED-STATUS COMMAND...
  local name=$1 expected=$2; shift 2
  "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: exit $status, expected $expected"; cat "$work/err"; failures=$((failures + 1))
  fi
}
printf '@1E@Hi\r\n' >"$work/in.bbs"

check help 0 "$convert" --help
grep -q 'Usage: tessela-convert' "$work/out" || { echo "FAIL help text"; failures=$((failures + 1)); }
check version 0 "$convert" --version
check usage 2 "$convert" "$work/in.bbs"
check unknown-ending 1 "$convert" "$work/in.bbs" "$work/out.xyz"
grep -q 'name it with --to' "$work/err" || { echo "FAIL unknown ending message"; failures=$((failures + 1)); }
check unknown-format 1 "$convert" --to gif "$work/in.bbs" "$work/out.gif"
check missing-input 1 "$convert" "$work/missing.bbs" "$work/out.ans"
check png-not-readable 1 "$convert" "$work/in.png" "$work/out.ans"
check unwritable 1 "$convert" "$work/in.bbs" "$work/in.bbs/out.ans"
check full-disk 1 "$convert" "$work/in.bbs" --to ansi /dev/full
[ -e "$work/out.ans" ] && { echo "FAIL an output file was left behind"; failures=$((failures + 1)); }

check preview 0 "$convert" --colors 16 "$work/in.bbs" -
printf '\033[0;93;44mHi\033[0m\n' | cmp -s - <(head -n 1 "$work/out") || { echo "FAIL preview line"; failures=$((failures + 1)); }
check stdin 0 sh -c "'$convert' --from wildcat - '$work/out.pcb' < '$work/in.bbs'"
head -c 8 "$work/out.pcb" | cmp -s - <(printf '@X1EHi\r\n') || { echo "FAIL stdin to pcboard"; failures=$((failures + 1)); }
check ansi-sauce 0 "$convert" --sauce --title Hello "$work/in.bbs" "$work/out.ans"
tail -c 128 "$work/out.ans" | head -c 12 | cmp -s - <(printf 'SAUCE00Hello') || { echo "FAIL sauce"; failures=$((failures + 1)); }

# -- ends the options: a file whose name starts with - can be named.
cp "$work/in.bbs" "$work/-dash.bbs"
check dash-without-end 1 sh -c "cd '$work' && '$convert' -dash.bbs out-dash.pcb"
check options-end 0 sh -c "cd '$work' && '$convert' -- -dash.bbs -out.pcb"
[ -f "$work/-out.pcb" ] || { echo "FAIL -- did not end the options"; failures=$((failures + 1)); }
# Black on black is written so that it still looks the same, and said so.
printf '[30;40mhid[0m' >"$work/hidden.ans"
check hidden 0 "$convert" "$work/hidden.ans" "$work/hidden.bbs"
head -c 9 "$work/hidden.bbs" | cmp -s - <(printf '@80@hid
') || { echo "FAIL black on black"; failures=$((failures + 1)); }
grep -q '3 cells in colour 00' "$work/err" || { echo "FAIL black on black not reported"; failures=$((failures + 1)); }
# More rows than 9999 pages: an error and status 1, no output.
printf '[999999;1HX' >"$work/tall.ans"
check too-tall 1 "$convert" "$work/tall.ans" "$work/tall.png"
grep -q 'more than 9999 pages' "$work/err" || { echo "FAIL page cap message"; failures=$((failures + 1)); }
[ -e "$work/tall.png" ] && { echo "FAIL a picture of a refused input"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "convert_cli: all checks passed"
