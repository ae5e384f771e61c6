#!/usr/bin/env bash
# install_test.sh BUILD CMAKE OBJDUMP SAMPLES: cmake --install of the Windows build puts exactly
# PX31PCD.dil, PCDLIB32.dll and pcd2bmp.exe into the prefix, stripped (no debug sections, no
# symbol table) and otherwise as built (data directories, imports, exports, relocations,
# resources), and the three convert a sample there on their own under Wine.
set -euo pipefail
build=$1 cmake=$2 objdump=$3 samples=$4
shipped=(PCDLIB32.dll PX31PCD.dil pcd2bmp.exe)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "install_test: $*" >&2; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix/ship" >/dev/null

found=$(cd "$prefix/ship" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "${shipped[*]} " ] || fail "installed '$found', expected '${shipped[*]} '"

# From the data directories on, objdump -p shows the tables a loader and a host see.
tables() { "$objdump" -p "$1" | sed -n '/^The Data Directory/,$p'; }
for name in "${shipped[@]}"; do
  installed="$prefix/ship/$name" built="$build/bin/$name"
  [ -f "$installed" ] || continue
  "$objdump" -h "$installed" | grep -q '\.debug' && fail "$name keeps debug sections"
  "$objdump" -t "$installed" | grep -qx 'no symbols' || fail "$name keeps a symbol table"
  "$objdump" -t "$built" | grep -qx 'no symbols' && fail "$name: the build's own file has no symbols to strip"
  diff <(tables "$built") <(tables "$installed") >/dev/null || fail "$name: stripping changed its tables"
done

# The installed files alone: the module and our library are found beside the host.
mkdir "$prefix/out"
wine "$prefix/ship/pcd2bmp.exe" -q -o "Z:$prefix/out" "Z:$samples/landscape.pcd" >/dev/null 2>&1 ||
  fail "the installed pcd2bmp.exe failed to convert samples/landscape.pcd (status $?)"
[ -s "$prefix/out/landscape.bmp" ] || fail "the installed pcd2bmp.exe wrote no landscape.bmp"

[ "$failures" -eq 0 ] && echo "install_test: ${shipped[*]} installed, stripped, tables unchanged, converting"
exit $((failures > 0))
