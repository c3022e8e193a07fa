#!/usr/bin/env bash
# `zyt create` at each method beside gzip -1/-6/-9 and xz -1, side by side with hyperfine, on
# four inputs of SIZE_MB MiB each (default 8):
#
#   bench/writer_vs_gzip.sh [SIZE_MB]
#
#   text   the C headers under /usr/include
#   code   the shared libraries under /usr/lib/x86_64-linux-gnu
#   words  words drawn from a vocabulary of 3,000 generated words, lines of 4 to 15 words
#   demo   the demo pack's pictures and modules, one tar file (needs DEMO=the demo's source
#          folder, default build/release/content/demo-source, made by the `pack` target)
#
# Inputs are made once in build/bench-data/gzip (delete it to make them again). For each
# input it prints every command's mean CPU time (user + system: steadier than wall time on a
# shared machine), its ratio to gzip -6's (gzip -9's for best), and the output's size. ZYT
# names the tool (default build/release/tools/zyt), PEER another build measured beside it
# (for example one made from an older commit), RUNS the hyperfine runs per command (default
# 3), KINDS the inputs to run (default "text code words demo"; one at a time keeps each
# measurement short on a shared machine). Needs hyperfine, gzip, xz and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
zyt=$(realpath "${ZYT:-build/release/tools/zyt}")
peer=${PEER:+$(realpath "$PEER")}
runs=${RUNS:-3}
mb=${1:-8}
bytes=$((mb * 1048576))
demo=${DEMO:-build/release/content/demo-source}
data=build/bench-data/gzip
mkdir -p "$data"
data=$(realpath "$data")

# The corpus of a kind, repeated or cut to exactly `bytes`.
make_input() {
  local kind=$1 file=$data/$1-$mb.bin
  [ -f "$file" ] && return
  local corpus=$data/corpus-$kind
  : >"$corpus"
  while [ "$(stat -c %s "$corpus")" -lt "$bytes" ]; do
    case $kind in
      text) find /usr/include -type f -name '*.h' -print0 | LC_ALL=C sort -z |
              xargs -0 cat >>"$corpus" ;;
      code) find /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -name '*.so*' -print0 |
              LC_ALL=C sort -z | xargs -0 cat >>"$corpus" ;;
      words) awk -v bytes="$bytes" 'BEGIN {
               srand(26); letters = "etaoinshrdlucmfwypvbgkjqxz"
               for (i = 0; i < 3000; i++) {
                 w = ""; n = 2 + int(rand() * 8)
                 for (k = 0; k < n; k++) w = w substr(letters, 1 + int(rand() * rand() * 26), 1)
                 vocabulary[i] = w
               }
               for (written = 0; written < bytes;) {
                 line = ""; n = 4 + int(rand() * 12)
                 for (k = 0; k < n; k++) line = line (k ? " " : "") vocabulary[int(rand() * rand() * 3000)]
                 print line; written += length(line) + 1
               }
             }' >>"$corpus" ;;
      demo) [ -d "$demo" ] || { echo "no demo source in $demo (build the pack target)" >&2; exit 1; }
            find "$demo" -type f \( -iname '*.tga' -o -iname '*.it' -o -iname '*.mod' \
              -o -iname '*.s3m' -o -iname '*.xm' \) -printf '%P\n' | LC_ALL=C sort |
              tar -cf - -C "$demo" --mtime=@0 --owner=0 --group=0 --numeric-owner -T - \
              >>"$corpus" ;;
    esac
  done
  head -c "$bytes" "$corpus" >"$file"
  rm -f "$corpus"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for kind in ${KINDS:-text code words demo}; do
  make_input "$kind"
  input=$data/$kind-$mb.bin
  names=() commands=()
  add() { names+=("$1"); commands+=("$2"); }
  for level in 1 6 9; do add "gzip -$level" "gzip -$level -c $input > $work/gzip$level"; done
  add "xz -1" "xz -1 -T1 -c $input > $work/xz1"
  for method in fast normal best; do
    add "zyt $method" "$zyt create $work/zyt-$method.rar --method $method x=$input"
    [ -n "$peer" ] &&
      add "peer $method" "$peer create $work/peer-$method.rar --method $method x=$input"
  done
  args=()
  for i in "${!names[@]}"; do args+=(-n "${names[$i]}" "${commands[$i]}"); done
  hyperfine --runs "$runs" --style none --export-json "$work/$kind.json" "${args[@]}" >/dev/null
  size_of() {
    case $1 in
      "gzip "*) stat -c %s "$work/gzip${1#gzip -}" ;;
      "xz -1") stat -c %s "$work/xz1" ;;
      "zyt "*) stat -c %s "$work/zyt-${1#zyt }.rar" ;;
      "peer "*) stat -c %s "$work/peer-${1#peer }.rar" ;;
    esac
  }
  echo "## $kind ($mb MiB): CPU time (user + system), mean of $runs runs"
  printf '| %-12s | %8s | %8s | %12s |\n' command "CPU s" ratio size
  printf '|%s|%s|%s|%s|\n' -------------- ---------- ---------- --------------
  declare -A mean=()
  while IFS=$'\t' read -r name seconds; do mean[$name]=$seconds; done < <(
    python3 -c 'import json,sys
for r in json.load(open(sys.argv[1]))["results"]: print(r["command"] + "\t" + str(r["user"] + r["system"]))' \
      "$work/$kind.json")
  for name in "${names[@]}"; do
    case $name in
      *best) base=${mean["gzip -9"]} ;;
      *) base=${mean["gzip -6"]} ;;
    esac
    printf '| %-12s | %8.3f | %7.2fx | %12s |\n' "$name" "${mean[$name]}" \
      "$(python3 -c "print(${mean[$name]} / $base)")" "$(size_of "$name")"
  done
  echo
done
