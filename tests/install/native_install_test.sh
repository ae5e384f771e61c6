#!/usr/bin/env bash
# native_install_test.sh SOURCE BUILD CMAKE SANITIZE EXPECTED PYTHON: the README's install
# recipe, configured in a clean folder with the project's defaults (no tests, benchmarks or
# fuzzing) and with the packages only those use made unfindable, builds; cmake --install then
# puts exactly the EXPECTED files (a list, relative to the prefix) into the prefix: bin/pcd2bmp,
# stripped, and share/man/man1/pcd2bmp.1; libphotocd, its header and pkg-config file, and the
# plugins over it that the build makes. The program converts a sample there on its own and
# the manual page renders; the library exports its API alone under its soname, a plain C
# program builds against it through pkg-config, each plugin finds the installed library, and
# the Python package (for the interpreter PYTHON) reads a sample, also installed by pip from
# the tree. BUILD, the test build itself, refuses to install when it has sanitizers.
set -euo pipefail
source=$1 build=$2 cmake=$3 sanitize=$4 expected=$5 python=$6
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
"$cmake" --install "$recipe" --prefix "$work/ship" >/dev/null 2>&1

# The MIME database that the install compiles from the package is the prefix's own.
found=$(cd "$work/ship" && find . -type f ! -path './share/mime/*' -printf '%P\n' -o -path './share/mime/packages/*' -printf '%P\n' |
        LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "$(tr ';' '\n' <<<"$expected" | LC_ALL=C sort | tr '\n' ' ')" ] || fail "installed '$found'"
[ -s "$work/ship/share/mime/mime.cache" ] || fail "the install compiled no MIME database"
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

ship=$work/ship
library=$(find "$ship" -name 'libphotocd.so.*.*.*' | head -n 1)
objdump -p "$library" | grep -q 'SONAME *libphotocd.so.1$' || fail "libphotocd has not the soname libphotocd.so.1"
[ "$(readlink "$(dirname "$library")/libphotocd.so")" = libphotocd.so.1 ] || fail "no libphotocd.so link for the linker"
others=$(nm -D --defined-only "$library" | awk '$2 ~ /[TDBR]/ && $3 !~ /^photocd_/ { print $3 }')
[ -z "$others" ] || fail "libphotocd exports more than its API: $others"
objdump -h "$library" | grep -q '\.debug' && fail "libphotocd keeps debug sections"
export PKG_CONFIG_PATH=$(dirname "$library")/pkgconfig
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/c_test" "$source/tests/install/PhotocdCTest.c" $(pkg-config --cflags --libs photocd) ||
  fail "a plain C program does not build against the installed library through pkg-config"
[ "$(LD_LIBRARY_PATH=$(dirname "$library") "$work/c_test" "$source/samples/landscape.pcd" | cut -d' ' -f1-3)" = "768 x 512" ] ||
  fail "the plain C program does not read a sample"
for plugin in $(cd "$ship" && find . -name 'libqphotocd.so' -o -name 'libpixbufloader-photocd.so' -o -name '_photocd*.so'); do
  resolved=$(ldd "$ship/$plugin" | awk '$1 == "libphotocd.so.1" { print $3 }')
  [ -n "$resolved" ] && [ "$(realpath "$resolved")" = "$(realpath "$library")" ] ||
    fail "$plugin does not find the installed library"
done
site=$(find "$ship" -type d -path '*-packages/photocd' | head -n 1)
if [ -n "$site" ]; then
  PYTHONPATH=$(dirname "$site") "$python" -c "from PIL import Image; import photocd; assert Image.open('$source/samples/landscape.pcd').size == (3072, 2048)" ||
    fail "the installed photocd package does not open a sample"
  # pip from a copy of the tree, which it builds in: no network, Debian's setuptools.
  cp -r "$source/python" "$work/python"
  "$python" -m pip install -q --no-index --no-build-isolation --no-deps --target "$work/pip" "$work/python" >/dev/null 2>&1 ||
    fail "pip install of the Python package failed"
  PYTHONPATH=$work/pip "$python" -c "import photocd; assert photocd.read('$source/samples/landscape.pcd', level='base').shape == (512, 768, 3)" ||
    fail "the package pip installed does not read a sample"
fi

[ "$failures" -eq 0 ] && echo "native_install_test: pcd2bmp (stripped, converting) and its manual page, libphotocd with its API alone, and its plugins installed"
exit $((failures > 0))
