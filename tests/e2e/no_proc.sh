#!/usr/bin/env bash
# Saving where there is no /proc (a chroot, a container): tessela-convert in a
# mount namespace with an empty tmpfs over /proc writes a new name, replaces a
# file (keeping its mode) and writes a linked one in place, leaving nothing
# beside them. Needs root for the namespace. Usage: no_proc.sh PATH-TO-TESSELA
set -euo pipefail
convert="$(cd "$(dirname "$1")" && pwd)/tessela-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! unshare -m true 2>/dev/null; then
    echo "skipped: no mount namespace for this user"
    exit 0
fi
# The address sanitizer reads its options and checks for leaks through /proc.
if ldd "$convert" 2>/dev/null | grep -q libasan; then
    echo "skipped: a sanitizer build needs /proc itself"
    exit 0
fi
printf '@1E@Hi\r\n' >"$work/in.bbs"
printf '@0E@Old\r\n' >"$work/keep.pcb"
chmod 0640 "$work/keep.pcb"
printf '@0E@Old\r\n' >"$work/linked.bbs"
ln "$work/linked.bbs" "$work/other.bbs"
without_proc() { unshare -m sh -c 'mount -t tmpfs none /proc && [ ! -e /proc/self/fd ] && exec "$@"' sh "$@"; }

without_proc "$convert" "$work/in.bbs" "$work/new.ans" || fail "a new name"
without_proc "$convert" "$work/in.bbs" "$work/keep.pcb" || fail "a file replaced"
without_proc "$convert" --to wildcat "$work/in.bbs" "$work/linked.bbs" || fail "a linked file"

"$convert" "$work/in.bbs" "$work/expected.ans"
"$convert" "$work/in.bbs" "$work/expected.bbs"
cmp -s "$work/new.ans" "$work/expected.ans" || fail "the new file's bytes"
head -c 8 "$work/keep.pcb" | cmp -s - <(printf '@X1EHi\r\n') || fail "the replaced file's bytes"
[ "$(stat -c %a "$work/keep.pcb")" = 640 ] || fail "the replaced file's mode: $(stat -c %a "$work/keep.pcb")"
cmp -s "$work/linked.bbs" "$work/expected.bbs" || fail "the linked file's bytes"
[ "$(stat -c %i "$work/linked.bbs")" = "$(stat -c %i "$work/other.bbs")" ] || fail "the link was broken"
[ -z "$(ls -A "$work" | grep '^\.' || true)" ] || fail "left behind: $(ls -A "$work")"
echo "ok"
