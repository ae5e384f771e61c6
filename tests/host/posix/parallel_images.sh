#!/usr/bin/env bash
# parallel_images.sh PROGRAM DISC_WRITE SAMPLES: the converting guide's GNU parallel recipe on this
# machine, over three disc images (an ISO, a CUE sheet with its BIN in another folder, raw
# sectors under an .iso name): one job per image, each disc into its own folder, every
# output the same as the disc folder's, status 0; run again, -n skips every output.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
pcd2bmp=$1 disc_write=$2 samples=$3
cd "$work"
mkdir -p disc/PHOTO_CD/IMAGES discs/bins
cp "$samples/landscape.pcd" disc/PHOTO_CD/IMAGES/IMG0001.PCD
cp "$samples/portrait-cw.pcd" disc/PHOTO_CD/IMAGES/IMG0002.PCD
{ printf 'PCD_OPA\0\0\0\0\1'; head -c $((10240 - 12 + 36864)) /dev/zero; } >disc/PHOTO_CD/OVERVIEW.PCD
genisoimage -quiet -xa -V PARALLEL -o discs/a.iso disc
"$disc_write" discs/bins/b.bin discs/a.iso@0
printf 'FILE "bins/b.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n' >discs/b.cue
cp discs/bins/b.bin discs/c.iso
export PCDLIB_RESOLUTION=base
"$pcd2bmp" -q -o folder disc 2>/dev/null || fail "the disc folder did not convert"

# As the converting guide has it.
parallel -j 3 "$pcd2bmp" -q -n -o converted/{/.} {} ::: discs/*.iso discs/*.cue >listed 2>errors
check "parallel's status" 0 $?
check "the outputs listed" 9 "$(wc -l <listed)"
for disc in a b c; do
  check "disc $disc's outputs" "IMG0001.bmp IMG0002.bmp OVERVIEW.bmp" "$(ls "converted/$disc" | tr '\n' ' ' | sed 's/ $//')"
  for file in IMG0001.bmp IMG0002.bmp OVERVIEW.bmp; do
    cmp -s "folder/$file" "converted/$disc/$file" || fail "disc $disc: $file differs from the folder's"
  done
done
parallel -j 3 "$pcd2bmp" -q -n -o converted/{/.} {} ::: discs/*.iso discs/*.cue >listed 2>errors
check "resumed: parallel's status" 0 $?
check "resumed: every output skipped" "0 converted, 3 skipped, 0 failed
0 converted, 3 skipped, 0 failed
0 converted, 3 skipped, 0 failed" "$(sed 's/ in [0-9.]* s$//' errors)"

[ "$failures" -eq 0 ] && echo "parallel_images: all checks passed"
exit $((failures > 0))
