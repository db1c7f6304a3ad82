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
# Both programs' usage fits an 80-column terminal.
[ "$(LC_ALL=C.UTF-8 wc -L <"$work/out")" -le 80 ] || { echo "FAIL tessela-convert --help is wider than 80 columns"; failures=$((failures + 1)); }
"$(dirname "$convert")/tessela" --help >"$work/editor-help"
[ "$(LC_ALL=C.UTF-8 wc -L <"$work/editor-help")" -le 80 ] || { echo "FAIL tessela --help is wider than 80 columns"; failures=$((failures + 1)); }
check version 0 "$convert" --version
check usage 2 "$convert" "$work/in.bbs"
check unknown-option 2 "$convert" --bogus "$work/in.bbs" "$work/out.ans"
check option-without-value 2 "$convert" "$work/in.bbs" "$work/out.ans" --from
check colors-palette 2 "$convert" --colors palette "$work/in.bbs" -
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
check dash-without-end 2 sh -c "cd '$work' && '$convert' -dash.bbs out-dash.pcb"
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

# The ANSI targets and their options.
printf '@1E@%080d\r\nnext\r\n' 0 >"$work/full.bbs"
check line-ends-crlf 0 "$convert" --line-ends crlf "$work/full.bbs" "$work/crlf.ans"
grep -qa "$(printf '%080d\r' 0)" "$work/crlf.ans" || { echo "FAIL --line-ends crlf: no CR LF after the full row"; failures=$((failures + 1)); }
check line-ends-wrap 0 "$convert" --line-ends wrap "$work/full.bbs" "$work/wrap.ans"
grep -qa "$(printf '%080d\r' 0)" "$work/wrap.ans" && { echo "FAIL --line-ends wrap: a CR LF after the full row"; failures=$((failures + 1)); }
check line-ends-bad 2 "$convert" --line-ends lf "$work/full.bbs" "$work/bad.ans"
grep -q 'takes wrap or crlf' "$work/err" || { echo "FAIL --line-ends message"; failures=$((failures + 1)); }
check line-ends-not-ansi 2 "$convert" --line-ends crlf "$work/full.bbs" "$work/bad.pcb"
grep -q 'is for ansi output' "$work/err" || { echo "FAIL --line-ends for a screen file"; failures=$((failures + 1)); }
printf '@0F@\333caf\202\r\n' >"$work/cafe.bbs"
check utf8 0 "$convert" --to ansi --utf8 "$work/cafe.bbs" "$work/cafe.utf8.ans"
grep -qa "$(printf '\342\226\210caf\303\251')" "$work/cafe.utf8.ans" || { echo "FAIL --utf8 output"; failures=$((failures + 1)); }
check utf8-back 0 "$convert" "$work/cafe.utf8.ans" "$work/cafe.back.bbs"
cmp -s "$work/cafe.bbs" <(head -c 11 "$work/cafe.back.bbs") || { echo "FAIL UTF-8 art read back"; failures=$((failures + 1)); }
# The input itself is not written over, by name or through a link, unless --force.
cp "$work/in.bbs" "$work/self.bbs"
ln -s "$work/self.bbs" "$work/self-link.bbs"
check same-file 1 "$convert" "$work/self.bbs" "$work/self-link.bbs"
grep -q 'is the input file; give --force' "$work/err" || { echo "FAIL same-file message"; failures=$((failures + 1)); }
cmp -s "$work/in.bbs" "$work/self.bbs" || { echo "FAIL the input was changed"; failures=$((failures + 1)); }
check same-file-forced 0 "$convert" --force "$work/self.bbs" "$work/self.bbs"
# Art wider than 80 columns: converted, and the cut columns are told.
{ printf '%0100d' 0; printf '\032SAUCE00'; head -c 87 /dev/zero; printf '\001\001\144\000'; head -c 30 /dev/zero; } >"$work/wide.ans"
check wide 0 "$convert" "$work/wide.ans" "$work/wide.bbs"
grep -q 'columns 81 to 100 are left out' "$work/err" || { echo "FAIL cut columns not told: $(cat "$work/err")"; failures=$((failures + 1)); }

