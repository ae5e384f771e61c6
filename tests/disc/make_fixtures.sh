#!/usr/bin/env bash
# make_fixtures.sh DISC_WRITE SAMPLES HIRES OUT: the disc images the disc reader's tests and
# the C library's read, made by genisoimage (-xa, and -C/-M for a later session) from disc
# folders of the bundled samples and the reference pacs, and by disc_write, the project's raw
# writer; bchunk must give the ISO back byte for byte from each raw Mode 2 image. Runs at test
# time in the build folder: nothing large is committed.
set -euo pipefail
writer=$1 samples=$2 hires=$3 out=$4
rm -rf "$out" && mkdir -p "$out" && cd "$out"

# A disc's overview: its signature and a count of two thumbnails, their bytes zero.
overview() { { printf 'PCD_OPA\0\0\0\0\2'; head -c $((10240 - 12 + 2 * 36864)) /dev/zero; } >"$1"; }

# Session 1: two pictures and the overview; session 2 adds a 16Base one. one/ stays, the
# folder of the disc that single.iso and the raw images hold.
mkdir -p one/PHOTO_CD/IMAGES two/PHOTO_CD/IMAGES
cp "$samples/landscape.pcd" one/PHOTO_CD/IMAGES/IMG0001.PCD
cp "$samples/portrait-cw.pcd" one/PHOTO_CD/IMAGES/IMG0002.PCD
overview one/PHOTO_CD/OVERVIEW.PCD
printf 'not a picture' >one/PHOTO_CD/INFO.PCD
cp "$hires/landscape-16base.pcd" two/PHOTO_CD/IMAGES/IMG0003.PCD
genisoimage -quiet -xa -V PCD_FIXTURE -o single.iso one

# The same disc as raw sectors of each layout, with sheets.
"$writer" single.bin single.iso@0
"$writer" --sectors 2336 single-2336.bin single.iso@0
"$writer" --sectors 2448 single-2448.bin single.iso@0
"$writer" --mode1 single-mode1.bin single.iso@0
cue() {  # cue NAME FILE KIND
  printf 'FILE "%s" BINARY\n  TRACK 01 %s\n    INDEX 01 00:00:00\n' "$2" "$3" >"$1"
}
cue single.cue single.bin MODE2/2352
cue single-2336.cue single-2336.bin MODE2/2336
cue single-mode1.cue single-mode1.bin MODE1/2352
# A .bin that is an ISO and an .iso that holds raw sectors read as what they are.
cp single.iso iso-named.bin
cp single.bin raw-named.iso
# Its raw sectors from a pregap that the file holds: INDEX 00 before INDEX 01.
head -c $((150 * 2352)) /dev/zero >pregap.bin && cat single.bin >>pregap.bin
printf 'FILE "pregap.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n' >pregap.cue

bchunk single.bin single.cue back >/dev/null
cmp back01.iso single.iso
rm back01.iso

# Two sessions as disc dumps keep them: the second starts after session 1's lead-out,
# session 2's lead-in and pregap, 11400 sectors after session 1's end.
end1=$(( $(stat -c %s single.iso) / 2048 ))
start2=$(( end1 + 11400 ))
genisoimage -quiet -xa -V PCD_FIXTURE -C 0,$start2 -M single.iso -o session2.iso two 2>/dev/null
"$writer" "disc (Track 1).bin" single.iso@0
"$writer" "disc (Track 2).bin" session2.iso@$start2
cat >two-sessions.cue <<CUE
REM SESSION 01
FILE "disc (Track 1).bin" BINARY
  TRACK 01 MODE2/2352
    INDEX 01 00:00:00
REM LEAD-OUT 01:30:00
REM SESSION 02
REM LEAD-IN 01:00:00
REM PREGAP 00:02:00
FILE "disc (Track 2).bin" BINARY
  TRACK 02 MODE2/2352
    INDEX 01 00:00:00
CUE
grep -v '^REM' two-sessions.cue >two-sessions-no-rem.cue
# A whole disc in 2048-byte sectors, the gap between the sessions filled with zeros.
{ cat single.iso; head -c $(( (start2 - end1) * 2048 )) /dev/zero; cat session2.iso; } >whole-disc.iso
# CloneCD: the raw image holds the sessions one after the other, without the gap.
cat "disc (Track 1).bin" "disc (Track 2).bin" >clone.img
msf() { printf 'PMin=%d\nPSec=%d\nPFrame=%d\nPLBA=%d\n' $(( ($1 + 150) / 4500 )) $(( ($1 + 150) / 75 % 60 )) $(( ($1 + 150) % 75 )) "$1"; }
entry() {  # entry N SESSION POINT LBA
  printf '[Entry %d]\nSession=%d\nPoint=0x%02x\nADR=0x01\nControl=0x04\nTrackNo=0\nAMin=0\nASec=0\nAFrame=0\nALBA=-150\nZero=0\n' "$1" "$2" "$3"
  msf "$4"
}
end2=$(( start2 + $(stat -c %s session2.iso) / 2048 ))
{
  printf '[CloneCD]\nVersion=3\n[Disc]\nTocEntries=8\nSessions=2\nDataTracksScrambled=0\nCDTextLength=0\n'
  printf '[Session 1]\nPreGapMode=2\nPreGapSubC=0\n[Session 2]\nPreGapMode=2\nPreGapSubC=0\n'
  entry 0 1 0xa0 0; entry 1 1 0xa1 0; entry 2 1 0xa2 "$end1"; entry 3 1 1 0
  entry 4 2 0xa0 0; entry 5 2 0xa1 0; entry 6 2 0xa2 "$end2"; entry 7 2 2 "$start2"
  printf '[TRACK 1]\nMODE=2\nINDEX 1=0\n[TRACK 2]\nMODE=2\nINDEX 1=0\n'
} >clone.ccd
head -c $(( $(stat -c %s clone.img) / 2352 * 96 )) /dev/zero >clone.sub
rm -rf two
