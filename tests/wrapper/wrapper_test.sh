#!/usr/bin/env bash
# wrapper_test.sh WRAPPER SAMPLE wine|native: the wrapper called through a chain of symbolic
# links (an absolute one, then a relative one to it) from another folder converts SAMPLE.
# wine (scripts/pcd2bmp-wine): with a caller's WINEPREFIX set it still runs in the
# project's prefix, and the caller's stays empty. native (./pcd2bmp): it runs with no Wine
# to be found on the PATH.
set -euo pipefail
wrapper=$1 sample=$2 kind=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "wrapper_test: $*" >&2; failures=$((failures + 1)); }

mkdir "$work/first" "$work/second" "$work/callers-prefix" "$work/out" "$work/bin"
ln -s "$wrapper" "$work/first/pcd2bmp"
ln -s ../first/pcd2bmp "$work/second/pcd2bmp"
# For the native wrapper, a PATH with only what a shell script needs.
for tool in bash env dirname readlink; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done

cd "$work"
status=0
if [ "$kind" = wine ]; then
  WINEPREFIX="$work/callers-prefix" second/pcd2bmp -q -o "$work/out" "$sample" >/dev/null 2>&1 || status=$?
  [ -z "$(ls -A "$work/callers-prefix")" ] || fail "the caller's WINEPREFIX was filled: $(ls -A "$work/callers-prefix" | tr '\n' ' ')"
else
  PATH="$work/bin" bash -c 'command -v wine' >/dev/null && fail "wine is still on the test's PATH"
  PATH="$work/bin" second/pcd2bmp -q -o "$work/out" "$sample" >/dev/null 2>&1 || status=$?
fi
[ "$status" -eq 0 ] || fail "second/pcd2bmp -o out $sample exited with status $status"
[ -s "$work/out/$(basename "$sample" .pcd).bmp" ] || fail "no BMP written through the links"

[ "$failures" -eq 0 ] && echo "wrapper_test: $kind wrapper converted through two links"
exit $((failures > 0))
