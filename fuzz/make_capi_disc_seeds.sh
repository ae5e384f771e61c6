#!/usr/bin/env bash
# make_capi_disc_seeds.sh DISC_WRITE HEADER OUT: small disc images for the C library's fuzz
# target (CapiTarget.h), which opens an input that is no Photo CD file as a disc image in
# memory: a disc whose overview (of one thumbnail) is also its first picture, which the
# target's default controls open, and whose second is cut short (the real header sample), as
# an ISO and as raw Mode 2 sectors of 2352 and 2336 bytes, each under the fuzzer's longest
# input.
set -euo pipefail
writer=$1 header=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/disc/PHOTO_CD/IMAGES" "$out"
{ printf 'PCD_OPA\0\0\0\0\1'; head -c $((10240 - 12 + 36864)) /dev/zero; } >"$work/disc/PHOTO_CD/OVERVIEW.PCD"
cp "$work/disc/PHOTO_CD/OVERVIEW.PCD" "$work/disc/PHOTO_CD/IMAGES/IMG0001.PCD"
cp "$header" "$work/disc/PHOTO_CD/IMAGES/IMG0002.PCD"
genisoimage -quiet -xa -no-pad -V PCD_SEED -o "$out/disc.iso" "$work/disc"
"$writer" "$out/disc.bin" "$out/disc.iso@0"
"$writer" --sectors 2336 "$out/disc-2336.bin" "$out/disc.iso@0"
