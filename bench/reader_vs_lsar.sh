#!/usr/bin/env bash
# Decoding speed of the whole `zyt test` process beside `lsar -t` (which decodes and checks
# every entry without writing anything) on the same large RAR 2.0 archives.
#
#   bench/reader_vs_lsar.sh
#
# Two archives are built once with `zyt create` from files Debian ships and kept in
# build/bench-data (delete that folder to rebuild them):
#   lz.rar     LZ only (--audio off): text.txt, the unifont glyph tables and the license
#              texts repeated (about 12 MB), and prog.bin, the cmake and ctest executables
#              (about 20 MB)
#   audio.rar  audio mode: samples.raw, 400 s of 8-bit mono sound made by sox (8.8 MB), and
#              image.tga, smooth 24-bit image rows with a little noise (about 6 MB)
# Every input is the same on every run on the same Debian release, so are the archives.
#
# On a busy machine the wall times wait for a core; the CPU times (user + sys) do not.
#
# ZYT names the tool to measure (default build/release/tools/zyt); METHOD the packing method
# (default normal). Needs hyperfine, lsar (unar package), sox and python3.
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
  python3 - "$data/image.tga" <<'PY'
import math, sys
width, height = 1600, 1250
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

if [[ ! -f $data/lz.rar || ! -f $data/audio.rar ]]; then
  echo "building the archives in $data (once) ..."
  make_inputs
  "$zyt" create "$data/lz.rar" --method "$method" --audio off \
    text.txt="$data/text.txt" prog.bin="$data/prog.bin"
  "$zyt" create "$data/audio.rar" --method "$method" \
    samples.raw="$data/samples.raw" image.tga="$data/image.tga"
  rm -f "$data"/*.txt "$data"/*.bin "$data"/*.raw "$data"/*.tga
fi

for archive in lz audio; do
  path=$data/$archive.rar
  "$zyt" test "$path" >/dev/null
  lsar -t "$path" >/dev/null
  unpacked=$("$zyt" list "$path" | awk 'NR > 2 { sum += $1 } END { print sum }')
  hyperfine -N --warmup 2 --runs 10 --export-json "$data/$archive.json" \
    "lsar -t $path" "$zyt test $path" >/dev/null 2>&1
  python3 - "$data/$archive.json" "$unpacked" "$archive.rar" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
megabytes = int(sys.argv[2]) / 1e6
print(f"{sys.argv[3]}: {megabytes:.1f} MB unpacked (mean of {len(runs[0]['times'])} runs)")
for name, run in zip(["lsar -t", "zyt test"], runs):
    print(f"  {name:9} {run['mean'] * 1000:7.1f} ms wall  {run['user'] * 1000:7.1f} ms user"
          f"  {run['system'] * 1000:6.1f} ms sys  {megabytes / run['mean']:6.1f} MB/s")
cpu = [run["user"] + run["system"] for run in runs]
print(f"  lsar / zyt: wall time {runs[0]['mean'] / runs[1]['mean']:.2f}x,"
      f" CPU time (user + sys) {cpu[0] / cpu[1]:.2f}x")
PY
done
