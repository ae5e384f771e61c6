#!/usr/bin/env bash
# program_cases.sh PROGRAM SAMPLES native|windows DISC_WRITE: the behaviour both pcd2bmp
# programs share (DISC_WRITE: the raw image writer that the disc images' cases use),
# run from a Unix shell against PROGRAM: the native program, or scripts/pcd2bmp-wine, which
# runs the Windows program under Wine. One table of cases for both: usage errors, the warnings
# of options that do nothing, the failures' reasons, existing outputs, folders and discs,
# folders made, the names listed (the user's own paths, any characters, LF line ends, or NULs
# with --print0, so that `pcd2bmp -o out *.pcd | xargs ls` works), the level setting, the
# progress bar, and a SIGINT (the shell's Ctrl-C; Wine hands it to the program as a Ctrl-C
# event) that stops a batch with status 130, the summary and no temporary file left, and the
# batch resumed with -n. Where the systems' names differ, the table gives each program's
# result.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
# Absolute, for the cases run from folders of their own.
pcd2bmp=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") samples=$(cd "$2" && pwd) kind=$3 disc_write=$4
# run ARGS...: runs the program in $work/run with the given arguments; sets status, and
# $work/out and $work/err hold what it wrote, the summary's time taken out of err.
run() {
  (cd "$work/run" && "$pcd2bmp" "$@") >"$work/out" 2>"$work/err.raw"
  status=$?
  sed -E 's/ (in|after) [0-9]+\.[0-9]{3} s$//' "$work/err.raw" >"$work/err"
}
unset PCDLIB_RESOLUTION
mkdir "$work/run"
cd "$work/run"
for name in a b фото 写真; do cp "$samples/landscape.pcd" "$work/$name.pcd"; done
cp "$samples/landscape.pcd" landscape.pcd
printf 'just text\n' >text.pcd
# A disc's overview file starts with its own signature; this one counts no thumbnails.
{ printf 'PCD_OPA'; head -c 8192 /dev/zero; } >overview.pcd
head -c 5000 landscape.pcd >short.pcd
printf 'x' >file

# Usage errors: the reason, status 2, and nothing written.
while IFS='|' read -r reason args; do
  read -r -a argv <<<"$args"
  run "${argv[@]}"
  check "status of [$args]" 2 "$status"
  check "message of [$args]" "pcd2bmp: $reason
Try 'pcd2bmp --help'." "$(cat "$work/err")"
  check "output of [$args]" "" "$(cat "$work/out")"
  check "files after [$args]" "file landscape.pcd overview.pcd short.pcd text.pcd" "$(ls | tr '\n' ' ' | sed 's/ $//')"
done <<'CASES'
no input file|
unknown option --bogus|--bogus landscape.pcd
-j takes a number of threads from 1 to 64|-j0 landscape.pcd
--jobs takes a number of threads from 1 to 64|--jobs=65 landscape.pcd
--strip takes a number of rows from 1 to 32767|--strip 0 landscape.pcd
-f takes bmp, png, tiff or jpeg|-f landscape.pcd
--force and --skip-existing exclude each other|--force -n landscape.pcd
file: not a folder|-o file landscape.pcd
b.bmp: an output name goes after a single input (or use -o DIR)|landscape.pcd a.pcd b.bmp
--resolution takes one of base16, base4, base, 4base, 16base, max|--resolution 64base landscape.pcd
--highlights takes one of keep, clip, full|--highlights bright landscape.pcd
--colour takes one of srgb, adobe-rgb, prophoto, linear|--colour rec2020 landscape.pcd
--white takes one of d65, d50|--white=d55 landscape.pcd
--exposure takes a number of EV from -3 to +3|--exposure 3.5 landscape.pcd
--exposure takes a number of EV from -3 to +3|--exposure +1e0 landscape.pcd
--subsampling takes 444, 422 or 420|--subsampling 411 landscape.pcd
--quality takes a JPEG quality from 1 to 100|--quality 0 landscape.pcd
--depth takes 8 or 16 (bits a channel)|--depth 12 landscape.pcd
--depth 16 needs PNG or TIFF outputs: BMP holds 8 bits a channel|--depth 16 landscape.pcd
--depth 16 needs PNG or TIFF outputs: JPEG holds 8 bits a channel|--depth=16 landscape.pcd out.jpg
./landscape.bmp: more than one input would be written to it|-o . landscape.pcd ./landscape.pcd
out.webp: .webp names no format pcd2bmp writes (.bmp, .png, .tif, .tiff, .jpg, .jpeg); -f FORMAT writes one under any name|landscape.pcd out.webp
-q and --progress exclude each other|-q --progress landscape.pcd
CASES
PCDLIB_RESOLUTION=bogus run landscape.pcd
check "an unknown level in the environment" "pcd2bmp: PCDLIB_RESOLUTION=bogus is no level: use one of base16, base4, base, 4base, 16base, max
Try 'pcd2bmp --help'." "$(cat "$work/err")"
check "its status" 2 "$status"
PCDLIB_HIGHLIGHTS=bright run landscape.pcd
check "an unknown rendering in the environment" "pcd2bmp: PCDLIB_HIGHLIGHTS=bright is no rendering: use one of keep, clip, full
Try 'pcd2bmp --help'." "$(cat "$work/err")"
check "its status" 2 "$status"
PCDLIB_COLOUR=cmyk run landscape.pcd
check "an unknown space in the environment" "2 pcd2bmp: PCDLIB_COLOUR=cmyk is no colour space: use one of srgb, adobe-rgb, prophoto, linear" \
  "$status $(head -1 "$work/err")"
PCDLIB_WHITE=d55 run landscape.pcd
check "an unknown white in the environment" "2 pcd2bmp: PCDLIB_WHITE=d55 is no white: use one of d65, d50" \
  "$status $(head -1 "$work/err")"
PCDLIB_EXPOSURE=bright run landscape.pcd
check "an unknown exposure in the environment" \
  "2 pcd2bmp: PCDLIB_EXPOSURE=bright is no exposure: use a number of EV from -3 to +3" "$status $(head -1 "$work/err")"

# A damaged file (16Base cut short) converts with its warning, counted in the summary; with
# --strict it fails, unwritten. A batch whose outputs exist says so in one line.
head -c $(($(stat -c %s landscape.pcd) - 300000)) landscape.pcd >cut.pcd
run -q -j 1 -o warned landscape.pcd cut.pcd
check "a warned file converted" "0 2 converted (1 with warnings), 0 failed" "$status $(tail -1 "$work/err")"
grep -q '^pcd2bmp: cut.pcd: warning: 16base is damaged: ' "$work/err" || fail "no warning: $(cat "$work/err")"
run -q -j 1 --strict -o strict landscape.pcd cut.pcd
check "--strict" "1 pcd2bmp: cut.pcd: not written: --strict refuses a file with a warning
1 converted, 1 failed" "$status $(tail -2 "$work/err")"
check "--strict's outputs" "landscape.bmp" "$(ls strict)"
run -q -j 1 -o warned landscape.pcd cut.pcd
check "outputs that exist, in one line" "1 pcd2bmp: 2 outputs exist already: -n skips them, --force replaces them
0 converted, 2 failed" "$status $(tail -2 "$work/err")"
rm -rf cut.pcd warned strict

