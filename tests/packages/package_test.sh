#!/usr/bin/env bash
# package_test.sh SOURCE [WORK]: the Debian packages built from a copy of the tracked tree
# (dpkg-buildpackage -b), checked by lintian (no error, no warning), installed with apt into a
# fresh Debian 12 root made by debootstrap, used there as a user would (pcd2bmp on a sample
# and a disc image, its manual page, gdk-pixbuf-thumbnailer through the system's loaders,
# gio naming the MIME type, import photocd, a Qt 5 and a Qt 6 reader finding their plugins
# without QT_PLUGIN_PATH), then purged, leaving no file behind. Never touches the machine's
# own system. Gwenview (Qt 5) and Eye of GNOME (gdk-pixbuf) installed there show a portrait
# pac upright under Xvfb (tests/viewers/shown_upright.sh). Needs root (debootstrap, chroot) and the network's Debian archive; exits 77,
# which the suite counts as skipped, where either is missing.
set -euo pipefail
source=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
mkdir -p "$work"
root=$work/root
failures=0
fail() { echo "package_test: $*" >&2; failures=$((failures + 1)); }
cleanup() {
  # Whatever still runs in the root (a viewer's helpers) goes with it.
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && kill -9 "${process#/proc/}" 2>/dev/null
  done
  umount "$root/tmp/.X11-unix" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
  echo "package_test: skipped: needs root and debootstrap (scripts/setup installs it)"
  exit 77
fi
# The archive the machine's own apt sources name.
mirror=$(grep -rhoE 'https?://[^ ]*debian/?$|https?://deb\.debian\.org/debian' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null |
         head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

# The packages, from the tracked files alone, as a source package would hold them.
tree=$work/photocd
mkdir -p "$tree"
git -C "$source" ls-files -z | (cd "$source" && tar --null -cf - -T -) | tar -xf - -C "$tree"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1); then
  tail -n 40 "$work/build.log" >&2
  echo "package_test: dpkg-buildpackage failed" >&2
  exit 1
fi
mapfile -t debs < <(find "$work" -maxdepth 1 -name '*.deb' ! -name '*-dbgsym_*' | LC_ALL=C sort)
packages=()
for deb in "${debs[@]}"; do packages+=("$(dpkg-deb -f "$deb" Package)"); done
echo "package_test: built ${packages[*]}"

tags=$(lintian --display-info --pedantic "$work"/*.changes 2>/dev/null | grep -E '^[EWIPX]:' || true)
[ -z "$(grep -E '^[EW]:' <<<"$tags")" ] || fail "lintian: $(grep -E '^[EW]:' <<<"$tags")"
[ -z "$tags" ] || echo "package_test: lintian's other tags: $tags"

# The Qt readers are built here, against this machine's Qt, which is Debian 12's as the root's.
for qt in 5 6; do
  g++ -std=c++17 -fPIC -O1 -o "$work/qt${qt}-read" "$source/tests/packages/QtRead.cpp" \
    $(pkg-config --cflags --libs "Qt${qt}Gui") || fail "the Qt $qt reader does not build"
done

if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 20 "$work/debootstrap.log" >&2
  echo "package_test: skipped: debootstrap could not make a root from $mirror"
  exit 77
fi
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
export DEBIAN_FRONTEND=noninteractive
# What a desktop user's system has before our packages: the programs the checks use.
in_root apt-get install -y -q --no-install-recommends libgdk-pixbuf2.0-bin libglib2.0-bin man-db \
  python3 shared-mime-info gwenview eog >"$work/base.log" 2>&1 || { tail -n 20 "$work/base.log" >&2; fail "the root's programs"; }
listing() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache -o -path ./var/lib/apt \
      -o -path ./var/lib/dpkg -o -path ./var/log -o -path ./root \) -prune -o -print) | LC_ALL=C sort
}
listing >"$work/before"

mkdir -p "$root/tmp/debs" "$root/tmp/samples" "$root/tmp/out"
cp "${debs[@]}" "$root/tmp/debs/"
cp "$source/samples/landscape.pcd" "$source/samples/portrait-cw.pcd" "$root/tmp/samples/"
cp "$work/qt5-read" "$work/qt6-read" "$root/tmp/"
mkdir -p "$work/disc/PHOTO_CD/IMAGES"
cp "$source/samples/landscape.pcd" "$work/disc/PHOTO_CD/IMAGES/IMG0001.PCD"
cp "$source/samples/portrait-cw.pcd" "$work/disc/PHOTO_CD/IMAGES/IMG0002.PCD"
genisoimage -quiet -o "$root/tmp/samples/disc.iso" "$work/disc"
in_root apt-get install -y -q --no-install-recommends $(cd "$root" && ls tmp/debs/*.deb | sed 's|^|/|') \
  >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; fail "apt could not install the packages"; }

in_root pcd2bmp -q -o /tmp/out /tmp/samples/landscape.pcd >/dev/null || fail "pcd2bmp on a sample"
[ -s "$root/tmp/out/landscape.bmp" ] || fail "pcd2bmp wrote no landscape.bmp"
in_root pcd2bmp -q -o /tmp/out/disc /tmp/samples/disc.iso >/dev/null || fail "pcd2bmp on a disc image"
[ "$(cd "$root/tmp/out/disc" 2>/dev/null && find . -name 'IMG000?.bmp' | wc -l)" -eq 2 ] ||
  fail "pcd2bmp did not convert the disc image's two pictures"
in_root man -P cat pcd2bmp 2>/dev/null | grep -q 'pcd2bmp - convert Photo CD image pacs' || fail "man pcd2bmp"
in_root gdk-pixbuf-thumbnailer -s 128 /tmp/samples/portrait-cw.pcd /tmp/out/thumbnail.png ||
  fail "gdk-pixbuf-thumbnailer through the system's loaders"
file -b "$root/tmp/out/thumbnail.png" 2>/dev/null | grep -q 'PNG image data, 85 x 128' ||
  fail "the thumbnail is not an upright 85 x 128 PNG: $(file -b "$root/tmp/out/thumbnail.png" 2>&1)"
in_root gio info -a standard::content-type /tmp/samples/landscape.pcd | grep -q 'image/x-photo-cd' ||
  fail "gio does not name image/x-photo-cd"
[ "$(in_root python3 -c "import photocd; print(photocd.read('/tmp/samples/portrait-cw.pcd').shape)")" = "(3072, 2048, 3)" ] ||
  fail "import photocd and read a sample"
for qt in 5 6; do
  got=$(in_root /tmp/qt${qt}-read /tmp/samples/portrait-cw.pcd 2>&1 || true)
  [ "$got" = "2048x3072 pcd" ] || fail "the Qt $qt reader without QT_PLUGIN_PATH: $got"
done

# The viewers, as a user starts them: nothing set but the display, on the X server of the
# machine's Xvfb, whose socket the root sees.
in_root pcd2bmp -q --resolution base -f png -o /tmp/out/reference /tmp/samples/portrait-cw.pcd >/dev/null 2>&1 ||
  fail "pcd2bmp made no reference picture"
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix" "$root/tmp/viewer-home" "$root/tmp/viewer-runtime"
chmod 1777 /tmp/.X11-unix
chmod 700 "$root/tmp/viewer-runtime"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
cat >"$work/in-root" <<VIEWER
#!/bin/sh
exec chroot "$root" env -i PATH=/usr/bin:/bin HOME=/tmp/viewer-home XDG_RUNTIME_DIR=/tmp/viewer-runtime \\
  LANG=C.UTF-8 DISPLAY="\$DISPLAY" "\$@"
VIEWER
chmod +x "$work/in-root"
for viewer in gwenview eog; do
  "$source/tests/viewers/shown_upright.sh" /tmp/samples/portrait-cw.pcd "$root/tmp/out/reference/portrait-cw.png" \
    "$work/in-root" "$viewer" || fail "$viewer did not show the portrait pac upright"
done
umount "$root/tmp/.X11-unix"
rm -rf "$root/tmp/viewer-home" "$root/tmp/viewer-runtime" "$root/tmp/.X11-unix"

in_root apt-get purge -y -q "${packages[@]}" >"$work/purge.log" 2>&1 || fail "apt could not purge the packages"
in_root apt-get autoremove --purge -y -q >>"$work/purge.log" 2>&1 || fail "apt could not remove what they brought"
rm -rf "$root/tmp/debs" "$root/tmp/samples" "$root/tmp/out" "$root"/tmp/qt?-read
listing >"$work/after"
left=$(comm -13 "$work/before" "$work/after")
[ -z "$left" ] || fail "purged, but left behind: $(head -n 20 <<<"$left" | tr '\n' ' ')"
gone=$(comm -23 "$work/before" "$work/after")
[ -z "$gone" ] || fail "purged, but took with it: $(head -n 20 <<<"$gone" | tr '\n' ' ')"

[ "$failures" -eq 0 ] || exit 1
echo "package_test: ${#packages[@]} packages built, lintian clean, installed into a fresh root, used, purged clean"
