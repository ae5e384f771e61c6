#!/usr/bin/env bash
# thumbnailer_test.sh MODULE QUERY_LOADERS SAMPLES PROFILE_OPTION: gdk-pixbuf-thumbnailer draws
# Photo CD thumbnails through the loader module MODULE, registered in a private loaders cache
# made by QUERY_LOADERS; landscape and portrait pictures upright at 256 pixels, a bad file
# refused with the reason, a file of zeros at once, and a pac past 4 GiB thumbnailed from its
# first bytes; a picture loaded whole carries the library's ICC profile (PROFILE_OPTION checks).
set -uo pipefail
module=$1 query_loaders=$2 samples=$3 profile_option=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "thumbnailer_test: $*" >&2; failures=$((failures + 1)); }

export GDK_PIXBUF_MODULE_FILE=$work/loaders.cache
"$query_loaders" "$module" >"$GDK_PIXBUF_MODULE_FILE" || fail "gdk-pixbuf-query-loaders failed on the module"
grep -q '^"photocd" ' "$GDK_PIXBUF_MODULE_FILE" || fail "the cache names no photocd loader"
grep -q '^"image/x-photo-cd" ""$' "$GDK_PIXBUF_MODULE_FILE" || fail "the cache has not the MIME type"

# png_size FILE: "WIDTH HEIGHT" from the PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }

cp "$samples/landscape.pcd" "$work/IMG0001.PCD"
cp "$samples/portrait-ccw.pcd" "$work/IMG0002.PCD"
for case in "IMG0001.PCD 256 171" "IMG0002.PCD 171 256"; do
  read -r name width height <<<"$case"
  out=$work/${name%.PCD}.png
  if ! gdk-pixbuf-thumbnailer -s 256 "$work/$name" "$out" 2>"$work/errors"; then
    fail "$name: $(cat "$work/errors")"
    continue
  fi
  [ "$(png_size "$out")" = "$width $height" ] || fail "$name: a thumbnail of $(png_size "$out"), not $width x $height"
  # A picture, not a flat fill: the test card's rows differ.
  [ "$(od -An -v -tx1 -j100 "$out" | tr -s ' \n' '\n\n' | sort -u | wc -l)" -gt 100 ] || fail "$name: a flat thumbnail"
done

"$profile_option" "$work/IMG0001.PCD" || fail "IMG0001.PCD loaded whole: not the library's profile"

head -c 100000 "$samples/landscape.pcd" >"$work/cut.pcd"
if gdk-pixbuf-thumbnailer -s 256 "$work/cut.pcd" "$work/cut.png" 2>"$work/errors"; then
  fail "a cut image pac was thumbnailed"
fi
grep -q "Photo CD: too short: the file ends at byte 100000, the image needs 786432" "$work/errors" ||
  fail "the cut file's reason: $(cat "$work/errors")"
[ ! -e "$work/cut.png" ] || fail "a cut image pac left a thumbnail"

# Large files cost no disc space (sparse) and show what the loader keeps: a file of zeros named
# .pcd is refused from its first sectors, and a pac followed by gigabytes past 4 GiB is drawn
# from the bytes its thumbnail needs, where the loader once kept the whole file.
truncate -s 2G "$work/zeros.pcd"
if gdk-pixbuf-thumbnailer -s 256 "$work/zeros.pcd" "$work/zeros.png" 2>"$work/errors"; then
  fail "a file of zeros was thumbnailed"
fi
grep -q "Photo CD: neither an image pac nor a disc's overview" "$work/errors" || fail "the zeros' reason: $(cat "$work/errors")"
cp "$samples/landscape.pcd" "$work/large.pcd"
truncate -s 4100M "$work/large.pcd"
if gdk-pixbuf-thumbnailer -s 256 "$work/large.pcd" "$work/large.png" 2>"$work/errors"; then
  [ "$(png_size "$work/large.png")" = "256 171" ] || fail "the large file: a thumbnail of $(png_size "$work/large.png")"
else
  fail "the large file: $(cat "$work/errors")"
fi

[ "$failures" -eq 0 ] && echo "thumbnailer_test: upright 256-pixel thumbnails through the private loaders cache, the reasons for a cut file and for zeros, a file past 4 GiB, the profile of a picture"
exit $((failures > 0))