# A disc in one command: its root, its PHOTO_CD folder or its IMAGES folder, names in any
# letter case; its image pacs in name order and its overview, whose thumbnails stand as their
# pictures do, nothing else of the disc; the outputs in the current folder or -o DIR, never on
# the disc. A folder without image pacs fails that input alone.
mkdir -p disc/Photo_CD/IMAGES disc/Photo_CD/CDI empty
cp "$samples/portrait-cw.pcd" disc/Photo_CD/IMAGES/IMG0002.PCD
cp landscape.pcd disc/Photo_CD/IMAGES/img0001.pcd
printf 'PCD_OPA\0\0\0\0\2' >disc/Photo_CD/OVERVIEW.PCD
head -c $((10240 - 12 + 2 * 36864)) /dev/zero >>disc/Photo_CD/OVERVIEW.PCD
printf 'not a picture' >disc/Photo_CD/INFO.PCD
cp short.pcd disc/Photo_CD/CDI/PLAYER.PCD
printf 'x' >disc/Photo_CD/IMAGES/readme.txt
mkdir from-root && (cd from-root && "$pcd2bmp" -q -j 1 --resolution base ../disc >../disc.out 2>../disc.err)
check "a disc's root" "0 img0001.bmp IMG0002.bmp OVERVIEW.bmp" "$? $(tr '\n' ' ' <disc.out | sed 's/ $//')"
check "its outputs" "IMG0002.bmp OVERVIEW.bmp img0001.bmp" "$(ls from-root | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
# The overview's thumbnails stand as their pictures do: IMG0002 is a portrait, so the cells
# are square and the sheet of two is 432 x 244, not 432 x 180.
check "the contact sheet's size" "432 244" "$(od -An -tu4 -j18 -N8 from-root/OVERVIEW.bmp | xargs)"
run -q -j 1 --resolution base -o from-photo-cd disc/Photo_CD
check "its PHOTO_CD folder" "0 3" "$status $(ls from-photo-cd | wc -l)"
run -q -j 1 --resolution base -o from-images disc/Photo_CD/IMAGES/
check "its IMAGES folder, with the overview beside it" "0 IMG0002.bmp OVERVIEW.bmp img0001.bmp" \
  "$status $(ls from-images | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
check "nothing written on the disc" "CDI IMAGES INFO.PCD OVERVIEW.PCD" \
  "$(ls disc/Photo_CD | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
rm from-images/IMG0002.bmp
run -q -n -j 1 --resolution base -o from-images disc
check "a disc resumed" "0 from-images/IMG0002.bmp" "$status $(cat "$work/out")"
# A folder without image pacs fails that input alone, as a missing file does.
run -q -j 1 --resolution base16 -o with-empty landscape.pcd empty ../a.pcd
check "a folder without image pacs" "1 pcd2bmp: empty: a folder that holds no image pac
2 converted, 1 failed" "$status $(cat "$work/err")"
check "the others converted" "a.bmp landscape.bmp" "$(ls with-empty | tr '\n' ' ' | sed 's/ $//')"
# --info takes the disc as conversion does, and the same failing folder.
run --info --resolution base disc empty
check "--info on a disc" "1 disc/Photo_CD/IMAGES/img0001.pcd: 768 x 512|disc/Photo_CD/IMAGES/IMG0002.PCD: 512 x 768|disc/Photo_CD/OVERVIEW.PCD: 432 x 244|" \
  "$status $(grep '^disc' "$work/out" | tr '\n' '|')"
check "--info on an empty folder" "pcd2bmp: empty: a folder that holds no image pac
1 of 4 files could not be read" "$(cat "$work/err")"
rm -rf disc empty from-root from-photo-cd from-images with-empty disc.out disc.err

# Disc images: an ISO by genisoimage, raw MODE2/2352 sectors by our writer with and without a
# CUE sheet, and the raw sectors under an .iso name, each stand for the disc folder they
# were made from, and give its files byte for byte; one image writes into -o DIR itself,
# several discs each into a subfolder named after it.
mkdir -p pcdisc/PHOTO_CD/IMAGES images
cp landscape.pcd pcdisc/PHOTO_CD/IMAGES/IMG0001.PCD
cp "$samples/portrait-cw.pcd" pcdisc/PHOTO_CD/IMAGES/IMG0002.PCD
{ printf 'PCD_OPA\0\0\0\0\2'; head -c $((10240 - 12 + 2 * 36864)) /dev/zero; } >pcdisc/PHOTO_CD/OVERVIEW.PCD
genisoimage -quiet -xa -V PCD_CASES -o images/disc.iso pcdisc
"$disc_write" images/disc.bin images/disc.iso@0
printf 'FILE "disc.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n' >images/disc.cue
cp images/disc.bin images/raw.iso
run -q -j 1 -o folder-out pcdisc
check "the disc folder" "0 3" "$status $(ls folder-out | wc -l)"
for image in disc.iso disc.bin disc.cue raw.iso; do
  run -q -j 2 -o "from-$image" "images/$image"
  check "$image converted" "0 IMG0001.bmp IMG0002.bmp OVERVIEW.bmp" "$status $(ls "from-$image" | tr '\n' ' ' | sed 's/ $//')"
  for file in IMG0001.bmp IMG0002.bmp OVERVIEW.bmp; do
    cmp -s "folder-out/$file" "from-$image/$file" || fail "$image: $file differs from the folder's"
  done
done
run -q -j 1 -o listed images/disc.bin images/disc.cue
# The BIN that the sheet names is the sheet's disc.
check "a picture's name in an image" "listed/IMG0001.bmp listed/IMG0002.bmp listed/OVERVIEW.bmp" \
  "$(tr '\n' ' ' <"$work/out" | sed 's/ $//')"
