#!/usr/bin/env bash
# replay_compare.sh REF INPUT... -- the decoder at commit REF and the working tree's draw every
# fuzz input (files, or folders of them: a corpus, the seeds) alike in all three layouts.
#
# Builds fuzz_replay twice with g++, from the working tree's tests/fuzz/ and the decoder of
# each (REF's taken with `git archive` into a scratch folder, removed afterwards), runs both
# over the inputs and compares their lines. Exits 1 when any line differs, showing the first.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: tests/fuzz/replay_compare.sh REF INPUT..." >&2
  exit 2
fi
ref=$1
shift
root=$(git rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse --verify "$ref^{commit}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/replay-compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/ref"
git -C "$root" archive "$commit" src | tar -x -C "$scratch/ref"
build() {  # build SOURCE_TREE PROGRAM
  taskset -c "${BUILD_CORES:-0-12}" g++ -std=c++20 -O2 -I"$1/src" -I"$root/tests/fuzz" \
    "$root/tests/fuzz/fuzz_replay.cpp" "$1"/src/pictures/gif/*.cpp -o "$2"
}
build "$scratch/ref" "$scratch/old" &
build "$root" "$scratch/new"
wait $!

"$scratch/old" "$@" >"$scratch/old.txt"
"$scratch/new" "$@" >"$scratch/new.txt"
lines=$(wc -l <"$scratch/new.txt")
if cmp -s "$scratch/old.txt" "$scratch/new.txt"; then
  echo "$lines lines, identical: $ref's decoder and the working tree's"
else
  echo "$ref's decoder and the working tree's differ ($lines lines):"
  diff "$scratch/old.txt" "$scratch/new.txt" | head -20
  exit 1
fi
