#!/usr/bin/env bash
# header_facts.sh PROGRAM SAMPLES REAL_HEADER: every field that exiftool, an outside reader of
# image pac headers, reads from a pac equals what pcd2bmp --info --json says of it, for the
# samples, a real scan's header and that header with its copyright, scene-balance and
# firmware-date fields changed. Every field exiftool names must have its counterpart, so a
# field the program leaves out fails here.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
program=$1 samples=$2 real=$3
if ! [ -x /usr/bin/exiftool ]; then
  echo "header_facts: exiftool is not installed (scripts/setup installs it)"
  exit 1
fi
cp "$real" "$work/real.pcd"
cp "$real" "$work/changed.pcd"
ipi=2048
printf '\x01COPYRGHT.TXT' | dd of="$work/changed.pcd" bs=1 seek=$((ipi + 331)) conv=notrunc status=none
printf '\x02' | dd of="$work/changed.pcd" bs=1 seek=$((ipi + 230)) conv=notrunc status=none
printf '19990131' | dd of="$work/changed.pcd" bs=1 seek=$((ipi + 82)) conv=notrunc status=none
printf '\x05\x20' | dd of="$work/changed.pcd" bs=1 seek=$((ipi + 110)) conv=notrunc status=none
files=("$samples"/*.pcd "$work/real.pcd" "$work/changed.pcd")
"$program" --info --json "${files[@]}" >"$work/ours.json" 2>/dev/null
exiftool -n -j -D -PhotoCD:all "${files[@]}" >"$work/theirs.json"
python3 - "$work/ours.json" "$work/theirs.json" <<'PY' || fail "header facts differ from exiftool's"
import json, sys
ours = {f["path"]: f for f in json.load(open(sys.argv[1]))["files"]}
theirs = json.load(open(sys.argv[2]))
sizes = {"base": (768, 512), "4base": (1536, 1024), "16base": (3072, 2048)}
def time(text):  # ours "2001-06-27T05:29:36Z", theirs "2001:06:27 05:29:36+00:00"
    return text.replace("-", ":").replace("T", " ").replace("Z", "+00:00")
def same(a, b):
    try:
        return float(a) == float(b)
    except (TypeError, ValueError):
        return str(a) == str(b)
# exiftool's tags by their ids, the offsets in the header's sector (exiftool -listx).
names = {"7": "format_version", "9": "authoring_release", "11": "magnification", "21": "medium",
         "22": "product_type", "42": "scanner_vendor", "62": "scanner_product", "78": "scanner_firmware_version",
         "82": "scanner_firmware_date", "90": "scanner_serial", "110": "scanner_pixel_size", "112": "workstation_make",
         "132": "character_set", "165": "photofinisher", "228": "scene_balance_revision",
         "230": "scene_balance_command", "325": "scene_balance_film", "331": "copyright_status",
         "332": "copyright_file", "1538": "orientation"}
bad = 0
for entry in theirs:
    path = entry.pop("SourceFile")
    header = ours[path]["header"]
    width, height = sizes[header["highest_level"]]
    if header["orientation"] in (1, 3):
        width, height = height, width
    derived = {"13": time(header["created"]), "17": time(header["modified"]),
               "1538.3": header["compression_class"] - 1, "1538.1": width, "1538.2": height}
    for tag, field in entry.items():
        key, value = str(field["id"]), field["val"]
        mine = derived[key] if key in derived else header.get(names.get(key, "?"), "(missing)")
        if not same(mine, value):
            print(f"{path}: {tag}: exiftool {value!r}, pcd2bmp {mine!r}")
            bad += 1
sys.exit(1 if bad else 0)
PY
# The outputs carry every fact as XMP, in each format that holds metadata.
for format in png tiff jpeg; do
  "$program" -q --resolution base16 -f "$format" "$samples/portrait-cw.pcd" "$work/out.$format" >/dev/null 2>&1
  exiftool -n -j -XMP-photocd:all "$work/out.$format" >"$work/xmp-$format.json"
  python3 - "$work/ours.json" "$work/xmp-$format.json" "$samples/portrait-cw.pcd" <<'PY' || fail "$format: the XMP differs from the header"
import json, sys
header = next(f for f in json.load(open(sys.argv[1]))["files"] if f["path"] == sys.argv[3])["header"]
xmp = {k.lower(): v for k, v in json.load(open(sys.argv[2]))[0].items() if k != "SourceFile"}
# exiftool shows an XMP date in EXIF's form, 2026:01:01 00:00:00Z.
expected = {k: v.replace("-", ":").replace("T", " ") if k in ("created", "modified") else v for k, v in header.items()}
missing = [k for k in expected if k not in xmp]
wrong = [k for k in expected if k in xmp and str(xmp[k]).lower() != str(expected[k]).lower()]
if missing or wrong:
    print("missing", missing, "wrong", [(k, xmp[k], expected[k]) for k in wrong])
    sys.exit(1)
PY
done
check "files compared" "5" "$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' "$work/theirs.json")"
[ "$failures" -eq 0 ] && echo "header_facts: every field exiftool reads equals pcd2bmp's"
exit $((failures > 0))