for format in png tiff jpeg; do
  run -q -j 2 -f "$format" --resolution base -o "folder-$format" pcdisc
  run -q -j 2 -f "$format" --resolution base -o "image-$format" images/disc.cue
  for file in "folder-$format"/*; do
    cmp -s "$file" "image-$format/${file##*/}" || fail "$format: ${file##*/} differs from the folder's"
  done
done
run -q -j 2 --resolution base -o several pcdisc images/disc.cue
check "several discs, each in its subfolder" "0 disc/IMG0001.bmp disc/IMG0002.bmp disc/OVERVIEW.bmp pcdisc/IMG0001.bmp pcdisc/IMG0002.bmp pcdisc/OVERVIEW.bmp" \
  "$status $(cd several && find . -type f ! -name .pcd2bmp-sources | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
rm several/disc/IMG0002.bmp
run -q -n -j 1 --resolution base -o several pcdisc images/disc.cue
check "several discs resumed" "0 several/disc/IMG0002.bmp
5 skipped" "$status $(cat "$work/out")
$(sed -n 's/.*converted, \(.*\), 0 failed$/\1/p' "$work/err")"

# The same disc as an ISO and as a BIN/CUE is converted once, with a note; a disc and an
# output name is a usage error that says why.
run -q -j 1 -o twice images/disc.iso images/disc.cue
check "one disc in two forms" "0 pcd2bmp: note: images/disc.cue holds the same disc as images/disc.iso (volume PCD_CASES): converted once, from images/disc.iso
3 converted, 0 failed" "$status $(cat "$work/err")"
check "its outputs" "IMG0001.bmp IMG0002.bmp OVERVIEW.bmp" "$(ls twice | tr '\n' ' ' | sed 's/ $//')"
run images/disc.cue out.png
check "a disc and an output name" "2 pcd2bmp: out.png: a disc stands for many pictures, which one output name cannot take (-o DIR writes them into a folder)" \
  "$status $(head -1 "$work/err")"
# Another disc, whose IMG0001 is another picture.
mkdir -p otherdisc/PHOTO_CD/IMAGES
cp "$samples/portrait-ccw.pcd" otherdisc/PHOTO_CD/IMAGES/IMG0001.PCD
genisoimage -quiet -xa -V PCD_OTHER -o images/other.iso otherdisc
# A box of discs converted one disc a run into one folder with -n: the second disc's IMG0001
# is neither skipped nor written over the first's, and the run says so.
run -q -n -j 1 -o box-one-folder images/disc.iso
run -q -n -j 1 -o box-one-folder images/other.iso
check "another disc into the same folder" "1 pcd2bmp: images/other.iso/PHOTO_CD/IMAGES/IMG0001.PCD: box-one-folder/IMG0001.bmp exists already, written from another picture (another disc's?): it is kept, and this one is not written (--force replaces it; -o DIR of its own keeps both)
0 converted, 1 failed" "$status $(cat "$work/err")"
cmp -s folder-out/IMG0001.bmp box-one-folder/IMG0001.bmp || fail "the first disc's IMG0001 was replaced"
run -q -n -j 1 -o box-one-folder images/disc.iso
check "the first disc resumed" "0 0 converted, 3 skipped, 0 failed" "$status $(cat "$work/err")"
# A folder of disc images is a box: each image a disc in a subfolder of its own, the folder's
# image pacs its own disc, the rest named as left.
mkdir box
cp images/disc.iso box/wedding.iso
cp images/other.iso box/holiday.iso
cp landscape.pcd box/loose.pcd
printf 'notes\n' >box/notes.txt
run -q -j 1 --resolution base16 -o boxed box
check "a box" "0 pcd2bmp: note: box: took 1 image pac and the disc images holiday.iso and wedding.iso; left notes.txt, neither image pacs nor disc images
5 converted, 0 failed" "$status $(cat "$work/err")"
check "a box's outputs" "box/loose.bmp holiday/IMG0001.bmp wedding/IMG0001.bmp wedding/IMG0002.bmp wedding/OVERVIEW.bmp" \
  "$(cd boxed && find . -type f ! -name .pcd2bmp-sources | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
rm box/loose.pcd
run -q -j 1 --resolution base16 -o boxed-images box
check "a box of images alone" "0 wedding" "$status $(ls boxed-images | sed -n 2p)"
rm box/*.iso
run -q -j 1 -o boxed-nothing box
check "a box without discs" "1 pcd2bmp: box: a folder that holds no image pac" "$status $(sed -n 1p "$work/err")"
rm -rf box boxed boxed-images twice box-one-folder otherdisc

# --manifest: the record of a disc's conversion beside its outputs, each digest as sha256sum
# gives it, the picture's bytes as the disc folder's file, the image's size and digest.
run -q -j 2 --manifest --resolution base16 -o manifested images/disc.cue
check "--manifest's run" "0" "$status"
python3 - manifested/pcd2bmp-manifest.json pcdisc images/disc.bin <<'PY' || fail "the manifest does not hold what the run did"
import hashlib, json, os, sys
manifest = json.load(open(sys.argv[1]))
digest = lambda path: hashlib.sha256(open(path, "rb").read()).hexdigest()
assert manifest["program"].startswith("pcd2bmp "), manifest["program"]
[source] = manifest["sources"]
files = {f["path"]: f for f in source["files"]}
assert files[sys.argv[3]]["size"] == os.path.getsize(sys.argv[3]) and files[sys.argv[3]]["sha256"] == digest(sys.argv[3]), files
assert [p["output"] for p in manifest["pictures"]] == ["manifested/IMG0001.bmp", "manifested/IMG0002.bmp", "manifested/OVERVIEW.bmp"]
for picture in manifest["pictures"]:
    name = picture["path"].split("/PHOTO_CD/")[1]
    assert picture["sha256"] == digest(os.path.join(sys.argv[2], "PHOTO_CD", name)), picture
    assert picture["output_sha256"] == digest(picture["output"]) and picture["outcome"] == "converted", picture
    assert picture["sectors"]["checked"] == (picture["size"] + 2047) // 2048 and picture["lba"] > 0, picture
assert manifest["sectors"]["checked"] == sum(p["sectors"]["checked"] for p in manifest["pictures"])
PY

# --bag: -o DIR as a BagIt bag by RFC 8493's rules, both manifests as sha256sum -c reads them
# inside the bag; --verify checks it again and names every file changed, added or gone.
run -q -j 2 --bag --resolution base16 -o bagged images/disc.cue
check "--bag's run" "0" "$status"
check "the bag's declaration" "BagIt-Version: 1.0
Tag-File-Character-Encoding: UTF-8" "$(cat bagged/bagit.txt)"
oxum="$(find bagged/data -type f -printf '%s\n' | awk '{ s += $1 } END { print s }').$(find bagged/data -type f | wc -l)"
check "the bag's Payload-Oxum" "Payload-Oxum: $oxum" "$(grep '^Payload-Oxum: ' bagged/bag-info.txt)"
grep -Eq '^Bagging-Date: [0-9]{4}-[0-9]{2}-[0-9]{2}$' bagged/bag-info.txt || fail "no Bagging-Date in bag-info.txt"
check "the payload's manifest" "$(cd bagged && find data -type f | LC_ALL=C sort)" "$(sed 's/^[0-9a-f]\{64\}  //' bagged/manifest-sha256.txt | LC_ALL=C sort)"
check "the tag manifest" "bag-info.txt bagit.txt manifest-sha256.txt" "$(sed 's/^[0-9a-f]\{64\}  //' bagged/tagmanifest-sha256.txt | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
(cd bagged && sha256sum --quiet -c manifest-sha256.txt && sha256sum --quiet -c tagmanifest-sha256.txt) || fail "sha256sum -c refuses the bag"
check "the bag's pictures" "bagged/data/IMG0001.bmp bagged/data/IMG0002.bmp bagged/data/OVERVIEW.bmp" "$(LC_ALL=C sort "$work/out" | tr '\n' ' ' | sed 's/ $//')"
run --verify bagged
check "a sound bag verified" "0 8 files checked, 0 differences" "$status $(cat "$work/err")"
printf 'x' >>bagged/data/IMG0001.bmp
rm bagged/data/IMG0002.bmp
: >bagged/data/extra.txt
run --verify bagged
check "a changed bag verified" "1 bagged/data/IMG0001.bmp: changed
bagged/data/IMG0002.bmp: gone
bagged/data/extra.txt: added: in data/ but in no manifest
8 files checked, 3 differences" "$status $(sed 's/: changed: .*/: changed/; s/: gone (.*/: gone/' "$work/out")
$(cat "$work/err")"
run --verify images
check "no bag" "1 pcd2bmp: images: no bag (no bagit.txt that names its version)" "$status $(head -1 "$work/err")"

# Files of a disc whose outputs would share a name are all converted: the later one gets a
# name of its own, and a warning names both; the disc's overview keeps OVERVIEW.bmp. Names
# the reader makes equal ('?' and '*' become '_') are two pictures still.
mkdir -p clash/PHOTO_CD/IMAGES clashing/PHOTO_CD/IMAGES
cp pcdisc/PHOTO_CD/IMAGES/IMG0001.PCD clash/PHOTO_CD/IMAGES/
cp pcdisc/PHOTO_CD/OVERVIEW.PCD clash/PHOTO_CD/
{ printf 'PCD_OPA\0\0\0\0\1'; head -c $((10240 - 12 + 36864)) /dev/zero; } >clash/PHOTO_CD/IMAGES/OVERVIEW.PCD
run -q -j 1 --resolution base -o clash-out clash
check "IMAGES/OVERVIEW.PCD beside the overview" "0 pcd2bmp: warning: clash/PHOTO_CD/IMAGES/OVERVIEW.PCD: written to clash-out/OVERVIEW-2.bmp, since clash/PHOTO_CD/OVERVIEW.PCD's output has its name
3 converted, 0 failed" "$status $(cat "$work/err")"
run -q clash/PHOTO_CD/OVERVIEW.PCD clash-overview.bmp
cmp -s clash-out/OVERVIEW.bmp clash-overview.bmp || fail "OVERVIEW.bmp is not the disc's overview"
cp landscape.pcd 'clashing/PHOTO_CD/IMAGES/IMG?0001.PCD'
cp "$samples/portrait-cw.pcd" 'clashing/PHOTO_CD/IMAGES/IMG*0001.PCD'
genisoimage -quiet -relaxed-filenames -o images/clashing.iso clashing 2>/dev/null
run -q -j 1 --resolution base -o clashing-out images/clashing.iso
check "names made equal on a disc" "0 pcd2bmp: warning: images/clashing.iso/PHOTO_CD/IMAGES/IMG_0001.PCD (2): written to clashing-out/IMG_0001-2.bmp, since images/clashing.iso/PHOTO_CD/IMAGES/IMG_0001.PCD's output has its name
2 converted, 0 failed" "$status $(cat "$work/err")"
cmp -s clashing-out/IMG_0001.bmp clashing-out/IMG_0001-2.bmp && fail "two pictures of one name gave the same output"
rm -rf clash clash-out clash-overview.bmp clashing clashing-out images/clashing.iso

# Damage: one wrong byte in a picture's sector is mended, the picture as the folder's, with a
# note naming the image, the picture and the count; a sector zeroed is lost, with a warning.
# --strict judges the result: it writes the mended picture, byte for byte the folder's, and
# refuses the lost one.
lba=$(isoinfo -l -i images/disc.iso | sed -n 's/.*\[ *\([0-9]*\) [0-9]*\] *IMG0001.PCD;1 *$/\1/p')
cp images/disc.bin images/mended.bin
printf '\xff' | dd of=images/mended.bin bs=1 seek=$((lba * 2352 + 24 + 5000)) conv=notrunc status=none
cp images/disc.bin images/lost.bin
dd if=/dev/zero of=images/lost.bin bs=2352 seek=$((lba + 600)) count=1 conv=notrunc status=none
run -q -j 1 -o mended images/mended.bin
check "a mended sector" "0 pcd2bmp: images/mended.bin/PHOTO_CD/IMAGES/IMG0001.PCD: note: 1 of the disc image's sectors mended from their parity: the picture is whole
3 converted, 0 failed" "$status $(cat "$work/err")"
cmp -s folder-out/IMG0001.bmp mended/IMG0001.bmp || fail "the mended picture differs from the folder's"
run -q -j 1 -o lost images/lost.bin
check "a lost sector" "0 pcd2bmp: images/lost.bin/PHOTO_CD/IMAGES/IMG0001.PCD: warning: the disc image's sectors: 0 mended, 1 lost" \
  "$status $(head -1 "$work/err" | sed 's/; 16base is damaged.*//')"
run -q -j 1 --strict -o strict-mended images/mended.bin
check "--strict and a mended sector" "0 3 converted, 0 failed" "$status $(sed -n 2p "$work/err")"
cmp -s folder-out/IMG0001.bmp strict-mended/IMG0001.bmp || fail "--strict: the mended picture differs from the folder's"
run -q -j 1 --strict -o strict-disc images/lost.bin
check "--strict and a lost sector" "1 pcd2bmp: images/lost.bin/PHOTO_CD/IMAGES/IMG0001.PCD: not written: --strict refuses a file with a warning" \
  "$status $(sed -n 2p "$work/err")"
check "--strict's outputs" "IMG0002.bmp OVERVIEW.bmp" "$(ls strict-disc | tr '\n' ' ' | sed 's/ $//')"

# A picture inside an image is an input of its own, by the path the messages print (in any
# letter case): converted to a name of its own, or shown; --pictures takes some pictures of
# each disc; --extract takes the original files out, a mended one byte for byte the folder's.
run -q images/mended.bin/PHOTO_CD/IMAGES/IMG0002.PCD one.bmp
check "a picture of an image by its path" "0" "$status"
cmp -s folder-out/IMG0002.bmp one.bmp || fail "the picture named by its path differs from the folder's"
run --info images/disc.cue/photo_cd/images/img0002.pcd
check "--info on a picture of an image" "0 images/disc.cue/photo_cd/images/img0002.pcd: 2048 x 3072" "$status $(sed -n 3p "$work/out")"
run -q images/disc.cue/PHOTO_CD/IMAGES/IMG0009.PCD
check "a picture the disc lacks" "1 pcd2bmp: images/disc.cue/PHOTO_CD/IMAGES/IMG0009.PCD: no picture of that name on the disc" "$status $(head -1 "$work/err")"
run -q -j 1 --pictures 2 -o some images/disc.cue
check "--pictures" "0 some/IMG0002.bmp some/OVERVIEW.bmp" "$status $(tr '\n' ' ' <"$work/out" | sed 's/ $//')"
run -q --pictures 3-1 images/disc.cue
check "--pictures, a range backwards" "2" "$status"
run -q -j 1 --extract -o extracted images/mended.bin
check "--extract" "0 extracted/PHOTO_CD/IMAGES/IMG0001.PCD extracted/PHOTO_CD/IMAGES/IMG0002.PCD extracted/PHOTO_CD/OVERVIEW.PCD" \
  "$status $(tr '\n' ' ' <"$work/out" | sed 's/ $//')"
for file in IMAGES/IMG0001.PCD IMAGES/IMG0002.PCD OVERVIEW.PCD; do
  cmp -s "pcdisc/PHOTO_CD/$file" "extracted/PHOTO_CD/$file" || fail "--extract: $file differs from the disc's"
done
run -q -j 1 --strict --extract -o extracted-lost images/lost.bin
check "--extract --strict and a lost sector" "1 pcd2bmp: images/lost.bin/PHOTO_CD/IMAGES/IMG0001.PCD: warning: the disc image's sectors: 0 mended, 1 lost" \
  "$status $(head -1 "$work/err")"
check "--extract --strict's files" "IMG0002.PCD" "$(ls extracted-lost/PHOTO_CD/IMAGES)"
rm -rf one.bmp some extracted extracted-lost

# An image of a later session alone converts what it holds and names what it lacks; --strict
# refuses it, writing nothing.
mkdir -p later/PHOTO_CD/IMAGES
cp "$samples/portrait-ccw.pcd" later/PHOTO_CD/IMAGES/IMG0003.PCD
start=$(( $(stat -c %s images/disc.iso) / 2048 + 11400 ))
genisoimage -quiet -xa -V PCD_CASES -C 0,$start -M images/disc.iso -o images/later.iso later 2>/dev/null
run -q -j 1 -o later-out images/later.iso
check "a later session alone" "0 pcd2bmp: images/later.iso: warning: IMG0001.PCD, IMG0002.PCD and OVERVIEW.PCD are not in this image (an earlier session's, or past its end)
1 converted, 0 failed" "$status $(cat "$work/err")"
check "its output" "IMG0003.bmp" "$(ls later-out)"
run -q -j 1 --strict -o later-strict images/later.iso
check "a later session alone, --strict" "1 pcd2bmp: images/later.iso: not converted: IMG0001.PCD, IMG0002.PCD and OVERVIEW.PCD are not in this image (an earlier session's, or past its end); --strict refuses an incomplete disc" \
  "$status $(cat "$work/err")"
[ ! -e later-strict ] || fail "--strict wrote outputs of an incomplete disc"

# Bad images: the sheet's line, the missing file, the image without a Photo CD tree.
printf 'FILE "disc.bin" BINARY\n  TRACK 01 MODE9/2352\n' >images/bad.cue
printf 'FILE "gone.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n' >images/gone.cue
mkdir -p plain/DOCS && printf 'text' >plain/DOCS/README.TXT
genisoimage -quiet -o images/plain.iso plain
for case in "bad.cue|pcd2bmp: images/bad.cue: line 2: a TRACK line that is not TRACK nn MODE" \
            "gone.cue|pcd2bmp: images/gone.cue: line 1: the FILE images/gone.bin cannot be read: ..." \
            "plain.iso|pcd2bmp: images/plain.iso: holds no PHOTO_CD/IMAGES folder"; do
  run -q -o bad "images/${case%%|*}"
  check "${case%%|*}" "1 ${case#*|}
0 converted, 1 failed" "$status $(sed 's/\(cannot be read: \).*/\1.../' "$work/err")"
done
[ ! -e bad ] || fail "a bad image made its output folder"
# A bad image fails alone: the other inputs are still converted.
run -q -j 1 --resolution base16 -o beside-bad images/plain.iso landscape.pcd
check "a bad image among others" "1 pcd2bmp: images/plain.iso: holds no PHOTO_CD/IMAGES folder
1 converted, 1 failed" "$status $(cat "$work/err")"
check "the others' outputs" "landscape.bmp" "$(ls beside-bad)"

# --info on an image: its layout, sessions, volume and files with their damage.
run --info images/mended.bin
check "--info on an image" "images/mended.bin: a disc image, raw image
  track 1: MODE2/2352, session 1, from LBA 0, $(( $(stat -c %s images/disc.bin) / 2352 )) sectors in images/mended.bin
  session 1: from LBA 0, its tree holds 2 pictures: the disc" "$(sed -n 3,5p "$work/out")"
check "--info's volume" "  volume PCD_CASES, created" "$(sed -n 6p "$work/out" | cut -c1-27)"
check "--info's files" "  PHOTO_CD/IMAGES/IMG0001.PCD: $(stat -c %s landscape.pcd) bytes at LBA $lba, the disc image's sectors: 1 mended, 0 lost; the decoder finds it whole" \
  "$(sed -n 7p "$work/out")"
check "--info's overview" "the overview, 83968 bytes" "$(sed -n 9p "$work/out" | sed 's/.*OVERVIEW.PCD: \(.*\) at LBA.*/\1/')"
# An ISO keeps no EDC: --info says so, and what the decoder finds. A data disc without a
# Photo CD tree shows its layout and volume beside the reason.
cp images/disc.iso images/damaged.iso
dd if=/dev/zero of=images/damaged.iso bs=2048 seek=$((lba + 900)) count=40 conv=notrunc status=none
run --info images/damaged.iso
check "--info on an ISO" "  PHOTO_CD/IMAGES/IMG0001.PCD: $(stat -c %s landscape.pcd) bytes at LBA $lba, its sectors cannot be checked (2048-byte sectors keep no EDC); the decoder finds 16base is damaged:" \
  "$(grep "^  PHOTO_CD/IMAGES/IMG0001" "$work/out" | sed 's/\(is damaged:\).*/\1/')"
run --info images/plain.iso
check "--info on a data disc" "1 images/plain.iso: a disc image, ISO image|  track 1: MODE1/2048|  session 1: from LBA 0, its tree holds no PHOTO_CD/IMAGES folder: the disc|  volume CDROM|pcd2bmp: images/plain.iso: holds no PHOTO_CD/IMAGES folder" \
  "$status $(sed -n '3,6p' "$work/out" | sed 's/, session 1, from.*//; s/, created.*//' | tr '\n' '|')$(head -1 "$work/err")"

# A damaged directory record loses no picture in silence: the disc's numbering names it, and
# --strict refuses the disc.
cp images/disc.iso images/tree.iso
at=$(grep -obUa 'IMG0002.PCD;1' images/tree.iso | head -1 | cut -d: -f1)
printf '\xff' | dd of=images/tree.iso bs=1 seek=$((at - 1)) conv=notrunc status=none
run -q -j 1 -o tree images/tree.iso
check "a damaged tree" "0 pcd2bmp: images/tree.iso: warning: IMG0002.PCD is missing from the disc's tree, whose folder is damaged: the overview has 2 thumbnails
2 converted, 0 failed" "$status $(cat "$work/err")"
run -q -j 1 --strict -o tree-strict images/tree.iso
check "a damaged tree, --strict" "1 pcd2bmp: images/tree.iso: not converted: IMG0002.PCD is missing from the disc's tree, whose folder is damaged: the overview has 2 thumbnails; --strict refuses an incomplete disc" \
  "$status $(cat "$work/err")"

# Sheets as dumping tools write them: names in another letter case or as a Windows path of
# the BIN beside the sheet, the wrong mode, an AUDIO track's file missing (a warning;
# --strict refuses), a name outside the sheet's folder (refused). Files that are no disc
# image the pictures' reader takes say what they are.
mkdir -p sheets && cp images/disc.bin "sheets/Holiday 1994 (Track 1).bin"
while IFS='|' read -r name sheet expected; do
  printf "$sheet" >"sheets/$name"
  run -q -j 1 --resolution base16 -o "sheet-$name" "sheets/$name"
  # The system's words for a missing file differ between the programs.
  check "a sheet: $name" "$expected" \
    "$status $(sed -E 's/((beside the sheet|of audio cannot be read): ).*/\1.../' "$work/err" | tr '\n' '|' | sed 's/|$//')"
done <<'CASES'
case.cue|FILE "HOLIDAY 1994 (TRACK 1).BIN" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n|0 3 converted, 0 failed
windows.cue|FILE "C:\\\\Users\\\\me\\\\Discs\\\\Holiday 1994 (Track 1).bin" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n|0 3 converted, 0 failed
mode.cue|FILE "Holiday 1994 (Track 1).bin" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n|0 pcd2bmp: sheets/mode.cue: warning: line 2: the sheet says MODE1/2352, but the sectors are Mode 2: read as MODE2/2352|3 converted, 0 failed
audio.cue|FILE "Holiday 1994 (Track 1).bin" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\nFILE "music.bin" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n|0 pcd2bmp: sheets/audio.cue: warning: line 4: the FILE music.bin of audio cannot be read: ...|3 converted, 0 failed
outside.cue|FILE "../../../etc/passwd" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n|1 pcd2bmp: sheets/outside.cue: line 1: the FILE ../../../etc/passwd cannot be read: a name outside the sheet's folder, which is not read; tried sheets/passwd beside the sheet: ...|0 converted, 1 failed
random.cue|\xa7\x01\x02 not a sheet|1 pcd2bmp: sheets/random.cue: not a disc image|0 converted, 1 failed
empty.iso||1 pcd2bmp: sheets/empty.iso: an empty file|0 converted, 1 failed
disc.toc|CD_ROM_XA\nTRACK MODE2_RAW\nDATAFILE "disc.bin"\n|1 pcd2bmp: sheets/disc.toc: a cdrdao TOC sheet, which is not supported: a CUE sheet of its files is (toc2cue writes one)|0 converted, 1 failed
CASES
run -q -j 1 --strict -o audio-strict sheets/audio.cue
check "an AUDIO track's file missing, --strict" "1 pcd2bmp: sheets/audio.cue: not converted: line 4: the FILE music.bin of audio cannot be read: ...; --strict refuses an incomplete disc" \
  "$status $(sed -E 's/(of audio cannot be read: ).*(; --strict)/\1...\2/' "$work/err")"
# A FIFO blocks no program: given itself, behind a symlink, or named by a sheet. (Under Wine
# the Windows program finds no file by the name and leaves it to the module, whose words
# wrap the reason.)
mkfifo sheets/pipe.bin sheets/pipe.pcd && ln -s pipe.bin sheets/link.bin
printf 'FILE "pipe.bin" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n' >sheets/pipe.cue
while IFS='|' read -r input expected; do
  (cd "$work/run" && timeout 20 "$pcd2bmp" -q -o fifo "$input") >"$work/out" 2>"$work/err"
  check "a FIFO: $input" "1 pcd2bmp: $input: $expected" "$? $(head -1 "$work/err" | sed 's/Cannot open file\. (\(.*\))$/\1/')"
done <<'CASES'
sheets/pipe.bin|a FIFO (named pipe), not a file
sheets/link.bin|a FIFO (named pipe), not a file
sheets/pipe.pcd|a FIFO (named pipe), not a file
sheets/pipe.cue|line 1: the FILE sheets/pipe.bin cannot be read: a FIFO (named pipe), not a file
CASES
if [ "$kind" = native ]; then
  # A device that never ends is no file either.
  (cd "$work/run" && timeout 20 "$pcd2bmp" -q -o zero /dev/zero) >"$work/out" 2>"$work/err"
  check "a character device" "1 pcd2bmp: /dev/zero: Cannot open file. (a character device, not a file)" "$? $(head -1 "$work/err")"
fi
rm -rf pcdisc images later plain folder-out from-* listed folder-* image-* several mended lost strict-disc later-out \
  beside-bad tree tree-strict sheets sheet-* audio-strict fifo

# A second operand that is no image pac names the output, whatever its name; one that is an
# image pac, whatever its name, is an input.
run -q landscape.pcd picture
check "an output named without an extension" "0 picture" "$status $(cat "$work/out")"
check "written as BMP" "BM" "$(head -c 2 picture)"
cp landscape.pcd scan
run -q --resolution base landscape.pcd scan
check "an image pac without .pcd is an input" "0 landscape.bmp scan.bmp" "$status $(sort "$work/out" | tr '\n' ' ' | sed 's/ $//')"
rm -f picture scan scan.bmp landscape.bmp

# --info on a disc's overview: its sheet's size and count.
printf 'PCD_OPA\0\0\0\0\1' >sheet.pcd
head -c $((10240 - 12 + 36864)) /dev/zero >>sheet.pcd
run --info sheet.pcd
check "--info on an overview" "sheet.pcd: 224 x 180
  overview: 1 thumbnails" "$(sed -n '3,4p' "$work/out")"
rm -f sheet.pcd

# The scan's metadata in PNG and TIFF outputs, and TIFF compressed by LZW: as ImageMagick
# reads the files, where it is installed.
if [ -x /usr/bin/identify ]; then
  run -q -o metadata -f tiff landscape.pcd
  check "TIFF written" 0 "$status"
  check "TIFF's compression, scan time, time and software" "LZW 2026:01:01 00:00:00 2026:01:01 00:00:00 pcd2bmp" \
    "$(identify -format '%C %[exif:DateTimeDigitized] %[tiff:timestamp] %[tiff:software]' metadata/landscape.tif |
       cut -d' ' -f1-6)"
  run -q -o metadata -f jpeg landscape.pcd
  check "JPEG written" 0 "$status"
  check "JPEG's scan time and software" "2026:01:01 00:00:00 pcd2bmp" \
    "$(identify -format '%[exif:DateTimeDigitized] %[exif:Software]' metadata/landscape.jpg | cut -d' ' -f1-3)"
  # JFIF's density (APP0, first: its unit and densities at bytes 13 to 17) says EXIF's 72 dpi.
  check "JPEG's JFIF density beside EXIF's resolution" "255 224 74 70 73 70 0 | 1 0 72 0 72 | 72/1 72/1 2" \
    "$(od -An -tu1 -j2 -N9 metadata/landscape.jpg | xargs | cut -d' ' -f1,2,5-9) | $(od -An -tu1 -j13 -N5 metadata/landscape.jpg | xargs) | $(
      identify -format '%[exif:XResolution] %[exif:YResolution] %[exif:ResolutionUnit]' metadata/landscape.jpg)"
  run -q --quality 50 landscape.pcd metadata/named.jpeg
  check "JPEG by its name's extension" "0 JPEG" "$status $(identify -format '%m' metadata/named.jpeg)"
  # Wine's imaging component takes the quality asked of its JPEG encoder and ignores it
  # (its files are always of about 76); Windows' honours it.
  if [ "$kind" = native ]; then
    check "JPEG's quality by default and as asked" "95 50" \
      "$(identify -format '%Q ' metadata/landscape.jpg metadata/named.jpeg | sed 's/ $//')"
  fi
  run -q -o metadata -f png landscape.pcd
  check "PNG written" 0 "$status"
  check "PNG's creation time" "    Creation Time: Thu, 01 Jan 2026 00:00:00 GMT" \
    "$(identify -verbose metadata/landscape.png | grep 'Creation Time')"
  # 16 bits a channel: the same samples in both formats.
  run -q --depth 16 --resolution 4base landscape.pcd metadata/wide.png
  run -q --depth 16 --resolution 4base landscape.pcd metadata/wide.tif
  check "16-bit PNG and TIFF" "16 16" "$(identify -format '%z ' metadata/wide.png metadata/wide.tif | sed 's/ $//')"
  check "their samples" "$(convert metadata/wide.png -depth 16 rgb:- | sha1sum)" \
    "$(convert metadata/wide.tif -depth 16 rgb:- | sha1sum)"
  rm -rf metadata
