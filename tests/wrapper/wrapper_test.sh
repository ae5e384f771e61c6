#!/usr/bin/env bash
# wrapper_test.sh WRAPPER SAMPLE: ./pcd2bmp called through a chain of symbolic links (an
# absolute one, then a relative one to it) from another folder converts SAMPLE, and with a
# caller's WINEPREFIX set it still runs in the project's prefix: the caller's stays empty.
set -euo pipefail
wrapper=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "wrapper_test: $*" >&2; failures=$((failures + 1)); }

mkdir "$work/first" "$work/second" "$work/callers-prefix" "$work/out"
ln -s "$wrapper" "$work/first/pcd2bmp"
ln -s ../first/pcd2bmp "$work/second/pcd2bmp"

cd "$work"
status=0
WINEPREFIX="$work/callers-prefix" second/pcd2bmp -q -o "$work/out" "$sample" >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "second/pcd2bmp -o out $sample exited with status $status"
[ -s "$work/out/$(basename "$sample" .pcd).bmp" ] || fail "no BMP written through the links"
[ -z "$(ls -A "$work/callers-prefix")" ] || fail "the caller's WINEPREFIX was filled: $(ls -A "$work/callers-prefix" | tr '\n' ' ')"

[ "$failures" -eq 0 ] && echo "wrapper_test: converted through two links, in the project's prefix"
exit $((failures > 0))
