#!/usr/bin/env bash
# decoder_coverage.sh FUZZER CORPUS... -- the decoder's source coverage over the inputs given.
#
# FUZZER is fuzz_picture built with clang's source coverage as well:
#   cmake -S . -B build-cov -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
#     -DPATHSONG_FUZZ=ON "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping" \
#     -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate
#   cmake --build build-cov --target fuzz_picture
# Each input runs once; the report covers src/pictures/gif/, and then that folder without
# the mapping of the system's file errors, which an in-memory file never meets.
set -euo pipefail
fuzzer=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LLVM_PROFILE_FILE="$work/run-%p.profraw" "$fuzzer" -runs=0 "$@" >"$work/log" 2>&1
llvm-profdata merge -sparse "$work"/run-*.profraw -o "$work/merged.profdata"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)/src/pictures/gif
llvm-cov report "$fuzzer" -instr-profile="$work/merged.profdata" "$source_dir"
echo "without picture_status.cpp:"
llvm-cov report "$fuzzer" -instr-profile="$work/merged.profdata" \
  $(ls "$source_dir"/*.cpp "$source_dir"/*.h | grep -v picture_status.cpp) | tail -n 1
if [[ -n "${COVERAGE_SHOW:-}" ]]; then
  llvm-cov show "$fuzzer" -instr-profile="$work/merged.profdata" -show-branches=count \
    -format=text "$source_dir" >"$COVERAGE_SHOW"
fi
