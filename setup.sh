#!/usr/bin/env bash
# setup.sh -- install what is missing, build, then play the game or run every test.
#   bash setup.sh play    build and start the game
#   bash setup.sh test    build and run all tests
#   bash setup.sh web     build the browser version and serve it on http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
build_dir=${PATHSONG_BUILD_DIR:-build}

packages=(g++ cmake make pkg-config libsdl2-dev libgtest-dev)
if [ "$mode" = test ]; then
  # The tests also drive the game in a real X window and check the decoder against giflib.
  packages+=(libgif-dev libbenchmark-dev libstb-dev xvfb python3 python3-xlib clang libclang-rt-dev)
  # llvm-profdata and llvm-cov, for the decoder's coverage under the fuzzer's corpus.
  packages+=(llvm)
  # The away tests hide the game's window as a desktop would (xdotool windowunmap).
  packages+=(xdotool)
  # The small-screen test opens the game under two window managers as well as none.
  packages+=(twm openbox)
  # The packaging tests check the install with these and judge the Debian package.
  packages+=(desktop-file-utils appstream lintian)
fi

# --- The browser build. `web` builds the page and serves it on loopback; the tests also build
# it with its tests and run them under Node and in Debian's headless Chromium.
web_build_dir=${PATHSONG_WEB_BUILD_DIR:-build-web}
web_port=${PATHSONG_WEB_PORT:-8000}
case "$mode" in
  web) packages+=(emscripten nodejs python3) ;;
  test)
    packages+=(emscripten nodejs chromium)
    # Debian's npm, unless the Node.js installed already brings its own.
    command -v npm >/dev/null || packages+=(npm)
    ;;
esac

build_web() {
  # Debian's Emscripten finds its optimiser's acorn module through NODE_PATH.
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$web_build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DPATHSONG_BUILD_TESTS="$1" >/dev/null
  cmake --build "$web_build_dir" -j "$jobs"
}

serve_web() {
  # A port in use is said in one line, before anything is built, not as a server's traceback.
  if ! python3 -c 'import socket, sys; socket.socket().bind(("127.0.0.1", int(sys.argv[1])))' \
      "$web_port" 2>/dev/null; then
    echo "Port $web_port is taken: choose another with PATHSONG_WEB_PORT, e.g. PATHSONG_WEB_PORT=8001 bash setup.sh web" >&2
    exit 1
  fi
  build_web OFF
  echo "Pathsong is served on http://127.0.0.1:$web_port/ (open it in a browser; Ctrl+C stops it)"
  cd "$web_build_dir/site" && exec python3 -m http.server "$web_port" --bind 127.0.0.1
}

test_web() {
  build_web ON
  # The browser test's driver, exactly as locked; it uses the system's Chromium.
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  ctest --test-dir "$web_build_dir" --output-on-failure -j "$jobs"
}
# --- End of the browser build.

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
[ "$mode" = web ] && serve_web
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
    test_web
    ;;
  *)
    echo "usage: bash setup.sh [play|test|web]" >&2
    exit 2
    ;;
esac
