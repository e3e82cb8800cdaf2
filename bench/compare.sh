#!/usr/bin/env bash
# compare.sh REF [ROUNDS] -- our decoder at commit REF against the working tree's, side by side.
#
# Builds decode_bench twice, from REF (in a git worktree under a scratch folder, removed
# afterwards) and from the working tree, and runs the two alternately on one pinned core,
# ROUNDS rounds (5 unless given), old first in odd rounds and new first in even ones, so that
# what else the machine does falls on both alike. Both builds decode the working tree's
# pictures: REF's decoder is built with the working tree's bench/, assets/, GIF writer and
# generated art when it builds so (a header of src/ that has moved since REF is reached
# through one that includes REF's), and with its own otherwise (then only the pictures both
# know are compared, and the game's pictures are REF's; it says so).
#
# Prints, for each picture, new over old (old time / new time: above 1 where the working tree
# is faster) as the least, the median and the largest over the rounds, then the least median
# and the least single round over all pictures.
#
# Settings from the environment: CORE (13), MIN_TIME (seconds a picture runs a round, 0.3),
# FILTER (a regular expression of picture names, all by default), JOBS (build jobs, 6),
# BUILD_CORES (the cores the builds run on, 0-12).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: bench/compare.sh REF [ROUNDS]" >&2
  exit 2
fi
ref=$1
rounds=${2:-5}
core=${CORE:-13}
min_time=${MIN_TIME:-0.3}
filter=${FILTER:-.}
jobs=${JOBS:-6}
build_cores=${BUILD_CORES:-0-12}

root=$(git rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse --verify "$ref^{commit}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/decoder-compare.XXXXXX")
cleanup() {
  git -C "$root" worktree remove --force "$scratch/ref" >/dev/null 2>&1 || true
  rm -rf "$scratch"
  git -C "$root" worktree prune
}
trap cleanup EXIT

git -C "$root" worktree add --detach --quiet "$scratch/ref" "$commit"

# Wuffs is left out of both builds: only our decoder runs here.
build() {  # build SOURCE BUILD_FOLDER
  taskset -c "$build_cores" cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release \
    -DPATHSONG_BUILD_BENCH=ON -DPATHSONG_BUILD_TESTS=OFF \
    -DPATHSONG_PEERS_DIR="$scratch/no-peers" >"$2.log" 2>&1 &&
    taskset -c "$build_cores" cmake --build "$2" -j "$jobs" --target decode_bench >>"$2.log" 2>&1
}

echo "building $ref ($(git -C "$root" log -1 --format='%h %s' "$commit" | cut -c1-70))"
# Everything the benchmark's pictures come from, besides the decoder.
shared=(bench assets support/gif_writer tests/differential/corpus.h tests/differential/corpus.cpp)
for path in "${shared[@]}"; do
  if [[ -e "$root/$path" ]]; then
    rm -rf "${scratch:?}/ref/$path"
    mkdir -p "$scratch/ref/$(dirname "$path")"
    cp -r "$root/$path" "$scratch/ref/$path"
  fi
done
# Headers of src/ that the working tree's benchmark includes and REF keeps in another folder
# (a folder moved since): a header of the same name forwards to REF's own.
mkdir -p "$scratch/shim"
for path in "${shared[@]}"; do
  [[ -e "$root/$path" ]] || continue
  { grep -rhoE '^#include "[^"]+"' "$root/$path" || true; } | sed -E 's/^#include "(.*)"/\1/' | sort -u |
    while read -r header; do
      if [[ $header == */* && -e "$root/src/$header" && ! -e "$scratch/ref/src/$header" ]]; then
        moved=$(cd "$scratch/ref/src" && find . -path "*/$(basename "$header")" | awk "{ print length, \$0 }" | sort -n | head -1 | cut -d" " -f2-)
        if [[ -n $moved ]]; then
          mkdir -p "$scratch/shim/$(dirname "$header")"
          echo "#include \"${moved#./}\"" >"$scratch/shim/$header"
        fi
      fi
    done
done
if ! CXXFLAGS="-I$scratch/shim" build "$scratch/ref" "$scratch/old"; then
  echo "  $ref does not build with the working tree's benchmark: with its own instead"
  git -C "$scratch/ref" checkout --quiet -f "$commit" -- .
  git -C "$scratch/ref" clean --quiet -fdx
  rm -rf "$scratch/old"
  build "$scratch/ref" "$scratch/old" || { tail -20 "$scratch/old.log"; exit 1; }
fi
echo "building the working tree"
build "$root" "$scratch/new" || { tail -20 "$scratch/new.log"; exit 1; }

run() {  # run WHICH ROUND
  taskset -c "$core" "$scratch/$1/bench/decode_bench" --benchmark_filter="($filter)/ours\$" \
    --benchmark_min_time="$min_time" --benchmark_out="$scratch/$1-$2.csv" \
    --benchmark_out_format=csv >"$scratch/$1-$2.log" 2>&1
}
for ((round = 1; round <= rounds; ++round)); do
  echo "round $round of $rounds on core $core"
  if ((round % 2 == 1)); then
    run old "$round" && run new "$round"
  else
    run new "$round" && run old "$round"
  fi
done

/usr/bin/python3 - "$scratch" "$rounds" "$ref" <<'EOF'
import csv, statistics, sys
scratch, rounds, ref = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def times(path):
    result, names = {}, []
    with open(path) as f:
        lines = f.read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith('name,'))
    for row in csv.DictReader(lines[start:]):
        name = row['name'].strip('"').removesuffix('/ours')
        result[name] = float(row['cpu_time'])
        names.append(name)
    return result, names

ratios, order = {}, None
for r in range(1, rounds + 1):
    old, _ = times(f'{scratch}/old-{r}.csv')
    new, names = times(f'{scratch}/new-{r}.csv')
    order = order or names
    for name in names:
        if name in old:
            ratios.setdefault(name, []).append(old[name] / new[name])
missing = [name for name in order if name not in ratios]
print(f'\nnew over old ({ref}), {rounds} rounds: least, median, largest')
for name in order:
    if name in ratios:
        values = ratios[name]
        print(f'{name:24} {min(values):6.2f} {statistics.median(values):6.2f} {max(values):6.2f}')
if missing:
    print('not in the old benchmark: ' + ', '.join(missing))
medians = {name: statistics.median(values) for name, values in ratios.items()}
worst = min(medians, key=medians.get)
lowest = min((min(values), name) for name, values in ratios.items())
print(f'least median: {medians[worst]:.2f} ({worst}); least round: {lowest[0]:.2f} ({lowest[1]})')
EOF
