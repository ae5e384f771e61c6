#!/usr/bin/env bash
# agreement.sh NATIVE WINDOWS WRITER SAMPLES REFERENCES: the native program (NATIVE) and the
# Windows one (WINDOWS, the wrapper that runs it under Wine) write the same BMP files byte
# for byte, and describe the same files alike with --info: the bundled samples, the
# reference files with coded levels, and a picture stored at every rotation (made by the
# fixture writer WRITER), each at every level and, at 16Base, in every rendering; and the
# same 16-bit TIFF files (the Windows program reads those through the library's 16-bit
# read, not the module).
set -uo pipefail
native=$1 windows=$2 writer=$3 samples=$4 references=$5
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
for program in "$native" "$windows" "$writer"; do
  [ -x "$program" ] || { echo "agreement: $program is not built (scripts/test builds build/native first)" >&2; exit 1; }
done

mkdir "$work/in"
cp "$samples"/*.pcd "$references"/*.pcd "$work/in/"
for rotation in 0 1 2 3; do
  "$writer" --rotation "$rotation" --scene marker "$work/in/rotation-$rotation.pcd" ||
    fail "the writer could not make rotation $rotation"
done
inputs=("$work"/in/*.pcd)

unset PCDLIB_RESOLUTION PCDLIB_HIGHLIGHTS
# compare LEVEL [HIGHLIGHTS [BITS]]: both programs over every input, their BMP files (or,
# at 16 bits, TIFF files) compared.
compare() {
  local level=$1 highlights=${2:-} bits=${3:-8} side program format=bmp extension=bmp
  [ "$bits" = 16 ] && format=tiff extension=tif
  local made=$level$highlights$bits
  for side in native windows; do
    program=$native
    [ "$side" = windows ] && program=$windows
    PCDLIB_HIGHLIGHTS=$highlights "$program" -q --resolution "$level" --depth "$bits" -f "$format" \
      -o "$work/$side-$made" "${inputs[@]}" >/dev/null 2>"$work/$side.err" ||
      fail "$side at $level $highlights $bits bits: $(cat "$work/$side.err")"
  done
  for input in "${inputs[@]}"; do
    name=$(basename "$input" .pcd).$extension
    cmp -s "$work/native-$made/$name" "$work/windows-$made/$name" ||
      fail "$name at $level $highlights $bits bits: the native file differs from the Windows program's"
  done
}
for level in base16 base4 base 4base 16base; do compare "$level"; done
# The renderings other than the default, keep.
for highlights in clip full; do compare 16base "$highlights"; done
for level in base 16base; do compare "$level" "" 16; done

# --info after its first line, which names each program's reader.
"$native" --info "${inputs[@]}" 2>&1 | tail -n +2 >"$work/native.info"
"$windows" --info "${inputs[@]}" 2>&1 | tail -n +2 >"$work/windows.info"
diff "$work/windows.info" "$work/native.info" >&2 || fail "--info differs"

count=${#inputs[@]}
[ "$failures" -eq 0 ] && echo "agreement: $count files at 5 levels and 3 renderings, the same BMP files byte for byte, the same 16-bit TIFF files and the same --info"
exit $((failures > 0))
