#!/usr/bin/env bash
# viewers_test.sh VIEWER PCD2BMP QT5-PLUGINS LOADER QUERY-LOADERS MIME-PACKAGE SAMPLES: a real
# image viewer of Debian's (gwenview, built on Qt 5, through the build's Qt 5 plugin; eog,
# built on gdk-pixbuf, through its loader and MIME type) shows a portrait pac upright under
# Xvfb (shown_upright.sh). Exits 77, counted as skipped, where the viewer or Xvfb is missing.
# The packages test shows both through the installed packages, without any setting.
set -euo pipefail
viewer=$1 pcd2bmp=$2 qt5_plugins=$3 loader=$4 query_loaders=$5 mime_package=$6 samples=$7
here=$(cd "$(dirname "$0")" && pwd)
for program in "$viewer" Xvfb import; do
  command -v "$program" >/dev/null || { echo "viewers_test: skipped: no $program (scripts/setup installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

picture=$samples/portrait-cw.pcd
"$pcd2bmp" -q --resolution base -f png -o "$work/reference" "$picture" >/dev/null 2>&1
# A user of their own: no settings of an earlier run, the plugins of this build.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/data/mime/packages"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$mime_package" "$work/data/mime/packages/"
update-mime-database "$work/data/mime" >/dev/null 2>&1
export XDG_DATA_DIRS=$work/data:/usr/share
export QT_PLUGIN_PATH=$qt5_plugins GDK_PIXBUF_MODULE_FILE=$work/loaders.cache
"$query_loaders" "$loader" >"$GDK_PIXBUF_MODULE_FILE"
"$here/shown_upright.sh" "$picture" "$work/reference/portrait-cw.png" "$viewer"
