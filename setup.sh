#!/usr/bin/env bash
# setup.sh -- install what is missing, build, then play the game or run every test.
#   bash setup.sh play    build and start the game
#   bash setup.sh test    build and run all tests
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
build_dir=${PATHSONG_BUILD_DIR:-build}

packages=(g++ cmake make pkg-config libsdl2-dev libgtest-dev)
if [ "$mode" = test ]; then
  # The tests also drive the game in a real X window and check the decoder against giflib.
  packages+=(libgif-dev libbenchmark-dev libstb-dev xvfb python3 python3-xlib clang libclang-rt-dev)
  # The packaging tests check the install with these and judge the Debian package.
  packages+=(desktop-file-utils appstream lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPATHSONG_BUILD_TESTS="$([ "$mode" = test ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build_dir" -j "$jobs"

case "$mode" in
  play)
    cd assets && exec "../$build_dir/pathsong"
    ;;
  test)
    # The picture decoder under the fuzzer with sanitizers, for a minute.
    cmake -S . -B "$build_dir-fuzz" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DPATHSONG_FUZZ=ON >/dev/null
    cmake --build "$build_dir-fuzz" -j "$jobs" --target fuzz_picture fuzz_seeds
    ctest --test-dir "$build_dir-fuzz" -L fuzz --output-on-failure
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

    # The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
    # (tests/sanitizers/run.sh holds their settings and the leak suppressions).
    cmake -S . -B "$build_dir-asan" -DCMAKE_BUILD_TYPE=Debug -DPATHSONG_SANITIZE=ON >/dev/null
    cmake --build "$build_dir-asan" -j "$jobs"
    bash tests/sanitizers/run.sh "$build_dir-asan" -j "$jobs"
    ;;
  *)
    echo "usage: bash setup.sh [play|test]" >&2
    exit 2
    ;;
esac
