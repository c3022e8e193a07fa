#!/usr/bin/env bash
# Peak memory (maximum resident set size) and time of `zyt create --method normal` on large
# inputs of three kinds, optionally beside another build of zyt (PEER).
#
#   bench/create_memory.sh [SIZE_MB...]        (default: 30 64 300)
#
# Inputs are made once in build/bench-data/create (delete it to make them again):
#   text-N.bin    the C headers under /usr/include, repeated up to N MiB
#   binary-N.bin  the shared libraries under /usr/lib/x86_64-linux-gnu, likewise
#   random-N.bin  bytes from /dev/urandom (nothing to shrink: stored after packing)
#
# ZYT names the tool to measure (default build/release/tools/zyt), PEER another build to
# measure beside it (for example one made from an older commit), METHOD the packing method
# (default normal). With RUNS=N (N >= 2) hyperfine also times both tools side by side on
# every input. Needs GNU time (/usr/bin/time); hyperfine for RUNS.
set -euo pipefail
cd "$(dirname "$0")/.."
zyt=$(realpath "${ZYT:-build/release/tools/zyt}")
peer=${PEER:+$(realpath "$PEER")}
method=${METHOD:-normal}
runs=${RUNS:-0}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(30 64 300)
data=build/bench-data/create
mkdir -p "$data"

# A corpus of the kind, repeated up to the largest size asked for.
make_corpus() {
  local kind=$1 bytes=$2
  local corpus=$data/corpus-$kind
  : >"$corpus"
  while [ "$(stat -c %s "$corpus")" -lt "$bytes" ]; do
    case $kind in
      text) find /usr/include -type f -name '*.h' -print0 | LC_ALL=C sort -z |
              xargs -0 cat >>"$corpus" ;;
      binary) find /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -name '*.so*' -print0 |
                LC_ALL=C sort -z | xargs -0 cat >>"$corpus" ;;
      random) head -c "$bytes" /dev/urandom >>"$corpus" ;;
    esac
  done
}

largest=0
for mb in "${sizes[@]}"; do [ "$mb" -gt "$largest" ] && largest=$mb; done
for kind in text binary random; do
  missing=0
  for mb in "${sizes[@]}"; do [ -f "$data/$kind-$mb.bin" ] || missing=1; done
  [ $missing -eq 1 ] || continue
  make_corpus $kind $((largest * 1048576))
  for mb in "${sizes[@]}"; do
    head -c $((mb * 1048576)) "$data/corpus-$kind" >"$data/$kind-$mb.bin"
  done
  rm -f "$data/corpus-$kind"
done

# Prints "peak MB, CPU s, wall s, archive bytes" of one create.
measure() {
  local tool=$1 input=$2 archive=$data/out.rar report=$data/time.txt
  /usr/bin/time -v "$tool" create "$archive" --method "$method" "x=$input" 2>"$report" >/dev/null
  awk -v size="$(stat -c %s "$archive")" '
    /Maximum resident/ { peak = $6 / 1024 }
    /User time/ { cpu += $4 } /System time/ { cpu += $4 }
    /Elapsed/ { n = split($8, t, ":"); wall = t[n] + (n > 1 ? 60 * t[n - 1] : 0) + (n > 2 ? 3600 * t[1] : 0) }
    END { printf "%8.1f MB %8.1f s %8.1f s %12d\n", peak, cpu, wall, size }' "$report"
  rm -f "$archive"
}

printf '%-16s %-6s %11s %10s %10s %12s\n' input tool peak cpu wall archive
for mb in "${sizes[@]}"; do
  for kind in text binary random; do
    input=$data/$kind-$mb.bin
    printf '%-16s %-6s %s\n' "$kind-$mb" zyt "$(measure "$zyt" "$input")"
    [ -z "$peer" ] || printf '%-16s %-6s %s\n' "$kind-$mb" peer "$(measure "$peer" "$input")"
    if [ -n "$peer" ] && [ "$runs" -ge 2 ]; then
      hyperfine -N --runs "$runs" --style basic \
        -n zyt "$zyt create $data/h1.rar --method $method x=$input" \
        -n peer "$peer create $data/h2.rar --method $method x=$input"
      rm -f "$data/h1.rar" "$data/h2.rar"
    fi
  done
done
