#!/usr/bin/env bash
# golden_test.sh REFERENCE CANDIDATE SAMPLES HIRES FIXTURES: converts every sample, the two
# 16Base reference files and the disc fixtures with each option set of the table below,
# once with the REFERENCE program and once with the CANDIDATE, and requires the same bytes
# in every file written. Each program is a command line in one word's place, split on
# spaces ("env PCD_SIMD=scalar build/bin/pcd2bmp" runs the scalar target): the same source
# built for another processor (arm64, big-endian s390x under qemu-user) or told to use no
# vector instructions must write what amd64's build writes.
set -euo pipefail
read -r -a reference <<<"$1"
read -r -a candidate <<<"$2"
samples=$3 hires=$4 fixtures=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pacs=("$samples"/*.pcd "$hires"/*.pcd)
discs=()
for disc in "$fixtures"/single.cue "$fixtures"/two-sessions.cue "$fixtures"/single-mode1.cue "$fixtures"/whole-disc.iso "$fixtures"/clone.ccd; do
  [ -e "$disc" ] && discs+=("$disc")
done
[ ${#discs[@]} -gt 0 ] || { echo "golden_test: no disc fixtures in $fixtures" >&2; exit 1; }

# One option set a line: every level, each rendering, each space and white, an exposure, both
# depths and every format.
option_sets=(
  "-f bmp --resolution base16"
  "-f bmp --resolution base4"
  "-f bmp --resolution base --highlights clip"
  "-f bmp --resolution 4base --highlights full"
  "-f bmp --resolution 16base"
  "-f png --depth 16 --highlights keep"
  "-f png --depth 16 --colour adobe-rgb"
  "-f tiff --depth 16 --colour prophoto --white d50"
  "-f tiff --depth 16 --colour linear --exposure 1"
  "-f tiff --depth 8 --colour srgb --white d50 --exposure -1.5"
  "-f png --depth 8 --exposure 2 --highlights clip"
  "-f jpeg --quality 90"
  "-f jpeg --quality 70 --subsampling 420 --resolution 4base"
)
disc_option_sets=("-f bmp --resolution base" "-f png --depth 16 --resolution 16base" "-f jpeg --resolution 4base")

convert() {  # convert SIDE PROGRAM... -- OPTIONS... -- INPUTS...
  local side=$1 program=() options=()
  shift
  while [ "$1" != -- ]; do program+=("$1"); shift; done
  shift
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  local out=$work/$side/$set_number
  mkdir -p "$out"
  # Warnings and failures are part of what must agree, as the files are.
  "${program[@]}" -q -j 1 "${options[@]}" -o "$out" "$@" >"$out.log" 2>&1 && echo 0 >>"$out.log" || echo "$?" >>"$out.log"
}

# convert_all SETS-ARRAY INPUTS...: each option set of the named array over the inputs, by
# both programs.
set_number=0
convert_all() {
  local -n sets=$1
  shift
  local options words side
  for options in "${sets[@]}"; do
    set_number=$((set_number + 1))
    read -r -a words <<<"$options"
    for side in reference candidate; do
      local -n program=$side
      convert "$side" "${program[@]}" -- "${words[@]}" -- "$@"
    done
  done
}
convert_all option_sets "${pacs[@]}"
convert_all disc_option_sets "${discs[@]}"

files=$(cd "$work/reference" && find . -type f ! -name '*.log' | wc -l)
# The logs name the outputs by their folders, which differ by side only, and time the run.
sed -i -e "s|$work/reference|OUT|g" -e 's/ in [0-9.]* s$//' "$work"/reference/*.log
sed -i -e "s|$work/candidate|OUT|g" -e 's/ in [0-9.]* s$//' "$work"/candidate/*.log
if ! diff -r "$work/reference" "$work/candidate" >"$work/differences" 2>&1; then
  head -n 40 "$work/differences" >&2
  echo "golden_test: '${candidate[*]}' wrote other bytes than '${reference[*]}' (of $files files)" >&2
  exit 1
fi
[ "$files" -gt 100 ] || { echo "golden_test: only $files files written: the table converted too little" >&2; exit 1; }
echo "golden_test: $files files in $set_number option sets, the same bytes from '${candidate[*]}' as from '${reference[*]}'"
