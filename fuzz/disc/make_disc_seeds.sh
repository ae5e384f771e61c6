#!/usr/bin/env bash
# make_disc_seeds.sh FIXTURES OUT: seed inputs for the disc reader's fuzz target
# (DiscTarget.h) cut from the disc fixtures: each image from its descriptors (sector 16) to
# past its directories, with and without its sheet.
set -euo pipefail
fixtures=$1 out=$2
mkdir -p "$out"
# seed NAME KIND LIFT SHEET IMAGE SECTOR-SIZE: the image's sectors 16 to 27, the descriptors and the tree.
seed() {
  local sheet_size=0
  if [ -n "$4" ]; then sheet_size=$(stat -c %s "$4"); fi
  {
    printf "\\x$(printf %02x "$2")\\x$(printf %02x "$3")\\x$(printf %02x $((sheet_size & 255)))\\x$(printf %02x $((sheet_size >> 8)))"
    if [ -n "$4" ]; then cat "$4"; fi
    dd if="$5" bs="$6" skip=16 count=12 status=none
  } >"$out/$1"
}
seed iso 2 1 "" "$fixtures/single.iso" 2048
seed raw 2 2 "" "$fixtures/single.bin" 2352
seed xa 2 3 "" "$fixtures/single-2336.bin" 2336
seed cue 0 2 "$fixtures/single.cue" "$fixtures/single.bin" 2352
seed cue-sessions 0 2 "$fixtures/two-sessions.cue" "$fixtures/single.bin" 2352
seed ccd 1 2 "$fixtures/clone.ccd" "$fixtures/single.bin" 2352
