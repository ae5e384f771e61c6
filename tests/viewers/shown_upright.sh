#!/usr/bin/env bash
# shown_upright.sh PICTURE REFERENCE COMMAND...: starts Xvfb, runs COMMAND with DISPLAY set to
# it (an image viewer opening PICTURE, an image pac, however its caller sets it up), takes
# screenshots until the picture appears, and checks that it is shown upright: REFERENCE, the
# converter's picture of the pac, scaled to the size shown, is found in the screenshot the
# right way up (find_picture.py). Gives up after 30 s.
set -euo pipefail
picture=$1 reference=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 1 -screen 0 1280x900x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "shown_upright: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

"$@" "$picture" >"$work/viewer.log" 2>&1 &
pids+=($!)
verdict=""
for attempt in $(seq 30); do
  sleep 1
  import -display "$DISPLAY" -window root "$work/screen.png" 2>/dev/null || continue
  if verdict=$("$here/find_picture.py" "$work/screen.png" "$reference"); then
    echo "shown_upright: ${!#} shows $(basename "$picture") upright (after ${attempt} s):"
    echo "$verdict"
    exit 0
  fi
done
echo "shown_upright: ${!#} did not show $(basename "$picture") upright in 30 s:" >&2
echo "$verdict" >&2
grep -v -E 'D-Bus|UDisks2|^ "Not connected' "$work/viewer.log" | tail -n 20 >&2
exit 1
