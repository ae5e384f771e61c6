#!/usr/bin/env bash
# native_install_test.sh SOURCE BUILD CMAKE SANITIZE: the README's install recipe, configured
# in a clean folder with the project's defaults (no tests, benchmarks or fuzzing) and with
# the packages only those use made unfindable, builds; cmake --install then puts exactly
# bin/pcd2bmp, stripped, and share/man/man1/pcd2bmp.1 into the prefix; the program converts
# a sample there on its own and the manual page renders. BUILD, the test build itself,
# refuses to install when it has sanitizers.
set -euo pipefail
source=$1 build=$2 cmake=$3 sanitize=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "native_install_test: $*" >&2; failures=$((failures + 1)); }

if [ "$sanitize" = ON ]; then
  "$cmake" --install "$build" --prefix "$work/refused" >/dev/null 2>&1 && fail "a build with sanitizers installed"
  [ ! -e "$work/refused/bin/pcd2bmp" ] || fail "a build with sanitizers left bin/pcd2bmp"
fi

recipe=$work/release
if ! "$cmake" -S "$source" -B "$recipe" -DGOOGLETEST_SOURCE_DIR="$work/no-googletest" \
       -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_TIFF=ON \
       -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  echo "native_install_test: the recipe does not configure without the tests' packages" >&2
  exit 1
fi
for option in PCD_TESTS PCD_BENCH PCD_FUZZ PCD_SANITIZE; do
  grep -qx "$option:BOOL=OFF" "$recipe/CMakeCache.txt" || fail "the recipe's build has $option on"
done
"$cmake" --build "$recipe" -j "$(nproc)" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the recipe does not build"; }
"$cmake" --install "$recipe" --prefix "$work/ship" >/dev/null

found=$(cd "$work/ship" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "bin/pcd2bmp share/man/man1/pcd2bmp.1 " ] || fail "installed '$found'"
installed=$work/ship/bin/pcd2bmp
objdump -h "$installed" | grep -q '\.debug' && fail "bin/pcd2bmp keeps debug sections"
[ -z "$(nm "$installed" 2>/dev/null)" ] || fail "bin/pcd2bmp keeps a symbol table"
nm "$recipe/bin/pcd2bmp" >/dev/null 2>&1 || fail "the build's own program has no symbols to strip"

mkdir "$work/out"
"$installed" -q -o "$work/out" "$source/samples/landscape.pcd" >/dev/null 2>&1 ||
  fail "the installed pcd2bmp failed to convert samples/landscape.pcd"
[ -s "$work/out/landscape.bmp" ] || fail "the installed pcd2bmp wrote no landscape.bmp"
man -l "$work/ship/share/man/man1/pcd2bmp.1" 2>/dev/null | grep -q 'pcd2bmp - convert Photo CD image pacs' ||
  fail "the manual page does not render"

[ "$failures" -eq 0 ] && echo "native_install_test: the recipe built without the tests' packages; bin/pcd2bmp (stripped, converting) and its manual page installed"
exit $((failures > 0))