fi

# Every format, depth and space as outside tools read them: exiftool's validation warns of
# nothing (minor warnings included); ImageMagick reads each ICC profile's description, and an
# sRGB PNG has none (its sRGB chunk instead); JPEG's chroma is subsampled as asked, or the
# program says that the imaging component wrote it otherwise.
if [ -x /usr/bin/exiftool ] && [ -x /usr/bin/identify ]; then
  mkdir spaces
  for setting in "srgb d65" "srgb d50" "adobe-rgb d65" "prophoto d65" "prophoto d50" "linear d65"; do
    read -r space white <<<"$setting"
    for form in "png 8" "png 16" "tiff 8" "tiff 16" "jpeg 8"; do
      read -r format depth <<<"$form"
      run -q --resolution base16 --colour "$space" --white "$white" -f "$format" --depth "$depth" \
        -o "spaces/$space-$white-$depth" landscape.pcd
      check "$space $white $format $depth written" 0 "$status"
    done
  done
  for file in spaces/*/*; do
    check "exiftool -validate of $file" "OK" "$(exiftool -validate -warning -a -s3 "$file")"
  done
  check "the profiles' descriptions" \
    "|sRGB (IEC 61966-2-1)|sRGB (IEC 61966-2-1)|ProPhoto RGB (ROMM, ISO 22028-2)|ProPhoto RGB adapted to D65 (Bradford)|sRGB adapted to D50 (Bradford)" \
    "$(for f in spaces/srgb-d65-8/landscape.png spaces/srgb-d65-8/landscape.tif spaces/srgb-d65-8/landscape.jpg \
         spaces/prophoto-d50-16/landscape.png spaces/prophoto-d65-8/landscape.jpg spaces/srgb-d50-16/landscape.tif; do
         identify -verbose "$f" | sed -n 's/^ *icc:description: //p'
         echo -n '|'
       done | tr -d '\n' | sed 's/|$//')"
  rm -rf spaces
  # The subsampling that the luma's factors, as exiftool reads them back, make.
  chroma_name() { case $1 in "1 1") echo 4:4:4 ;; "2 1") echo 4:2:2 ;; "2 2") echo 4:2:0 ;; *) echo "$1" ;; esac; }
  for chroma in "444 95 1 1" "422 95 2 1" "420 95 2 2" "- 90 1 1" "- 89 2 2"; do
    read -r subsampling quality horizontal vertical <<<"$chroma"
    if [ "$subsampling" = - ]; then
      run --quality "$quality" landscape.pcd chroma.jpg
    else
      run --subsampling "$subsampling" --quality "$quality" landscape.pcd chroma.jpg
    fi
    read_back=$(exiftool -n -s3 -YCbCrSubSampling chroma.jpg)
    said="pcd2bmp: warning: the imaging component's JPEG encoder writes chroma at $(chroma_name "$read_back") where"
    said+=" $(chroma_name "$horizontal $vertical") is asked: it ignores --subsampling"
    if [ "$read_back" != "$horizontal $vertical" ] && ! grep -qxF "$said" "$work/err"; then
      fail "JPEG chroma $subsampling at quality $quality: read back $read_back, and no warning says so"
    fi
    [ "$kind" = native ] && check "native JPEG chroma $subsampling at quality $quality" "$horizontal $vertical" "$read_back"
    rm -f chroma.jpg
  done
fi

run --help
check "help" "0 usage: pcd2bmp [options] IN.pcd [OUT.bmp|OUT.png|OUT.tif|OUT.jpg]" "$status $(head -1 "$work/out")"

# An option that does nothing in a run says so once, the status as the conversion's: the
# quality without a JPEG output, and where the imaging component ignores it (Wine's, as the
# Windows program finds by trying it); and an output name that says another format than -f.
run -q --quality 50 --resolution base16 landscape.pcd idle.bmp
check "--quality without JPEG" "0 pcd2bmp: warning: --quality does nothing: no output is JPEG
1 converted, 0 failed" "$status $(cat "$work/err")"
run -q --quality 50 --resolution base16 landscape.pcd idle.jpg
if [ "$kind" = native ]; then
  check "--quality honoured" "0 1 converted, 0 failed" "$status $(cat "$work/err")"
else
  check "--quality ignored" "0 pcd2bmp: warning: --quality does nothing here: the imaging component's JPEG encoder ignores it
1 converted, 0 failed" "$status $(cat "$work/err")"
fi
run -q -f png --resolution base16 landscape.pcd idle.jpeg
check "-f against the name" "0 pcd2bmp: warning: idle.jpeg: the name says JPEG, but -f writes PNG
1 converted, 0 failed" "$status $(cat "$work/err")"
check "written as -f says" "PNG" "$(head -c 4 idle.jpeg | tail -c 3)"
rm -f idle.bmp idle.jpg idle.jpeg

# Each failure names the file and gives the reason; the other files are still converted.
# One at a time, so that the lines come in the inputs' order.
run -q -j 1 -o failures text.pcd overview.pcd short.pcd missing.pcd landscape.pcd
check "status with failures" 1 "$status"
check "failures" "pcd2bmp: text.pcd: Cannot open file. (not an image pac)
pcd2bmp: overview.pcd: Cannot open file. (a disc's overview file that counts no thumbnails)
pcd2bmp: short.pcd: Cannot open file. (too short: the file ends at byte 5000, the image needs 786432)
pcd2bmp: missing.pcd: Cannot open file. (unreadable: ...)
1 converted, 4 failed" "$(sed 's/(unreadable: .*)$/(unreadable: ...)/' "$work/err")"
check "converted beside failures" "failures/landscape.bmp" "$(cat "$work/out")"
check "files written" "landscape.bmp" "$(ls failures)"

# A name's bytes are shown escaped: a terminal takes none of them for its commands (a title
# set, the screen cleared), and a long name shows its start and its end, its middle left
# out. Windows names hold no control bytes.
if [ "$kind" = native ]; then
  cp text.pcd $'\e]0;owned\a\e[2J.pcd'
  run -q -j 1 -o failures $'\e]0;owned\a\e[2J.pcd'
  check "a name's terminal commands" '1 pcd2bmp: \x1B]0;owned\x07\x1B[2J.pcd: Cannot open file. (not an image pac)
0 converted, 1 failed' "$status $(cat "$work/err")"
  rm $'\e]0;owned\a\e[2J.pcd'
  run -q "$(printf 'long/%0100000d.pcd' 0)"
  check "a long name's message" "1 1" "$status $(awk 'length($0) <= 2048' "$work/err" | grep -c '^pcd2bmp: long/000.* bytes left out) .*000.pcd: Cannot open file. (unreadable: ')"
fi

# An output folder that cannot be made: the reason, status 1, nothing converted.
run -q -o file/sub landscape.pcd
check "a folder that cannot be made" "1 pcd2bmp: cannot make folder file: (the reason)" "$status $(sed "s/^\(pcd2bmp: cannot make folder file: \).\+/\1(the reason)/" "$work/err")"
check "nothing converted" "" "$(cat "$work/out")"

# Existing outputs: refused, skipped with -n, replaced with --force.
run -q -o failures landscape.pcd
check "existing output" "1 pcd2bmp: landscape.pcd: failures/landscape.bmp exists already (--force replaces it, -n skips it)" \
  "$status $(head -1 "$work/err")"
run -q -n -o failures landscape.pcd
check "skipped" "0 0 converted, 1 skipped, 0 failed" "$status $(cat "$work/err")"
: >failures/landscape.bmp
run -q --force -o failures landscape.pcd
check "replaced" "0 failures/landscape.bmp" "$status $(cat "$work/out")"
[ -s failures/landscape.bmp ] || fail "--force did not replace the output"

# Names as the system has them: natively every name a Linux file system holds, letter case
# counting; the Windows program fails a name Windows cannot make, that file alone, and takes
# names in any letter case for one.
mkdir in
for name in "scan 1994-07-01 12:30" CON nul fine X x; do cp landscape.pcd "in/$name.pcd"; done
run -q -j 1 --resolution base16 -o names "in/scan 1994-07-01 12:30.pcd" in/CON.pcd in/nul.pcd in/fine.pcd
if [ "$kind" = native ]; then
  check "names natively" "0 names/scan 1994-07-01 12:30.bmp names/CON.bmp names/nul.bmp names/fine.bmp" \
    "$status $(tr '\n' ' ' <"$work/out" | sed 's/ $//')"
  check "files natively" "CON.bmp fine.bmp nul.bmp scan 1994-07-01 12:30.bmp" "$(ls names | tr '\n' ' ' | sed 's/ $//')"
else
  check "names Windows cannot make" "1 names/fine.bmp" "$status $(cat "$work/out")"
  check "their reasons" "pcd2bmp: in/scan 1994-07-01 12:30.pcd: names/scan 1994-07-01 12:30.bmp: ':' cannot be part of a Windows file name
pcd2bmp: in/CON.pcd: names/CON.bmp: a name Windows keeps for a device
pcd2bmp: in/nul.pcd: names/nul.bmp: a name Windows keeps for a device
1 converted, 3 failed" "$(cat "$work/err")"
  check "files on Windows" "fine.bmp" "$(ls names)"
fi
run -q -j 1 --resolution base16 -o cased in/X.pcd in/x.pcd
if [ "$kind" = native ]; then
  check "letter case natively" "0 X.bmp x.bmp" "$status $(ls cased | tr '\n' ' ' | sed 's/ $//')"
else
  check "letter case on Windows" "2 pcd2bmp: cased/x.bmp: more than one input would be written to it" \
    "$status $(head -1 "$work/err")"
fi

# An existing output spelled in another letter case: natively another file; on Windows the
# same name, which --force would leave as it is spelled, so that file fails instead.
mkdir spelled
: >spelled/x.bmp
run -q --force --resolution base16 in/X.pcd spelled/X.bmp
if [ "$kind" = native ]; then
  check "another spelling natively" "0 X.bmp x.bmp" "$status $(ls spelled | tr '\n' ' ' | sed 's/ $//')"
else
  check "another spelling on Windows" "1 pcd2bmp: in/X.pcd: spelled/X.bmp: the folder holds x.bmp, which is the same name to the system" \
    "$status $(head -1 "$work/err")"
  [ ! -s spelled/x.bmp ] || fail "spelled/x.bmp was replaced"
fi

# The level: --resolution, else PCDLIB_RESOLUTION; a BMP of 384 x 256 pixels at Base4.
PCDLIB_RESOLUTION=base4 run -q landscape.pcd env.bmp
run -q --resolution base4 landscape.pcd option.bmp
check "Base4 sizes" "294966 294966" "$(stat -c %s env.bmp option.bmp | tr '\n' ' ' | sed 's/ $//')"

# The progress bar, at the 80 columns assumed off a terminal: up to 100 % and both files.
run --progress -j 2 --resolution base -o progress landscape.pcd ../a.pcd
grep -q '\] 100%  2/2' "$work/err.raw" || fail "no bar at 100 %: $(tr '\r' '\n' <"$work/err.raw" | tail -3)"
check "the bar erased before the summary" "2 converted, 0 failed" "$(tr '\r' '\n' <"$work/err" | tail -1)"

# Absolute paths in, the same paths out, one a line, LF only, with a folder made with its
# parents; one at a time, in the inputs' order.
"$pcd2bmp" -q -j 1 -o "$work/out dir/deeper" "$work"/*.pcd >"$work/listed" 2>"$work/errors"
check "status" 0 $?
check "listed" "$(printf '%s\n' "$work/out dir/deeper"/{a,b,фото,写真}.bmp)" "$(cat "$work/listed")"
grep -q $'\r' "$work/listed" "$work/errors" && fail "a CR in the output"
check "summary" "4 converted, 0 failed" "$(sed 's/ in [0-9.]* s$//' "$work/errors")"
listing=$("$pcd2bmp" -q -j 1 --force -o "$work/out dir/deeper" "$work"/*.pcd 2>/dev/null | xargs -d '\n' ls)
check "xargs ls" "$(printf '%s\n' "$work/out dir/deeper"/{a,b,фото,写真}.bmp)" "$listing"
listing=$("$pcd2bmp" -q -j 1 --force --print0 -o "$work/out dir/deeper" "$work"/*.pcd 2>/dev/null | xargs -0 ls)
check "--print0 | xargs -0 ls" "$(printf '%s\n' "$work/out dir/deeper"/{a,b,фото,写真}.bmp)" "$listing"
# An output beside an absolute input; relative names from the current folder.
check "beside" "$work/фото.bmp" "$("$pcd2bmp" -q "$work/фото.pcd" 2>/dev/null)"
[ -s "$work/фото.bmp" ] || fail "$work/фото.bmp not written"
check "relative" "rel/写真.bmp" "$(cd "$work" && "$pcd2bmp" -q -o rel 写真.pcd 2>/dev/null)"
[ -s "$work/rel/写真.bmp" ] || fail "$work/rel/写真.bmp not written"

# A shell's Ctrl-C: SIGINT to the program's process group. The program starts in a session
# of its own with SIGINT at its default, as at a terminal (a job that a script starts in the
# background has it ignored). start_batch ARGS...: sets pid; the names listed go to
# $work/stopped.out, the rest to $work/stopped.err.
start_batch() {
  setsid env --default-signal=INT "$pcd2bmp" "$@" >"$work/stopped.out" 2>"$work/stopped.err" &
  pid=$!
}
interrupt() { kill -INT -- "-$pid" 2>/dev/null; }
# check_stopped FOLDER STATUS: the outputs listed are the files in the folder, each whole,
# and no other file is left.
check_stopped() {
  check "outputs after SIGINT" "$(sort "$work/stopped.out")" "$(find "$1" -name '*.bmp' 2>/dev/null | sort)"
  [ -z "$(find "$1" -type f ! -name '*.bmp' ! -name .pcd2bmp-sources 2>/dev/null)" ] || fail "files other than outputs left in $1"
  for file in $(find "$1" -name '*.bmp' 2>/dev/null); do cmp -s "$file" "$work/a-base.bmp" || fail "$file is not whole"; done
}

# SIGINT in the middle of a batch of 400 files, at Base to keep the outputs small.
export PCDLIB_RESOLUTION=base
"$pcd2bmp" -q "$work/a.pcd" "$work/a-base.bmp" >/dev/null 2>&1
mkdir "$work/many"
for i in $(seq 1000 1399); do ln "$work/a.pcd" "$work/many/$i.pcd"; done
start_batch -j 2 --strip 1 -o "$work/stopped" "$work"/many/*.pcd
for _ in $(seq 1 3000); do
  [ -s "$work/stopped.out" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
interrupt
wait "$pid"
check "status after SIGINT" 130 $?
converted=$(wc -l <"$work/stopped.out")
check "summary after SIGINT" "$converted converted, 0 failed, interrupted" \
  "$(tail -1 "$work/stopped.err" | sed 's/ after [0-9.]* s$//')"
[ "$converted" -gt 0 ] && [ "$converted" -lt 400 ] || fail "$converted of 400 converted before the SIGINT"
check_stopped "$work/stopped"
# Resumed.
"$pcd2bmp" -q -n -j 4 -o "$work/stopped" "$work"/many/*.pcd >/dev/null 2>"$work/resumed.err"
check "status resumed" 0 $?
check "summary resumed" "$((400 - converted)) converted, $converted skipped, 0 failed" \
  "$(sed 's/ in [0-9.]* s$//' "$work/resumed.err")"
check "outputs resumed" 400 "$(ls "$work/stopped" | wc -l)"

# --rotate: 90 and 270 turn clockwise and counter-clockwise from as stored, so a portrait
# turned as its header says is the same picture; none shows it as stored, landscape; and a
# resumed run takes an output of another turn for another output. The core's own tests
# compare every turn's pixels.
bmp_size() { od -An -td4 -j18 -N8 "$1" | awk '{print $1 "x" $2}'; }
if [ "$kind" = native ]; then
  while IFS='|' read -r sample turn same size; do
    run -q --resolution base16 --rotate "$turn" "$samples/$sample" "turned-$turn-$sample.bmp"
    run -q --resolution base16 "$samples/$same" "as-headed-$turn-$sample.bmp"
    check "--rotate $turn of $sample" "0 $size" \
      "$status $(cmp -s "turned-$turn-$sample.bmp" "as-headed-$turn-$sample.bmp" && echo same || echo differs) $(bmp_size "turned-$turn-$sample.bmp")"
  done <<'EOF2'
portrait-cw.pcd|90|portrait-cw.pcd|same 128x192
portrait-ccw.pcd|270|portrait-ccw.pcd|same 128x192
portrait-cw.pcd|auto|portrait-cw.pcd|same 128x192
landscape.pcd|none|landscape.pcd|same 192x128
landscape.pcd|0|landscape.pcd|same 192x128
portrait-cw.pcd|none|portrait-cw.pcd|differs 192x128
portrait-cw.pcd|180|portrait-cw.pcd|differs 192x128
EOF2
  run -q --resolution base16 --rotate 90 -o turned landscape.pcd
  run -q -n --resolution base16 --rotate 270 -o turned landscape.pcd
  check "-n with another --rotate" "1 written with other options" \
    "$status $(grep -o 'written with other options' "$work/err")"
else
  run --rotate 90 -o turned landscape.pcd
  check "--rotate through the module" "2 pcd2bmp: --rotate: this build reads through the format module" \
    "$status $(head -1 "$work/err" | sed 's/, which turns.*//')"
