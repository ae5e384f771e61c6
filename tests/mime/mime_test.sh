#!/usr/bin/env bash
# mime_test.sh PACKAGE SAMPLES: with the MIME package PACKAGE compiled into a private data
# folder before the system's, gio tells an image pac, an overview and a point cloud's text,
# all named *.pcd, apart; without it the system's database takes the point cloud for a
# picture (its name alone); by the name alone a *.pcd file is first a picture.
set -uo pipefail
package=$1 samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "mime_test: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/share/mime/packages" "$work/files" "$work/home"
cp "$package" "$work/share/mime/packages/"
export XDG_DATA_HOME=$work/home
XDG_DATA_DIRS=$work/share:/usr/share update-mime-database "$work/share/mime" || fail "update-mime-database failed"

cp "$samples/landscape.pcd" "$work/files/IMG0001.PCD"
{ printf 'PCD_OPA\0\0\0\0\1'; head -c 47094 /dev/zero; } >"$work/files/OVERVIEW.PCD"
printf '# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\n' >"$work/files/scan.pcd"
printf 'VERSION .7\nFIELDS x y z rgb\n' >"$work/files/bare.pcd"
type_of() { XDG_DATA_DIRS=$1 gio info -a standard::content-type "$2" | sed -n 's/.*standard::content-type: //p'; }
for case in "IMG0001.PCD image/x-photo-cd" "OVERVIEW.PCD image/x-photo-cd" "scan.pcd application/x-pcd-point-cloud" \
            "bare.pcd application/x-pcd-point-cloud"; do
  read -r name expected <<<"$case"
  found=$(type_of "$work/share:/usr/share" "$work/files/$name")
  [ "$found" = "$expected" ] || fail "$name is '$found', not $expected"
done
# Readers that go by the name alone see the picture's type first: the highest weight for *.pcd.
[ "$(sort -t: -k1,1nr "$work/share/mime/globs2" | awk -F: '$3 == "*.pcd" { print $2; exit }')" = image/x-photo-cd ] ||
  fail "by its name alone, a *.pcd file is not first an image/x-photo-cd"
# The fault the package mends, seen in the system's database alone.
[ "$(type_of /usr/share "$work/files/scan.pcd")" != application/x-pcd-point-cloud ] ||
  fail "the system's database tells point clouds apart already: the test shows nothing"

[ "$failures" -eq 0 ] && echo "mime_test: image pacs, overviews and point clouds named *.pcd told apart"
exit $((failures > 0))
