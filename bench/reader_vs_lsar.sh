#!/usr/bin/env bash
# Decoding speed of the whole `zyt test` process beside `lsar -t` (which decodes and checks
# every entry without writing anything) on the same large RAR 2.0 archives, and beside
# `libdeflate-gunzip -t` (a fast deflate decoder, the same family of format: Huffman codes
# over LZ77 symbols) on the same content packed by `gzip -6`.
#
#   bench/reader_vs_lsar.sh
#
# Three archives are built once with `zyt create` from files Debian ships and kept in
# build/bench-data (delete that folder to rebuild them):
#   lz.rar     LZ only (--audio off): text.txt, the unifont glyph tables and the license
#              texts repeated (about 12 MB), and prog.bin, the cmake and ctest executables
#              (about 20 MB)
#   audio.rar  audio mode: samples.raw, 400 s of 8-bit mono sound made by sox (8.8 MB), and
#              image.tga, smooth 24-bit image rows with a little noise (about 6 MB)
#   mixed.rar  8.9 MB: the first 4 MB of text.txt, the first 4 MB of prog.bin (both LZ) and
#              a 0.9 MB 24-bit image in the audio mode; mixed.tar.gz holds the same three
#              files for libdeflate-gunzip
# Every input is the same on every run on the same Debian release, so are the archives.
#
# On a busy machine the wall times wait for a core; the CPU times (user + sys) do not.
#
# ZYT names the tool to measure (default build/release/tools/zyt); METHOD the packing method
# (default normal). Needs hyperfine, lsar (unar package), libdeflate-gunzip
# (libdeflate-tools), sox and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
zyt=$(realpath "${ZYT:-build/release/tools/zyt}")
method=${METHOD:-normal}
data=build/bench-data/$method
mkdir -p "$data"

make_inputs() {
  local licenses=(/usr/share/common-licenses/*)
  {
    cat /usr/share/unifont/unifont.hex /usr/share/unifont/unifont_jp.hex
    for _ in $(seq 40); do cat "${licenses[@]}"; done
  } >"$data/text.txt"
  cat "$(command -v cmake)" "$(command -v ctest)" >"$data/prog.bin"
  # -R: the same noise on every run; -D: no dither (it is random too).
  sox -R -D -n -r 22050 -b 8 -e unsigned-integer -c 1 -t raw "$data/samples.raw" \
    synth 400 sine 220 sine 331 brownnoise remix - vol 0.45 2>/dev/null
  make_image "$data/image.tga" 1600 1250
  mkdir -p "$data/mixed"
  head -c 4000000 "$data/text.txt" >"$data/mixed/text.txt"
  head -c 4000000 "$data/prog.bin" >"$data/mixed/prog.bin"
  make_image "$data/mixed/image.tga" 600 500
}

# Smooth 24-bit image rows with a little noise: FILE WIDTH HEIGHT.
make_image() {
  python3 - "$@" <<'PY'
import math, sys
width, height = int(sys.argv[2]), int(sys.argv[3])
rows = bytearray()
seed = 1
for y in range(height):
    row = bytearray(3 * width)
    for x in range(width):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        n = (seed >> 16) % 7
        row[3 * x] = (128 + int(100 * math.sin((x + y) / 40.0)) + n) & 0xFF
        row[3 * x + 1] = (x * 255 // width + n) & 0xFF
        row[3 * x + 2] = (y * 255 // height + n) & 0xFF
    rows += row
header = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + width.to_bytes(2, "little") \
    + height.to_bytes(2, "little") + bytes([24, 0])
open(sys.argv[1], "wb").write(header + rows)
PY
}

if [[ ! -f $data/lz.rar || ! -f $data/audio.rar || ! -f $data/mixed.rar ]]; then
  echo "building the archives in $data (once) ..."
  make_inputs
  "$zyt" create "$data/lz.rar" --method "$method" --audio off \
    text.txt="$data/text.txt" prog.bin="$data/prog.bin"
  "$zyt" create "$data/audio.rar" --method "$method" \
    samples.raw="$data/samples.raw" image.tga="$data/image.tga"
  "$zyt" create "$data/mixed.rar" --method "$method" text.txt="$data/mixed/text.txt" \
    prog.bin="$data/mixed/prog.bin" image.tga="$data/mixed/image.tga"
  tar -C "$data/mixed" -cf - text.txt prog.bin image.tga | gzip -6 >"$data/mixed.tar.gz"
  rm -rf "$data"/*.txt "$data"/*.bin "$data"/*.raw "$data"/*.tga "$data/mixed"
fi

# Times the commands given after the archive name side by side; the first is the reference.
compare() {
  local archive=$1
  shift
  local path=$data/$archive.rar
  local unpacked
  unpacked=$("$zyt" list "$path" | awk 'NR > 2 { sum += $1 } END { print sum }')
  for command in "$@"; do $command >/dev/null; done
  hyperfine -N --warmup 3 --runs 20 --export-json "$data/$archive.json" "$@" >/dev/null 2>&1
  python3 - "$data/$archive.json" "$unpacked" "$archive.rar" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
megabytes = int(sys.argv[2]) / 1e6
print(f"{sys.argv[3]}: {megabytes:.1f} MB unpacked (median and mean of {len(runs[0]['times'])} runs)")
def name_of(command):
    words = command.split()
    return words[0].split("/")[-1] + " " + words[1]
for run in runs:
    name = name_of(run["command"])
    print(f"  {name:22} {run['median'] * 1000:6.1f} ms median {run['mean'] * 1000:6.1f} ms mean"
          f"  {run['user'] * 1000:6.1f} ms user {run['system'] * 1000:5.1f} ms sys"
          f"  {megabytes / run['median']:6.1f} MB/s")
zyt = next(run for run in runs if "zyt test" in run["command"])
for run in runs:
    if run is zyt:
        continue
    name = name_of(run["command"])
    cpu = (zyt["user"] + zyt["system"]) / (run["user"] + run["system"])
    print(f"  zyt / {name}: wall time {zyt['median'] / run['median']:.2f}x (median),"
          f" CPU time (user + sys) {cpu:.2f}x")
PY
}

for archive in lz audio; do
  compare "$archive" "lsar -t $data/$archive.rar" "$zyt test $data/$archive.rar"
done
compare mixed "lsar -t $data/mixed.rar" "$zyt test $data/mixed.rar" \
  "libdeflate-gunzip -t $data/mixed.tar.gz"
