#!/usr/bin/env bash
# native_install_test.sh SOURCE BUILD CMAKE SANITIZE: cmake --install of the native build puts
# exactly bin/pcd2bmp, stripped, and share/man/man1/pcd2bmp.1 into the prefix; the program
# converts a sample there on its own and the manual page renders. A build with sanitizers
# refuses to install, so the test then installs from a release build of the tree of its own,
# BUILD/release, kept between runs.
set -euo pipefail
source=$1 build=$2 cmake=$3 sanitize=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "native_install_test: $*" >&2; failures=$((failures + 1)); }

if [ "$sanitize" = ON ]; then
  "$cmake" --install "$build" --prefix "$prefix/refused" >/dev/null 2>&1 && fail "a build with sanitizers installed"
  [ ! -e "$prefix/refused/bin/pcd2bmp" ] || fail "a build with sanitizers left bin/pcd2bmp"
  build=$build/release
  "$cmake" -S "$source" -B "$build" -DPCD_SANITIZE=OFF >/dev/null
  "$cmake" --build "$build" -j "$(nproc)" --target pcd2bmp >/dev/null
fi
"$cmake" --install "$build" --prefix "$prefix/ship" >/dev/null

found=$(cd "$prefix/ship" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "bin/pcd2bmp share/man/man1/pcd2bmp.1 " ] || fail "installed '$found'"
installed=$prefix/ship/bin/pcd2bmp
objdump -h "$installed" | grep -q '\.debug' && fail "bin/pcd2bmp keeps debug sections"
[ -z "$(nm "$installed" 2>/dev/null)" ] || fail "bin/pcd2bmp keeps a symbol table"
nm "$build/bin/pcd2bmp" >/dev/null 2>&1 || fail "the build's own program has no symbols to strip"

mkdir "$prefix/out"
"$installed" -q -o "$prefix/out" "$source/samples/landscape.pcd" >/dev/null 2>&1 ||
  fail "the installed pcd2bmp failed to convert samples/landscape.pcd"
[ -s "$prefix/out/landscape.bmp" ] || fail "the installed pcd2bmp wrote no landscape.bmp"
man -l "$prefix/ship/share/man/man1/pcd2bmp.1" 2>/dev/null | grep -q 'pcd2bmp - convert Photo CD image pacs' ||
  fail "the manual page does not render"

[ "$failures" -eq 0 ] && echo "native_install_test: bin/pcd2bmp (stripped, converting) and its manual page installed"
exit $((failures > 0))
