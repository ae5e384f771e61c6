#!/usr/bin/env bash
# agreement.sh NATIVE WINDOWS WRITER SAMPLES REFERENCES: the native program (NATIVE) and the
# Windows one (WINDOWS, the wrapper that runs it under Wine) write the same BMP files byte
# for byte, and describe the same files alike with --info: the bundled samples, the
# reference files with coded levels, and a picture stored at every rotation (made by the
# fixture writer WRITER), each at every level and, at 16Base, in every rendering. At 16 bits
# a channel, at 16Base, they write the same TIFF files byte for byte and PNG files of the
# same pixels; and the same 8-bit BMP and 16-bit TIFF files in the other colour spaces,
# whites and exposures, which the library's reads and the native decoder convert alike. A
# disc of the turned pictures gives the same contact sheet, its thumbnails turned as the
# pictures are.
set -uo pipefail
native=$1 windows=$2 writer=$3 samples=$4 references=$5
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
for program in "$native" "$windows" "$writer"; do
  [ -x "$program" ] || { echo "agreement: $program is not built (scripts/test builds build/native and build/sanitize first)" >&2; exit 1; }
done

mkdir "$work/in"
cp "$samples"/*.pcd "$references"/*.pcd "$work/in/"
for rotation in 0 1 2 3; do
  "$writer" --rotation "$rotation" --scene marker "$work/in/rotation-$rotation.pcd" ||
    fail "the writer could not make rotation $rotation"
done
inputs=("$work"/in/*.pcd)

unset PCDLIB_RESOLUTION PCDLIB_HIGHLIGHTS
# convert_both LABEL OPTION...: both programs over every input, with the options, into
# $work/native-LABEL and $work/windows-LABEL.
convert_both() {
  local label=$1 side program
  shift
  for side in native windows; do
    program=$native
    [ "$side" = windows ] && program=$windows
    "$program" -q "$@" -o "$work/$side-$label" "${inputs[@]}" >/dev/null 2>"$work/$side.err" ||
      fail "$side, $label: $(cat "$work/$side.err")"
  done
}
# compare LEVEL [HIGHLIGHTS]: both programs over every input, their BMP files compared.
compare() {
  local level=$1 highlights=${2:-}
  PCDLIB_HIGHLIGHTS=$highlights convert_both "$level$highlights" --resolution "$level"
  for input in "${inputs[@]}"; do
    name=$(basename "$input" .pcd).bmp
    cmp -s "$work/native-$level$highlights/$name" "$work/windows-$level$highlights/$name" ||
      fail "$name at $level $highlights: the native BMP differs from the Windows program's"
  done
}
for level in base16 base4 base 4base 16base; do compare "$level"; done
# The renderings other than the default, keep.
for highlights in clip full; do compare 16base "$highlights"; done

# 16 bits a channel: TIFF by the one portable writer, so byte for byte; PNG by each program's
# own encoder, so pixel for pixel as ImageMagick reads them, where it is installed.
pixels() { convert "$1" -depth 16 rgb:- | sha1sum; }
for format in tiff png; do convert_both "words-$format" --resolution 16base --depth 16 -f "$format"; done
for input in "${inputs[@]}"; do
  name=$(basename "$input" .pcd)
  cmp -s "$work/native-words-tiff/$name.tif" "$work/windows-words-tiff/$name.tif" ||
    fail "$name.tif at 16 bits: the native TIFF differs from the Windows program's"
  if [ -x /usr/bin/convert ] &&
     [ "$(pixels "$work/native-words-png/$name.png")" != "$(pixels "$work/windows-words-png/$name.png")" ]; then
    fail "$name.png at 16 bits: the native PNG's pixels differ from the Windows program's"
  fi
done

# The conversion into other spaces: the module's 24-bit rows and the library's 16-bit read
# against the native decoder's, with the profiles both programs build.
for setting in "prophoto d50 0" "adobe-rgb d65 -1" "linear d65 0" "srgb d50 2"; do
  read -r space white exposure <<<"$setting"
  for form in "bmp 8" "tiff 16"; do
    read -r format depth <<<"$form"
    label="colour-$space-$white-$exposure-$format"
    PCDLIB_COLOUR=$space PCDLIB_WHITE=$white PCDLIB_EXPOSURE=$exposure convert_both "$label" --resolution 4base \
      --depth "$depth" -f "$format"
    for input in "${inputs[@]}"; do
      name=$(basename "$input" .pcd).$([ "$format" = bmp ] && echo bmp || echo tif)
      cmp -s "$work/native-$label/$name" "$work/windows-$label/$name" ||
        fail "$name in $space $white at $exposure EV, $depth bits: the native file differs from the Windows program's"
    done
  done
done

# A disc whose overview's thumbnails are its pictures' Base/16 levels (stored as the
# thumbnails are, at 0x2000), each turned as its picture: the same contact sheet from both
# programs, the Windows one turning them through our library's ordinal 103.
mkdir -p "$work/disc/PHOTO_CD/IMAGES"
{ printf 'PCD_OPA\0\0\0\0\4'; head -c $((10240 - 12)) /dev/zero; } >"$work/disc/PHOTO_CD/OVERVIEW.PCD"
for rotation in 0 1 2 3; do
  cp "$work/in/rotation-$rotation.pcd" "$work/disc/PHOTO_CD/IMAGES/IMG000$((rotation + 1)).PCD"
  tail -c +$((0x2000 + 1)) "$work/in/rotation-$rotation.pcd" | head -c 36864 >>"$work/disc/PHOTO_CD/OVERVIEW.PCD"
done
for side in native windows; do
  program=$native
  [ "$side" = windows ] && program=$windows
  "$program" -q --resolution base16 -o "$work/$side-disc" "$work/disc" >/dev/null 2>"$work/$side.err" ||
    fail "$side, the disc: $(cat "$work/$side.err")"
done
cmp -s "$work/native-disc/OVERVIEW.bmp" "$work/windows-disc/OVERVIEW.bmp" ||
  fail "the disc's OVERVIEW.bmp: the native sheet differs from the Windows program's"

# --info after its first line, which names each program's reader.
"$native" --info "${inputs[@]}" 2>&1 | tail -n +2 >"$work/native.info"
"$windows" --info "${inputs[@]}" 2>&1 | tail -n +2 >"$work/windows.info"
diff "$work/windows.info" "$work/native.info" >&2 || fail "--info differs"

count=${#inputs[@]}
[ "$failures" -eq 0 ] && echo "agreement: $count files at 5 levels and 3 renderings, the same BMP files byte for byte and the same --info; at 16 bits the same TIFF files and PNG pixels; in 4 other spaces, whites and exposures the same BMP and 16-bit TIFF files; a disc's turned contact sheet"
exit $((failures > 0))