# Pictures of 9-dot cells: 720 dots wide.
check cell-width-9 0 "$convert" --cell-width 9 "$work/in.bbs" "$work/nine.png"
[ "$(od -An -tx1 -j16 -N4 "$work/nine.png" | tr -d ' ')" = 000002d0 ] || { echo "FAIL --cell-width 9 is not 720 wide"; failures=$((failures + 1)); }
check cell-width-bad 2 "$convert" --cell-width 7 "$work/in.bbs" "$work/seven.png"
check cell-width-not-png 2 "$convert" --cell-width 9 "$work/in.bbs" "$work/nine.ans"

# A drawing of 2000 pages (about 3.9 MB) for the writes cut short.
awk 'BEGIN { printf "@1E@"; for (p = 0; p < 2000; p++) for (r = 0; r < 24; r++) printf "%079d\r\n", p * 24 + r }' >"$work/big.bbs"
hidden_files() { ls -A "$work" | grep -q '^\.'; }
convert_binary=$(realpath "$convert")

# Past the file-size limit (16 KiB) the write fails: a message, status 1, and
# neither a partial file nor a hidden one; a file it would replace stays.
check file-size-limit 1 bash -c "ulimit -f 16; exec '$convert' '$work/big.bbs' '$work/limited.bbs'"
grep -q 'File too large' "$work/err" || { echo "FAIL file-size-limit message: $(cat "$work/err")"; failures=$((failures + 1)); }
printf 'old\r\n' >"$work/kept.bbs"
check file-size-limit-replacing 1 bash -c "ulimit -f 16; exec '$convert' '$work/big.bbs' '$work/kept.bbs'"
[ "$(cat "$work/kept.bbs")" = $'old\r' ] || { echo "FAIL the replaced file changed"; failures=$((failures + 1)); }
[ -e "$work/limited.bbs" ] && { echo "FAIL a partial file was left"; failures=$((failures + 1)); }
hidden_files && { echo "FAIL hidden files left: $(ls -A "$work")"; failures=$((failures + 1)); }

# Ended by a signal while writing: the old file or the new one, nothing else.
"$convert" "$work/big.bbs" "$work/reference.bbs" || { echo "FAIL big conversion"; failures=$((failures + 1)); }
for signal in TERM HUP; do
    for delay in 0 0.01 0.02 0.04 0.08; do
        printf 'old\r\n' >"$work/cut.bbs"
        "$convert" "$work/big.bbs" "$work/cut.bbs" &
        pid=$!
        # The signal must reach the converter, not the shell forked to start it
        # (which would run this script's clean-up).
        while [ -e "/proc/$pid" ] && [ "$(readlink "/proc/$pid/exe")" != "$convert_binary" ]; do :; done
        sleep "$delay"
        kill -s "$signal" "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        if ! [ "$(cat "$work/cut.bbs")" = $'old\r' ] && ! cmp -s "$work/cut.bbs" "$work/reference.bbs"; then
            echo "FAIL SIG$signal after ${delay}s: cut.bbs is neither the old file nor the new one"; failures=$((failures + 1))
        fi
        hidden_files && { echo "FAIL SIG$signal after ${delay}s left: $(ls -A "$work")"; failures=$((failures + 1)); rm -f "$work"/.??*; }
    done
done

