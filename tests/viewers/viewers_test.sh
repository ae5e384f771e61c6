#!/usr/bin/env bash
# viewers_test.sh VIEWER PCD2BMP QT5-PLUGINS LOADER QUERY-LOADERS MIME-PACKAGE SAMPLES: starts a
# real image viewer of Debian's (gwenview, built on Qt 5, through our Qt 5 plugin; eog, built
# on gdk-pixbuf, through our loader and MIME type) on a portrait pac under Xvfb, takes
# screenshots until the picture appears, and checks that it is shown upright: the
# converter's picture, scaled to the size shown, is found in the screenshot the right way up
# (find_picture.py). Exits 77, counted as skipped, where the viewer or Xvfb is missing.
set -euo pipefail
viewer=$1 pcd2bmp=$2 qt5_plugins=$3 loader=$4 query_loaders=$5 mime_package=$6 samples=$7
here=$(cd "$(dirname "$0")" && pwd)
for program in "$viewer" Xvfb import; do
  command -v "$program" >/dev/null || { echo "viewers_test: skipped: no $program (scripts/setup installs it)"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

picture=$samples/portrait-cw.pcd
"$pcd2bmp" -q --resolution base -f png -o "$work/reference" "$picture" >/dev/null 2>&1
Xvfb -displayfd 1 -screen 0 1280x900x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "viewers_test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
# A user of their own: no settings of an earlier run, the plugins of this build.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/data/mime/packages"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$mime_package" "$work/data/mime/packages/"
update-mime-database "$work/data/mime" >/dev/null 2>&1
export XDG_DATA_DIRS=$work/data:/usr/share
export QT_PLUGIN_PATH=$qt5_plugins GDK_PIXBUF_MODULE_FILE=$work/loaders.cache
"$query_loaders" "$loader" >"$GDK_PIXBUF_MODULE_FILE"

"$viewer" "$picture" >"$work/viewer.log" 2>&1 &
pids+=($!)
verdict=""
for attempt in $(seq 30); do
  sleep 1
  import -window root "$work/screen.png" 2>/dev/null || continue
  if verdict=$("$here/find_picture.py" "$work/screen.png" "$work/reference/portrait-cw.png"); then
    echo "viewers_test: $viewer shows the portrait picture upright (after ${attempt} s):"
    echo "$verdict"
    exit 0
  fi
done
echo "viewers_test: $viewer did not show the portrait picture upright in 30 s:" >&2
echo "$verdict" >&2
tail -n 20 "$work/viewer.log" >&2
exit 1