fi
run --rotate 45 landscape.pcd
check "--rotate of no turn" "2 pcd2bmp: --rotate takes auto, none, 0, 90, 180 or 270" "$status $(head -1 "$work/err")"

# Ctrl-C at any moment, from the program's start up to its end: status 130, or 0 only when
# every file was converted; only whole outputs; and the batch resumed with -n.
for delay in 0.01 0.03 0.06 0.1 0.2 0.5; do
  start_batch -j 2 -o "$work/early-$delay" "$work"/many/10[0-3]?.pcd
  sleep "$delay"
  interrupt
  wait "$pid"
  status=$?
  written=$(find "$work/early-$delay" -name '*.bmp' 2>/dev/null | wc -l)
  if [ "$status" -ne 130 ] && ! { [ "$status" -eq 0 ] && [ "$written" -eq 40 ]; }; then
    fail "status $status after a SIGINT at $delay s with $written of 40 converted"
  fi
  check_stopped "$work/early-$delay"
  "$pcd2bmp" -q -n -j 4 -o "$work/early-$delay" "$work"/many/10[0-3]?.pcd >/dev/null 2>&1
  check "resumed after a SIGINT at $delay s" "0 40" "$? $(ls "$work/early-$delay" | wc -l)"
done

[ "$failures" -eq 0 ] && echo "program_cases: all checks passed for $pcd2bmp"
exit $((failures > 0))
