#!/usr/bin/env bash
# CPU time per second of music, whole process against whole process: `zyt music --wav`
# (module through the sound layer into a WAV file) beside `openmpt123 --render` of the same
# module, both at 44.1 kHz, 16-bit stereo, into files on the same disk.
#
#   bench/music_render.sh [MODULE...]      (default: goin_march.it from pingus-data)
#
# Two measures: CPU time from hyperfine (user + system; noisy on a busy machine), and, when
# valgrind is installed, the instructions each process executes (callgrind), which a busy
# machine does not disturb.
#
# ZYT names the tool to measure (default build/release/tools/zyt). Needs hyperfine,
# openmpt123 and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
zyt=$(realpath "${ZYT:-build/release/tools/zyt}")
[[ $# -gt 0 ]] || set -- /usr/share/games/pingus/data/music/goin_march.it
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for module in "$@"; do
  name=$(basename "$module")
  cp "$module" "$work/$name"
  reference="openmpt123 -q --render --samplerate 44100 --no-float --force $work/$name"
  # The reference renders the whole song; its length in seconds sets how long zyt renders.
  $reference >/dev/null 2>&1
  reference_seconds=$(python3 -c "import os; print((os.path.getsize('$work/$name.wav') - 44) / 176400)")
  seconds=${reference_seconds%.*}
  ours="$zyt music $work/$name --seconds $seconds --wav $work/ours.wav"

  hyperfine -N --warmup 2 --runs 15 --export-json "$work/times.json" "$reference" "$ours" \
    >/dev/null 2>&1
  python3 - "$work/times.json" "$reference_seconds" "$seconds" "$name" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
music = [float(sys.argv[2]), float(sys.argv[3])]
names = ["openmpt123 --render", "zyt music --wav"]
cpu = []
print(f"{sys.argv[4]}: CPU time (user + system, mean of {len(runs[0]['times'])} runs)")
for name, run, seconds in zip(names, runs, music):
    per_second = (run["user"] + run["system"]) / seconds * 1000
    cpu.append(per_second)
    print(f"  {name:20} {seconds:7.1f} s of music  {run['user']*1000:7.1f} ms user"
          f"  {run['system']*1000:6.1f} ms system  {per_second:6.3f} ms CPU per second")
print(f"  ratio zyt / openmpt123: {cpu[1] / cpu[0]:.3f}")
PY

  command -v valgrind >/dev/null || continue
  for run in reference ours; do
    valgrind --tool=callgrind --callgrind-out-file="$work/$run.out" ${!run} >/dev/null 2>&1
  done
  python3 - "$work" "$reference_seconds" "$seconds" <<'PY'
import re, sys
def instructions(path):
    return int(re.search(r"^summary: (\d+)", open(path).read(), re.M).group(1))
per_second = [instructions(f"{sys.argv[1]}/{run}.out") / float(seconds) / 1e6
              for run, seconds in (("reference", sys.argv[2]), ("ours", sys.argv[3]))]
print(f"  instructions per second of music: openmpt123 {per_second[0]:.2f} M,"
      f" zyt {per_second[1]:.2f} M, ratio {per_second[1] / per_second[0]:.3f}")
PY
done
