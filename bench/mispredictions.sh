#!/usr/bin/env bash
# mispredictions.sh BUILD [NAME...] -- instructions and simulated branch mispredictions a pixel
# of one decode of each benchmark picture (all unless named), under cachegrind's branch
# simulation: decode_profile NAME 10 less decode_profile NAME 0, over ten times the picture's
# 640x480 pixels. BUILD is a build folder with bench/decode_profile. Runs the pictures four
# at a time on the cores of CORES (0-12).
set -euo pipefail
build=$1
shift
profile=$build/bench/decode_profile
cores=${CORES:-0-12}
times=10
pixels=$((640 * 480))
if [[ $# -eq 0 ]]; then
  mapfile -t names < <("$profile" --list)
else
  names=("$@")
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mispredictions.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

count() {  # count NAME TIMES: "instructions mispredictions"
  taskset -c "$cores" valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes \
    --cachegrind-out-file=/dev/null "$profile" "$1" "$2" 2>&1 >/dev/null |
    awk '/I *refs:/ {gsub(",", "", $4); i = $4} /Mispredicts:/ {gsub(",", "", $3); m = $3}
         END {print i, m}'
}
measure() {  # measure NAME: writes its line to the scratch folder
  read -r i1 m1 < <(count "$1" "$times")
  read -r i0 m0 < <(count "$1" 0)
  awk -v n="$1" -v i=$((i1 - i0)) -v m=$((m1 - m0)) -v p=$((times * pixels)) \
    'BEGIN {printf "%-22s %8.2f %8.3f\n", n, i / p, m / p}' >"$scratch/$1"
}
for name in "${names[@]}"; do
  measure "$name" &
  while (($(jobs -r | wc -l) >= 4)); do wait -n; done
done
wait
printf '%-22s %8s %8s\n' picture instr mispred
for name in "${names[@]}"; do cat "$scratch/$name"; done
