#!/usr/bin/env bash
# run_fuzz.sh FUZZER SEEDS CORPUS SECONDS -- writes the seeds, then fuzzes for SECONDS.
set -euo pipefail
fuzzer=$1 seeds=$2 corpus=$3 seconds=$4
mkdir -p "$corpus"
"$seeds" "$corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -max_len=200000 "$corpus"
