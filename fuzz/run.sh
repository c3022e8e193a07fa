#!/usr/bin/env bash
# Runs one fuzz target on its corpus, seeding the corpus from the repository's fixtures first.
#
#   fuzz/run.sh BUILD TARGET [libFuzzer options...]
#
# BUILD is a clang build made with -DZYT_FUZZ=ON (see the README), TARGET is archive, tga or
# writer. The corpus grows in BUILD/fuzz/corpus/TARGET; whatever the target finds (crash-*,
# timeout-*, oom-* files) goes to BUILD/fuzz/findings/TARGET, and the script then fails.
#   fuzz/run.sh build/fuzz archive -runs=3000              a smoke test
#   fuzz/run.sh build/fuzz archive -max_total_time=3600    an hour
set -euo pipefail
build=$(realpath "$1")
target=$2
shift 2
source_dir=$(realpath "$(dirname "$0")/..")
fixtures=$source_dir/tests/fixtures/rar
corpus=$build/fuzz/corpus/$target
findings=$build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"

# The writer target reads its first byte as the archive's options (bits 0-1 method, 2 solid,
# 3 audio, 4 password, 5 alternative marker) and its second as where the data is split.
writer_seed() {
  local name=$1 options=$2 split=$3 source=$4
  { printf "\\x$options\\x$split"; head -c 12000 "$source"; } >"$corpus/$name"
}

# 8-bit samples of two sine tones: data that the audio mode is made for.
samples() {
  awk 'BEGIN { for (i = 0; i < 6000; i++) printf "%c", 128 + int(60 * sin(i / 9) + 30 * sin(i / 3.7)) }'
}

seed() {
  case $target in
    archive) cp "$fixtures"/*.rar "$corpus"/ ;;
    tga) cp "$source_dir"/fuzz/seeds/tga/*.tga "$corpus"/ ;;
    writer)
      local tmp
      tmp=$(mktemp)
      LC_ALL=C samples >"$tmp"
      writer_seed text-store 00 80 "$source_dir/content/text/about.txt"
      writer_seed text-fast-solid 05 40 "$source_dir/content/text/help.txt"
      writer_seed text-normal-password 12 c0 "$source_dir/content/text/info.txt"
      writer_seed text-best-solid-marker 27 80 "$source_dir/content/text/about.txt"
      writer_seed samples-normal-audio 0a 80 "$tmp"
      writer_seed samples-best-solid-audio 0f 60 "$tmp"
      writer_seed samples-fast-audio-password 19 a0 "$tmp"
      writer_seed picture-normal-solid-audio 0e 80 "$source_dir/fuzz/seeds/tga/rgba-raw.tga"
      writer_seed packed-best-audio-marker 2b 20 "$fixtures/writer-audio.rar"
      rm -f "$tmp"
      ;;
    *) echo "fuzz/run.sh: unknown target '$target' (archive, tga or writer)" >&2; exit 2 ;;
  esac
}

binary=$build/fuzz/fuzz_$target
[[ -x $binary ]] || { echo "fuzz/run.sh: no $binary; build it first" >&2; exit 2; }
[[ -n $(ls -A "$corpus") ]] || seed

# Inputs up to 16 KiB; an input that takes more than 20 s is reported as a hang.
"$binary" -max_len=16384 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$@" "$corpus"
