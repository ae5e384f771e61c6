#!/usr/bin/env bash
# ./pcd2bmp as a Unix user runs it from a shell: the names printed are the user's own paths
# with LF line ends, so that `./pcd2bmp -o out *.pcd | xargs ls` works; names of any
# characters; and a SIGINT (the shell's Ctrl-C), which Wine hands to the program as a
# Ctrl-C event, stops the batch with status 130, the summary and no temporary file left.
# Usage: wrapper.sh SOURCE_TREE (its build/windows must be built).
set -uo pipefail
root=$1
pcd2bmp="$root/pcd2bmp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# check WHAT EXPECTED ACTUAL
check() {
  [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

for name in a b фото 写真; do cp "$root/samples/landscape.pcd" "$work/$name.pcd"; done

# Absolute paths in, the same paths out, one a line, LF only.
"$pcd2bmp" -q -o "$work/out" "$work"/*.pcd >"$work/listed" 2>"$work/errors"
check "status" 0 $?
check "listed" "$(printf '%s\n' "$work"/out/{a,b,фото,写真}.bmp)" "$(cat "$work/listed")"
grep -q $'\r' "$work/listed" "$work/errors" && fail "a CR in the output"
check "summary" "4 converted, 0 failed" "$(sed 's/ in [0-9.]* s$//' "$work/errors")"
listing=$("$pcd2bmp" -q --force -o "$work/out" "$work"/*.pcd 2>/dev/null | xargs ls)
check "xargs ls" "$(printf '%s\n' "$work"/out/{a,b,фото,写真}.bmp)" "$listing"
# An output beside an absolute input; relative names from the current folder.
check "beside" "$work/фото.bmp" "$("$pcd2bmp" -q "$work/фото.pcd" 2>/dev/null)"
[ -s "$work/фото.bmp" ] || fail "$work/фото.bmp not written"
check "relative" "rel/写真.bmp" "$(cd "$work" && "$pcd2bmp" -q -o rel 写真.pcd 2>/dev/null)"
[ -s "$work/rel/写真.bmp" ] || fail "$work/rel/写真.bmp not written"
# The library's reason in brackets ends with the system's text, which varies.
check "error" "pcd2bmp: $work/gone.pcd: Cannot open file. (unreadable: ...)" \
  "$("$pcd2bmp" -q "$work/gone.pcd" 2>&1 >/dev/null | head -1 | sed 's/(unreadable: .*)$/(unreadable: ...)/')"

# SIGINT in the middle of a batch of 400 files, at Base to keep the outputs small.
export PCDLIB_RESOLUTION=base
"$pcd2bmp" -q "$work/a.pcd" "$work/a-base.bmp" >/dev/null
mkdir "$work/many"
for i in $(seq 1000 1399); do ln "$work/a.pcd" "$work/many/$i.pcd"; done
"$pcd2bmp" -j 2 --strip 1 -o "$work/stopped" "$work"/many/*.pcd >"$work/stopped.out" 2>"$work/stopped.err" &
pid=$!
for _ in $(seq 1 3000); do
  [ -s "$work/stopped.out" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
kill -INT "$pid"
wait "$pid"
check "status after SIGINT" 130 $?
converted=$(wc -l <"$work/stopped.out")
check "summary after SIGINT" "$converted converted, 0 failed, interrupted" \
  "$(tail -1 "$work/stopped.err" | sed 's/ after [0-9.]* s$//')"
[ "$converted" -gt 0 ] && [ "$converted" -lt 400 ] || fail "$converted of 400 converted before the SIGINT"
check "outputs after SIGINT" "$(sort "$work/stopped.out")" "$(printf '%s\n' "$work"/stopped/* | sort)"
ls "$work/stopped" | grep -v '\.bmp$' && fail "files other than outputs left"
for file in "$work"/stopped/*; do cmp -s "$file" "$work/a-base.bmp" || fail "$file is not whole"; done
# Resumed.
"$pcd2bmp" -q -n -j 4 -o "$work/stopped" "$work"/many/*.pcd >/dev/null 2>"$work/resumed.err"
check "status resumed" 0 $?
check "summary resumed" "$((400 - converted)) converted, $converted skipped, 0 failed" \
  "$(sed 's/ in [0-9.]* s$//' "$work/resumed.err")"
check "outputs resumed" 400 "$(ls "$work/stopped" | wc -l)"

[ "$failures" -eq 0 ] && echo "wrapper: all checks passed"
exit $((failures > 0))