# Names and words in messages reach the terminal quoted: no control byte of
# them on standard error, whichever message carries them.
evil=$'x\e]2;PWNED\a'
quoted_only() {  # quoted_only NAME: the message is there, quoted, with no ESC or BEL
  if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/err" || ! grep -qF 'x\x1b]2;PWNED\x07' "$work/err"; then
    echo "FAIL $1 message not quoted: $(od -c "$work/err" | head -3)"; failures=$((failures + 1))
  fi
}
check evil-input 1 "$convert" "$work/$evil.bbs" "$work/out.bbs"; quoted_only "a missing input"
check evil-ending 1 "$convert" "$work/in.bbs" "$work/$evil"; quoted_only "an unknown ending"
check evil-format 1 "$convert" --to "$evil" "$work/in.bbs" "$work/out.bbs"; quoted_only "an unknown format"
check evil-option 2 "$convert" "--$evil" "$work/in.bbs" "$work/out.bbs"; quoted_only "an unknown option"
check evil-output 1 "$convert" "$work/in.bbs" "$work/$evil/out.bbs"; quoted_only "an output that cannot be written"

# Lettering in our fonts (made by the build beside the programs): the list,
# a text in every format, and a malformed font refused with a message and no
# output file.
fonts="$(dirname "$convert")/fonts"
check tdf-list 0 "$convert" --tdf "$fonts/tessela.tdf" --list
grep -q '^ 1  Tessela       block     3  .*ABCDEFGHIJKLMNOPQRSTUVWXYZ$' "$work/out" || { echo "FAIL tdf list: $(cat "$work/out")"; failures=$((failures + 1)); }
for ending in bbs pcb ans png txt; do
  check "tdf-text-$ending" 0 "$convert" --tdf "$fonts/tessela.tdf:1" --text $'HELLO\nWORLD' "$work/hello.$ending"
  [ -s "$work/hello.$ending" ] || { echo "FAIL tdf text to .$ending"; failures=$((failures + 1)); }
done
printf '@0F@\xdb \xdb@07@ @0F@\xdb\xdf\xdf@07@ @0F@\xdb  @07@ @0F@\xdb  @07@ @0F@\xdc\xdf\xdc\r\n' | cmp -s - <(head -n 1 "$work/hello.bbs") || { echo "FAIL tdf text bytes: $(head -n 1 "$work/hello.bbs" | od -c | head -3)"; failures=$((failures + 1)); }
check tdf-lacking 0 "$convert" --tdf "$fonts/tessela-outline.tdf" --outline 15 --text "HOLA hola" "$work/hola.bbs"
grep -q '4 character(s) the font lacks were left out' "$work/err" || { echo "FAIL tdf lacking notice: $(cat "$work/err")"; failures=$((failures + 1)); }
head -c 4 "$fonts/tessela.tdf" >"$work/cut.tdf"
check tdf-malformed 1 "$convert" --tdf "$work/cut.tdf" --text HI "$work/bad.bbs"
grep -q 'cut.tdf: not a TheDraw font file' "$work/err" || { echo "FAIL tdf malformed message: $(cat "$work/err")"; failures=$((failures + 1)); }
[ -s "$work/out" ] && { echo "FAIL tdf malformed wrote to standard output"; failures=$((failures + 1)); }
[ -e "$work/bad.bbs" ] && { echo "FAIL tdf malformed left an output file"; failures=$((failures + 1)); }
check tdf-missing 1 "$convert" --tdf "$work/none.tdf" --list
check tdf-no-such-font 1 "$convert" --tdf "$fonts/tessela.tdf:2" --text HI "$work/bad.bbs"
check tdf-without-text 2 "$convert" --tdf "$fonts/tessela.tdf" "$work/bad.bbs"
check tdf-text-and-list 2 "$convert" --tdf "$fonts/tessela.tdf" --list --text HI "$work/bad.bbs"
check tdf-text-without-font 2 "$convert" --text HI "$work/bad.bbs"
check tdf-bad-outline 2 "$convert" --tdf "$fonts/tessela.tdf" --outline 16 --text HI "$work/bad.bbs"
check tdf-bad-attribute 2 "$convert" --tdf "$fonts/tessela.tdf" --attribute 1 --text HI "$work/bad.bbs"
[ -e "$work/bad.bbs" ] && { echo "FAIL a lettering error left an output file"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "convert_cli: all checks passed"
